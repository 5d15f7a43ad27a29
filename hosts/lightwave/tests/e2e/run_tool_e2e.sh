#!/usr/bin/env bash
# CTests lw_line_e2e and lw_rect_e2e: lwhost runs each of a tool's scripts NAME.lws on the
# module (in turn, each from the default options), the saved object NAME.obj.json is checked by CHECK (a script
# and its leading arguments, the sidecar's path last), the options files must have been written
# at the end, and each Top view's picture must equal the committed reference NAME_top.png.
#   run_tool_e2e.sh LWHOST MODULE LW_WIRE_PNG WORK_DIR NAME CHECK [NAME CHECK ...]
#   (absolute paths: the runs happen in WORK_DIR)
set -u
LWHOST="$1"
MODULE="$2"
WIREPNG="$3"
WORK="$4"
shift 4
HERE="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
# shellcheck source=e2e_common.sh
. "$HERE/e2e_common.sh"
[ $# -ge 2 ] && [ $(($# % 2)) -eq 0 ] || fail "a script name and its check, in pairs"
OPT="$WORK/home/Library/Preferences/Ostrafen/LightWave/ver5.5"
while [ $# -ge 2 ]; do
  NAME="$1"
  read -r -a CHECK <<<"$2"
  shift 2
  rm -f "$OPT/options.cfg" "$OPT/options.cfgg"
  rc=0
  "$LWHOST" --home "$WORK/home" --script "$HERE/$NAME.lws" "$MODULE" >"$NAME.txt" 2>&1 || rc=$?
  if [ "$rc" -ne 0 ]; then
    cat "$NAME.txt"
    fail "lwhost exits $rc on $NAME (a leak report exits non-zero too)"
  fi
  grep -v '^MENU_KALDO5_' "$NAME.txt"
  [ -s "$OPT/options.cfg" ] && [ -s "$OPT/options.cfgg" ] || fail "the options files were not written at the end"
  "$PY" "$HERE/${CHECK[0]}" "${CHECK[@]:1}" "$NAME.obj.json" || fail "the saved object of $NAME"
  "$WIREPNG" "${NAME}_top.wire" "${NAME}_top.png" 1 0.01 480 360 1.6 0 0 || fail "lw_wire_png"
  cmp "${NAME}_top.png" "$HERE/${NAME}_top.png" || fail "the Top view of $NAME differs from the reference picture"
  echo "$NAME: passed"
done
