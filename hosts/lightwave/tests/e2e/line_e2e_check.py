#!/usr/bin/env python3
# Checks the object the Line tool's curve script saved: one 'CUR2' polygon of surface "Nurbs Curve",
# one degree-3 segment whose control points are the four clicks with weights 1, and (with ezdxf)
# the decoded curve evaluated by ezdxf equal to the cubic Bezier of the clicks within 1e-9.
#   line_e2e_check.py SIDECAR
import json
import os
import sys
import types

try:
    import ezdxf.math  # noqa: F401

    HAVE_EZDXF = True
except ImportError:
    # nurbs_check's decoder needs nothing of ezdxf: a stand-in module lets it load.
    HAVE_EZDXF = False
    math = types.ModuleType("ezdxf.math")
    math.BSpline = None
    sys.modules["ezdxf"] = types.ModuleType("ezdxf")
    sys.modules["ezdxf.math"] = math
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "outside"))
from nurbs_check import Chunks, tag  # noqa: E402

CLICKS = [[0, 0, 0], [2, 0, 0], [2, 0, 1], [0, 0, 1]]
TOL = 1e-9


def bezier(t):
    b = [(1 - t) ** 3, 3 * t * (1 - t) ** 2, 3 * t * t * (1 - t), t ** 3]
    return [sum(b[k] * CLICKS[k][c] for k in range(4)) for c in range(3)]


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
    nurb = Chunks(tag(c, "NURB", 0x574E0000))
    nknt = Chunks(tag(c, "NKNT", 0x574B0000))
    nwgt = Chunks(tag(c, "NWGT", 0x57570000))
    segments, n, p = nurb.int(), nurb.int(), nknt.int()
    knots = [nknt.double() for _ in range(n + p + 1)]
    weights = [nwgt.double() for _ in range(n)]
    points = [side["points"][v] for v in c["vertices"]]
    print("segments %d, control points %d, degree %d, knots %s, weights %s" % (segments, n, p, knots, weights))
    if segments != 1 or n != 4 or p != 3 or weights != [1.0] * 4 or points != CLICKS:
        print("the curve is not the clicks' degree-3 curve: %s" % points)
        return 1
    if not HAVE_EZDXF:
        print("ezdxf missing: the evaluation is not checked")
        return 0
    from ezdxf.math import BSpline
    spline = BSpline(points, order=p + 1, knots=knots, weights=weights)
    bad = max(abs(a - b) for t in [k / 64 for k in range(65)] for a, b in zip(spline.point(t), bezier(t)))
    print("ezdxf against the Bezier of the clicks: worst difference %.3g" % bad)
    return 0 if bad <= TOL else 1


if __name__ == "__main__":
    sys.exit(main())
