#!/usr/bin/env python3
# Judges the saved objects of the Round and Offset scripts: curves through curves_check.py's
# decoder and ezdxf's BSpline, faces by their directed edges and enclosed volume.
#   round_offset_e2e_check.py CASE SIDECAR [BEFORE]
import json
import math
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, "..", "outside"))
from circle_arcsec_e2e_check import edges_and_volume, faces_of  # noqa: E402
from curves_check import curve_points, curve_segments, ends, length, near, of_type, sampled  # noqa: E402

TOL = 1e-9
SAMPLED = 1e-7  # a length summed over 4000 chords per segment
ASIDE = ((5.0, 0.0, 5.0), (6.0, 0.0, 5.0))


def load(path):
    with open(path) as f:
        return json.load(f)


def by_ends(side, a, b):
    """The curves running from a to b, either way."""
    out = []
    for c in of_type(side, "CUR2"):
        e = ends(side, c)
        if (near(e[0], a) and near(e[1], b)) or (near(e[0], b) and near(e[1], a)):
            out.append(c)
    return out


def two_lines_kept(side):
    assert len(by_ends(side, (0, 0, 0), (1, 0, 0))) == 1, "line A changed"
    assert len(by_ends(side, (1, 0, 0), (1, 0, 1))) == 1, "line B changed"


def check_fillet(side):
    curs = of_type(side, "CUR2")
    assert len(curs) == 3, "%d curves" % len(curs)
    two_lines_kept(side)
    arcs = by_ends(side, (0.75, 0, 0), (1, 0, 0.25))
    assert len(arcs) == 1, "no arc from (0.75, 0, 0) to (1, 0, 0.25)"
    pts = curve_points(side, arcs[0])
    for p in pts:
        assert abs(math.dist(p, (0.75, 0, 0.25)) - 0.25) <= TOL, p
    assert abs(length(pts) - math.pi / 8) <= SAMPLED, length(pts)
    print("fillet: arc of length %.12f about (0.75, 0, 0.25)" % length(pts))


def check_chamfer(side):
    curs = of_type(side, "CUR2")
    assert len(curs) == 3, "%d curves" % len(curs)
    two_lines_kept(side)
    # The chamfer is as long as the typed distance: its ends lie 0.25 / sqrt 2 from the corner.
    d = 0.25 / math.sqrt(2)
    cut = by_ends(side, (1 - d, 0, 0), (1, 0, d))
    assert len(cut) == 1, "no chamfer between the legs"
    segs = curve_segments(side, cut[0])
    assert len(segs) == 1 and len(cut[0]["vertices"]) == 2, "not one straight segment"
    assert abs(length(curve_points(side, cut[0])) - 0.25) <= TOL
    print("chamfer: one straight segment of length 0.25")


def check_blend(side):
    curs = of_type(side, "CUR2")
    assert len(curs) == 3, "%d curves" % len(curs)
    two_lines_kept(side)
    blends = [c for c in curs if len(c["vertices"]) == 4]
    assert len(blends) == 1, "no cubic blend"
    segs = curve_segments(side, blends[0])
    assert len(segs) == 1 and segs[0].order == 4, "not one cubic segment"
    cps = [tuple(side["points"][v]) for v in blends[0]["vertices"]]
    # From one picked end to the other (both at the corner), its inner control points on the
    # picked ends' rays: tangent to each line where it leaves it.
    assert near(cps[0], (1, 0, 0)) and near(cps[3], (1, 0, 0)), cps
    on_a = [p for p in cps[1:3] if abs(p[1]) <= TOL and abs(p[2]) <= TOL and p[0] > 1 + TOL]
    on_b = [p for p in cps[1:3] if abs(p[0] - 1) <= TOL and abs(p[1]) <= TOL and p[2] < -TOL]
    assert len(on_a) == 1 and len(on_b) == 1, cps
    for p in sampled(segs[0], 200):
        assert abs(p[1]) <= TOL, p
    print("blend: cubic over %s" % (cps,))


def check_unchanged(side, before):
    def key(s):
        return sorted((p["type"], tuple(tuple(s["points"][v]) for v in p["vertices"]), json.dumps(p["tags"], sort_keys=True))
                      for p in s["polygons"])

    assert key(side) == key(before), "the mesh changed"
    print("unchanged: %d polygons" % len(side["polygons"]))


def check_corner(side):
    curs = of_type(side, "CUR2")
    assert len(curs) == 2, "%d curves" % len(curs)
    assert len(by_ends(side, *ASIDE)) == 1, "the unselected line changed"
    # The L's own polygon is gone: its one curve has three segments now.
    rounded = by_ends(side, (0, 0, 0), (1, 0, 1))
    assert len(rounded) == 1, "no rounded L"
    segs = curve_segments(side, rounded[0])
    assert len(segs) == 3, "%d segments" % len(segs)
    arc = [p for p in sampled(segs[1], 400)]
    for p in arc:
        assert abs(math.dist(p, (0.75, 0, 0.25)) - 0.25) <= TOL, p
    assert abs(length(curve_points(side, rounded[0])) - (1.5 + math.pi / 8)) <= SAMPLED
    print("corner: line, arc, line")


def closed_faces(side):
    faces = faces_of(side)
    edges, volume = edges_and_volume(faces)
    open_edges = [e for e, n in edges.items() if n != 1 or edges.get((e[1], e[0]), 0) != 1]
    assert not open_edges, "open edges: %s" % open_edges[:4]
    return faces, volume


def check_box(side):
    assert all(p["type"] == "FACE" for p in side["polygons"]), "not faces only"
    faces, volume = closed_faces(side)
    want = 1 - 0.01 * (1 - math.pi / 4)
    assert volume > 0 and abs(volume - want) <= 1e-4, "volume %.12f, want %.12f" % (volume, want)
    print("rounded box: %d faces, closed, volume %.10f" % (len(faces), volume))


def check_box_nurbs(side):
    surfs, faces = of_type(side, "WSUR"), of_type(side, "FACE")
    assert surfs, "no rounded surface"
    # The straight-sided faces stay polygons: the bottom and front whole, the top and back cut.
    assert len(faces) == 4 and all(len(f["vertices"]) == 4 for f in faces), faces
    print("rounded box as NURBS: %d surfaces, %d faces" % (len(surfs), len(faces)))


def from_square(p):
    dx, dz = max(-p[0], 0.0, p[0] - 1), max(-p[2], 0.0, p[2] - 1)
    if dx > 0 or dz > 0:
        return max(dx, dz)
    return min(p[0], 1 - p[0], p[2], 1 - p[2])


def offsets_of(side, kept):
    curs = of_type(side, "CUR2")
    assert len(by_ends(side, *ASIDE)) == 1, "the unselected line changed"
    square = [c for c in curs if len(c["vertices"]) == 8 and all(
        any(near(tuple(side["points"][v]), q) for q in ((0, 0, 0), (1, 0, 0), (1, 0, 1), (0, 0, 1)))
        for v in c["vertices"])]
    assert len(square) == (1 if kept else 0), "the square's polygon %s" % ("gone" if kept else "kept")
    out = [c for c in curs if c not in square and not by_ends(side, *ASIDE).count(c)]
    for c in out:
        assert len(curve_segments(side, c)) == 4, "not four segments"
        pts = curve_points(side, c)
        assert near(pts[0], pts[-1]), "not closed"
        for p in pts:
            assert abs(p[1]) <= TOL and abs(from_square(p) - 0.1) <= 1e-6, p
    return sorted(length(curve_points(side, c)) for c in out)


def check_offset_single(side):
    lengths = offsets_of(side, True)
    assert len(lengths) == 1 and abs(lengths[0] - 4.8) <= SAMPLED, lengths
    print("offset single: the square kept, one side 0.1 outside")


def check_offset_double(side):
    lengths = offsets_of(side, False)
    assert len(lengths) == 2 and abs(lengths[0] - 3.2) <= SAMPLED and abs(lengths[1] - 4.8) <= SAMPLED, lengths
    print("offset double: the square replaced by both sides")


def check_offset_box(side):
    assert all(p["type"] == "FACE" for p in side["polygons"]), "not faces only"
    faces, volume = closed_faces(side)
    assert abs(volume - 1) <= TOL, volume
    assert len(faces) == 7, "%d faces" % len(faces)
    for f in faces:
        for p in f:
            assert all(-TOL <= c <= 1 + TOL for c in p), p
    # The back face is cut 0.1 below the edge, the sides take the cut's point.
    cut = [f for f in faces if all(abs(p[2] - 1) <= TOL for p in f)]
    assert len(cut) == 2, "the back face is not cut in two"
    assert any(all(abs(p[1] - 0.9) <= TOL or abs(p[1] - 1) <= TOL for p in f) for f in cut), cut
    print("offset box: 7 faces, closed, volume 1")


CASES = {
    "fillet": check_fillet,
    "chamfer": check_chamfer,
    "blend": check_blend,
    "corner": check_corner,
    "box": check_box,
    "box_nurbs": check_box_nurbs,
    "offset_single": check_offset_single,
    "offset_double": check_offset_double,
    "offset_box": check_offset_box,
}


def main():
    case, path = sys.argv[1], sys.argv[2]
    try:
        if case == "unchanged":
            check_unchanged(load(path), load(sys.argv[3]))
        else:
            CASES[case](load(path))
    except AssertionError as e:
        print("%s: %s" % (case, e))
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
