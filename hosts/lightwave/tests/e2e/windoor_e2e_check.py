#!/usr/bin/env python3
# Checks what the window and door tool's script saved: the wall (every face but the window's
# "Window Frame" ones) closed with every edge used once each way, one hole through it (Euler
# characteristic 0), signed volume +2.64 (3.0 less the 1 x 1.2 opening through the 0.3 wall); the
# window six faces inside the opening. Writes the wall alone as WALL_OBJ for Blender.
#   windoor_e2e_check.py SIDECAR WALL_OBJ
import json
import sys
from collections import Counter


def main():
    side = json.load(open(sys.argv[1]))
    pts = [tuple(float(v) for v in p) for p in side["points"]]
    faces = [f for f in side["polygons"] if f["type"] == "FACE"]
    wall = [f for f in faces if f["surface"] != "Window Frame"]
    window = [f for f in faces if f["surface"] == "Window Frame"]
    edges = Counter()
    volume = 0.0
    used = set()
    for f in wall:
        v = f["vertices"]
        used.update(v)
        for k in range(len(v)):
            edges[(v[k], v[(k + 1) % len(v)])] += 1
        a = pts[v[0]]
        for k in range(1, len(v) - 1):
            b, c = pts[v[k]], pts[v[k + 1]]
            volume += (a[0] * (b[1] * c[2] - b[2] * c[1]) - a[1] * (b[0] * c[2] - b[2] * c[0]) +
                       a[2] * (b[0] * c[1] - b[1] * c[0])) / 6.0
    bad = [e for e, n in edges.items() if n != 1 or edges.get((e[1], e[0]), 0) != 1]
    if bad:
        print("%d wall edges not used once each way" % len(bad))
        return 1
    euler = len(used) - len(edges) // 2 + len(wall)
    if euler != 0:
        print("Euler characteristic %d: not one hole" % euler)
        return 1
    if abs(volume - 2.64) > 1e-9:
        print("wall volume %.15g, expected 2.64" % volume)
        return 1
    if len(window) != 6:
        print("%d window faces" % len(window))
        return 1
    wpts = [pts[i] for f in window for i in f["vertices"]]
    lo = [min(p[k] for p in wpts) for k in range(3)]
    hi = [max(p[k] for p in wpts) for k in range(3)]
    if any(abs(a - b) > 1e-9 for a, b in zip(lo + hi, [1.5, 0.65, -0.06, 2.5, 1.85, 0.0])):
        print("window box %s - %s" % (lo, hi))
        return 1
    with open(sys.argv[2], "w") as out:
        index = {}
        for f in wall:
            for i in f["vertices"]:
                if i not in index:
                    index[i] = len(index) + 1
                    out.write("v %.17g %.17g %.17g\n" % pts[i])
        for f in wall:
            out.write("f %s\n" % " ".join(str(index[i]) for i in f["vertices"]))
    print("wall: %d faces, volume %.12g, one hole; window: 6 faces" % (len(wall), volume))
    return 0


sys.exit(main())
