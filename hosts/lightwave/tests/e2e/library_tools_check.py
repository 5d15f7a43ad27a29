"""The library tools' end-to-end results: the instance sidecar holds one 'SHP3' polygon naming the
fixture's cube; the frozen sidecar only its six faces of surface "Oak", a closed box (each edge
run once each way) whose volume is the product of its extents; the curves run left the mesh as
the Line tool and the box wrote it (three curves, six faces, no instance)."""
import json
import sys


def load(path):
    with open(path) as f:
        return json.load(f)


def volume(points, faces):
    v = 0.0
    for f in faces:
        a = points[f[0]]
        for k in range(1, len(f) - 1):
            b, c = points[f[k]], points[f[k + 1]]
            v += (a[0] * (b[1] * c[2] - b[2] * c[1]) - a[1] * (b[0] * c[2] - b[2] * c[0]) +
                  a[2] * (b[0] * c[1] - b[1] * c[0]))
    return v / 6.0


instance, frozen, curves = (load(p) for p in sys.argv[1:4])
shp3 = [p for p in instance["polygons"] if p["type"] == "SHP3"]
assert len(shp3) == 1, shp3
assert shp3[0]["tags"].get("PART") == "cube.s3d" and shp3[0]["tags"].get("SDIR") == "Test", shp3[0]["tags"]
types = sorted(p["type"] for p in frozen["polygons"])
assert types == ["FACE"] * 6, types
assert all(p["surface"] == "Oak" for p in frozen["polygons"])
pts = frozen["points"]
faces = [p["vertices"] for p in frozen["polygons"]]
edges = {}
for f in faces:
    for k in range(len(f)):
        e = (tuple(pts[f[k]]), tuple(pts[f[(k + 1) % len(f)]]))
        edges[e] = edges.get(e, 0) + 1
assert all(n == 1 and edges.get((b, a)) == 1 for (a, b), n in edges.items()), "not closed"
ext = [max(p[i] for p in pts) - min(p[i] for p in pts) for i in range(3)]
assert abs(ext[0] - 2) < 1e-9 and abs(ext[2] - 3) < 1e-9, ext
v = abs(volume(pts, faces))
assert abs(v - ext[0] * ext[1] * ext[2]) < 1e-9, (v, ext)
kinds = sorted(p["type"] for p in curves["polygons"])
assert kinds == ["CUR2"] * 3 + ["FACE"] * 6, kinds
print("frozen: 6 faces, closed, volume %.12f" % v)
