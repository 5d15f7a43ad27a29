"""Checks lw_uv_triple_flip_e2e's objects: make triple leaves three triangles of total area 1.5
(the unit quad's two and the triangle), facing as their faces did; a flip turns every triangle
(same corners, opposite normal); a second flip gives the first object back; the UV tools' runs
leave the mesh as it was."""
import sys


def faces(path):
    pts, out = [], []
    with open(path) as f:
        for line in f:
            w = line.split()
            if w and w[0] == "v":
                pts.append(tuple(float(x) for x in w[1:4]))
            elif w and w[0] == "f":
                out.append([pts[int(i.split("/")[0]) - 1] for i in w[1:]])
    return out


def normal(c):
    n = [0.0, 0.0, 0.0]
    for k in range(len(c)):
        a, b = c[k], c[(k + 1) % len(c)]
        n[0] += (a[1] - b[1]) * (a[2] + b[2])
        n[1] += (a[2] - b[2]) * (a[0] + b[0])
        n[2] += (a[0] - b[0]) * (a[1] + b[1])
    return n


def by_corners(fs):
    return {frozenset(c): normal(c) for c in fs}


def main():
    triple, flip, flip2, uv = (faces(p) for p in ("triple.obj", "flip.obj", "flip2.obj", "uv.obj"))
    ok = True
    if len(triple) != 3 or any(len(c) != 3 for c in triple):
        print("make triple: not three triangles:", triple)
        ok = False
    area = sum(0.5 * sum(x * x for x in normal(c)) ** 0.5 for c in triple)
    if abs(area - 1.5) > 1e-12:
        print("make triple: area", area)
        ok = False
    t, f, f2 = by_corners(triple), by_corners(flip), by_corners(flip2)
    if set(t) != set(f) or set(t) != set(f2):
        print("flip: the triangles' corners changed")
        ok = False
    for k, n in t.items():
        if n[1] >= 0:
            print("make triple: a triangle does not face -y as its face did", n)
            ok = False
        if k in f and abs(f[k][1] + n[1]) > 1e-12:
            print("flip: not turned", n, f[k])
            ok = False
        if k in f2 and f2[k] != n:
            print("flip twice: not back", n, f2[k])
            ok = False
    if sorted(map(sorted, uv)) != sorted(map(sorted, flip2)):
        print("the UV tools changed the mesh")
        ok = False
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
