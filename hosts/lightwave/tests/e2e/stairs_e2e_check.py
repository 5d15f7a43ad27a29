# lw_stairs_e2e's checks of the saved stairs (OBJ and its sidecar) and the runs' logs:
#   stairs_e2e_check.py rect|edge|arc NAME
# rect: faces only, the solid of 10 box steps (closed, signed volume 2.475 within 1e-9), its top
# tread at y 1.5; edge: the stair beside the two picked quads rises to y 3.0, closed, and every
# build of the run made one done; arc: faces only, closed, outward.
import json
import sys
from collections import Counter

kind, name = sys.argv[1], sys.argv[2]
side = json.load(open(name + ".obj.json"))
points, faces = [], []
for line in open(name + ".obj"):
    w = line.split()
    if w and w[0] == "v":
        points.append(tuple(float(x) for x in w[1:4]))
    elif w and w[0] == "f":
        faces.append([int(x.split("/")[0]) - 1 for x in w[1:]])
types = Counter(p["type"] for p in side["polygons"])
assert set(types) == {"FACE"}, types
if kind == "edge":
    # The two picked quads come first.
    faces = faces[2:]
edges = Counter()
for f in faces:
    for a, b in zip(f, f[1:] + f[:1]):
        edges[(a, b)] += 1
open_edges = [e for e, n in edges.items() if n != 1 or edges.get((e[1], e[0]), 0) != 1]
assert not open_edges, "open or repeated edges: %d" % len(open_edges)
volume = 0.0
for f in faces:
    p0 = points[f[0]]
    for a, b in zip(f[1:], f[2:]):
        p1, p2 = points[a], points[b]
        volume += (p0[0] * (p1[1] * p2[2] - p1[2] * p2[1]) - p0[1] * (p1[0] * p2[2] - p1[2] * p2[0]) +
                   p0[2] * (p1[0] * p2[1] - p1[1] * p2[0])) / 6.0
top = max(points[i][1] for f in faces for i in f)
assert volume > 0, volume
if kind == "rect":
    assert abs(volume - 2.475) < 1e-9, volume
    assert abs(top - 1.5) < 1e-12, top
elif kind == "edge":
    assert abs(top - 3.0) < 1e-12, top
    log = open(name + ".txt").read().split("\n")
    builds = [int(l.split()[2].rstrip(",")) for l in log if l.startswith("accept: builds")]
    dones = [int(l.split()[1]) for l in log if l.startswith("dones:")]
    assert builds and dones and builds[-1] == dones[-1], (builds, dones)
    print("%s: %d builds, %d dones" % (name, builds[-1], dones[-1]))
print("%s: %d faces, closed, volume %.12g, top %.12g" % (name, len(faces), volume, top))
