#!/bin/sh
# current.sh GEN PLUGIN_DIR TOOL_DIR COMMITTED: writes the table from scratch twice into a temporary
# folder (the same bytes both times), then in append mode over the table the program was built
# with, which must equal the committed file byte for byte.
set -e
gen=$1 plugins=$2 tool=$3 committed=$4
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for n in 1 2; do
    mkdir "$work/home$n"
    "$gen" --home "$work/home$n" --plugins "$plugins" --pins "$tool/pins.txt" --retired "$tool/retired.txt" "$work/table$n.cpp"
done
cmp "$work/table1.cpp" "$work/table2.cpp"
mkdir "$work/home3"
"$gen" --home "$work/home3" --plugins "$plugins" --append "$work/appended.cpp"
cmp "$work/appended.cpp" "$committed"
