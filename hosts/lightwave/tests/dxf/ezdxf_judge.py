#!/usr/bin/python3
# Judges the DXF import's reading of a folder of drawings by ezdxf. Usage:
#   ezdxf_judge.py FOLDER DUMP
# DUMP is the import's account of every file, one record a line:
#   F <path below FOLDER>
#   L <layer name as hex bytes>                       (the layers in order)
#   C <layer index> <kind> <count>                    (curves built per layer and kind)
#   E <layer index> <kind> <x0 y0 z0 x1 y1 z1>        (the ends of each open curve, in build order)
# with kinds line, arc, circle, ellipse, polyline, spline. ezdxf reads each file (recover mode first,
# the plain reader when recover refuses it) and gives, by the same rules: its layer table in order
# (less the "Defpoints" layer it adds when the file has none), and per layer and kind the curves of
# model space and the active paper space with inserts expanded through the block definitions (each
# block entity on its own layer, 16 deep, a block already being inserted skipped), leaving out what
# the import drops as degenerate (radius 0, axis or ratio 0, X or Y scale 0). Exit 0 when
# every file agrees (ends within 1e-9 relative); prints the losses the import keeps.
import math
import os
import sys

import ezdxf
from ezdxf import recover
from ezdxf.math import Vec3

KINDS = ("line", "arc", "circle", "ellipse", "polyline", "spline")
MAX_DEPTH = 16


def read(path):
    try:
        doc, _ = recover.readfile(path)
        return doc
    except Exception:
        return ezdxf.readfile(path)


class Account:
    def __init__(self):
        self.counts = {}  # (layer, kind) -> count
        self.ends = {}  # (layer, kind) -> [(start, end)]
        self.partial_ellipses = 0
        self.bulge_polylines = 0

    def add(self, layer, kind, ends=None):
        self.counts[(layer, kind)] = self.counts.get((layer, kind), 0) + 1
        if ends is not None:
            self.ends.setdefault((layer, kind), []).append(ends)


def walk(entities, account, stack, doc):
    for e in entities:
        t = e.dxftype()
        layer = e.dxf.get("layer", "0")
        if t == "LINE":
            account.add(layer, "line", (Vec3(e.dxf.start), Vec3(e.dxf.end)))
        elif t in ("ARC", "CIRCLE") and e.dxf.radius == 0:
            continue
        elif t == "ARC":
            ocs = e.ocs()
            c, r = Vec3(e.dxf.center), e.dxf.radius
            s = ocs.to_wcs(c + Vec3.from_deg_angle(e.dxf.start_angle, r))
            f = ocs.to_wcs(c + Vec3.from_deg_angle(e.dxf.end_angle, r))
            account.add(layer, "arc", (s, f))
        elif t == "CIRCLE":
            account.add(layer, "circle")
        elif t == "ELLIPSE":
            if Vec3(e.dxf.major_axis).magnitude == 0 or not e.dxf.ratio > 0:
                continue
            sweep = abs(e.dxf.end_param - e.dxf.start_param)
            if abs(sweep - 2 * math.pi) > 1e-9 and sweep > 1e-9:
                account.partial_ellipses += 1
            account.add(layer, "ellipse")
        elif t == "LWPOLYLINE":
            flags = e.dxf.get("flags", 0)
            if flags not in (0, 1):
                continue
            pts = list(e.get_points("xyb"))
            if any(p[2] != 0 for p in pts):
                account.bulge_polylines += 1
            ends = None
            if flags == 0 and pts:
                ends = (Vec3(pts[0][0], pts[0][1], 0), Vec3(pts[-1][0], pts[-1][1], 0))
            account.add(layer, "polyline", ends)
        elif t == "POLYLINE":
            flags = e.dxf.get("flags", 0)
            if flags not in (0, 1, 8):
                continue
            vs = list(e.vertices)
            if any(v.dxf.get("bulge", 0) != 0 for v in vs):
                account.bulge_polylines += 1
            ends = None
            if flags != 1 and vs:
                ends = (Vec3(vs[0].dxf.location), Vec3(vs[-1].dxf.location))
            account.add(layer, "polyline", ends if vs else None)
        elif t == "SPLINE":
            cps = list(e.control_points)
            if 1 <= e.dxf.degree <= 3 and len(cps) >= e.dxf.degree + 1:
                account.add(layer, "spline", (Vec3(cps[0]), Vec3(cps[-1])))
        elif t == "INSERT":
            name = e.dxf.name
            if e.dxf.get("xscale", 1) == 0 or e.dxf.get("yscale", 1) == 0:
                continue
            if name in stack or len(stack) >= MAX_DEPTH or doc.blocks.get(name) is None:
                continue
            try:
                virtual = list(e.virtual_entities())
            except Exception:
                continue
            walk(virtual, account, stack + [name], doc)


def ezdxf_account(path):
    doc = read(path)
    with open(path, "rb") as f:
        raw = f.read()
    layers = [l.dxf.name for l in doc.layers]
    if b"Defpoints" not in raw and "Defpoints" in layers:
        layers.remove("Defpoints")
    account = Account()
    walk(doc.modelspace(), account, [], doc)
    paper = doc.layouts.active_layout()
    if paper is not None:
        walk(paper, account, [], doc)
    return layers, account


def near(a, b):
    return all(abs(x - y) <= 1e-9 * max(1.0, abs(x), abs(y)) for x, y in zip(a, b))


def load_dump(path):
    files = {}
    current = None
    with open(path, "r", encoding="ascii") as f:
        for line in f:
            parts = line.rstrip("\n").split(" ")
            tag = parts[0]
            if tag == "F":
                current = {"layers": [], "counts": {}, "ends": {}}
                files[line[2:].rstrip("\n")] = current
            elif tag == "L":
                current["layers"].append(bytes.fromhex(parts[1]) if len(parts) > 1 else b"")
            elif tag == "C":
                current["counts"][(int(parts[1]), parts[2])] = int(parts[3])
            elif tag == "E":
                v = [float(x) for x in parts[3:9]]
                current["ends"].setdefault((int(parts[1]), parts[2]), []).append((Vec3(v[0:3]), Vec3(v[3:6])))
    return files


def name_of(raw, names):
    text = raw.decode("utf-8", errors="surrogateescape")
    if text in names:
        return text
    for enc in ("cp1252", "latin-1"):
        try:
            alt = raw.decode(enc)
        except UnicodeDecodeError:
            continue
        if alt in names:
            return alt
    return text


def main():
    folder, dump = sys.argv[1], sys.argv[2]
    ours = load_dump(dump)
    bad = 0
    partial = bulges = 0
    for rel in sorted(ours):
        mine = ours[rel]
        try:
            layers, account = ezdxf_account(os.path.join(folder, rel))
        except Exception as exc:  # a file ezdxf cannot read at all
            print("%s: ezdxf cannot read it: %s" % (rel, exc))
            bad += 1
            continue
        partial += account.partial_ellipses
        bulges += account.bulge_polylines
        names = [name_of(n, layers) for n in mine["layers"]]
        problems = []
        if names != layers:
            problems.append("layers %r, ezdxf %r" % (names, layers))
        else:
            index = {n: k for k, n in reversed(list(enumerate(names)))}
            theirs = {}
            for (layer, kind), n in account.counts.items():
                key = (index.get(layer, 0), kind)
                theirs[key] = theirs.get(key, 0) + n
            mycounts = {k: v for k, v in mine["counts"].items() if v}
            if mycounts != theirs:
                problems.append("counts %r, ezdxf %r" % (sorted(mycounts.items()), sorted(theirs.items())))
            their_ends = {}
            for (layer, kind), lst in account.ends.items():
                their_ends.setdefault((index.get(layer, 0), kind), []).extend(lst)
            for key, lst in their_ends.items():
                mine_list = mine["ends"].get(key, [])
                if len(mine_list) != len(lst):
                    problems.append("open %s on layer %d: %d, ezdxf %d" % (key[1], key[0], len(mine_list), len(lst)))
                    continue
                for k, (a, b) in enumerate(zip(mine_list, lst)):
                    if not (near(a[0], b[0]) and near(a[1], b[1])):
                        problems.append("%s %d on layer %d: %s, ezdxf %s" % (key[1], k, key[0], a, b))
                        break
        if problems:
            bad += 1
            print("%s: %s" % (rel, "; ".join(problems)))
    print("ezdxf judge: %d files, %d disagree; partial ellipses made whole %d, polylines with bulges %d"
          % (len(ours), bad, partial, bulges))
    return 1 if bad else 0


if __name__ == "__main__":
    sys.exit(main())
