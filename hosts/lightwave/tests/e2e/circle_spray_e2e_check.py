#!/usr/bin/env python3
# Checks the objects of the Circle and clone-to-surface form scripts: the ellipse one 'CUR2'
# polygon of surface "Nurbs Curve" whose control points lie in y = 0 with |x| in {0, 1.5} and |z| in
# {0, 0.5}, both extremes reached; the surface clone five closed outward pieces of volume 1 besides
# the cube, their centres on the patch 10 <= x <= 13, 0 <= z <= 3.5.
#   circle_spray_e2e_check.py ELLIPSE_SIDECAR SPRAY_SIDECAR
import json
import sys

TOL = 1e-6


def check_ellipse(side):
    curves = [p for p in side["polygons"] if p["type"] == "CUR2"]
    if len(curves) != 1 or len(side["polygons"]) != 1 or curves[0]["surface"] != "Nurbs Curve":
        print("ellipse: expected one CUR2 polygon of surface Nurbs Curve")
        return False
    xs, zs = set(), set()
    for v in curves[0]["vertices"]:
        x, y, z = side["points"][v]
        ax = min((0.0, 1.5), key=lambda r: abs(abs(x) - r))
        az = min((0.0, 0.5), key=lambda r: abs(abs(z) - r))
        if abs(y) > TOL or abs(abs(x) - ax) > TOL or abs(abs(z) - az) > TOL:
            print("ellipse: point %s" % side["points"][v])
            return False
        xs.add(ax)
        zs.add(az)
    if xs != {0.0, 1.5} or zs != {0.0, 0.5}:
        print("ellipse: the radii 1.5 and 0.5 not both reached")
        return False
    print("ellipse: %d points, radii 1.5 and 0.5" % len(curves[0]["vertices"]))
    return True


def pieces(side):
    faces = [p["vertices"] for p in side["polygons"] if p["type"] == "FACE"]
    parent = list(range(len(side["points"])))

    def find(a):
        while parent[a] != a:
            parent[a] = parent[parent[a]]
            a = parent[a]
        return a

    for f in faces:
        for v in f[1:]:
            parent[find(v)] = find(f[0])
    groups = {}
    for f in faces:
        groups.setdefault(find(f[0]), []).append([tuple(side["points"][v]) for v in f])
    return list(groups.values())


def closed_volume(faces):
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
    closed = all(n == 1 and edges.get((e[1], e[0]), 0) == 1 for e, n in edges.items())
    return closed, volume


def check_spray(side):
    copies = 0
    for faces in pieces(side):
        closed, volume = closed_volume(faces)
        pts = [p for f in faces for p in f]
        centre = [(min(p[i] for p in pts) + max(p[i] for p in pts)) / 2 for i in range(3)]
        if not closed or centre[2] < -3:
            continue
        if abs(volume - 1) > 1e-9:
            print("spray: a piece of volume %.12g" % volume)
            return False
        if not (10 - TOL <= centre[0] <= 13 + TOL and -TOL <= centre[2] <= 3.5 + TOL):
            print("spray: a copy at %s off the patch" % centre)
            return False
        copies += 1
    if copies != 5:
        print("spray: %d copies" % copies)
        return False
    print("spray: 5 copies of volume 1 on the patch")
    return True


def main():
    if len(sys.argv) != 3:
        print(__doc__)
        return 2
    sides = []
    for path in sys.argv[1:]:
        with open(path) as f:
            sides.append(json.load(f))
    ok = check_ellipse(sides[0])
    ok = check_spray(sides[1]) and ok
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
