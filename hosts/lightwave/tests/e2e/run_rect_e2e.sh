#!/usr/bin/env bash
# CTest lw_rect_e2e: lwhost runs the Rectangle tool's drag script on the module, the saved object is
# checked (rect_e2e_check.py), the options files must have been written at the end, and the Top
# view's picture must equal the committed reference rect_drag_top.png.
#   run_rect_e2e.sh LWHOST MODULE LW_WIRE_PNG WORK_DIR  (absolute paths: the run happens in WORK_DIR)
set -u
LWHOST="$1"
MODULE="$2"
WIREPNG="$3"
WORK="$4"
HERE="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
# Debian's python, which has ezdxf.
PY=/usr/bin/python3
[ -x "$PY" ] || PY="$(command -v python3)"
fail() {
  echo "FAILED: $*"
  exit 1
}
rm -rf "$WORK"
mkdir -p "$WORK/home"
cd "$WORK" || fail "no work folder"
rc=0
"$LWHOST" --home "$WORK/home" --script "$HERE/rect_drag.lws" "$MODULE" >run.txt 2>&1 || rc=$?
if [ "$rc" -ne 0 ]; then
  cat run.txt
  fail "lwhost exits $rc (a leak report exits non-zero too)"
fi
grep -v '^MENU_KALDO5_' run.txt
OPT="$WORK/home/Library/Preferences/Ostrafen/LightWave/ver5.5"
[ -s "$OPT/options.cfg" ] && [ -s "$OPT/options.cfgg" ] || fail "the options files were not written at the end"
"$PY" "$HERE/rect_e2e_check.py" rect_drag.obj.json || fail "the saved rectangle"
"$WIREPNG" rect_drag_top.wire rect_drag_top.png 1 0.01 480 360 1.6 0 0 || fail "lw_wire_png"
cmp rect_drag_top.png "$HERE/rect_drag_top.png" || fail "the Top view differs from the reference picture"
echo "lw_rect_e2e: passed"
