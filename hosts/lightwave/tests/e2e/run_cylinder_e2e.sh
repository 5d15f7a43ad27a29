#!/usr/bin/env bash
# CTest lw_cylinder_e2e: lwhost runs the Cylinder and Spiral Stair tools' scripts on the module (a
# leak report fails the run); the saved cylinder has its 32 points and 18 faces, the stair only
# faces, and Blender finds both manifold with their signed volumes, the cylinder's 8 sin(pi/8) 2
# (where Blender is installed).
#   run_cylinder_e2e.sh LWHOST MODULE WORK_DIR  (absolute paths: the run happens in WORK_DIR)
set -u
LWHOST="$1"
MODULE="$2"
WORK="$3"
HERE="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
# shellcheck source=e2e_common.sh
. "$HERE/e2e_common.sh"
for s in cylinder_radius spiral_quarter; do
  rc=0
  "$LWHOST" --home "$WORK/home" --script "$HERE/$s.lws" "$MODULE" >"$s.txt" 2>&1 || rc=$?
  if [ "$rc" -ne 0 ]; then
    cat "$s.txt"
    fail "lwhost exits $rc on $s (a leak report exits non-zero too)"
  fi
  grep -v '^MENU_KALDO5_' "$s.txt"
done
"$PY" - cylinder_radius.obj.json <<'PY' || fail "the saved cylinder"
import json
import sys
side = json.load(open(sys.argv[1]))
faces = [p for p in side["polygons"] if p["type"] == "FACE"]
used = {v for f in faces for v in f["vertices"]}
assert len(faces) == 18 and len(side["polygons"]) == 18, len(side["polygons"])
assert len(used) == 32, len(used)
print("cylinder: %d faces over %d points" % (len(faces), len(used)))
PY
"$PY" - spiral_quarter.obj.json <<'PY' || fail "the saved stair"
import json
import sys
side = json.load(open(sys.argv[1]))
kinds = {p["type"] for p in side["polygons"]}
assert kinds == {"FACE"}, kinds
print("spiral stair: %d faces" % len(side["polygons"]))
PY
if command -v blender >/dev/null; then
  HOME="$WORK/home" timeout 100 blender -b --factory-startup --python-exit-code 1 \
    --python "$HERE/../outside/blender_check.py" -- "$WORK/cylinder_radius.obj" 6.1229349178 1e-5 18 \
    >blender.txt 2>&1 || { cat blender.txt; fail "Blender finds the cylinder not closed or of another volume"; }
  grep -E '^faces' blender.txt
  HOME="$WORK/home" timeout 100 blender -b --factory-startup --python-exit-code 1 \
    --python "$HERE/../outside/blender_check.py" -- "$WORK/spiral_quarter.obj" 1.5904730059 1e-5 0 \
    >blender_stair.txt 2>&1 || { cat blender_stair.txt; fail "Blender finds the stair not closed or of another volume"; }
  grep -E '^faces' blender_stair.txt
fi
echo "lw_cylinder_e2e: passed"
