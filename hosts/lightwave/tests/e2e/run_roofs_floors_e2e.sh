#!/usr/bin/env bash
# CTest lw_roofs_floors_e2e: lwhost runs the Floor and Extend Roof scripts on the module (a leak
# report fails the run); the saved slab is one closed outward body of volume 3.2 about (2, 0.1, 2),
# the extended roof two closed outward slabs of 1.2071067811865485 each, one per slope
# (clone_e2e_check.py); Blender finds both objects manifold with those volumes (where installed).
#   run_roofs_floors_e2e.sh LWHOST MODULE WORK_DIR  (absolute paths: the runs happen in WORK_DIR)
set -u
LWHOST="$1"
MODULE="$2"
WORK="$3"
HERE="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
# shellcheck source=e2e_common.sh
. "$HERE/e2e_common.sh"
for s in floor_slab extend_roof; do
  rc=0
  "$LWHOST" --home "$WORK/home" --script "$HERE/$s.lws" "$MODULE" >"$s.txt" 2>&1 || rc=$?
  if [ "$rc" -ne 0 ]; then
    cat "$s.txt"
    fail "lwhost exits $rc on $s (a leak report exits non-zero too)"
  fi
  grep -v '^MENU_KALDO5_' "$s.txt"
done
slope=0.5353553390593274
"$PY" "$HERE/clone_e2e_check.py" floor_slab.obj 3.2 2,0.1,2 || fail "the floor's slab"
"$PY" "$HERE/clone_e2e_check.py" extend_roof.obj 1.2071067811865485 2,$slope,-$slope 2,$slope,$slope ||
  fail "the extended roof"
if command -v blender >/dev/null; then
  for o in "floor_slab.obj 3.2" "extend_roof.obj 2.414213562373097"; do
    set -- $o
    HOME="$WORK/home" timeout 100 blender -b --factory-startup --python-exit-code 1 \
      --python "$HERE/../outside/blender_check.py" -- "$WORK/$1" "$2" 1e-4 0 \
      >blender.txt 2>&1 || { cat blender.txt; fail "Blender finds $1 not closed or of another volume"; }
    grep -E '^faces' blender.txt
  done
fi
echo "lw_roofs_floors_e2e: passed"
