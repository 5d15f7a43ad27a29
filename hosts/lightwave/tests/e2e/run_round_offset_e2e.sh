#!/usr/bin/env bash
# CTest lw_round_offset_e2e: lwhost runs the Round and Offset tools' scripts on the module (a leak
# report fails the run); each saved object is judged by round_offset_e2e_check.py (ezdxf), the
# rounded box also by Blender where it is installed. Exits 77 (skipped) without ezdxf or shapely;
# run_tests.sh installs them.
#   run_round_offset_e2e.sh LWHOST MODULE WORK_DIR  (absolute paths: the run happens in WORK_DIR)
set -u
LWHOST="$1"
MODULE="$2"
WORK="$3"
HERE="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
# shellcheck source=e2e_common.sh
. "$HERE/e2e_common.sh"
"$PY" -c "import ezdxf, shapely" >/dev/null 2>&1 || {
  echo "lw_round_offset_e2e skipped, missing: python3-ezdxf or python3-shapely"
  exit 77
}
check() {
  "$PY" "$HERE/round_offset_e2e_check.py" "$@" || fail "the saved object of $2"
}
run_lws round_fillet
check fillet round_fillet.obj.json
# The fillet's zone is drawn: its radius handle at the corner the tangents meet in.
grep -q '^C 1 0 0 0.2000' round_fillet_top.wire || fail "the fillet's radius handle is not drawn at the corner"
run_lws round_chamfer
check chamfer round_chamfer.obj.json
run_lws round_blend
check blend round_blend.obj.json
# With a blend the radius handle is disabled: no handle at the corner, the two end handles at the
# blend's inner control points.
grep -q '^C 1 0 0 0.2000' round_blend_top.wire && fail "the blend draws its radius handle"
grep -q '^C 1 0 -0.25 0.2000' round_blend_top.wire && grep -q '^C 1.25 0 0 0.2000' round_blend_top.wire ||
  fail "the blend's end handles are not drawn at its control points"
run_lws round_parallel
check unchanged round_parallel.obj.json round_parallel_before.obj.json
run_lws round_corner
check corner round_corner.obj.json
run_lws round_corner_zero
check unchanged round_corner_zero.obj.json round_corner_zero_before.obj.json
run_lws round_box
check box round_box.obj.json
grep -q '^L ' round_box_end.wire && fail "lines drawn after the end"
run_lws round_box_nurbs
check box_nurbs round_box_nurbs.obj.json
run_lws offset_square
check offset_single offset_square.obj.json
run_lws offset_double
check offset_double offset_double.obj.json
run_lws offset_box
check offset_box offset_box.obj.json
# The tool ends its own edit once per build, clearing the selection.
builds="$(sed -n 's/^accept: builds \([0-9]*\),.*/\1/p' offset_box.txt)"
grep -qx "dones: $builds" offset_box.txt || fail "offset_box: not one done per build ($builds builds)"
grep -qx 'last done: error 0, selection 1' offset_box.txt || fail "offset_box: the done's flags"
run_lws offset_none
grep -qx 'dones: 1' offset_none.txt || fail "offset_none: the build did not end its edit once"
grep -qx 'last done: error 0, selection 1' offset_none.txt || fail "offset_none: the done's flags"
if command -v blender >/dev/null; then
  HOME="$WORK/home" timeout 100 blender -b --factory-startup --python-exit-code 1 \
    --python "$HERE/../outside/blender_check.py" -- "$WORK/round_box.obj" 0.9978539816339744 1e-4 \
    >blender.txt 2>&1 || { cat blender.txt; fail "Blender finds the rounded box not closed or of another volume"; }
  grep -E '^faces' blender.txt
fi
echo "lw_round_offset_e2e: passed"
