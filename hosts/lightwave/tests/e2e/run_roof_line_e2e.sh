#!/usr/bin/env bash
# CTest lw_roof_line_e2e: lwhost runs the Line Roof tool's script on the module (a leak report fails
# the run); the saved roof is one closed outward volume of 4.0 around the box centre (2, 0.5, 0),
# its Top view has the chain's colour at the image of (2, 0, 0), and Blender finds it manifold
# with the volume +4.0 (where Blender is installed).
#   run_roof_line_e2e.sh LWHOST MODULE LW_WIRE_PNG WORK_DIR  (absolute paths: the run happens in WORK_DIR)
set -u
LWHOST="$1"
MODULE="$2"
WIREPNG="$3"
WORK="$4"
HERE="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
# shellcheck source=e2e_common.sh
. "$HERE/e2e_common.sh"
rc=0
"$LWHOST" --home "$WORK/home" --script "$HERE/roof_line.lws" "$MODULE" >roof_line.txt 2>&1 || rc=$?
if [ "$rc" -ne 0 ]; then
  cat roof_line.txt
  fail "lwhost exits $rc on roof_line (a leak report exits non-zero too)"
fi
grep -v '^MENU_KALDO5_' roof_line.txt
"$PY" "$HERE/clone_e2e_check.py" roof_line.obj 4.0 2,0.5,0 || fail "the saved roof"
"$WIREPNG" roof_line_top.wire roof_line_top.png 1 0.01 800 600 2 0 0 || fail "lw_wire_png"
"$PY" "$HERE/roof_line_e2e_check.py" roof_line_top.png || fail "the Top view of the roof's chain"
if command -v blender >/dev/null; then
  HOME="$WORK/home" timeout 100 blender -b --factory-startup --python-exit-code 1 \
    --python "$HERE/../outside/blender_check.py" -- "$WORK/roof_line.obj" 4.0 1e-9 0 \
    >blender.txt 2>&1 || { cat blender.txt; fail "Blender finds the roof not closed or of another volume"; }
  grep -E '^faces' blender.txt
fi
echo "lw_roof_line_e2e: passed"
