#!/usr/bin/env bash
# CTest lw_element_e2e: the tests write the element library and the options into the work HOME,
# then lwhost runs the element script on the module: the box's faces closed and outward, volume 1,
# its pivot on the down; one instance; the bar between its downs; nothing for the bar whose downs
# meet (element_e2e_check.py); the 2D library form after done only logged; no leak report.
#   run_element_e2e.sh LWHOST MODULE WORK_DIR TESTS  (absolute paths; the run happens in WORK_DIR)
set -u
LWHOST="$1"
MODULE="$2"
WORK="$3"
TESTS="$4"
HERE="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
# shellcheck source=e2e_common.sh
. "$HERE/e2e_common.sh"
KALDO_ELEMENT_E2E_HOME="$WORK/home" "$TESTS" --gtest_filter='ElementToolTest.WritesTheLibraryForLwhost' \
  >fixture.txt 2>&1 || { cat fixture.txt; fail "the library fixture"; }
read -r BOX BAR <"$WORK/home/items.txt" || fail "no item indices"
sed -e "s/@BOX@/$BOX/" -e "s/@BAR@/$BAR/" "$HERE/element_lib.lws" >element_lib.lws
rc=0
"$LWHOST" --home "$WORK/home" --script element_lib.lws "$MODULE" >run.txt 2>&1 || rc=$?
if [ "$rc" -ne 0 ]; then
  cat run.txt
  fail "lwhost exits $rc (a leak report exits non-zero too)"
fi
grep -v '^MENU_KALDO5_' run.txt
grep -q '^message 1: No curve in scene!' run.txt || fail "no message for a press without curves"
sed -n '/^done$/,$p' run.txt | sed -n '/^activate MENU_KALDO5_lib2d/,$p' >after.txt
sed -n '/^done$/,$p' after.txt | grep -q '^press 0x8501: refused' || fail "the press after done ran"
sed -n '/^done$/,$p' after.txt | grep -q '^form log: press into a destroyed form' || fail "the press after done is not logged"
"$PY" "$HERE/element_e2e_check.py" element_lib.obj.json || fail "the saved elements"
echo "lw_element_e2e: passed"
