#!/usr/bin/env bash
# CTest lw_wall_road: lwhost runs the Wall tool's room script on the module; the saved object is a
# closed outward ring of volume 15 (wall_e2e_check.py), the Top view's picture shows the walls,
# assimp reads the object with the sidecar's face count and the walls' box, and Blender finds
# it manifold with the volume 15 (each reader only where installed).
#   run_wall_e2e.sh LWHOST MODULE LW_WIRE_PNG WORK_DIR  (absolute paths: the run happens in WORK_DIR)
set -u
LWHOST="$1"
MODULE="$2"
WIREPNG="$3"
WORK="$4"
HERE="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
# shellcheck source=e2e_common.sh
. "$HERE/e2e_common.sh"
rc=0
"$LWHOST" --home "$WORK/home" --script "$HERE/wall_room.lws" "$MODULE" >run.txt 2>&1 || rc=$?
if [ "$rc" -ne 0 ]; then
  cat run.txt
  fail "lwhost exits $rc (a leak report exits non-zero too)"
fi
grep -v '^MENU_KALDO5_' run.txt
"$WIREPNG" wall_room_top.wire wall_room_top.png 1 0.01 800 600 3 0 2 || fail "lw_wire_png"
"$PY" "$HERE/wall_e2e_check.py" wall_room.obj.json wall_room_top.png || fail "the saved room"
if command -v assimp >/dev/null; then
  assimp info wall_room.obj -r >assimp.txt 2>&1 || fail "assimp cannot read the room"
  faces="$("$PY" -c 'import json,sys; print(len(json.load(open(sys.argv[1]))["polygons"]))' wall_room.obj.json)"
  grep -Eq "^Faces: +$faces\$" assimp.txt || fail "assimp's face count is not $faces"
  grep -q "Minimum point *(-0.150000 0.000000 -0.150000)" assimp.txt || fail "assimp's minimum point"
  grep -q "Maximum point *(6.150000 2.500000 4.150000)" assimp.txt || fail "assimp's maximum point"
fi
if command -v blender >/dev/null; then
  HOME="$WORK/home" timeout 100 blender -b --factory-startup --python-exit-code 1 \
    --python "$HERE/../outside/blender_check.py" -- "$WORK/wall_room.obj" 15.0 1.5e-5 >blender.txt 2>&1 ||
    { cat blender.txt; fail "Blender finds the room not closed or of another volume"; }
  grep -E '^faces' blender.txt
fi
echo "wall_room: passed"
