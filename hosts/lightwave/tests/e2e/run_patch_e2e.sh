#!/usr/bin/env bash
# CTest lw_patch_e2e: lwhost runs the patch tool's script on the module (a leak report fails the
# run); the saved box is closed and outward with 6 faces on 8 points and volume 1
# (clone_e2e_check.py); assimp reads 6 raw faces and Blender finds it manifold with signed volume 1
# (where they are installed).
#   run_patch_e2e.sh LWHOST MODULE WORK_DIR  (absolute paths: the run happens in WORK_DIR)
set -u
LWHOST="$1"
MODULE="$2"
WORK="$3"
HERE="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
# shellcheck source=e2e_common.sh
. "$HERE/e2e_common.sh"
rc=0
"$LWHOST" --home "$WORK/home" --script "$HERE/patch_box.lws" "$MODULE" >patch_box.txt 2>&1 || rc=$?
if [ "$rc" -ne 0 ]; then
  cat patch_box.txt
  fail "lwhost exits $rc on patch_box (a leak report exits non-zero too)"
fi
grep -v '^MENU_KALDO5_' patch_box.txt
grep -q '^written FACE' patch_box.txt || fail "the filled top is not logged"
"$PY" "$HERE/clone_e2e_check.py" patch_box.obj 1 0.5,0.5,0.5 || fail "the filled box"
"$PY" - patch_box.obj.json <<'PY' || fail "the saved box"
import json
import sys
side = json.load(open(sys.argv[1]))
faces = [p for p in side["polygons"] if p["type"] == "FACE"]
used = {v for f in faces for v in f["vertices"]}
assert len(faces) == 6 and len(side["polygons"]) == 6, len(side["polygons"])
assert len(used) == 8, len(used)
print("patched box: %d faces over %d points" % (len(faces), len(used)))
PY
if command -v assimp >/dev/null; then
  assimp info patch_box.obj -r >assimp.txt 2>&1 || fail "assimp cannot read the box"
  grep -Eq "^Faces: +6\$" assimp.txt || fail "assimp's face count is not 6"
fi
if command -v blender >/dev/null; then
  HOME="$WORK/home" timeout 100 blender -b --factory-startup --python-exit-code 1 \
    --python "$HERE/../outside/blender_check.py" -- "$WORK/patch_box.obj" 1.0 1e-9 6 \
    >blender.txt 2>&1 || { cat blender.txt; fail "Blender finds the box not closed or of another volume"; }
  grep -E '^faces' blender.txt
fi
echo "lw_patch_e2e: passed"
