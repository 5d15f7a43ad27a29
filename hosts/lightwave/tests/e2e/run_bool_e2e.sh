#!/usr/bin/env bash
# CTest lw_bool_e2e: lwhost runs the Bool tool's scripts and the road-lines script on the module
# (a leak report fails the run); the Bool objects hold one closed, outward piece each: the union
# of volume 1.5 about (0.75, 0.5, 0.5), the difference of volume 0.5 about (0.25, 0.5, 0.5)
# (clone_e2e_check.py); the road-lines object its dashes' outlines (road_lines_e2e_check.py).
#   run_bool_e2e.sh LWHOST MODULE WORK_DIR  (absolute paths: the runs happen in WORK_DIR)
set -u
LWHOST="$1"
MODULE="$2"
WORK="$3"
HERE="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
# shellcheck source=e2e_common.sh
. "$HERE/e2e_common.sh"
for s in bool_add bool_sub road_lines; do
  rc=0
  "$LWHOST" --home "$WORK/home" --script "$HERE/$s.lws" "$MODULE" >"$s.txt" 2>&1 || rc=$?
  if [ "$rc" -ne 0 ]; then
    cat "$s.txt"
    fail "lwhost exits $rc on $s (a leak report exits non-zero too)"
  fi
  grep -v '^MENU_KALDO5_' "$s.txt"
done
grep -q '^written FACE' bool_add.txt || fail "the click's faces are not logged"
"$PY" "$HERE/clone_e2e_check.py" bool_add.obj 1.5 0.75,0.5,0.5 || fail "the union"
"$PY" "$HERE/clone_e2e_check.py" bool_sub.obj 0.5 0.25,0.5,0.5 || fail "the difference"
"$PY" "$HERE/road_lines_e2e_check.py" road_lines.obj.json || fail "the road lines"
echo "lw_bool_e2e: passed"
