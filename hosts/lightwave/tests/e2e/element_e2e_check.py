#!/usr/bin/env python3
# Checks what the element script saved: the box's six "Element Box" faces closed (every edge used
# once each way) and outward with volume 1.0, its bottom centre (the pivot) on (1, 0, 1); one
# 'SHP3' instance whose pivot is (4, 0, 1); the bar's six "Element Bar" faces closed and outward
# from x 0 to 2 about z = 3 (its pivots on the downs); nothing else.
#   element_e2e_check.py SIDECAR
import json
import sys
from collections import Counter


def closed_volume(pts, faces):
    edges = Counter()
    volume = 0.0
    for f in faces:
        v = f["vertices"]
        for k in range(len(v)):
            edges[(tuple(pts[v[k]]), tuple(pts[v[(k + 1) % len(v)]]))] += 1
        a = pts[v[0]]
        for k in range(1, len(v) - 1):
            b, c = pts[v[k]], pts[v[k + 1]]
            volume += (a[0] * (b[1] * c[2] - b[2] * c[1]) - a[1] * (b[0] * c[2] - b[2] * c[0]) +
                       a[2] * (b[0] * c[1] - b[1] * c[0])) / 6.0
    closed = all(n == 1 and edges.get((e[1], e[0]), 0) == 1 for e, n in edges.items())
    return closed, volume


def box(pts, faces):
    ps = [pts[i] for f in faces for i in f["vertices"]]
    return [min(p[k] for p in ps) for k in range(3)], [max(p[k] for p in ps) for k in range(3)]


def main():
    side = json.load(open(sys.argv[1]))
    pts = [[float(v) for v in p] for p in side["points"]]
    polys = side["polygons"]
    boxes = [f for f in polys if f["type"] == "FACE" and f["surface"] == "Element Box"]
    bars = [f for f in polys if f["type"] == "FACE" and f["surface"] == "Element Bar"]
    insts = [f for f in polys if f["type"] == "SHP3"]
    if len(boxes) != 6 or len(bars) != 6 or len(insts) != 1 or len(polys) != 13:
        print("%d box faces, %d bar faces, %d instances, %d polygons" % (len(boxes), len(bars), len(insts), len(polys)))
        return 1
    closed, volume = closed_volume(pts, boxes)
    lo, hi = box(pts, boxes)
    if not closed or abs(volume - 1.0) > 1e-12:
        print("box closed %s, volume %.17g" % (closed, volume))
        return 1
    pivot = [(lo[0] + hi[0]) / 2, lo[1], (lo[2] + hi[2]) / 2]
    if any(abs(a - b) > 1e-12 for a, b in zip(pivot, [1, 0, 1])):
        print("box pivot %s" % pivot)
        return 1
    ipivot = pts[insts[0]["vertices"][4]]
    if len(insts[0]["vertices"]) != 5 or any(abs(a - b) > 1e-12 for a, b in zip(ipivot, [4, 0, 1])):
        print("instance %s, pivot %s" % (insts[0]["vertices"], ipivot))
        return 1
    closed, volume = closed_volume(pts, bars)
    lo, hi = box(pts, bars)
    want = [0, 0, 2.9, 2, 0.2, 3.1]
    if not closed or volume <= 0 or any(abs(a - b) > 1e-12 for a, b in zip(lo + hi, want)):
        print("bar closed %s, volume %.17g, box %s - %s" % (closed, volume, lo, hi))
        return 1
    print("box: 6 faces, volume %.12g; one instance; bar: 6 faces, volume %.12g" % (1.0, volume))
    return 0


if __name__ == "__main__":
    sys.exit(main())
