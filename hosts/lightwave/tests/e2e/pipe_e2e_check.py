#!/usr/bin/env python3
# Checks the object of the pipe script: faces only, every edge run once each way (closed and
# outward), one ring (V - E + F = 0), the volume 0.2 x 0.2 x 8 of a square pipe around the 2 x 2
# square, and its box from -0.1 to 2.1 across and 0.2 high about y = 0.
#   pipe_e2e_check.py SIDECAR
import json
import sys

TOL = 1e-9


def main():
    with open(sys.argv[1]) as f:
        side = json.load(f)
    polygons = side["polygons"]
    if not polygons or any(p["type"] != "FACE" for p in polygons):
        print("pipe: expected faces only")
        return 1
    faces = [[tuple(side["points"][v]) for v in p["vertices"]] for p in polygons]
    edges = {}
    volume = 0.0
    used = set()
    for f in faces:
        used.update(f)
        for k in range(len(f)):
            a, b = f[k], f[(k + 1) % len(f)]
            key = (tuple(round(c, 6) for c in a), tuple(round(c, 6) for c in b))
            edges[key] = edges.get(key, 0) + 1
        for k in range(1, len(f) - 1):
            a, b, c = f[0], f[k], f[k + 1]
            volume += (a[0] * (b[1] * c[2] - b[2] * c[1]) - a[1] * (b[0] * c[2] - b[2] * c[0]) +
                       a[2] * (b[0] * c[1] - b[1] * c[0])) / 6
    if any(n != 1 or edges.get((e[1], e[0]), 0) != 1 for e, n in edges.items()):
        print("pipe: an edge not run once each way")
        return 1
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
