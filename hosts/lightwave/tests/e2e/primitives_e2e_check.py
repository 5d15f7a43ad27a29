#!/usr/bin/env python3
# Checks the objects of the sphere, pipe and point scripts: the 4-sided unit sphere (114 points,
# 32 triangles and 96 quads on the sphere, closed, Euler characteristic 2, volume
# 3.9265963891112725); the pipe of width 0.1 along (0, 0, 0) - (4, 0, 0) offset 0.5 off the Top
# plane (closed, volume 0.04); the line divided at (1, 0, 0) into two 'CUR2' curves, and the cross
# drawn there.
#   primitives_e2e_check.py BALL PIPE POINT POINT_WIRE  (sidecars, then the point's Top view)
import json
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from circle_arcsec_e2e_check import edges_and_volume, faces_of  # noqa: E402

SPHERE = 3.9265963891112725


def closed(edges):
    return all(n == 1 and edges.get((e[1], e[0]), 0) == 1 for e, n in edges.items())


def solid(name, side, faces_expected, volume_expected, tol):
    if not side["polygons"] or any(p["type"] != "FACE" for p in side["polygons"]):
        raise SystemExit("%s: expected faces only" % name)
    faces = faces_of(side)
    edges, volume = edges_and_volume(faces)
    if len(faces) != faces_expected or not closed(edges) or abs(volume - volume_expected) > tol:
        raise SystemExit("%s: %d faces, closed %s, volume %.17g" % (name, len(faces), closed(edges), volume))
    print("%s: %d faces, closed, volume %.12f" % (name, len(faces), volume))
    return faces, edges


def on_sphere(faces, centre):
    return [f for f in faces if all(abs(math.dist(p, centre) - 1) <= 1e-12 for p in f)]


def main():
    ball, pipe, point = (json.load(open(p)) for p in sys.argv[1:4])
    faces, edges = solid("sphere", ball, 128, SPHERE, 1e-12)
    corners = {p for f in faces for p in f}
    sizes = sorted(len(f) for f in faces)
    euler = len(corners) - len(edges) // 2 + len(faces)
    if len(corners) != 114 or sizes != [3] * 32 + [4] * 96 or euler != 2 or len(on_sphere(faces, (0, 0, 0))) != 128:
        raise SystemExit("sphere: %d points, Euler characteristic %d" % (len(corners), euler))

    faces, _ = solid("pipe", pipe, 6, 0.04, 1e-9)
    used = [p for f in faces for p in f]
    lo = [min(p[i] for p in used) for i in range(3)]
    hi = [max(p[i] for p in used) for i in range(3)]
    size = [b - a for a, b in zip(lo, hi)]
    middle = [(a + b) / 2 for a, b in zip(lo, hi)]
    if any(abs(a - b) > 1e-9 for a, b in zip(size + [abs(middle[1]), middle[2]], [4, 0.1, 0.1, 0.5, 0])):
        raise SystemExit("pipe: box %s %s" % (lo, hi))

    curves = [[tuple(point["points"][v]) for v in p["vertices"]] for p in point["polygons"] if p["type"] == "CUR2"]
    ends = sorted(tuple(sorted((c[0], c[-1]))) for c in curves)
    if len(point["polygons"]) != 2 or ends != [((0, 0, 0), (1, 0, 0)), ((1, 0, 0), (2, 0, 0))]:
        raise SystemExit("point: curves %s" % curves)
    print("point: two curves meeting at (1, 0, 0)")

    # The cross: two strokes of 6 pixels (0.01 each) either side of the point, nothing else.
    wire = [line.split() for line in open(sys.argv[4])]
    strokes = [(wire[k], wire[k + 1]) for k in range(0, len(wire) - 1, 2)]
    if len(wire) != 4 or any(a[0] != "M" or b[0] != "L" for a, b in strokes):
        raise SystemExit("point: drawn %s" % wire)
    for a, b in strokes:
        p, q = [float(c) for c in a[1:4]], [float(c) for c in b[1:4]]
        if abs(math.dist(p, q) - 0.12) > 1e-6 or math.dist([(u + v) / 2 for u, v in zip(p, q)], (1, 0, 0)) > 1e-6:
            raise SystemExit("point: stroke %s %s" % (p, q))
    print("point: the cross at (1, 0, 0)")
    return 0


if __name__ == "__main__":
    sys.exit(main())
