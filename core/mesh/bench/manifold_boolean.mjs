// The Manifold column of the boolean benchmark: node manifold_boolean.mjs PACKAGE_DIR CASE_FILE.
// PACKAGE_DIR holds node_modules/manifold-3d; CASE_FILE is what mesh_bench writes:
//   case NAME add|sub MIN_RUNS MAX_RUNS WANT_VOLUME WANT_GENUS TOL   (WANT_VOLUME < 0: not known)
//   mesh NV NT, then NV lines "x y z" and NT lines "i j k"   (twice: A then B)
// Both inputs are checked (accepted, no error status), the result is made once and checked
// (no error status, the genus, |volume - WANT_VOLUME| <= TOL x area), then timed: the boolean
// with its evaluation, best of the runs (at least MIN_RUNS, more up to MAX_RUNS within a second).
// One line per case: "result NAME ok BEST_MS VOLUME GENUS AREA TRIS" or "result NAME fail WHY".
import {readFileSync} from 'node:fs';
import {join} from 'node:path';
import {pathToFileURL} from 'node:url';

const [packageDir, caseFile] = process.argv.slice(2);
const url = pathToFileURL(join(packageDir, 'node_modules', 'manifold-3d', 'manifold.js')).href;
const wasm = await (await import(url)).default();
wasm.setup();
const {Manifold, Mesh} = wasm;

const words = readFileSync(caseFile, 'utf8').split(/\s+/).filter((w) => w.length > 0);
let at = 0;
const next = () => words[at++];

function readMesh() {
  if (next() !== 'mesh') throw new Error('mesh expected');
  const nv = Number(next()), nt = Number(next());
  const vertProperties = new Float32Array(3 * nv);
  for (let k = 0; k < 3 * nv; ++k) vertProperties[k] = Number(next());
  const triVerts = new Uint32Array(3 * nt);
  for (let k = 0; k < 3 * nt; ++k) triVerts[k] = Number(next());
  return new Mesh({numProp: 3, vertProperties, triVerts});
}

const run = (op, a, b) => {
  const r = op === 'add' ? a.add(b) : a.subtract(b);
  r.numTri();  // the boolean is evaluated lazily
  return r;
};

while (at < words.length) {
  if (next() !== 'case') throw new Error('case expected');
  const name = next(), op = next();
  const minRuns = Number(next()), maxRuns = Number(next());
  const wantVolume = Number(next()), wantGenus = Number(next()), tol = Number(next());
  const meshA = readMesh(), meshB = readMesh();
  let why = '', a = null, b = null;
  try {
    a = new Manifold(meshA);
    b = new Manifold(meshB);
    if (a.status() !== 'NoError' || b.status() !== 'NoError')
      why = `input status ${a.status()} / ${b.status()}`;
  } catch (e) {
    why = `input refused: ${e.message}`;
  }
  let first = null;
  if (!why) {
    first = run(op, a, b);
    const volume = first.volume(), area = first.surfaceArea(), genus = first.genus();
    if (first.status() !== 'NoError') why = `result status ${first.status()}`;
    else if (first.isEmpty()) why = 'empty result';
    else if (genus !== wantGenus) why = `genus ${genus}, want ${wantGenus}`;
    else if (wantVolume >= 0 && !(Math.abs(volume - wantVolume) <= tol * area))
      why = `volume ${volume}, want ${wantVolume} within ${tol * area}`;
    else {
      let best = Infinity, runs = 0;
      const start = performance.now();
      while (runs < minRuns || (runs < maxRuns && performance.now() - start < 1000)) {
        const t0 = performance.now();
        const r = run(op, a, b);
        const t1 = performance.now();
        r.delete();
        best = Math.min(best, t1 - t0);
        ++runs;
      }
      console.log(`result ${name} ok ${best} ${volume} ${genus} ${area} ${first.numTri()}`);
    }
    first.delete();
  }
  if (why) console.log(`result ${name} fail ${why}`);
  if (a) a.delete();
  if (b) b.delete();
}
