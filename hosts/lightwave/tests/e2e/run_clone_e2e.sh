#!/usr/bin/env bash
# CTest lw_clone_e2e: lwhost runs the clone, jitter, vector clone, move and mirror scripts on the module; each saved object's
# pieces are checked (clone_e2e_check.py) and every run must end without a leak report.
#   run_clone_e2e.sh LWHOST MODULE WORK_DIR  (absolute paths: the run happens in WORK_DIR)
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
  grep -v '^MENU_KALDO5_' "$1.txt"
}
run clone_point
grep -q '^build: ok' clone_point.txt || fail "the first build"
grep -q '^altdown top 6 0 0: 1, commits 1' clone_point.txt || fail "the alternate button kept no copy"
# The second down of the kept placement's tool turns its copy: its bounds' centre stands at 1.
"$PY" "$HERE/clone_e2e_check.py" clone_point.obj 1 0.5,0.5,0.5 3,0.5,0 6,1,0 9,0.5,0 || fail "clone_point.obj"
"$PY" "$HERE/clone_e2e_check.py" clone_point.obj 8 1,1,11 || fail "clone_point.obj: the other selection"
run clone_point_gone
grep -q '^message 2: Clone source changed: select it again' clone_point_gone.txt || fail "no warning"
"$PY" "$HERE/clone_e2e_check.py" clone_point_gone.obj 1 3,0.5,0 || fail "clone_point_gone.obj"
# Uniform jitter: the cube moved by (1, 2, 3) of the Top view's gizmo frame (X, Z, Y).
run jitter_uniform
"$PY" "$HERE/clone_e2e_check.py" jitter_uniform.obj 1 1.5,3.5,2.5 || fail "jitter_uniform.obj"
run jitter_random
mv jitter_random.obj first.obj
run jitter_random
cmp first.obj jitter_random.obj || fail "the same seed gave another mesh"
cmp -s jitter_random.obj jitter_uniform.obj && fail "the random jitter moved nothing"
# The vector clone and the move tool in one run, each with its own form and build.
run move_vector_clone
grep -q '^set 0x8004: 0' move_vector_clone.txt || fail "the vector clone's form answered the move tool's row"
grep -q '^set 0x8004: 2' move_vector_clone.txt || fail "the move tool's form lacks its Cloned row"
"$PY" "$HERE/clone_e2e_check.py" move_vector_clone.obj 1 0.5,0.5,5.5 3.5,0.5,0.5 6.5,0.5,0.5 || fail "move_vector_clone.obj"
# The mirror tool: "Cloned" on adds the image across x = 0; off replaces the selection by it.
run mirror_cube
grep -q '^set 0x8001: 0' mirror_cube.txt || fail "the mirror form answered an id it lacks"
"$PY" "$HERE/clone_e2e_check.py" mirror_cube.obj 1 -2.5,0.5,0.5 -4.5,0.5,0.5 || fail "mirror_cube.obj"
# Clone to line: the source and five copies on the clicked line, their pivots 2 m apart along it.
run clone_line
"$PY" "$HERE/clone_e2e_check.py" clone_line.obj 1 0.5,0.5,0.5 0,0.5,0 2,0.5,0 4,0.5,0 4,0.5,2 4,0.5,4 ||
  fail "clone_line.obj"
# The UCS magnet: the UCS laid on the quad in y = 0 by the UCS face tool; each saved object's points.
run ucs_magnet
grep -q '^set 0x8001: 0' ucs_magnet.txt || fail "the UCS magnet's form answered an id it lacks"
ucs_points() {
  "$PY" - "$@" <<'PYEOF' || fail "$1: its points"
import sys
got = [tuple(float(x) for x in l.split()[1:4]) for l in open(sys.argv[1]) if l.startswith("v ")]
want = [tuple(float(x) for x in p.split(",")) for p in sys.argv[2:]]
if got != want:
    sys.exit(f"{sys.argv[1]}: {got}")
PYEOF
}
ucs_points ucs_magnet_0.obj 0,0,0 1,0,0 1,0,1 0,0,1 2,0.05,0 3,0.05,0 3,0.2,1 2,0.2,1
ucs_points ucs_magnet_1.obj 0,0,0 1,0,0 1,0,1 0,0,1 2,0,0 3,0,0 3,0.2,1 2,0.2,1
ucs_points ucs_magnet_2.obj 0,0,0 1,0,0 1,0,1 0,0,1 2,0,0 3,0,0 3,0,1 2,0,1
echo "lw_clone_e2e: passed"
