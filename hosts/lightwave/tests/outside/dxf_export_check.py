#!/usr/bin/python3
"""Judges a file of the DXF export command's test scene with ezdxf: the audit, the entity counts,
the tables and blocks, the ACI colours, each SPLINE's exact knots, weights and control points,
its points at our parameters, the quarter circle and the extents."""
import math
import sys

import ezdxf
from ezdxf import bbox


def main(path, empty=False):
    doc = ezdxf.readfile(path)
    auditor = doc.audit()
    errors = []
    if auditor.errors:
        errors.append("audit errors: %r" % [e.message for e in auditor.errors])
    codes = sorted({f.code for f in auditor.fixes})
    if len(auditor.fixes) != 13 or codes != [202]:
        errors.append("audit fixes: %d, codes %r" % (len(auditor.fixes), codes))
    msp = doc.modelspace()
    counts = {}
    for e in msp:
        counts[e.dxftype()] = counts.get(e.dxftype(), 0) + 1
    if not empty and counts != {"3DFACE": 30, "LINE": 1, "SPLINE": 3}:
        errors.append("counts %r" % counts)
    names = [b.name for b in doc.blocks]
    for want in ("*Model_Space", "*Paper_Space", "myblock1", "myblock2"):
        if not any(n.lower() == want.lower() for n in names):
            errors.append("block %s missing" % want)
    if "0" not in doc.layers:
        errors.append("layer 0 missing")
    for table, name in ((doc.linetypes, "CONTINUOUS"), (doc.linetypes, "DOTX2"), (doc.styles, "Standard"),
                        (doc.appids, "ACAD")):
        if name not in table:
            errors.append("table entry %s missing" % name)
    if len(doc.linetypes) < 25:
        errors.append("%d line types" % len(doc.linetypes))
    if empty:
        if counts:
            errors.append("entities in the empty file: %r" % counts)
        for e in errors:
            print(e)
        return 1 if errors else 0
    # ACI colours: the cube and L face none (256); the triangle of sketch colour c at x = 3 + c
    # has the c-th value of the list given, the one of colour -1 none.
    aci = [int(v) for v in sys.argv[4].split(",")] if len(sys.argv) > 4 else None
    for f in msp.query("3DFACE"):
        x, y = f.dxf.vtx0.x, f.dxf.vtx0.y
        c = int(round(x - 3)) if y == 3.0 else None
        want = aci[c] if aci and c is not None and c >= 0 else 256
        if f.dxf.color != want:
            errors.append("3DFACE at %r colour %d, want %d" % (tuple(f.dxf.vtx0), f.dxf.color, want))
    for e in msp.query("LINE SPLINE"):
        if e.dxf.color != 1:
            errors.append("%s colour %d, want 1" % (e.dxftype(), e.dxf.color))
    for s in msp.query("SPLINE"):
        n = len(s.control_points)
        if len(s.knots) != n + s.dxf.degree + 1 or len(s.weights) != n:
            errors.append("spline knots %d weights %d points %d" % (len(s.knots), len(s.weights), n))
        if s.dxf.degree == 2:
            for p in s.construction_tool().approximate(10):
                r = math.hypot(p.x, p.y)
                if abs(r - 1.0) > 1e-12:
                    errors.append("quarter circle radius %r" % r)
    # Our segments' points at eleven parameters each, one spline a line: "t x y z" repeated.
    if len(sys.argv) > 2:
        rows = [list(map(float, l.split())) for l in open(sys.argv[2]) if l.strip()]
        splines = list(msp.query("SPLINE"))
        if len(rows) != len(splines):
            errors.append("%d point rows for %d splines" % (len(rows), len(splines)))
        for s, row in zip(splines, rows):
            tool = s.construction_tool()
            for j in range(0, len(row), 4):
                t, want = row[j], row[j + 1:j + 4]
                got = tool.point(t)
                if max(abs(a - b) for a, b in zip(got, want)) > 1e-9:
                    errors.append("spline at %r: %r, ours %r" % (t, tuple(got), want))
                    break
    # Each spline's degree, knots, weights and control points exactly the values of their texts:
    # "degree ; knots ; weights ; x y z ..." per line.
    if len(sys.argv) > 3:
        rows = [l.split(";") for l in open(sys.argv[3]) if l.strip()]
        splines = list(msp.query("SPLINE"))
        if len(rows) != len(splines):
            errors.append("%d number rows for %d splines" % (len(rows), len(splines)))
        for k, (s, row) in enumerate(zip(splines, rows)):
            degree = int(row[0])
            knots, weights, xyz = ([float(v) for v in part.split()] for part in row[1:4])
            points = [tuple(xyz[j:j + 3]) for j in range(0, len(xyz), 3)]
            if s.dxf.degree != degree:
                errors.append("spline %d degree %d, want %d" % (k, s.dxf.degree, degree))
            if list(s.knots) != knots:
                errors.append("spline %d knots differ" % k)
            if list(s.weights) != weights:
                errors.append("spline %d weights %r, want %r" % (k, list(s.weights)[:4], weights[:4]))
            got = [tuple(p) for p in s.control_points]
            if got != points:
                bad = next(j for j in range(min(len(got), len(points)) + 1)
                           if j >= len(got) or j >= len(points) or got[j] != points[j])
                errors.append("spline %d control point %d differs (%d points, want %d)" % (k, bad, len(got), len(points)))
    # The faces and the line span the scene's box of straight geometry.
    box = bbox.extents(msp.query("3DFACE LINE"))
    want = ((0.0, 0.0, 0.0), (15.5, 5.0, 1.0))
    got = (tuple(box.extmin), tuple(box.extmax))
    if any(abs(a - b) > 1e-12 for p, q in zip(got, want) for a, b in zip(p, q)):
        errors.append("extents %r, want %r" % (got, want))
    for e in errors:
        print(e)
    return 1 if errors else 0


if __name__ == "__main__":
    # "--empty FILE": a file without geometry, its tables and blocks only.
    if sys.argv[1] == "--empty":
        sys.exit(main(sys.argv[2], True))
    sys.exit(main(sys.argv[1]))
