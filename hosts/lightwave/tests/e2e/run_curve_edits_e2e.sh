#!/usr/bin/env bash
# CTest lw_curve_edits_e2e: lwhost runs the loft, trim, Boolean 2D, connect and surface-to-edges
# scripts on the module (a leak report fails the run); each saved object is judged by
# tests/outside/curves_check.py (ezdxf and shapely), the connect command's box by its text, and
# the Boolean 2D Top view against its committed picture. Exits 77 (skipped) without ezdxf or
# shapely; run_tests.sh installs them.
#   run_curve_edits_e2e.sh LWHOST MODULE LW_WIRE_PNG WORK_DIR  (absolute paths)
set -u
LWHOST="$1"
MODULE="$2"
WIREPNG="$3"
WORK="$4"
HERE="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
# shellcheck source=e2e_common.sh
. "$HERE/e2e_common.sh"
"$PY" -c "import ezdxf, shapely" >/dev/null 2>&1 || {
  echo "lw_curve_edits_e2e skipped, missing: python3-ezdxf or python3-shapely"
  exit 77
}
run() {
  local name="$1" check="$2" rc=0
  "$LWHOST" --home "$WORK/home" --script "$HERE/$name.lws" "$MODULE" >"$name.txt" 2>&1 || rc=$?
  if [ "$rc" -ne 0 ]; then
    cat "$name.txt"
    fail "lwhost exits $rc on $name (a leak report exits non-zero too)"
  fi
  grep -v '^MENU_KALDO5_' "$name.txt"
  "$PY" "$HERE/../outside/curves_check.py" "$check" "$name.obj.json" || fail "the saved object of $name"
}
run loft_lines loft
run loft_flip loft_flip
run loft_rest loft_rest
run trim_lines trim
grep -q '^message' trim_lines.txt && fail "the trim showed a message"
run b2d_self self_intersect
"$WIREPNG" b2d_self_top.wire b2d_self_top.png 1 0.01 480 360 1.6 0 0 || fail "lw_wire_png"
cmp b2d_self_top.png "$HERE/b2d_self_top.png" || fail "the Top view of b2d_self differs from the reference picture"
# The two crossings are drawn (each once per curve through it).
[ "$(grep -c '^C 0.5 0 -\?0.866025' b2d_self_top.wire)" -eq 4 ] || fail "the crossings are not drawn"
run b2d_outline outline
run b2d_near_auto near_auto
grep -q '^C ' b2d_near_auto_top.wire && fail "cut points drawn for circles the threshold does not reach"
run b2d_near_custom near_custom
# The cut on either circle, both at the first circle's nearest point.
[ "$(grep -c '^C 0.6000000' b2d_near_custom_top.wire)" -eq 2 ] || fail "the near cut points are not drawn"
run_lws b2d_open_lines
"$PY" "$HERE/../outside/curves_check.py" unchanged b2d_open_lines.obj.json b2d_open_lines_before.obj.json ||
  fail "the outline of open lines changed the mesh"
run connect_lines connect
grep -qx 'message 0: 2 connection(s)' connect_lines.txt || fail "the connect box"
run s2e_quad surface_to_edges
echo "lw_curve_edits_e2e: passed"
