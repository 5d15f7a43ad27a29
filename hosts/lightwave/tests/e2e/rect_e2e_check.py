#!/usr/bin/env python3
# Checks the object the Rectangle tool's drag script saved: one closed 'CUR2' polygon of surface
# "Nurbs Curve" whose points are the four corners of the drag.
#   rect_e2e_check.py SIDECAR
import json
import sys

CORNERS = {(0.0, 0.0, 0.0), (2.0, 0.0, 0.0), (2.0, 0.0, 1.0), (0.0, 0.0, 1.0)}


def main():
    side = json.load(open(sys.argv[1]))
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


if __name__ == "__main__":
    sys.exit(main())
