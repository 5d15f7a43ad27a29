#!/usr/bin/env bash
# CTest lw_autoroof_e2e: lwhost runs the Auto Roof scripts on the module (a leak report fails the
# run): each move of the rectangle's run builds once; the saved roofs with their footprints are
# closed outward bodies, the rectangle's (face or curve) of volume 72 about (5, 1.5, 3), the
# square's of 500/3 about (5, 2.5, 5) (clone_e2e_check.py).
#   run_autoroof_e2e.sh LWHOST MODULE WORK_DIR  (absolute paths: the runs happen in WORK_DIR)
set -u
LWHOST="$1"
MODULE="$2"
WORK="$3"
HERE="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
# shellcheck source=e2e_common.sh
. "$HERE/e2e_common.sh"
for s in autoroof_rect autoroof_square autoroof_curve; do
  rc=0
  "$LWHOST" --home "$WORK/home" --script "$HERE/$s.lws" "$MODULE" >"$s.txt" 2>&1 || rc=$?
  if [ "$rc" -ne 0 ]; then
    cat "$s.txt"
    fail "lwhost exits $rc on $s (a leak report exits non-zero too)"
  fi
  grep -v '^MENU_KALDO5_' "$s.txt"
done
down=$(grep -c '^down top 5 0 3: 1' autoroof_rect.txt)
[ "$down" -eq 1 ] || fail "the click's answer"
grep -q '^move top 6 0 3: builds 3$' autoroof_rect.txt || fail "the first move's build"
grep -q '^move top 7 0 3: builds 4$' autoroof_rect.txt || fail "the second move's build"
"$PY" "$HERE/clone_e2e_check.py" autoroof_rect.obj 72 5,1.5,3 || fail "the rectangle's roof"
"$PY" "$HERE/clone_e2e_check.py" autoroof_square.obj 166.66666666666666 5,2.5,5 || fail "the square's roof"
"$PY" "$HERE/clone_e2e_check.py" autoroof_curve.obj 72 5,1.5,3 || fail "the curve's roof"
echo "lw_autoroof_e2e: passed"
