#!/usr/bin/env bash
# CTest lw_scale_rotate_e2e: lwhost runs the scale, rotate and angle scripts on the module; each saved
# object's pieces are checked (clone_e2e_check.py, scale_rotate_e2e_check.py) and every run must end
# without a leak report.
#   run_scale_rotate_e2e.sh LWHOST MODULE WORK_DIR  (absolute paths: the run happens in WORK_DIR)
set -u
LWHOST="$1"
MODULE="$2"
WORK="$3"
HERE="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
# shellcheck source=e2e_common.sh
. "$HERE/e2e_common.sh"
run() {
  local rc=0
  "$LWHOST" --home "$WORK/home" --script "$HERE/$1.lws" "$MODULE" >"$1.txt" 2>&1 || rc=$?
  if [ "$rc" -ne 0 ]; then
    cat "$1.txt"
    fail "lwhost exits $rc on $1 (a leak report exits non-zero too)"
  fi
}
# Factor 2 about the origin with the reference on +x: 3D [0, 2]^3, 2D [0, 2] x [0, 1] x [0, 2],
# 1D [0, 2] x [0, 1] x [0, 1].
run scale_3d
"$PY" "$HERE/clone_e2e_check.py" scale_3d.obj 8 1,1,1 || fail "scale_3d.obj"
run scale_2d
grep -q '^button top 2D: 1' scale_2d.txt || fail "no 2D button"
"$PY" "$HERE/clone_e2e_check.py" scale_2d.obj 4 1,0.5,1 || fail "scale_2d.obj"
run scale_1d
"$PY" "$HERE/clone_e2e_check.py" scale_1d.obj 2 1,0.5,0.5 || fail "scale_1d.obj"
# Three copies of 90 degrees about the Top view's axis: "Full" at 30, 60, 90, "Segment" at 90, 180,
# 270 degrees (the centres of their bounds).
run rotate_full
"$PY" "$HERE/clone_e2e_check.py" rotate_full.obj 1 1.5,0.5,0.5 1.049038105676658,0.5,1.1830127018922192 \
  0.31698729810778087,0.5,1.549038105676658 -0.5,0.5,1.5 || fail "rotate_full.obj"
run rotate_segment
"$PY" "$HERE/clone_e2e_check.py" rotate_segment.obj 1 1.5,0.5,0.5 -0.5,0.5,1.5 -1.5,0.5,-0.5 0.5,0.5,-1.5 ||
  fail "rotate_segment.obj"
run angle_dim
"$PY" "$HERE/scale_rotate_e2e_check.py" angle_dim.obj.json || fail "angle_dim.obj.json"
echo "lw_scale_rotate_e2e: passed"
