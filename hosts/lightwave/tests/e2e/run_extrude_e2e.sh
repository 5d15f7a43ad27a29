#!/usr/bin/env bash
# CTest lw_extrude_e2e: lwhost runs the Extrude (surfaces) script on the module (a leak report fails
# the run); the slab over the two selected quads is two closed, outward boxes of 0.5 about
# (0.5, 0.25, 0.5) and (1.5, 0.25, 0.5), the unselected cube kept (clone_e2e_check.py); Blender,
# where installed, finds every edge manifold and the signed volume +2.0 (the slab's 1.0 and the
# cube's).
#   run_extrude_e2e.sh LWHOST MODULE WORK_DIR  (absolute paths: the run happens in WORK_DIR)
set -u
LWHOST="$1"
MODULE="$2"
WORK="$3"
HERE="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
# shellcheck source=e2e_common.sh
. "$HERE/e2e_common.sh"
rc=0
"$LWHOST" --home "$WORK/home" --script "$HERE/extrude_slab.lws" "$MODULE" >run.txt 2>&1 || rc=$?
if [ "$rc" -ne 0 ]; then
  cat run.txt
  fail "lwhost exits $rc (a leak report exits non-zero too)"
fi
grep -v '^MENU_KALDO5_' run.txt
"$PY" "$HERE/clone_e2e_check.py" extrude_slab.obj 0.5 0.5,0.25,0.5 1.5,0.25,0.5 || fail "the slab"
"$PY" "$HERE/clone_e2e_check.py" extrude_slab.obj 1.0 4.5,0.5,0.5 || fail "the unselected cube"
if command -v blender >/dev/null; then
  HOME="$WORK/home" timeout 100 blender -b --factory-startup --python-exit-code 1 \
    --python "$HERE/../outside/blender_check.py" -- "$WORK/extrude_slab.obj" 2.0 1e-9 >blender.txt 2>&1 ||
    { cat blender.txt; fail "Blender finds the slab not manifold or of another volume"; }
  grep -E '^faces' blender.txt
fi
echo "lw_extrude_e2e: passed"
