#!/usr/bin/env python3
# Checks the room the Wall tool's script saved: faces only, every edge used once each way
# (closed), a positive signed volume of 15 (outward), one ring (genus 1), the box of the walls and
# the two side surfaces.
# With a picture: the Top view of 800 x 600 pixels centred on (3, 0, 2), pixel size 0.01, shows
# the chain's colour at (700, 300), the image of the wall on x = 6, and the background at
# (400, 300), the image of the room's middle.
#   wall_e2e_check.py SIDECAR [PNG]
import json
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


def check_picture(path):
    w, h, rows = pixels(path)
    if (w, h) != (800, 600):
        print("picture %d x %d" % (w, h))
        return 1
    background = rows[5][5]
    if rows[300][700] == background or rows[300][400] != background:
        print("pixel (700, 300) %d, (400, 300) %d, background %d" % (rows[300][700], rows[300][400], background))
        return 1
    print("picture: the wall at (700, 300), the background at (400, 300)")
    return 0


def main():
    side = json.load(open(sys.argv[1]))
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
    if abs(volume - 15.0) > 1e-9:
        print("signed volume %.15g, expected 15" % volume)
        return 1
    lo = [min(pts[i][k] for i in used) for k in range(3)]
    hi = [max(pts[i][k] for i in used) for k in range(3)]
    want_lo, want_hi = [-0.15, 0.0, -0.15], [6.15, 2.5, 4.15]
    if any(abs(lo[k] - want_lo[k]) > 1e-12 or abs(hi[k] - want_hi[k]) > 1e-12 for k in range(3)):
        print("box %s - %s" % (lo, hi))
        return 1
    surfaces = Counter(f["surface"] for f in faces)
    if surfaces["Left Wall"] < 4 or surfaces["Right Wall"] < 4:
        print("side surfaces %s" % dict(surfaces))
        return 1
    print("room: %d faces, volume %.12g, surfaces %s" % (len(faces), volume, dict(surfaces)))
    return check_picture(sys.argv[2]) if len(sys.argv) > 2 else 0


if __name__ == "__main__":
    sys.exit(main())
