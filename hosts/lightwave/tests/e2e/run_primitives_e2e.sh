#!/usr/bin/env bash
# CTest lw_primitives_e2e: lwhost runs the sphere, pipe and point scripts on the module (a leak
# report fails the run) and their saved objects are checked (primitives_e2e_check.py): the 4-sided
# unit sphere, the pipe 0.5 beside its clicks, the line divided at the point; the point's Top view equals the reference point_line_top.png; assimp's face counts
# and Blender's volumes of the solids where those are installed.
#   run_primitives_e2e.sh LWHOST MODULE WIREPNG WORK_DIR  (absolute paths: the runs happen in WORK_DIR)
set -u
LWHOST="$1"
MODULE="$2"
WIREPNG="$3"
WORK="$4"
HERE="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
# shellcheck source=e2e_common.sh
. "$HERE/e2e_common.sh"
for s in sphere_ball pipe_offset point_line; do
  run_lws "$s"
done
"$PY" "$HERE/primitives_e2e_check.py" sphere_ball.obj.json pipe_offset.obj.json point_line.obj.json \
  point_line_top.wire || fail "the saved objects"
"$WIREPNG" point_line_top.wire point_line_top.png 1 0.002 480 360 1 0 0 || fail "lw_wire_png"
cmp point_line_top.png "$HERE/point_line_top.png" || fail "the Top view of the point differs from the reference picture"
# The solids: name, faces, volume (Blender's single precision: about one part in a million).
SOLIDS="sphere_ball 128 3.9265963891112725 1e-5
pipe_offset 6 0.04 1e-7"
if command -v assimp >/dev/null; then
  while read -r name faces _ _; do
    assimp info "$name.obj" -r >"$name.assimp.txt" 2>&1 || fail "assimp cannot read $name"
    grep -Eq "^Faces: +$faces\$" "$name.assimp.txt" || fail "assimp's face count of $name is not $faces"
    echo "assimp: $name $faces faces"
  done <<<"$SOLIDS"
fi
if command -v blender >/dev/null; then
  while read -r name faces volume tol; do
    HOME="$WORK/home" timeout 100 blender -b --factory-startup --python-exit-code 1 \
      --python "$HERE/../outside/blender_check.py" -- "$WORK/$name.obj" "$volume" "$tol" "$faces" \
      >"$name.blender.txt" 2>&1 || { cat "$name.blender.txt"; fail "Blender finds $name not closed or of another volume"; }
    grep -E '^faces' "$name.blender.txt"
  done <<<"$SOLIDS"
fi
echo "lw_primitives_e2e: passed"
