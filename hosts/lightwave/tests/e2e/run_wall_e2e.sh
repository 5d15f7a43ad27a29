#!/usr/bin/env bash
# CTest lw_wall_road: the Wall tool's tests on the module's sources (with TESTS), then lwhost runs
# the room script on the module: the saved ring is a closed outward ring of volume 15 with its side
# surfaces red and green in the host, the room after its door one of 14.37 with the doorway open
# and "Left Wall" in the colour the user gave it (wall_e2e_check.py); the two Top views show
# the chains; assimp reads the room with the sidecar's face count and the walls' box, and Blender
# finds it manifold with the volume 14.37 (each reader only where installed); the module loads
# and unloads a second time with the options the first run saved.
#   run_wall_e2e.sh LWHOST MODULE LW_WIRE_PNG WORK_DIR [TESTS]  (absolute paths; the run happens in
#   WORK_DIR, which holds wall_room.obj, wall_room.obj.json, wall_room_top.png, wall_door_top.png)
set -u
LWHOST="$1"
MODULE="$2"
WIREPNG="$3"
WORK="$4"
TESTS="${5:-}"
HERE="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
# shellcheck source=e2e_common.sh
. "$HERE/e2e_common.sh"
if [ -n "$TESTS" ]; then
  HOME="$WORK/home" "$TESTS" --gtest_filter='WallTool*' >tests.txt 2>&1 || { cat tests.txt; fail "the Wall tool's tests"; }
  grep -E '^\[  PASSED  \]' tests.txt
fi
rc=0
"$LWHOST" --home "$WORK/home" --script "$HERE/wall_room.lws" "$MODULE" >run.txt 2>&1 || rc=$?
if [ "$rc" -ne 0 ]; then
  cat run.txt
  fail "lwhost exits $rc (a leak report exits non-zero too)"
fi
grep -v '^MENU_KALDO5_' run.txt
grep -qx 'surface Left Wall: 0 0 1' run.txt || fail "the draw changed the colour of \"Left Wall\""
for view in room door; do
  "$WIREPNG" "wall_${view}_top.wire" "wall_${view}_top.png" 1 0.01 800 600 3 0 2 || fail "lw_wire_png"
done
"$PY" "$HERE/wall_e2e_check.py" ring wall_ring.obj.json wall_room_top.png || fail "the saved ring"
"$PY" "$HERE/wall_e2e_check.py" door wall_room.obj.json wall_door_top.png || fail "the room with its door"
if command -v assimp >/dev/null; then
  assimp info wall_room.obj -r >assimp.txt 2>&1 || fail "assimp cannot read the room"
  faces="$("$PY" -c 'import json,sys; print(len(json.load(open(sys.argv[1]))["polygons"]))' wall_room.obj.json)"
  grep -Eq "^Faces: +$faces\$" assimp.txt || fail "assimp's face count is not $faces"
  grep -q "Minimum point *(-0.150000 0.000000 -0.150000)" assimp.txt || fail "assimp's minimum point"
  grep -q "Maximum point *(6.150000 2.500000 4.150000)" assimp.txt || fail "assimp's maximum point"
  echo "assimp: $faces faces, the box (-0.15, 0, -0.15) - (6.15, 2.5, 4.15)"
fi
if command -v blender >/dev/null; then
  # Blender holds single precision: 14.37 to about one part in a million.
  HOME="$WORK/home" timeout 100 blender -b --factory-startup --python-exit-code 1 \
    --python "$HERE/../outside/blender_check.py" -- "$WORK/wall_room.obj" 14.37 1.5e-5 >blender.txt 2>&1 ||
    { cat blender.txt; fail "Blender finds the room not closed or of another volume"; }
  grep -E '^faces' blender.txt
fi
# A second load and unload with the options the first run saved.
"$LWHOST" --home "$WORK/home" "$MODULE" >second.txt 2>&1 || { cat second.txt; fail "the second load exits non-zero"; }
grep -qx 'Shutdown: done' second.txt || fail "the second load did not shut down"
echo "wall_room: passed"
