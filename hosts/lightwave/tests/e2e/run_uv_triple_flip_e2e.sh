#!/usr/bin/env bash
# CTest lw_uv_triple_flip_e2e: the UV tools' and the make triple and flip commands' unit runs
# (lightwave_tests), then lwhost runs uv_triple_flip.lws on the module (a leak report exits
# non-zero): three triangles of area 1.5, turned by a flip and back by a second one, and the UV
# tools leave an unmapped mesh as it was (uv_triple_flip_check.py).
#   run_uv_triple_flip_e2e.sh LWHOST MODULE WORK_DIR TESTS  (absolute paths; the run happens in WORK_DIR)
set -u
LWHOST="$1"
MODULE="$2"
WORK="$3"
TESTS="$4"
HERE="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
# shellcheck source=e2e_common.sh
. "$HERE/e2e_common.sh"
"$TESTS" --gtest_filter='QuadUVToolTest.*:RectangleUVToolTest.*:UvRandomToolTest.*:TripleFlipCommand.*' \
  >units.txt 2>&1 || { cat units.txt; fail "the unit runs"; }
rc=0
"$LWHOST" --home "$WORK/home" --script "$HERE/uv_triple_flip.lws" "$MODULE" >run.txt 2>&1 || rc=$?
if [ "$rc" -ne 0 ]; then
  cat run.txt
  fail "lwhost exits $rc (a leak report exits non-zero too)"
fi
grep -v '^MENU_KALDO5_' run.txt
"$PY" "$HERE/uv_triple_flip_check.py" || fail "the saved objects"
echo "lw_uv_triple_flip_e2e: passed"
