#!/bin/sh
# A wall made in a session of the headless Cinema 4D (never drawn: the collapse asks its state),
# collapsed into a product mesh object and that object's host polygon object written as OBJ:
# assimp reads the polygon object's counts, and the mesh is closed (every edge used twice, in
# opposite directions) around the wall's volume. The session's wall runs 4 along its chain, 0.3
# wide and 2.5 high; host coordinates are left-handed, so the volume's sign is negative.
#   collapsed_wall_obj.sh C4DSESSION ASSIMP PYTHON SHAPE_SCRIPT
set -eu
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
"$1" --home "$dir" wall w selectall collapse cache obj "$dir/wall.obj" >"$dir/session.txt"
# The collapse replaced the wall with a product mesh object (1037423) as one undo group.
sed -n '/^collapse$/,/^cache /p' "$dir/session.txt"
sed -n '/^collapse$/,/^cache /p' "$dir/session.txt" | grep -q '^  object: w type 1037423 kind 4$'
sed -n '/^collapse$/,/^cache /p' "$dir/session.txt" | grep -q '^  document: 1 undo groups, 1 selected$'
line=$(grep '^cache w: ' "$dir/session.txt" | tail -n 1)
echo "$line"
points=$(echo "$line" | sed 's/^cache w: \([0-9]*\) points, \([0-9]*\) polygons.*/\1/')
polys=$(echo "$line" | sed 's/^cache w: \([0-9]*\) points, \([0-9]*\) polygons.*/\2/')
[ "$polys" -gt 0 ]
grep -q "^obj $dir/wall.obj: written\$" "$dir/session.txt"
"$2" info "$dir/wall.obj" >"$dir/info.txt" 2>&1
grep -E '^(Vertices|Faces):' "$dir/info.txt"
grep -Eq "^Vertices: +$points\$" "$dir/info.txt"
grep -Eq "^Faces: +$polys\$" "$dir/info.txt"
"$3" "$4" "$dir/wall.obj" -4 0.3 2.5
