#!/bin/sh
# A wall and a window with values set through the attribute manager and the options set, saved by
# one session; a new session makes a window and a wall first (the reverse order), closes them and
# loads the file: every object and the options utility show each value under the same id.
#   saved_values.sh C4DSESSION PLUGIN_DIR
set -eu
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
"$1" --home "$dir" --plugins "$2" wall w create win WinDoorObj \
    select w param Height 3.25 param Width 0.4 select win param "Drill Depth" 0.125 \
    option SnapData SnapPix 7 option Global ButtonGapPix 5 save "$dir/doc.c4d" values >"$dir/first.txt"
"$1" --home "$dir" --plugins "$2" create a WinDoorObj create b WallObj close load "$dir/doc.c4d" values \
    >"$dir/second.txt"
grep -E '^(values|dialog) ' "$dir/first.txt" | sort >"$dir/first.values"
grep -E '^(values|dialog) ' "$dir/second.txt" | sort >"$dir/second.values"
cat "$dir/second.values"
# The set values are there, then both sessions agree id for id.
grep -q '^values w: .* 4313=f3.25 ' "$dir/first.values"
grep -q '^values w: .* 2094=f0.4000' "$dir/first.values"
grep -q '^values win: .* 4168=f0.125 ' "$dir/first.values"
grep -q '^dialog options: .* 4543=i7 ' "$dir/first.values"
grep -q '^dialog options: .* 4550=i5 ' "$dir/first.values"
test "$(grep -c '^values ' "$dir/first.values")" -eq 3
cmp "$dir/first.values" "$dir/second.values"
