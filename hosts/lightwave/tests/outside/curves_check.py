#!/usr/bin/env python3
# Judges the curve edits' saved objects: decodes the sidecar's 'CUR2' and 'WSUR' polygons with
# nurbs_check.py's decoder, evaluates them with ezdxf's BSpline and measures the areas of closed
# sampled curves with shapely.  usage: curves_check.py CASE SIDECAR, or unchanged SIDECAR BEFORE
import json
import math
import sys

from ezdxf.math import BSpline
from shapely.geometry import LineString, Polygon
from shapely.ops import polygonize

from nurbs_check import tags_of

TOL = 1e-9
SAMPLES = 4000  # per curve segment


def curve_segments(side, polygon):
    """The polygon's segments as ezdxf splines."""
    nurb, nknt, nwgt = tags_of(polygon)
    points = [side["points"][v] for v in polygon["vertices"]]
    at, out = 0, []
    for _ in range(nurb.int()):
        n = nurb.int()
        p = nknt.int()
        knots = [nknt.double() for _ in range(n + p + 1)]
        weights = [nwgt.double() for _ in range(n)]
        out.append(BSpline(points[at:at + n], order=p + 1, knots=knots, weights=weights))
        at += n
    return out


def sampled(spline, n=SAMPLES):
    k = spline.knots()
    t0, t1 = k[0], k[-1]
    return [tuple(spline.point(t0 + (t1 - t0) * i / n)) for i in range(n + 1)]


def curve_points(side, polygon):
    pts = []
    for seg in curve_segments(side, polygon):
        s = sampled(seg)
        pts += s if not pts else s[1:]
    return pts


def ends(side, polygon):
    segs = curve_segments(side, polygon)
    a, b = segs[0].knots(), segs[-1].knots()
    return tuple(segs[0].point(a[0])), tuple(segs[-1].point(b[-1]))


def length(pts):
    return sum(math.dist(pts[i], pts[i + 1]) for i in range(len(pts) - 1))


def xz(pts):
    return [(p[0], p[2]) for p in pts]


def near(a, b, tol=TOL):
    return math.dist(a, b) <= tol


def same_line(e, a, b):
    return (near(e[0], a) and near(e[1], b)) or (near(e[0], b) and near(e[1], a))


class Net:
    """A 'WSUR' net: point(u, v) over its knot ranges."""

    def __init__(self, side, polygon):
        nurb, nknt, nwgt = tags_of(polygon)
        if nurb.int() != 0:
            raise ValueError("not a net")
        rows, cols = nurb.int(), nurb.int()
        pu = nknt.int()
        self.ku = [nknt.double() for _ in range(rows + pu + 1)]
        pv = nknt.int()
        self.kv = [nknt.double() for _ in range(cols + pv + 1)]
        w = [nwgt.double() for _ in range(rows * cols)]
        pts = [side["points"][v] for v in polygon["vertices"]]
        homog = [[[c * w[r * cols + k] for c in pts[r * cols + k]] for k in range(cols)] for r in range(rows)]
        weight = [[(w[r * cols + k], 0.0, 0.0) for k in range(cols)] for r in range(rows)]
        self.rows_h = [BSpline(homog[r], order=pv + 1, knots=self.kv) for r in range(rows)]
        self.rows_w = [BSpline(weight[r], order=pv + 1, knots=self.kv) for r in range(rows)]
        self.pu = pu

    def point(self, u, v):
        h = BSpline([r.point(v) for r in self.rows_h], order=self.pu + 1, knots=self.ku).point(u)
        w = BSpline([r.point(v) for r in self.rows_w], order=self.pu + 1, knots=self.ku).point(u).x
        return (h.x / w, h.y / w, h.z / w)

    def u_range(self):
        return self.ku[0], self.ku[-1]

    def v_range(self):
        return self.kv[0], self.kv[-1]


def of_type(side, kind):
    return [p for p in side["polygons"] if p["type"] == kind]


def check_loft(side, flipped=False, rest=0):
    surfs, curs = of_type(side, "WSUR"), of_type(side, "CUR2")
    assert len(surfs) == 1, "%d surfaces" % len(surfs)
    assert len(curs) == rest, "%d curves left, expected %d" % (len(curs), rest)
    for c in curs:
        assert c["surface"] == "Nurbs Curve" and len(curve_segments(side, c)) == 1, c
    net = Net(side, surfs[0])
    (u0, u1), (v0, v1) = net.u_range(), net.v_range()
    n = 50
    grid = [[net.point(u0 + (u1 - u0) * i / n, v0 + (v1 - v0) * j / n) for j in range(n + 1)] for i in range(n + 1)]
    for row in grid:
        for p in row:
            assert abs(p[1]) <= TOL and -TOL <= p[0] <= 2 + TOL and -TOL <= p[2] <= 1 + TOL, p
    # The iso-curves v = v0 and v = v1 are the two lines, z = 0 and z = 1.
    first, last = [row[0] for row in grid], [row[-1] for row in grid]
    for iso, z in ((first, 0.0), (last, 1.0)):
        assert all(abs(p[2] - z) <= TOL for p in iso), (z, iso[:3])
        assert min(p[0] for p in iso) <= TOL and max(p[0] for p in iso) >= 2 - TOL
    # The sections run from the clicked end at x = 0; flipped from x = 2.
    start = grid[0][0]
    assert near(start, (2.0, 0.0, 0.0) if flipped else (0.0, 0.0, 0.0)), start
    boundary = first + [row[-1] for row in grid][::-1]
    area = Polygon(xz(boundary)).area
    assert abs(area - 2.0) <= TOL, area
    print("loft: one surface from x = %g, area %.12g, %d curves kept" % (start[0], area, len(curs)))


def check_trim(side):
    curs = of_type(side, "CUR2")
    assert len(curs) == 2, "%d curves" % len(curs)
    got = [ends(side, c) for c in curs]
    a = [e for e in got if same_line(e, (0, 0, 0), (1, 0, 0))]
    b = [e for e in got if same_line(e, (1, 0, -1), (1, 0, 1))]
    assert len(a) == 1 and len(b) == 1, got
    print("trim: A is (0,0,0)-(1,0,0), B unchanged")


def check_self_intersect(side):
    curs = of_type(side, "CUR2")
    assert len(curs) == 4, "%d pieces" % len(curs)
    cuts = [(0.5, 0.0, math.sqrt(3) / 2), (0.5, 0.0, -math.sqrt(3) / 2)]
    pieces = [curve_points(side, c) for c in curs]
    for c in curs:
        for e in ends(side, c):
            assert any(near(e, q, 1e-9) for q in cuts), e
    total = sum(length(p) for p in pieces)
    assert abs(total - 4 * math.pi) <= 1e-6, total
    areas = sorted(p.area for p in polygonize([LineString(xz(p)) for p in pieces]))
    lens, lune = 2 * math.pi / 3 - math.sqrt(3) / 2, math.pi / 3 + math.sqrt(3) / 2
    assert len(areas) == 3, areas
    assert abs(areas[0] - lens) <= 1e-5 and all(abs(a - lune) <= 1e-5 for a in areas[1:]), areas
    print("self-intersect: 4 pieces of length %.12g; lens %.9g, lunes %.9g %.9g" % (total, *areas))


def check_outline(side):
    curs = of_type(side, "CUR2")
    assert len(curs) == 1, "%d curves" % len(curs)
    pts = curve_points(side, curs[0])
    assert near(pts[0], pts[-1]), "not closed"
    area = Polygon(xz(pts)).area
    expected = 2 * math.pi - (2 * math.pi / 3 - math.sqrt(3) / 2)
    assert abs(area - expected) <= 1e-5, area
    print("outline: one closed curve of area %.12g" % area)


# b2d_near_*: unit circles about (0,0,0) and 2.0001 (0.6,0,0.8), passing 1e-4 apart there.
NEAR_A, NEAR_B = (0.6, 0.0, 0.8), (0.60006, 0.0, 0.80008)


def check_near(side, cut):
    curs = of_type(side, "CUR2")
    assert len(curs) == 2, "%d curves" % len(curs)
    for c in curs:
        pts = curve_points(side, c)
        assert near(pts[0], pts[-1]), "not closed"
        assert abs(length(pts) - 2 * math.pi) <= 1e-6, length(pts)
    starts = sorted(ends(side, c)[0] for c in curs)
    if cut:
        # Each circle now runs from its point nearest to the other one round to it again.
        assert near(starts[0], NEAR_A, 1e-7) and near(starts[1], NEAR_B, 1e-7), starts
    else:
        assert all(math.dist(e, q) > 1e-3 for e in starts for q in (NEAR_A, NEAR_B)), starts
    print("circles 1e-4 apart: %s" % ("cut at the nearest points" if cut else "not cut"))


def check_unchanged(side, before):
    """The object as it was before the tool: the same points and polygons."""
    assert len(side["points"]) == len(before["points"]), "the points changed"
    assert all(near(p, q) for p, q in zip(side["points"], before["points"])), "the points moved"
    key = lambda s: [(p["type"], p["vertices"], p["surface"]) for p in s["polygons"]]
    assert key(side) == key(before), "the polygons changed"
    print("the mesh unchanged: %d polygons" % len(side["polygons"]))


def check_connect(side):
    curs = of_type(side, "CUR2")
    got = [ends(side, c) for c in curs]
    want = [((0, 0, 0), (1, 0, 0)), ((1.5, 0, 0), (2.5, 0, 0)), ((1, 0, 0), (1.5, 0, 0)), ((0, 0, 0), (2.5, 0, 0))]
    assert len(got) == len(want), got
    for a, b in want:
        assert any(same_line(e, a, b) for e in got), (a, b, got)
    print("connect: the gap and the two outer ends joined")


def check_surface_to_edges(side):
    assert not of_type(side, "FACE"), "the face is still there"
    curs = of_type(side, "CUR2")
    assert len(curs) == 1 and curs[0]["surface"] == "Nurbs Curve", curs
    segs = curve_segments(side, curs[0])
    assert len(segs) == 4, len(segs)
    corners = [(0, 0, 0), (1, 0, 0), (1, 0, 1), (0, 0, 1)]
    at = [tuple(s.point(s.knots()[0])) for s in segs]
    k = [i for i, c in enumerate(corners) if near(at[0], c)]
    assert len(k) == 1, at
    ring = corners[k[0]:] + corners[:k[0]]
    back = [ring[0]] + ring[1:][::-1]
    assert all(near(a, b) for a, b in zip(at, ring)) or all(near(a, b) for a, b in zip(at, back)), at
    for s in segs:
        pts = sampled(s, 8)
        a, b = pts[0], pts[-1]
        for p in pts:
            assert abs(math.dist(a, p) + math.dist(p, b) - math.dist(a, b)) <= TOL, "a segment is not straight"
    print("surface to edges: one curve of 4 straight segments round the quad")


CASES = {
    "loft": lambda s: check_loft(s),
    "loft_flip": lambda s: check_loft(s, flipped=True),
    "loft_rest": lambda s: check_loft(s, rest=2),
    "trim": check_trim,
    "self_intersect": check_self_intersect,
    "outline": check_outline,
    "near_auto": lambda s: check_near(s, False),
    "near_custom": lambda s: check_near(s, True),
    "connect": check_connect,
    "surface_to_edges": check_surface_to_edges,
}


def main():
    side = json.load(open(sys.argv[2]))
    if sys.argv[1] == "unchanged":
        check_unchanged(side, json.load(open(sys.argv[3])))
    else:
        CASES[sys.argv[1]](side)
    return 0


if __name__ == "__main__":
    sys.exit(main())
