#!/usr/bin/env bash
# CTest max_wall_e2e: maxhost runs wall_top.mhs on the module (a leak report fails the run): one
# node "W" of 12 faces, whose mesh assimp reads, closed (every edge in two faces, once each way)
# with the volume 4.5 (6 x 0.3 x 2.5, within 1e-6: the host's vertices are floats), then 7.5
# after its width was set to 0.5 on the rollout; the same mesh after the scene was saved, reset
# and loaded; the display helper's drawing of its edit equal to wall_edit.png.
#   run_wall_e2e.sh MAXHOST MODULE WORK_DIR
set -u
MAXHOST="$1"
MODULE="$2"
WORK="$3"
HERE="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
fail() {
  echo "max_wall_e2e: $*" >&2
  exit 1
}
rm -rf "$WORK" && mkdir -p "$WORK" && cd "$WORK" || fail "no work folder $WORK"
"$MAXHOST" --home "$WORK/home" --script "$HERE/wall_top.mhs" "$MODULE" >run.txt 2>&1 || {
  cat run.txt
  fail "maxhost exits non-zero"
}
[ "$(grep -c '^node W: 12 faces$' run.txt)" = 2 ] || { cat run.txt; fail "not one node W of 12 faces before and after the load"; }
[ "$(grep -c '^node ' run.txt)" = 2 ] || { cat run.txt; fail "more nodes than W"; }
for obj in wall.obj wall_wide.obj; do
  faces="$(assimp info "$obj" 2>&1 | sed -n 's/^Faces: *//p')"
  [ "$faces" = 12 ] || fail "assimp reads $faces faces in $obj"
done
cmp -s wall_wide.obj wall_loaded.obj || fail "the loaded scene's mesh differs"
cmp -s wall_edit.png "$HERE/wall_edit.png" || fail "the edit's drawing differs from wall_edit.png (written to $WORK)"
python3 - wall.obj 4.5 1e-6 wall_wide.obj 7.5 1e-9 <<'PY' || fail "the wall's solid"
import sys
def solid(path, want, tol):
    v, f = [], []
    for line in open(path):
        p = line.split()
        if p and p[0] == "v":
            v.append(tuple(map(float, p[1:4])))
        if p and p[0] == "f":
            f.append([int(x.split("/")[0]) - 1 for x in p[1:4]])
    edges = {}
    for t in f:
        for k in range(3):
            e = (t[k], t[(k + 1) % 3])
            edges[e] = edges.get(e, 0) + 1
    for (a, b), n in edges.items():
        assert n == 1 and edges.get((b, a)) == 1, (path, "edge", a, b, "not closed")
    vol = 0.0
    for a, b, c in f:
        A, B, C = v[a], v[b], v[c]
        vol += (A[0] * (B[1] * C[2] - B[2] * C[1]) - A[1] * (B[0] * C[2] - B[2] * C[0])
                + A[2] * (B[0] * C[1] - B[1] * C[0])) / 6
    assert abs(abs(vol) - want) <= tol, (path, vol, want)
    print("%s: closed, volume %.9f" % (path, abs(vol)))
args = sys.argv[1:]
for i in range(0, len(args), 3):
    solid(args[i], float(args[i + 1]), float(args[i + 2]))
PY
echo "max_wall_e2e: passed"
