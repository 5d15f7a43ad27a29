#!/usr/bin/env bash
# CTest max_wall_e2e: maxhost runs wall_top.mhs on the module (a leak report fails the run): one
# node "W" whose mesh assimp reads with 2 faces, the band 6 long and 0.2 wide (its area 1.2 within
# 1e-6: the host's vertices are floats), the same mesh after the scene was saved, reset and loaded,
# and the display helper's drawing of its edit equal to wall_edit.png.
#   run_wall_e2e.sh MAXHOST MODULE WORK_DIR
set -u
MAXHOST="$1"
MODULE="$2"
WORK="$3"
HERE="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
fail() {
  echo "max_wall_e2e: $*" >&2
  exit 1
}
rm -rf "$WORK" && mkdir -p "$WORK" && cd "$WORK" || fail "no work folder $WORK"
"$MAXHOST" --home "$WORK/home" --script "$HERE/wall_top.mhs" "$MODULE" >run.txt 2>&1 || {
  cat run.txt
  fail "maxhost exits non-zero"
}
[ "$(grep -c '^node W: 2 faces$' run.txt)" = 2 ] || { cat run.txt; fail "not one node W of 2 faces before and after the load"; }
faces="$(assimp info wall.obj 2>&1 | sed -n 's/^Faces: *//p')"
[ "$faces" = 2 ] || fail "assimp reads $faces faces"
cmp -s wall.obj wall_loaded.obj || fail "the loaded scene's mesh differs"
cmp -s wall_edit.png "$HERE/wall_edit.png" || fail "the edit's drawing differs from wall_edit.png (written to $WORK)"
python3 - wall.obj <<'PY' || fail "the band's area"
import sys
v = []
f = []
for line in open(sys.argv[1]):
    p = line.split()
    if p and p[0] == "v":
        v.append(tuple(map(float, p[1:4])))
    if p and p[0] == "f":
        f.append([int(x.split("/")[0]) - 1 for x in p[1:4]])
area = 0.0
for a, b, c in f:
    u = [v[b][k] - v[a][k] for k in range(3)]
    w = [v[c][k] - v[a][k] for k in range(3)]
    area += abs(u[0] * w[1] - u[1] * w[0]) / 2
assert abs(area - 1.2) < 1e-6, area
xs = sorted({round(p[0], 6) for p in v})
assert len(xs) == 2 and abs(xs[1] - xs[0] - 6) < 1e-6, xs
print("band: area %.9f" % area)
PY
echo "max_wall_e2e: passed"
