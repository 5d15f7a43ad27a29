#!/usr/bin/env bash
# CTest lw_library_tools_e2e: the tests write the library fixture and the options naming it into
# the work HOME; lwhost runs library_curves.lws (the 1D and 3D library tools' Top views against
# the committed pictures, the mesh untouched) and library_freeze.lws (a furniture instance frozen
# into its cube), each without a leak report; library_tools_check.py judges the saved objects.
#   run_library_tools_e2e.sh LWHOST MODULE LW_WIRE_PNG WORK_DIR TESTS  (absolute paths)
set -u
LWHOST="$1"
MODULE="$2"
WIREPNG="$3"
WORK="$4"
TESTS="$5"
HERE="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
# shellcheck source=e2e_common.sh
. "$HERE/e2e_common.sh"
KALDO_LIBRARY_E2E_HOME="$WORK/home" "$TESTS" --gtest_filter='LibraryToolsTest.WritesTheLibraryForLwhost' \
  >fixture.txt 2>&1 || { cat fixture.txt; fail "the library fixture"; }
for NAME in library_curves library_freeze; do
  rc=0
  "$LWHOST" --home "$WORK/home" --script "$HERE/$NAME.lws" "$MODULE" >"$NAME.txt" 2>&1 || rc=$?
  if [ "$rc" -ne 0 ]; then
    cat "$NAME.txt"
    fail "lwhost exits $rc on $NAME (a leak report exits non-zero too)"
  fi
  grep -v '^MENU_KALDO5_' "$NAME.txt"
done
grep -q '^command MENU_KALDO5_FreezeInst: 0' library_freeze.txt || fail "the freeze command did not run"
grep -q '^draw top: 0 primitives' library_curves.txt || fail "the 3D tool drew before the click"
[ ! -s library_3d_before.wire ] || fail "the 3D tool drew before the click"
"$PY" "$HERE/library_tools_check.py" library_instance.obj.json library_freeze.obj.json library_curves.obj.json ||
  fail "the saved objects"
for PIC in library_aligned_top library_freeform_top library_3d_top; do
  "$WIREPNG" "$PIC.wire" "$PIC.png" 1 0.01 960 480 4 0 1.5 || fail "lw_wire_png $PIC"
  cmp "$PIC.png" "$HERE/$PIC.png" || fail "the Top view $PIC differs from the reference picture"
done
echo "lw_library_tools_e2e: passed"
