#!/usr/bin/env python3
# Decodes the 'CUR2' and 'WSUR' kind-0 polygons of a saved object's sidecar with a decoder of its
# own and evaluates them with ezdxf at the parameters the core used; every point must match the
# core's within 1e-9.  usage: nurbs_check.py SIDECAR CORE_EVAL
import json
import struct
import sys

from ezdxf.math import BSpline

TOL = 1e-9


class Chunks:
    """A tag's chunk text: integers and doubles read in order."""

    def __init__(self, text):
        self.b = text.encode("latin-1")
        self.at = 0

    def int(self):
        c = self.b[self.at]
        if c >= 0x40:
            self.at += 1
            return c - 0x40
        groups = c - 0x20
        if not 1 <= groups <= 0x1F:
            raise ValueError("bad integer count %#x" % c)
        v = 0
        for k in range(groups):
            g = self.b[self.at + 1 + k]
            if g < 0x40:
                raise ValueError("bad integer group")
            v |= (g - 0x40) << (6 * k)
        self.at += 1 + groups
        v &= 0xFFFFFFFF
        return v - (1 << 32) if v & 0x80000000 else v

    def double(self):
        c = self.b[self.at]
        if 0x20 <= c < 0x40:
            self.at += 1
            return float(c - 0x20)
        bits = 0
        for k in range(11):
            g = self.b[self.at + k]
            if g < 0x40:
                raise ValueError("bad double group")
            bits |= (g - 0x40) << (6 * k)
        self.at += 11
        return struct.unpack("<d", struct.pack("<Q", bits & 0xFFFFFFFFFFFFFFFF))[0]


def tag(polygon, name, chain):
    """The plain tag, else the chain's pieces 0, 1, ... joined."""
    tags = polygon["tags"]
    if name in tags:
        return tags[name]
    pieces, k = [], 0
    while "0x%08X" % (chain | k) in tags:
        pieces.append(tags["0x%08X" % (chain | k)])
        k += 1
    if not pieces:
        raise KeyError(name)
    return "".join(pieces)


def tags_of(polygon):
    return (Chunks(tag(polygon, "NURB", 0x574E0000)), Chunks(tag(polygon, "NKNT", 0x574B0000)),
            Chunks(tag(polygon, "NWGT", 0x57570000)))


def worst(a, b):
    return max(abs(x - y) for x, y in zip(a, b))


def check_curve(side, polygon, core):
    nurb, nknt, nwgt = tags_of(polygon)
    points = [side["points"][v] for v in polygon["vertices"]]
    at, bad = 0, 0.0
    segments = nurb.int()
    if segments != len(core["segments"]):
        raise ValueError("segment count %d, the core has %d" % (segments, len(core["segments"])))
    for s in range(segments):
        n = nurb.int()
        p = nknt.int()
        knots = [nknt.double() for _ in range(n + p + 1)]
        weights = [nwgt.double() for _ in range(n)]
        spline = BSpline(points[at:at + n], order=p + 1, knots=knots, weights=weights)
        at += n
        seg = core["segments"][s]
        for t, q in zip(seg["t"], seg["points"]):
            bad = max(bad, worst(spline.point(t), q))
    return bad


def check_net(side, polygon, core):
    nurb, nknt, nwgt = tags_of(polygon)
    if nurb.int() != 0:
        raise ValueError("not a net")
    rows, cols = nurb.int(), nurb.int()
    pu = nknt.int()
    ku = [nknt.double() for _ in range(rows + pu + 1)]
    pv = nknt.int()
    kv = [nknt.double() for _ in range(cols + pv + 1)]
    w = [nwgt.double() for _ in range(rows * cols)]
    pts = [side["points"][v] for v in polygon["vertices"]]
    # Rows then columns, over (w x, w y, w z) and over w, non-rational.
    homog = [[[c * w[r * cols + k] for c in pts[r * cols + k]] for k in range(cols)] for r in range(rows)]
    weight = [[(w[r * cols + k], 0.0, 0.0) for k in range(cols)] for r in range(rows)]
    row_h = [BSpline(homog[r], order=pv + 1, knots=kv) for r in range(rows)]
    row_w = [BSpline(weight[r], order=pv + 1, knots=kv) for r in range(rows)]
    bad = 0.0
    for j, v in enumerate(core["v"]):
        col_h = BSpline([row_h[r].point(v) for r in range(rows)], order=pu + 1, knots=ku)
        col_w = BSpline([row_w[r].point(v) for r in range(rows)], order=pu + 1, knots=ku)
        for i, u in enumerate(core["u"]):
            h, ww = col_h.point(u), col_w.point(u).x
            bad = max(bad, worst([h.x / ww, h.y / ww, h.z / ww], core["points"][i][j]))
    return bad


def main():
    side = json.load(open(sys.argv[1]))
    core = json.load(open(sys.argv[2]))
    polygons = {p["id"]: p for p in side["polygons"]}
    ok = bool(core["curves"]) and bool(core["nets"])
    for c in core["curves"]:
        bad = check_curve(side, polygons[c["polygon"]], c)
        print("CUR2 polygon %d: worst difference %.3g" % (c["polygon"], bad))
        ok = ok and bad <= TOL
    for n in core["nets"]:
        bad = check_net(side, polygons[n["polygon"]], n)
        print("WSUR net polygon %d: worst difference %.3g" % (n["polygon"], bad))
        ok = ok and bad <= TOL
    print("NURBS_OK" if ok else "NURBS_FAIL")
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
