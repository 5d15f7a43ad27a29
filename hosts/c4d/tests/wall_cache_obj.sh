#!/bin/sh
# A wall made in a session of the headless Cinema 4D, its cache asked as the host's rebuild does:
# closed with 3.0 m3, and its OBJ read by assimp with the cache's counts.
#   wall_cache_obj.sh C4DSESSION ASSIMP
set -eu
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
"$1" --home "$dir" wall w cache obj "$dir/wall.obj" >"$dir/session.txt"
line=$(grep '^cache w: ' "$dir/session.txt")
echo "$line"
echo "$line" | grep -q ', closed, volume 3.000000$'
points=$(echo "$line" | sed 's/^cache w: \([0-9]*\) points, \([0-9]*\) polygons.*/\1/')
polys=$(echo "$line" | sed 's/^cache w: \([0-9]*\) points, \([0-9]*\) polygons.*/\2/')
"$2" info "$dir/wall.obj" >"$dir/info.txt" 2>&1
grep -E '^(Vertices|Faces):' "$dir/info.txt"
grep -Eq "^Vertices: +$points\$" "$dir/info.txt"
grep -Eq "^Faces: +$polys\$" "$dir/info.txt"
