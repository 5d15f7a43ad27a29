#!/usr/bin/env python3
# Checks the objects the Rectangle tool's scripts saved.
#   rect_e2e_check.py SIDECAR           the drag: one closed 'CUR2' polygon of surface "Nurbs Curve"
#                                       whose points are the four corners of the drag
#   rect_e2e_check.py int WIRE SIDECAR  the curves intersection of the rectangle (1,-0.5)-(3,1.5)
#                                       with the selected outline (0,-1.5)-(2,0.5) (x, z): both
#                                       outlines in pieces between the two crossings (exactly four
#                                       curves, the old outline gone), and the crossings drawn as
#                                       points in the view's wire file WIRE
import json
import sys

CORNERS = {(0.0, 0.0, 0.0), (2.0, 0.0, 0.0), (2.0, 0.0, 1.0), (0.0, 0.0, 1.0)}
# The pieces by their corner sets (x, z): the rectangle's inside and outside runs, the outline's
# inside and outside runs; the two inside runs are the intersection's outline.
PIECES = {
    frozenset({(2, -0.5), (1, -0.5), (1, 0.5)}),
    frozenset({(1, 0.5), (1, 1.5), (3, 1.5), (3, -0.5), (2, -0.5)}),
    frozenset({(1, 0.5), (2, 0.5), (2, -0.5)}),
    frozenset({(2, -0.5), (2, -1.5), (0, -1.5), (0, 0.5), (1, 0.5)}),
}
OLD_OUTLINE = frozenset({(0, -1.5), (2, -1.5), (2, 0.5), (0, 0.5)})
CROSSINGS = [(2.0, 0.0, -0.5), (1.0, 0.0, 0.5)]


def check_drag(side):
    curves = [p for p in side["polygons"] if p["type"] == "CUR2"]
    if len(curves) != 1 or len(side["polygons"]) != 1:
        print("expected one CUR2 polygon, got %d of %d" % (len(curves), len(side["polygons"])))
        return 1
    c = curves[0]
    if c["surface"] != "Nurbs Curve":
        print("surface %r" % c["surface"])
        return 1
    points = {tuple(float(v) for v in side["points"][i]) for i in c["vertices"]}
    if not CORNERS <= points:
        print("the corners %s are not all among %s" % (sorted(CORNERS), sorted(points)))
        return 1
    print("rectangle: %d points over the four corners" % len(c["vertices"]))
    return 0


def check_int(wire, side):
    polygons = side["polygons"]
    curves = [p for p in polygons if p["type"] == "CUR2"]
    if len(curves) != 4 or len(polygons) != 4:
        print("expected four CUR2 polygons, got %d of %d" % (len(curves), len(polygons)))
        return 1
    got = set()
    for c in curves:
        points = [side["points"][i] for i in c["vertices"]]
        if any(float(p[1]) != 0.0 for p in points):
            print("a piece leaves the ground: %s" % points)
            return 1
        got.add(frozenset((float(p[0]), float(p[2])) for p in points))
    if OLD_OUTLINE in got:
        print("the old outline is still there")
        return 1
    if got != PIECES:
        print("the pieces %s, expected %s" % (sorted(map(sorted, got)), sorted(map(sorted, PIECES))))
        return 1
    # The overlay's points: circles "C x y z radius colour" at the crossings.
    circles = []
    for line in open(wire):
        f = line.split()
        if f and f[0] == "C":
            circles.append(tuple(float(v) for v in f[1:4]))
    for want in CROSSINGS:
        if not any(max(abs(a - b) for a, b in zip(c, want)) < 1e-6 for c in circles):
            print("no point drawn at the crossing %s" % (want,))
            return 1
    print("rectangle int: four pieces, the old outline gone, both crossings drawn")
    return 0


def main():
    if len(sys.argv) == 4 and sys.argv[1] == "int":
        return check_int(sys.argv[2], json.load(open(sys.argv[3])))
    if len(sys.argv) == 2:
        return check_drag(json.load(open(sys.argv[1])))
    print("usage: rect_e2e_check.py SIDECAR | rect_e2e_check.py int WIRE SIDECAR")
    return 2


if __name__ == "__main__":
    sys.exit(main())
