#!/usr/bin/env python3
# Checks what the fence and cross walk script saved: the terrain quad; the fence's faces (neither
# the terrain's nor "CrossWalk") in closed pieces, every edge used once each way, outward (signed
# volume above 0), standing on the terrain (lowest corner y = -1); the crossing's "CrossWalk"
# faces flat at y = 0 between z 0 and 6.
#   fence_crosswalk_check.py SIDECAR
import json
import sys
from collections import Counter


def main():
    side = json.load(open(sys.argv[1]))
    pts = [tuple(float(v) for v in p) for p in side["points"]]
    faces = [f for f in side["polygons"] if f["type"] == "FACE"]
    walk = [f for f in faces if f["surface"] == "CrossWalk"]
    terrain = [f for f in faces if f["surface"] != "CrossWalk" and len(f["vertices"]) == 4 and
               all(abs(pts[v][1] + 1) < 1e-12 for v in f["vertices"]) and
               abs(max(pts[v][0] for v in f["vertices"]) - 4) < 1e-12]
    fence = [f for f in faces if f not in walk and f not in terrain]
    if len(terrain) != 1:
        print("%d terrain faces" % len(terrain))
        return 1
    if not fence or len(fence) % 6:
        print("%d fence faces" % len(fence))
        return 1
    edges = Counter()
    volume = 0.0
    for f in fence:
        v = f["vertices"]
        for k in range(len(v)):
            edges[(v[k], v[(k + 1) % len(v)])] += 1
        a = pts[v[0]]
        for k in range(1, len(v) - 1):
            b, c = pts[v[k]], pts[v[k + 1]]
            volume += (a[0] * (b[1] * c[2] - b[2] * c[1]) - a[1] * (b[0] * c[2] - b[2] * c[0]) +
                       a[2] * (b[0] * c[1] - b[1] * c[0])) / 6.0
    bad = [e for e, n in edges.items() if n != 1 or edges.get((e[1], e[0]), 0) != 1]
    if bad:
        print("%d fence edges not used once each way" % len(bad))
        return 1
    if volume <= 0:
        print("fence volume %.15g: not outward" % volume)
        return 1
    lowest = min(pts[v][1] for f in fence for v in f["vertices"])
    if abs(lowest + 1) > 1e-9:
        print("the fence's lowest corner at y %.15g, expected -1" % lowest)
        return 1
    if not walk:
        print("no CrossWalk faces")
        return 1
    for f in walk:
        for v in f["vertices"]:
            p = pts[v]
            if abs(p[1]) > 1e-9 or p[2] < -1e-9 or p[2] > 6 + 1e-9:
                print("a CrossWalk corner at %r" % (p,))
                return 1
    print("fence faces %d, volume %.6f, lowest %.6f; CrossWalk faces %d" % (len(fence), volume, lowest, len(walk)))
    return 0


if __name__ == "__main__":
    sys.exit(main())
