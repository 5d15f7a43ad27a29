"""The shape of a closed OBJ mesh: every edge used exactly twice, once in each direction, and the
signed volume of the faces (fans from each face's first corner) against the product of the given
factors (a box's signed dimensions).
  obj_shape.py FILE FACTOR...
Prints "edges E, volume V" (V with 17 digits); exit 1 when an edge is used otherwise or V differs
from the product by more than 1e-9."""
import sys
from collections import Counter


def main(path, expected):
    points, faces = [], []
    with open(path) as f:
        for line in f:
            t = line.split()
            if t and t[0] == 'v':
                points.append(tuple(float(x) for x in t[1:4]))
            elif t and t[0] == 'f':
                faces.append([int(c.split('/')[0]) - 1 for c in t[1:]])
    if not faces or any(len(p) < 3 or min(p) < 0 or max(p) >= len(points) for p in faces):
        print("bad faces")
        return 1
    used = Counter((p[k], p[(k + 1) % len(p)]) for p in faces for k in range(len(p)))
    bad = [e for e, n in used.items() if n != 1 or used.get((e[1], e[0])) != 1]
    volume = 0.0
    for p in faces:
        a = points[p[0]]
        for k in range(1, len(p) - 1):
            b, c = points[p[k]], points[p[k + 1]]
            volume += (a[0] * (b[1] * c[2] - b[2] * c[1]) - a[1] * (b[0] * c[2] - b[2] * c[0]) +
                       a[2] * (b[0] * c[1] - b[1] * c[0])) / 6
    print("edges %d, volume %.17g" % (len(used) // 2, volume))
    for e in bad[:5]:
        print("edge %d-%d used %d times, its reverse %d" % (e[0] + 1, e[1] + 1, used[e], used.get((e[1], e[0]), 0)))
    return 0 if not bad and abs(volume - expected) <= 1e-9 else 1


if __name__ == '__main__':
    expected = 1.0
    for f in sys.argv[2:]:
        expected *= float(f)
    sys.exit(main(sys.argv[1], expected))
