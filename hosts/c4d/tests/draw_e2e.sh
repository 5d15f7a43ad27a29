#!/bin/sh
# CTest c4d_draw_e2e: a user's session in the headless Cinema 4D: the wall and the line stair
# drawn with their creation commands and the main tool's clicks in a top view, a row changed in
# the attribute manager, the document saved, closed and loaded again.
#   draw_e2e.sh C4DSESSION PLUGIN_DIR
set -eu
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
fail() {
  cat "$dir/session.txt"
  echo "c4d_draw_e2e: $*" >&2
  exit 1
}
"$1" --home "$dir" --plugins "$2" \
  option Wall Width 0.3 option Wall Height 2.5 option Prim DepthType 1 \
  draw w 1038897 '0,0;4,0' cache param Height 3.0 cache \
  option Stairs HeightType 1 draw s 1038907 '0,0;3,0' param Height 1.5 cache \
  save "$dir/doc.c4d" close load "$dir/doc.c4d" cache >"$dir/session.txt" 2>&1 || fail "the session failed"
grep -q '^draw w 1038897 0,0;4,0: made$' "$dir/session.txt" || fail "no wall drawn"
# (0, 0) -> (4, 0), 0.3 wide, 2.5 high; then 3.0 high.
[ "$(grep -c '^cache w: 8 points, 12 polygons, closed, volume 3.000000$' "$dir/session.txt")" = 1 ] ||
  fail "the drawn wall is not closed with 3.0 m3"
[ "$(grep -c '^cache w: 8 points, 12 polygons, closed, volume 3.600000$' "$dir/session.txt")" = 3 ] ||
  fail "the wall 3.0 high is not closed with 3.6 m3 before and after the load"
grep -q '^draw s 1038907 0,0;3,0: made$' "$dir/session.txt" || fail "no line stair drawn"
stair=$(grep '^cache s: ' "$dir/session.txt" | sort -u)
[ "$(echo "$stair" | wc -l)" = 1 ] || fail "the loaded stair differs"
echo "$stair" | grep -q ', closed, volume ' || fail "the stair is not closed"
echo "c4d_draw_e2e: passed"
