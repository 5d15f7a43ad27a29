#!/usr/bin/env bash
# CTests lw_line_e2e and lw_rect_e2e: lwhost runs a tool's script NAME.lws on the module, the
# saved object NAME.obj.json is checked by CHECK, the options files must have been written at
# the end, and the Top view's picture must equal the committed reference NAME_top.png.
#   run_tool_e2e.sh LWHOST MODULE LW_WIRE_PNG WORK_DIR NAME CHECK  (absolute paths: the run happens in WORK_DIR)
set -u
LWHOST="$1"
MODULE="$2"
WIREPNG="$3"
WORK="$4"
NAME="$5"
CHECK="$6"
HERE="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
# shellcheck source=e2e_common.sh
. "$HERE/e2e_common.sh"
rc=0
"$LWHOST" --home "$WORK/home" --script "$HERE/$NAME.lws" "$MODULE" >run.txt 2>&1 || rc=$?
if [ "$rc" -ne 0 ]; then
  cat run.txt
  fail "lwhost exits $rc (a leak report exits non-zero too)"
fi
grep -v '^MENU_KALDO5_' run.txt
OPT="$WORK/home/Library/Preferences/Ostrafen/LightWave/ver5.5"
[ -s "$OPT/options.cfg" ] && [ -s "$OPT/options.cfgg" ] || fail "the options files were not written at the end"
"$PY" "$HERE/$CHECK" "$NAME.obj.json" || fail "the saved object"
"$WIREPNG" "${NAME}_top.wire" "${NAME}_top.png" 1 0.01 480 360 1.6 0 0 || fail "lw_wire_png"
cmp "${NAME}_top.png" "$HERE/${NAME}_top.png" || fail "the Top view differs from the reference picture"
echo "$NAME: passed"
