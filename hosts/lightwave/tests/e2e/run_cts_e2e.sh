#!/usr/bin/env bash
# CTest lw_cts_e2e: lwhost runs the Curves to Surface script on the module (a leak report fails
# the run); the saved object holds the three faces of the two squares' regions and no curve, and
# assimp reads them back with the box (0, 0, 0) to (3, 0, 3).
#   run_cts_e2e.sh LWHOST MODULE WORK_DIR  (absolute paths: the runs happen in WORK_DIR)
set -u
LWHOST="$1"
MODULE="$2"
WORK="$3"
HERE="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
# shellcheck source=e2e_common.sh
. "$HERE/e2e_common.sh"
rc=0
"$LWHOST" --home "$WORK/home" --script "$HERE/cts_squares.lws" "$MODULE" >cts_squares.txt 2>&1 || rc=$?
if [ "$rc" -ne 0 ]; then
  cat cts_squares.txt
  fail "lwhost exits $rc (a leak report exits non-zero too)"
fi
[ "$(grep -c '"type": "FACE"' cts_squares.obj.json)" -eq 3 ] || fail "not three faces"
grep -q '"type": "CUR2"' cts_squares.obj.json && fail "a source curve stayed"
if command -v assimp >/dev/null; then
  assimp info cts_squares.obj -r >assimp.txt 2>&1 || fail "assimp cannot read the object"
  grep -Eq "^Faces: +3\$" assimp.txt || fail "assimp's face count is not 3"
  grep -Eq "^Minimum point +\(0\.000000 0\.000000 0\.000000\)" assimp.txt || fail "assimp's minimum point"
  grep -Eq "^Maximum point +\(3\.000000 0\.000000 3\.000000\)" assimp.txt || fail "assimp's maximum point"
else
  echo "assimp missing: its read is skipped"
fi
echo "lw_cts_e2e: passed"
