#!/usr/bin/env python3
"""The instance list and the objects of the instance export, judged from the file formats alone.

    instances_check.py DIR

DIR holds instances.txt (the list), scene.obj.json (the sidecar of the scene whose 'SHP3'
instance polygons were exported) and the objects the list names (OBJ text with sidecars).

The list is a run of entries: a quoted object path, a count, then that many lines of
"x, y, z; heading, pitch, bank; sx, sy, sz " (six decimals, a blank before the line end). Each
placement is rebuilt as R = Ry(heading) Rx(pitch) Rz(bank) (right-handed, column vectors, the
printed degrees in radians): the instance's first axis is R (1,0,0), its second R (0,0,1), its up
R (0,1,0) times the sign of the printed second scale. The instance polygon of the sidecar gives
the origin and the three axis edges; the object's box gives the reference size, so that the
printed scale times the box equals the edge lengths.
"""
import json
import math
import os
import re
import sys

NUM = r"(-?\d+\.\d{6})"
LINE = re.compile(r"^" + ", ".join([NUM] * 3) + "; " + ", ".join([NUM] * 3) + "; " + ", ".join([NUM] * 3) + r" $")


def fail(text):
    print("FAILED: " + text)
    sys.exit(1)


def parse_list(data):
    if not data.endswith(b"\n"):
        fail("the list does not end with a line end")
    lines = data.decode("utf-8").split("\n")[:-1]
    entries, k = [], 0
    while k < len(lines):
        m = re.match(r'^"(.*)"$', lines[k])
        if not m:
            fail("line %d is not a quoted path: %r" % (k + 1, lines[k]))
        if k + 1 >= len(lines) or not re.match(r"^\d+$", lines[k + 1]):
            fail("line %d is not a count" % (k + 2))
        count = int(lines[k + 1])
        places = []
        for j in range(count):
            text = lines[k + 2 + j] if k + 2 + j < len(lines) else ""
            p = LINE.match(text)
            if not p:
                fail("line %d is not a placement line: %r" % (k + 3 + j, text))
            places.append([float(v) for v in p.groups()])
        entries.append((m.group(1), places))
        k += 2 + count
    return entries


def matmul(a, b):
    return [[sum(a[i][t] * b[t][j] for t in range(3)) for j in range(3)] for i in range(3)]


def apply(r, v):
    return [sum(r[i][t] * v[t] for t in range(3)) for i in range(3)]


def rotation(h, p, b):
    h, p, b = math.radians(h), math.radians(p), math.radians(b)
    ry = [[math.cos(h), 0, math.sin(h)], [0, 1, 0], [-math.sin(h), 0, math.cos(h)]]
    rx = [[1, 0, 0], [0, math.cos(p), -math.sin(p)], [0, math.sin(p), math.cos(p)]]
    rz = [[math.cos(b), -math.sin(b), 0], [math.sin(b), math.cos(b), 0], [0, 0, 1]]
    return matmul(matmul(ry, rx), rz)


def obj_box(path):
    lo, hi = [math.inf] * 3, [-math.inf] * 3
    with open(path) as f:
        for line in f:
            if line.startswith("v "):
                v = [float(t) for t in line.split()[1:4]]
                lo = [min(a, c) for a, c in zip(lo, v)]
                hi = [max(a, c) for a, c in zip(hi, v)]
    if lo[0] == math.inf:
        fail(path + " has no points")
    return lo, [h - l for h, l in zip(hi, lo)]


def close(a, b, tol, what):
    for i, (x, y) in enumerate(zip(a, b)):
        if abs(x - y) > tol:
            fail("%s: component %d is %.9g, expected %.9g" % (what, i, x, y))


def main():
    folder = sys.argv[1]
    with open(os.path.join(folder, "instances.txt"), "rb") as f:
        entries = parse_list(f.read())
    with open(os.path.join(folder, "scene.obj.json")) as f:
        scene = json.load(f)
    points = scene["points"]
    instances = {}
    for pol in scene["polygons"]:
        if pol["type"] == "SHP3":
            instances.setdefault(pol["tags"]["PART"], []).append(pol)
    if not entries:
        fail("the list is empty")
    mirrored = placements = 0
    for path, places in entries:
        part = os.path.basename(path)[: -len(".lwo")]
        if not path.endswith(".lwo") or part not in instances:
            fail("no instance of " + path)
        if len(places) != len(instances[part]):
            fail("%s: %d placements for %d instances" % (path, len(places), len(instances[part])))
        lo, box = obj_box(path)
        close(lo, [0, 0, 0], 1e-9, path + " starts at the origin")
        for values, pol in zip(places, instances[part]):
            pos, (h, p, b), scale = values[0:3], values[3:6], values[6:9]
            if not (-360 < h <= 0 and -360 < p <= 0 and 0 <= b < 360):
                fail("angles out of their ranges: %r" % values[3:6])
            o = points[pol["vertices"][0]]
            edges = [[points[pol["vertices"][a]][i] - o[i] for i in range(3)] for a in (1, 2, 3)]
            lengths = [math.sqrt(sum(c * c for c in e)) for e in edges]
            axes = [[c / n for c in e] for e, n in zip(edges, lengths)]
            close(pos, o, 1e-6, path + " position")
            r = rotation(h, p, b)
            sign = -1.0 if scale[1] < 0 else 1.0
            close(apply(r, [1, 0, 0]), axes[0], 1e-6, path + " first axis")
            close(apply(r, [0, 0, 1]), axes[1], 1e-6, path + " second axis")
            close([sign * c for c in apply(r, [0, 1, 0])], axes[2], 1e-6, path + " up axis")
            # Printed scale in Modeler order X, Y (up), Z against the box, in the same order.
            got = [scale[0] * box[0], abs(scale[1]) * box[1], scale[2] * box[2]]
            close(got, [lengths[0], lengths[2], lengths[1]], 1e-5, path + " scale times reference size")
            mirrored += sign < 0
            placements += 1
    if mirrored == 0:
        fail("no mirrored instance in the list")
    print("instances_check: %d entries, %d placements, %d mirrored" % (len(entries), placements, mirrored))


if __name__ == "__main__":
    main()
