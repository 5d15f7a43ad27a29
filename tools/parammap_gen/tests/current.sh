#!/bin/sh
# current.sh GEN PLUGIN_DIR TOOL_DIR COMMITTED: writes the table twice into a temporary folder;
# both must equal the committed file byte for byte.
set -e
gen=$1 plugins=$2 tool=$3 committed=$4
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for n in 1 2; do
    mkdir "$work/home$n"
    "$gen" --home "$work/home$n" --plugins "$plugins" --pins "$tool/pins.txt" --retired "$tool/retired.txt" "$work/table$n.cpp"
done
cmp "$work/table1.cpp" "$work/table2.cpp"
cmp "$work/table1.cpp" "$committed"
