#!/usr/bin/env python3
# Checks the objects of the Arc and Box scripts: the arc one 'CUR2' polygon of surface
# "Nurbs Curve" starting at (1, 0, 0) and ending at (-1, 0, 0); the box at least one face, every
# point inside the dragged rectangle's footprint (x 0 to 2, z 0 to 1); the box subtracted from the
# half x 1 to 2 of a 2 x 1 x 1 box: six faces left, none beyond x 1 (the consumed faces gone).
#   arc_box_e2e_check.py ARC_SIDECAR BOX_SIDECAR SUB_SIDECAR
import json
import sys

TOL = 1e-6


def check_arc(side):
    curves = [p for p in side["polygons"] if p["type"] == "CUR2"]
    if len(curves) != 1 or len(side["polygons"]) != 1 or curves[0]["surface"] != "Nurbs Curve":
        print("arc: expected one CUR2 polygon of surface Nurbs Curve")
        return False
    pts = [side["points"][v] for v in curves[0]["vertices"]]
    ends = sorted([pts[0], pts[-1]])
    if any(abs(a - b) > TOL for p, q in zip(ends, [[-1, 0, 0], [1, 0, 0]]) for a, b in zip(p, q)):
        print("arc: ends %s" % ends)
        return False
    print("arc: %d points from %s to %s" % (len(pts), pts[0], pts[-1]))
    return True


def check_box(side):
    faces = [p for p in side["polygons"] if p["type"] == "FACE"]
    if not faces:
        print("box: no face")
        return False
    for f in faces:
        for v in f["vertices"]:
            x, _, z = side["points"][v]
            if x < -TOL or x > 2 + TOL or z < -TOL or z > 1 + TOL:
                print("box: point %s outside the drag" % side["points"][v])
                return False
    print("box: %d faces" % len(faces))
    return True


def check_box_sub(side):
    faces = [p for p in side["polygons"] if p["type"] == "FACE"]
    xs = [side["points"][v][0] for f in faces for v in f["vertices"]]
    if len(faces) != 6 or len(side["polygons"]) != 6 or max(xs) > 1 + TOL:
        print("box sub: %d faces of %d polygons, x up to %s" % (len(faces), len(side["polygons"]), max(xs or [0])))
        return False
    print("box sub: 6 faces, x from %g to %g" % (min(xs), max(xs)))
    return True


def main():
    ok = check_arc(json.load(open(sys.argv[1])))
    ok = check_box(json.load(open(sys.argv[2]))) and ok
    ok = check_box_sub(json.load(open(sys.argv[3]))) and ok
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
