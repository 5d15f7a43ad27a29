# The e2e scripts' solid check: each OBJ given as PATH VOLUME TOLERANCE is closed (every triangle
# edge used once each way) and encloses that volume (its absolute value) within the tolerance.
#   python3 solid_check.py PATH VOLUME TOLERANCE [PATH VOLUME TOLERANCE ...]
import sys


def solid(path, want, tol):
    v, f = [], []
    for line in open(path):
        p = line.split()
        if p and p[0] == "v":
            v.append(tuple(map(float, p[1:4])))
        if p and p[0] == "f":
            f.append([int(x.split("/")[0]) - 1 for x in p[1:4]])
    edges = {}
    for t in f:
        for k in range(3):
            e = (t[k], t[(k + 1) % 3])
            edges[e] = edges.get(e, 0) + 1
    for (a, b), n in edges.items():
        assert n == 1 and edges.get((b, a)) == 1, (path, "edge", a, b, "not closed")
    vol = 0.0
    for a, b, c in f:
        A, B, C = v[a], v[b], v[c]
        vol += (A[0] * (B[1] * C[2] - B[2] * C[1]) - A[1] * (B[0] * C[2] - B[2] * C[0])
                + A[2] * (B[0] * C[1] - B[1] * C[0])) / 6
    assert abs(abs(vol) - want) <= tol, (path, vol, want)
    print("%s: closed, volume %.9f" % (path, abs(vol)))


args = sys.argv[1:]
for i in range(0, len(args), 3):
    solid(args[i], float(args[i + 1]), float(args[i + 2]))
