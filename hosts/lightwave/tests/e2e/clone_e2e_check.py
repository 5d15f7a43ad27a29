"""Checks a saved object of the clone scripts: its face pieces, each closed, outward and of the
expected volume, with the centres of their bounds.
   clone_e2e_check.py OBJ VOLUME X,Y,Z [X,Y,Z ...]   (every piece of VOLUME, in creation order;
   pieces of another volume are left out)"""
import sys


def pieces(path):
    verts, faces = [], []
    with open(path) as f:
        for line in f:
            w = line.split()
            if not w:
                continue
            if w[0] == "v":
                verts.append(tuple(float(x) for x in w[1:4]))
            elif w[0] == "f":
                faces.append([int(x.split("/")[0]) - 1 for x in w[1:]])
    parent = list(range(len(verts)))

    def find(a):
        while parent[a] != a:
            parent[a] = parent[parent[a]]
            a = parent[a]
        return a

    for f in faces:
        for v in f[1:]:
            parent[find(v)] = find(f[0])
    groups = {}
    for f in faces:
        groups.setdefault(find(f[0]), []).append(f)
    out = []
    for faces_of in sorted(groups.values(), key=lambda g: min(min(f) for f in g)):
        out.append([[verts[i] for i in f] for f in faces_of])
    return out


def report(loops):
    edges = {}
    for loop in loops:
        for a, b in zip(loop, loop[1:] + loop[:1]):
            edges[(a, b)] = edges.get((a, b), 0) + 1
    closed = all(n == 1 and edges.get((b, a), 0) == 1 for (a, b), n in edges.items())
    vol = 0.0
    for loop in loops:
        o = loop[0]
        for a, b in zip(loop[1:], loop[2:]):
            vol += (o[0] * (a[1] * b[2] - a[2] * b[1]) - o[1] * (a[0] * b[2] - a[2] * b[0]) +
                    o[2] * (a[0] * b[1] - a[1] * b[0])) / 6.0
    pts = [p for loop in loops for p in loop]
    centre = tuple((min(p[k] for p in pts) + max(p[k] for p in pts)) / 2 for k in range(3))
    return closed, vol, centre


def main():
    path, volume = sys.argv[1], float(sys.argv[2])
    want = [tuple(float(x) for x in c.split(",")) for c in sys.argv[3:]]
    got = []
    for loops in pieces(path):
        closed, vol, centre = report(loops)
        if abs(abs(vol) - volume) > 1e-9:
            continue
        if not closed or vol < 0:
            print("piece at %s: closed %s, volume %.12g" % (centre, closed, vol))
            return 1
        got.append(centre)
    if len(got) != len(want) or any(max(abs(a - b) for a, b in zip(g, w)) > 1e-9 for g, w in zip(got, want)):
        print("pieces of volume %g: %s, expected %s" % (volume, got, want))
        return 1
    return 0


sys.exit(main())
