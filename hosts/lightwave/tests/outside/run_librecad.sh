#!/usr/bin/env bash
# CTest lw_dxf_export_librecad (label optional): the DXF export's test scene printed by LibreCAD's
# command line, headless: "librecad dxf2pdf out/scene.dxf" exits 0 and leaves a non-empty PDF.
#   run_librecad.sh LIGHTWAVE_TESTS WORK_DIR
# Exits 77 (skipped) when librecad is not installed.
set -u
TESTS="$1"
WORK="$2"
command -v librecad >/dev/null 2>&1 || {
  echo "lw_dxf_export_librecad skipped, missing: librecad"
  exit 77
}
fail() {
  echo "FAILED: $*"
  exit 1
}
rm -rf "$WORK"
mkdir -p "$WORK/out"
KALDO_LW_OUTSIDE_DIR="$WORK/out" "$TESTS" --gtest_filter='DxfExportCommand.TablesBlocksAndEntitiesOfTheSelectedLayers' \
  >"$WORK/export.txt" 2>&1 || {
  cat "$WORK/export.txt"
  fail "the scene was not exported"
}
[ -s "$WORK/out/scene.dxf" ] || fail "no out/scene.dxf"
cd "$WORK" || fail "no $WORK"
mkdir -m 700 "$WORK/run"
QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR="$WORK/run" HOME="$WORK" timeout 120 librecad dxf2pdf out/scene.dxf \
  >"$WORK/librecad.txt" 2>&1 || {
  status=$?
  cat "$WORK/librecad.txt"
  fail "librecad dxf2pdf exits $status"
}
[ -s out/scene.pdf ] || fail "no out/scene.pdf"
head -c 5 out/scene.pdf | grep -q '^%PDF-' || fail "out/scene.pdf is not a PDF"
echo "librecad: out/scene.pdf $(wc -c <out/scene.pdf) bytes"
