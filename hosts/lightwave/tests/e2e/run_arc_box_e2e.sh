#!/usr/bin/env bash
# CTest lw_arc_box_e2e: lwhost runs the Arc and Box scripts on the module (a leak report fails the
# run), and their saved objects are checked (arc_box_e2e_check.py; the box subtraction's piece
# closed, outward, of volume 1 about (0.5, -0.5, 0.5) by clone_e2e_check.py).
#   run_arc_box_e2e.sh LWHOST MODULE WORK_DIR  (absolute paths: the runs happen in WORK_DIR)
set -u
LWHOST="$1"
MODULE="$2"
WORK="$3"
HERE="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
# shellcheck source=e2e_common.sh
. "$HERE/e2e_common.sh"
for s in arc_half box_drag box_sub; do
  rc=0
  "$LWHOST" --home "$WORK/home" --script "$HERE/$s.lws" "$MODULE" >"$s.txt" 2>&1 || rc=$?
  if [ "$rc" -ne 0 ]; then
    cat "$s.txt"
    fail "lwhost exits $rc on $s (a leak report exits non-zero too)"
  fi
  grep -v '^MENU_KALDO5_' "$s.txt"
done
"$PY" "$HERE/arc_box_e2e_check.py" arc_half.obj.json box_drag.obj.json box_sub.obj.json || fail "the saved objects"
"$PY" "$HERE/clone_e2e_check.py" box_sub.obj 1 0.5,-0.5,0.5 || fail "the box subtraction's piece"
echo "lw_arc_box_e2e: passed"
