#!/usr/bin/env python3
# Checks the object of the pipe script: faces only, every edge run once each way (closed and
# outward), one ring (V - E + F = 0), the volume 0.2 x 0.2 x 8 of a square pipe around the 2 x 2
# square, and its box from -0.1 to 2.1 across and 0.2 high about y = 0.
#   pipe_e2e_check.py SIDECAR
import json
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from circle_arcsec_e2e_check import edges_and_volume, faces_of  # noqa: E402

TOL = 1e-9


def main():
    with open(sys.argv[1]) as f:
        side = json.load(f)
    if not side["polygons"] or any(p["type"] != "FACE" for p in side["polygons"]):
        print("pipe: expected faces only")
        return 1
    faces = faces_of(side)
    edges, volume = edges_and_volume(faces)
    if any(n != 1 or edges.get((e[1], e[0]), 0) != 1 for e, n in edges.items()):
        print("pipe: an edge not run once each way")
        return 1
    used = [p for f in faces for p in f]
    corners = {tuple(round(c, 6) for c in p) for p in used}
    euler = len(corners) - len(edges) // 2 + len(faces)
    if euler != 0:
        print("pipe: Euler characteristic %d, not a ring" % euler)
        return 1
    if abs(volume - 0.32) > TOL:
        print("pipe: volume %.12g" % volume)
        return 1
    lo = [min(p[i] for p in used) for i in range(3)]
    hi = [max(p[i] for p in used) for i in range(3)]
    if any(abs(a - b) > TOL for a, b in zip(lo + hi, [-0.1, -0.1, -0.1, 2.1, 0.1, 2.1])):
        print("pipe: box %s %s" % (lo, hi))
        return 1
    print("pipe: %d faces, volume %.9f, one ring" % (len(faces), volume))
    return 0


if __name__ == "__main__":
    sys.exit(main())
