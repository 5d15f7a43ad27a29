#!/usr/bin/env bash
# CTest lw_roof_e2e: lwhost runs the Rectangle Roof tool's "add" script on the module (a leak
# report fails the run); the saved object is one closed volume of faces, and Blender finds it
# manifold with the box's 72 and the gable's 20.784609690826528 (where Blender is installed).
#   run_roof_e2e.sh LWHOST MODULE WORK_DIR  (absolute paths: the run happens in WORK_DIR)
set -u
LWHOST="$1"
MODULE="$2"
WORK="$3"
HERE="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
# shellcheck source=e2e_common.sh
. "$HERE/e2e_common.sh"
rc=0
"$LWHOST" --home "$WORK/home" --script "$HERE/roof_add.lws" "$MODULE" >roof_add.txt 2>&1 || rc=$?
if [ "$rc" -ne 0 ]; then
  cat roof_add.txt
  fail "lwhost exits $rc on roof_add (a leak report exits non-zero too)"
fi
grep -v '^MENU_KALDO5_' roof_add.txt
"$PY" "$HERE/clone_e2e_check.py" roof_add.obj 92.78460969082653 2,-0.6339745962155614,3 || fail "the saved roof and box"
if command -v blender >/dev/null; then
  HOME="$WORK/home" timeout 100 blender -b --factory-startup --python-exit-code 1 \
    --python "$HERE/../outside/blender_check.py" -- "$WORK/roof_add.obj" 92.78460969082653 1e-4 0 \
    >blender.txt 2>&1 || { cat blender.txt; fail "Blender finds the roofed box not closed or of another volume"; }
  grep -E '^faces' blender.txt
fi
echo "lw_roof_e2e: passed"
