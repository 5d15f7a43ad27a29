#!/usr/bin/env bash
# CTest lw_circle_spray_e2e: lwhost runs the Circle form's ellipse script and the clone-to-surface
# form's count script on the module (a leak report fails the run), and their saved objects are
# checked by circle_spray_e2e_check.py.
#   run_circle_spray_e2e.sh LWHOST MODULE WORK_DIR  (absolute paths: the runs happen in WORK_DIR)
set -u
LWHOST="$1"
MODULE="$2"
WORK="$3"
HERE="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
# shellcheck source=e2e_common.sh
. "$HERE/e2e_common.sh"
for s in circle_ellipse spray_count; do
  rc=0
  "$LWHOST" --home "$WORK/home" --script "$HERE/$s.lws" "$MODULE" >"$s.txt" 2>&1 || rc=$?
  if [ "$rc" -ne 0 ]; then
    cat "$s.txt"
    fail "lwhost exits $rc on $s (a leak report exits non-zero too)"
  fi
  grep -v '^MENU_KALDO5_' "$s.txt"
done
"$PY" "$HERE/circle_spray_e2e_check.py" circle_ellipse.obj.json spray_count.obj.json || fail "the saved objects"
echo "lw_circle_spray_e2e: passed"
