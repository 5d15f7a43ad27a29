#!/usr/bin/env python3
# Checks the objects of the Circle and Arc Section scripts: the circle one 'CUR2' polygon of
# surface "Nurbs Curve" whose points lie in y = 0 at 1 (on the circle) or sqrt(2) (the arcs'
# middle control points) from the origin; the circle's "SUB" from the 2 x 1 x 2 box faces only,
# closed and outward, of 4 less the frozen disc (between the inscribed 8-gon and the circle); the
# flat arc section one face of area vector (0, 3.0614674589207183, 0).
#   circle_arcsec_e2e_check.py CIRCLE_SIDECAR SUB_SIDECAR SECTION_SIDECAR
import json
import math
import sys

TOL = 1e-6


def check_circle(side):
    curves = [p for p in side["polygons"] if p["type"] == "CUR2"]
    if len(curves) != 1 or len(side["polygons"]) != 1 or curves[0]["surface"] != "Nurbs Curve":
        print("circle: expected one CUR2 polygon of surface Nurbs Curve")
        return False
    for v in curves[0]["vertices"]:
        x, y, z = side["points"][v]
        r = math.sqrt(x * x + y * y + z * z)
        if abs(y) > TOL or min(abs(r - 1), abs(r - math.sqrt(2))) > TOL:
            print("circle: point %s" % side["points"][v])
            return False
    print("circle: %d points" % len(curves[0]["vertices"]))
    return True


def faces_of(side):
    return [[tuple(side["points"][v]) for v in p["vertices"]] for p in side["polygons"] if p["type"] == "FACE"]


def edges_and_volume(faces):
    """The directed edges (corners rounded to 1e-6) with their counts, and the enclosed volume."""
    edges = {}
    volume = 0.0
    for f in faces:
        for k in range(len(f)):
            a, b = f[k], f[(k + 1) % len(f)]
            key = (tuple(round(c, 6) for c in a), tuple(round(c, 6) for c in b))
            edges[key] = edges.get(key, 0) + 1
        for k in range(1, len(f) - 1):
            a, b, c = f[0], f[k], f[k + 1]
            volume += (a[0] * (b[1] * c[2] - b[2] * c[1]) - a[1] * (b[0] * c[2] - b[2] * c[0]) +
                       a[2] * (b[0] * c[1] - b[1] * c[0])) / 6
    return edges, volume


def check_sub(side):
    if any(p["type"] != "FACE" for p in side["polygons"]):
        print("sub: a polygon other than a face")
        return False
    faces = faces_of(side)
    edges, volume = edges_and_volume(faces)
    open_edges = [e for e, n in edges.items() if n != 1 or edges.get((e[1], e[0]), 0) != 1]
    if open_edges:
        print("sub: %d edges not run once each way" % len(open_edges))
        return False
    if not 4 - math.pi / 4 - 1e-9 <= volume <= 4 - 0.7071067811865476 + 1e-9:
        print("sub: volume %.12g" % volume)
        return False
    print("sub: %d faces, volume %.9f" % (len(faces), volume))
    return True


def check_section(side):
    faces = faces_of(side)
    if len(faces) != 1 or len(side["polygons"]) != 1:
        print("section: expected one face")
        return False
    f = faces[0]
    n = [0.0, 0.0, 0.0]
    for k in range(len(f)):
        a, b = f[k], f[(k + 1) % len(f)]
        n[0] += (a[1] * b[2] - a[2] * b[1]) / 2
        n[1] += (a[2] * b[0] - a[0] * b[2]) / 2
        n[2] += (a[0] * b[1] - a[1] * b[0]) / 2
    want = [0.0, 3.0614674589207183, 0.0]
    if any(abs(a - b) > 1e-9 for a, b in zip(n, want)):
        print("section: area vector %s" % n)
        return False
    print("section: %d corners, area %.12f facing +Y" % (len(f), n[1]))
    return True


def main():
    sides = []
    for path in sys.argv[1:4]:
        with open(path) as f:
            sides.append(json.load(f))
    ok = check_circle(sides[0])
    ok = check_sub(sides[1]) and ok
    ok = check_section(sides[2]) and ok
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
