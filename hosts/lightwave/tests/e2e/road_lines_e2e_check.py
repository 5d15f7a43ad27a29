#!/usr/bin/env python3
# Checks the object of the road-lines script: the source curve gone, 16 'CUR2' curves of surface
# "Road Lines", four to each dash [1, 2], [3, 4], [5, 6], [7, 8], every point within the dash
# and within 0.065 of the centre line (the marking 0.13 wide).
#   road_lines_e2e_check.py SIDECAR
import json
import math
import sys

TOL = 1e-9


def main():
    side = json.load(open(sys.argv[1]))
    polys = side["polygons"]
    if len(polys) != 16 or any(p["type"] != "CUR2" or p["surface"] != "Road Lines" for p in polys):
        print("road lines: %d polygons, expected 16 CUR2 of surface Road Lines" % len(polys))
        return 1
    per_dash = {}
    for p in polys:
        pts = [side["points"][v] for v in p["vertices"]]
        xs = [q[0] for q in pts]
        # Dashes start at odd x and end at even x: an end's curve belongs to the dash before it.
        dash = int(math.floor((min(xs) + max(xs)) / 2 + TOL))
        dash -= 1 - dash % 2
        if dash not in (1, 3, 5, 7) or min(xs) < dash - TOL or max(xs) > dash + 1 + TOL:
            print("road lines: a curve from x %g to %g outside the dashes" % (min(xs), max(xs)))
            return 1
        if any(abs(q[2]) > 0.065 + TOL or abs(q[1]) > TOL for q in pts):
            print("road lines: a point off the marking: %s" % pts)
            return 1
        per_dash[dash] = per_dash.get(dash, 0) + 1
    if per_dash != {1: 4, 3: 4, 5: 4, 7: 4}:
        print("road lines: curves per dash %s" % per_dash)
        return 1
    print("road lines: 16 curves, four to each of the dashes at 1, 3, 5, 7")
    return 0


if __name__ == "__main__":
    sys.exit(main())
