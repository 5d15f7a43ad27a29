#!/usr/bin/env bash
# CTest lw_windoor_e2e: the tests write the window and door library and the options into the work
# HOME, then lwhost runs the window script on the module: the saved wall is closed with one hole
# and of volume 2.64, the window's six faces in the opening (windoor_e2e_check.py); Blender finds
# the wall alone manifold with the signed volume +2.64 (where installed); the run ends without a
# leak report.
#   run_windoor_e2e.sh LWHOST MODULE WORK_DIR TESTS  (absolute paths; the run happens in WORK_DIR)
set -u
LWHOST="$1"
MODULE="$2"
WORK="$3"
TESTS="$4"
HERE="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
# shellcheck source=e2e_common.sh
. "$HERE/e2e_common.sh"
KALDO_WINDOOR_E2E_HOME="$WORK/home" "$TESTS" --gtest_filter='WinDoorToolTest.WritesTheLibraryForLwhost' \
  >fixture.txt 2>&1 || { cat fixture.txt; fail "the library fixture"; }
rc=0
"$LWHOST" --home "$WORK/home" --script "$HERE/windoor_wall.lws" "$MODULE" >run.txt 2>&1 || rc=$?
if [ "$rc" -ne 0 ]; then
  cat run.txt
  fail "lwhost exits $rc (a leak report exits non-zero too)"
fi
grep -v '^MENU_KALDO5_' run.txt
"$PY" "$HERE/windoor_e2e_check.py" windoor_wall.obj.json windoor_wall_only.obj || fail "the saved wall"
if command -v blender >/dev/null; then
  HOME="$WORK/home" timeout 100 blender -b --factory-startup --python-exit-code 1 \
    --python "$HERE/../outside/blender_check.py" -- "$WORK/windoor_wall_only.obj" 2.64 1e-5 >blender.txt 2>&1 ||
    { cat blender.txt; fail "Blender finds the wall not closed or of another volume"; }
  grep -E '^faces' blender.txt
fi
echo "lw_windoor_e2e: passed"
