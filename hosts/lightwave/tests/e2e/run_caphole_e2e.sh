#!/usr/bin/env bash
# CTest lw_caphole_e2e: lwhost runs the cap-hole tool's scripts on the module (a leak report fails
# the run): the open box gets its top back as one 4-corner face on "Box", closed, outward, volume 1
# (clone_e2e_check.py and Blender where installed), the draw shows the hole and the outline and
# nothing after End, and its Top view equals the reference caphole_top.png; two open boxes are
# capped one per click, then "No more holes!".
#   run_caphole_e2e.sh LWHOST MODULE WIREPNG WORK_DIR  (absolute paths: the run happens in WORK_DIR)
set -u
LWHOST="$1"
MODULE="$2"
WIREPNG="$3"
WORK="$4"
HERE="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
# shellcheck source=e2e_common.sh
. "$HERE/e2e_common.sh"
for s in caphole_box caphole_two; do
  rc=0
  "$LWHOST" --home "$WORK/home" --script "$HERE/$s.lws" "$MODULE" >"$s.txt" 2>&1 || rc=$?
  if [ "$rc" -ne 0 ]; then
    cat "$s.txt"
    fail "lwhost exits $rc on $s (a leak report exits non-zero too)"
  fi
  grep -v '^MENU_KALDO5_' "$s.txt"
done
"$PY" "$HERE/clone_e2e_check.py" caphole_box.obj 1 0.5,0.5,0.5 || fail "the capped box"
"$PY" - caphole_box.obj.json caphole_box.wire caphole_after_end.wire <<'PY' || fail "the capped box's faces or draw"
import json
import sys
side = json.load(open(sys.argv[1]))
faces = [p for p in side["polygons"] if p["type"] == "FACE"]
assert len(faces) == 6, len(faces)
top = [f for f in faces if f.get("surface") == "Box"]
assert len(top) == 6, [f.get("surface") for f in faces]
wire = [l.split() for l in open(sys.argv[2])]
circles = [w for w in wire if w[0] == "C"]
# 4 hole points and 4 outline corners (radius 0.2), 4 normal marks (radius 0.1), screen mode 101.
assert sorted(float(w[4]) for w in circles) == [0.1] * 4 + [0.2] * 8, circles
assert all(w[5] == "101" for w in circles)
assert wire[0][0] == "M" and wire[0][4] == "1", wire[0]
assert open(sys.argv[3]).read() == "", "drawn after End"
print("capped box: %d faces on Box, %d circles" % (len(faces), len(circles)))
PY
"$WIREPNG" caphole_box.wire caphole_top.png 1 0.005 480 360 0.5 1 0.5 || fail "lw_wire_png"
cmp caphole_top.png "$HERE/caphole_top.png" || fail "the Top view of the capped box differs from the reference picture"
grep -q '^message 0: No more holes!' caphole_two.txt || fail "no \"No more holes!\" after both caps"
"$PY" "$HERE/clone_e2e_check.py" caphole_two.obj 1 0.5,0.5,0.5 3.5,0.5,0.5 || fail "the two capped boxes"
if command -v blender >/dev/null; then
  HOME="$WORK/home" timeout 100 blender -b --factory-startup --python-exit-code 1 \
    --python "$HERE/../outside/blender_check.py" -- "$WORK/caphole_box.obj" 1.0 1e-9 6 \
    >blender.txt 2>&1 || { cat blender.txt; fail "Blender finds the capped box not closed or of another volume"; }
  grep -E '^faces' blender.txt
fi
echo "lw_caphole_e2e: passed"
