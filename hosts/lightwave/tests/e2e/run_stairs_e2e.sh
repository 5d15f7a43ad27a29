#!/usr/bin/env bash
# CTest lw_stairs_e2e: lwhost runs the Rectangle Stair, Edge To Stair and Arc Stair tools' scripts
# on the module (a leak report fails the run); stairs_e2e_check.py checks the saved stairs and
# the edge stair's one done per build, and Blender finds the rectangle stair manifold with its
# signed volume +2.475 (single precision: within 1e-6) and the arc stair manifold (where Blender
# is installed).
#   run_stairs_e2e.sh LWHOST MODULE WORK_DIR  (absolute paths: the run happens in WORK_DIR)
set -u
LWHOST="$1"
MODULE="$2"
WORK="$3"
HERE="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
# shellcheck source=e2e_common.sh
. "$HERE/e2e_common.sh"
for s in stairs_rect stairs_edge stairs_arc; do
  rc=0
  "$LWHOST" --home "$WORK/home" --script "$HERE/$s.lws" "$MODULE" >"$s.txt" 2>&1 || rc=$?
  if [ "$rc" -ne 0 ]; then
    cat "$s.txt"
    fail "lwhost exits $rc on $s (a leak report exits non-zero too)"
  fi
  grep -v '^MENU_KALDO5_' "$s.txt"
done
"$PY" "$HERE/stairs_e2e_check.py" rect stairs_rect || fail "the saved rectangle stair"
"$PY" "$HERE/stairs_e2e_check.py" edge stairs_edge || fail "the saved edge stair"
"$PY" "$HERE/stairs_e2e_check.py" arc stairs_arc || fail "the saved arc stair"
if command -v blender >/dev/null; then
  HOME="$WORK/home" timeout 100 blender -b --factory-startup --python-exit-code 1 \
    --python "$HERE/../outside/blender_check.py" -- "$WORK/stairs_rect.obj" 2.475 1e-6 24 \
    >blender_rect.txt 2>&1 || { cat blender_rect.txt; fail "Blender finds the rectangle stair not closed or of another volume"; }
  grep -E '^faces' blender_rect.txt
  vol="$("$PY" "$HERE/stairs_e2e_check.py" arc stairs_arc | sed -n 's/.*volume \([^,]*\),.*/\1/p')"
  HOME="$WORK/home" timeout 100 blender -b --factory-startup --python-exit-code 1 \
    --python "$HERE/../outside/blender_check.py" -- "$WORK/stairs_arc.obj" "$vol" 1e-5 0 \
    >blender_arc.txt 2>&1 || { cat blender_arc.txt; fail "Blender finds the arc stair not closed"; }
  grep -E '^faces' blender_arc.txt
fi
echo "lw_stairs_e2e: passed"
