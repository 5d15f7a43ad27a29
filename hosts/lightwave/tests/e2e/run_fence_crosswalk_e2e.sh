#!/usr/bin/env bash
# CTest lw_fence_crosswalk_e2e: the tests write the fence and column library and the options into
# the work HOME, then lwhost runs the fence and cross walk script on the module: the saved fence
# stands closed and outward on the terrain, the crossing lies between its two points
# (fence_crosswalk_check.py); the run ends without a leak report.
#   run_fence_crosswalk_e2e.sh LWHOST MODULE WORK_DIR TESTS  (absolute paths; the run happens in WORK_DIR)
set -u
LWHOST="$1"
MODULE="$2"
WORK="$3"
TESTS="$4"
HERE="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
# shellcheck source=e2e_common.sh
. "$HERE/e2e_common.sh"
KALDO_FENCE_E2E_HOME="$WORK/home" "$TESTS" --gtest_filter='FenceToolTest.WritesTheLibraryForLwhost' \
  >fixture.txt 2>&1 || { cat fixture.txt; fail "the library fixture"; }
rc=0
"$LWHOST" --home "$WORK/home" --script "$HERE/fence_crosswalk.lws" "$MODULE" >run.txt 2>&1 || rc=$?
if [ "$rc" -ne 0 ]; then
  cat run.txt
  fail "lwhost exits $rc (a leak report exits non-zero too)"
fi
grep -v '^MENU_KALDO5_' run.txt
"$PY" "$HERE/fence_crosswalk_check.py" fence_crosswalk.obj.json || fail "the saved fence and crossing"
echo "lw_fence_crosswalk_e2e: passed"
