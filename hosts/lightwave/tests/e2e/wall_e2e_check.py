#!/usr/bin/env python3
# Checks what the Wall tool's script saved: faces only, every edge used once each way (closed), a
# positive signed volume (outward), one ring (genus 1), the box of the walls, the two side
# surfaces and finite UVs on faces of some area.
#   ring: the room of volume 15, the outer ring's long faces on one side surface and the inner
#         ring's on the other, "Left Wall" (1, 0, 0) and "Right Wall" (0, 1, 0) in the host; its
#         Top view shows the chain's colour at (700, 300), the image of the wall on x = 6, and the
#         background at (400, 300), the image of the room's middle.
#   door: the room after the door of volume 14.37: a segment along z through the doorway meets
#         no face, one beside it and one through the lintel two; "Left Wall" keeps the colour
#         (0, 0, 1) the user gave it, "Right Wall" its (0, 1, 0); the Top view shows the door's
#         chain at (400, 460), the image of (3, 0, 0.4).
# The views: 800 x 600 pixels centred on (3, 0, 2), pixel size 0.01.
#   wall_e2e_check.py ring|door SIDECAR [PNG]
import json
import math
import struct
import sys
import zlib
from collections import Counter

def pixels(path):
    # A grey PNG of 1 to 8 bits without interlace: its width, height and rows of samples.
    data = open(path, "rb").read()
    pos, idat = 8, b""
    while pos < len(data):
        (n,) = struct.unpack(">I", data[pos:pos + 4])
        kind, body = data[pos + 4:pos + 8], data[pos + 8:pos + 8 + n]
        pos += 12 + n
        if kind == b"IHDR":
            w, h, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", body)
            if colour != 0 or interlace != 0 or depth > 8:
                raise ValueError("not a plain grey PNG")
        elif kind == b"IDAT":
            idat += body
    raw = zlib.decompress(idat)
    stride = (w * depth + 7) // 8
    rows, prev = [], bytearray(stride)
    for y in range(h):
        f, line = raw[y * (stride + 1)], bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - 1] if i else 0
            b, c = prev[i], prev[i - 1] if i else 0
            if f == 1:
                line[i] = (line[i] + a) & 255
            elif f == 2:
                line[i] = (line[i] + b) & 255
            elif f == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif f == 4:
                pa, pb, pc = abs(b - c), abs(a - c), abs(a + b - 2 * c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append([(line[x * depth // 8] >> (8 - depth - (x * depth) % 8)) & ((1 << depth) - 1) for x in range(w)])
        prev = line
    return w, h, rows


def chain_at(path, at, background_at=None):
    w, h, rows = pixels(path)
    if (w, h) != (800, 600):
        print("picture %d x %d" % (w, h))
        return 1
    background = rows[5][5]
    x, y = at
    if rows[y][x] == background or (background_at and rows[background_at[1]][background_at[0]] != background):
        print("pixel %s %d, background %d" % (at, rows[y][x], background))
        return 1
    print("picture: the chain at %s%s" % (at, ", the background at %s" % (background_at,) if background_at else ""))
    return 0


def faces_met(pts, faces, x, y):
    # Faces the segment from (x, y, -1) to (x, y, 1) meets: the point of the face's plane on the
    # line within the segment, inside the face seen along z.
    met = 0
    for f in faces:
        loop = [pts[i] for i in f["vertices"]]
        n = [0.0, 0.0, 0.0]
        for k in range(len(loop)):
            a, b = loop[k], loop[(k + 1) % len(loop)]
            n[0] += (a[1] - b[1]) * (a[2] + b[2])
            n[1] += (a[2] - b[2]) * (a[0] + b[0])
            n[2] += (a[0] - b[0]) * (a[1] + b[1])
        if abs(n[2]) < 1e-12:
            continue
        a = loop[0]
        z = a[2] - (n[0] * (x - a[0]) + n[1] * (y - a[1])) / n[2]
        if z < -1 or z > 1:
            continue
        inside = False
        j = len(loop) - 1
        for k in range(len(loop)):
            p, q = loop[k], loop[j]
            if (p[1] > y) != (q[1] > y) and x < (q[0] - p[0]) * (y - p[1]) / (q[1] - p[1]) + p[0]:
                inside = not inside
            j = k
        met += inside
    return met


def area(loop):
    n = [0.0, 0.0, 0.0]
    for k in range(len(loop)):
        a, b = loop[k], loop[(k + 1) % len(loop)]
        n[0] += a[1] * b[2] - a[2] * b[1]
        n[1] += a[2] * b[0] - a[0] * b[2]
        n[2] += a[0] * b[1] - a[1] * b[0]
    return 0.5 * math.sqrt(sum(c * c for c in n))


def main():
    mode, side = sys.argv[1], json.load(open(sys.argv[2]))
    expected = {"ring": 15.0, "door": 14.37}[mode]
    pts = [tuple(float(v) for v in p) for p in side["points"]]
    faces = side["polygons"]
    if not faces or any(f["type"] != "FACE" for f in faces):
        print("expected FACE polygons only")
        return 1
    edges = Counter()
    volume = 0.0
    used = set()
    for f in faces:
        v = f["vertices"]
        used.update(v)
        for k in range(len(v)):
            edges[(v[k], v[(k + 1) % len(v)])] += 1
        a = pts[v[0]]
        for k in range(1, len(v) - 1):
            b, c = pts[v[k]], pts[v[k + 1]]
            volume += (a[0] * (b[1] * c[2] - b[2] * c[1]) - a[1] * (b[0] * c[2] - b[2] * c[0]) +
                       a[2] * (b[0] * c[1] - b[1] * c[0])) / 6.0
    bad = [e for e, n in edges.items() if n != 1 or edges.get((e[1], e[0]), 0) != 1]
    if bad:
        print("%d edges not used once each way" % len(bad))
        return 1
    undirected = len(edges) // 2
    euler = len(used) - undirected + len(faces)
    if euler != 0:
        print("Euler characteristic %d, not a ring" % euler)
        return 1
    if abs(volume - expected) > 1e-9:
        print("signed volume %.15g, expected %g" % (volume, expected))
        return 1
    lo = [min(pts[i][k] for i in used) for k in range(3)]
    hi = [max(pts[i][k] for i in used) for k in range(3)]
    want_lo, want_hi = [-0.15, 0.0, -0.15], [6.15, 2.5, 4.15]
    if any(abs(lo[k] - want_lo[k]) > 1e-12 or abs(hi[k] - want_hi[k]) > 1e-12 for k in range(3)):
        print("box %s - %s" % (lo, hi))
        return 1
    surfaces = Counter(f["surface"] for f in faces)
    colours = {s["name"]: s["color"] for s in side["surfaces"] if s["name"] in ("Left Wall", "Right Wall")}
    if surfaces["Left Wall"] < 4 or surfaces["Right Wall"] < 4:
        print("side surfaces %s" % dict(surfaces))
        return 1
    small = [f["id"] for f in faces if area([pts[i] for i in f["vertices"]]) <= 1e-8]
    uvs = [v for m in side["vertexMaps"] for entry in m["polygonValues"] + m["values"] for v in entry[-1]]
    if small or not all(math.isfinite(v) for v in uvs):
        print("faces of no area %s, or UVs not finite" % small)
        return 1
    print("%s: %d faces, volume %.12g, surfaces %s, %d UV values" % (mode, len(faces), volume, dict(surfaces), len(uvs)))
    if mode == "ring":
        # The outer ring's long faces on one side surface, the inner ring's on the other.
        def ring(f, xs, zs):
            vs = [pts[i] for i in f["vertices"]]
            return (all(abs(v[0] - xs[0]) < 1e-9 for v in vs) or all(abs(v[0] - xs[1]) < 1e-9 for v in vs) or
                    all(abs(v[2] - zs[0]) < 1e-9 for v in vs) or all(abs(v[2] - zs[1]) < 1e-9 for v in vs))
        outer = {f["surface"] for f in faces if ring(f, (-0.15, 6.15), (-0.15, 4.15))}
        inner = {f["surface"] for f in faces if ring(f, (0.15, 5.85), (0.15, 3.85))}
        if len(outer) != 1 or len(inner) != 1 or outer == inner or not outer | inner <= {"Left Wall", "Right Wall"}:
            print("outer ring on %s, inner on %s" % (outer, inner))
            return 1
        print("ring: the outer ring on %s, the inner on %s" % (outer.pop(), inner.pop()))
        if colours != {"Left Wall": [1, 0, 0], "Right Wall": [0, 1, 0]}:
            print("side surface colours %s" % colours)
            return 1
        print("ring: Left Wall (1, 0, 0), Right Wall (0, 1, 0) in the host")
    if mode == "door":
        met = [faces_met(pts, faces, x, y) for x, y in ((3, 1), (1, 1), (3, 2.3))]
        if met != [0, 2, 2]:
            print("faces met at the doorway, beside it and at the lintel: %s" % met)
            return 1
        if colours != {"Left Wall": [0, 0, 1], "Right Wall": [0, 1, 0]}:
            print("side surface colours %s" % colours)
            return 1
        print("door: the doorway open, the wall beside it and the lintel closed, Left Wall (0, 0, 1), "
              "Right Wall (0, 1, 0)")
    if len(sys.argv) > 3:
        return chain_at(sys.argv[3], (700, 300), (400, 300)) if mode == "ring" else chain_at(sys.argv[3], (400, 460))
    return 0


if __name__ == "__main__":
    sys.exit(main())
