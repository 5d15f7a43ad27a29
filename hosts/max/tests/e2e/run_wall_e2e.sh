#!/usr/bin/env bash
# CTest max_wall_e2e: maxhost runs wall_top.mhs on the module (a leak report fails the run): one
# node "W" of 12 faces, whose mesh assimp reads, closed (every edge in two faces, once each way)
# with the volume 4.5 (6 x 0.3 x 2.5, within 1e-6: the host's vertices are floats), then 7.5
# after its width was set to 0.5 on the rollout; the same mesh after the scene was saved, reset
# and loaded; the display helper's drawing of its edit equal to wall_edit.png.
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
[ "$(grep -c '^node W: 12 faces$' run.txt)" = 2 ] || { cat run.txt; fail "not one node W of 12 faces before and after the load"; }
[ "$(grep -c '^node ' run.txt)" = 2 ] || { cat run.txt; fail "more nodes than W"; }
for obj in wall.obj wall_wide.obj; do
  faces="$(assimp info "$obj" 2>&1 | sed -n 's/^Faces: *//p')"
  [ "$faces" = 12 ] || fail "assimp reads $faces faces in $obj"
done
cmp -s wall_wide.obj wall_loaded.obj || fail "the loaded scene's mesh differs"
cmp -s wall_edit.png "$HERE/wall_edit.png" || fail "the edit's drawing differs from wall_edit.png (written to $WORK)"
python3 "$HERE/solid_check.py" wall.obj 4.5 1e-6 wall_wide.obj 7.5 1e-9 || fail "the wall's solid"
echo "max_wall_e2e: passed"
