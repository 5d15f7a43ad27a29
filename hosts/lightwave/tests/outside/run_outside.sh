#!/usr/bin/env bash
# CTest lw_output_outside: the adapter's tests save the object (LwOutside), then programs we did not
# write check it: assimp counts its faces (and those of the Furniture tool's saved cube; it reads the
# Arc Section tool's pie prism's box), Blender
# imports it (manifold, signed volume +2), and nurbs_check.py decodes its NURBS tags and evaluates
# them with ezdxf against the core.
#   run_outside.sh LIGHTWAVE_TESTS WORK_DIR
# Exits 77 (skipped) when assimp, Blender or ezdxf is missing; run_tests.sh installs them.
set -u
TESTS="$1"
WORK="$2"
HERE="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
PY=/usr/bin/python3
[ -x "$PY" ] || PY="$(command -v python3 || true)"
missing=""
command -v assimp >/dev/null 2>&1 || missing="$missing assimp-utils"
command -v blender >/dev/null 2>&1 || missing="$missing blender"
{ [ -n "$PY" ] && "$PY" -c "import ezdxf" >/dev/null 2>&1; } || missing="$missing python3-ezdxf"
if [ -n "$missing" ]; then
  echo "lw_output_outside skipped, missing:$missing"
  exit 77
fi
fail() {
  echo "FAILED: $*"
  exit 1
}
rm -rf "$WORK"
mkdir -p "$WORK"
KALDO_LW_OUTSIDE_DIR="$WORK" "$TESTS" --gtest_filter='LwOutside.*' >"$WORK/save.txt" 2>&1 || {
  cat "$WORK/save.txt"
  fail "the object was not saved"
}
OBJ="$WORK/out.obj"

# assimp: the raw import keeps the box's six quads in its layer's mesh; the default one triangulates.
assimp info "$OBJ" -r >"$WORK/assimp_raw.txt" 2>&1 || fail "assimp info -r exits $?"
grep -Eq '\(layer1\): \[[0-9]+ / [0-9]+ / 6 \|' "$WORK/assimp_raw.txt" || {
  cat "$WORK/assimp_raw.txt"
  fail "assimp -r does not report 6 faces for the box group"
}
assimp info "$OBJ" >"$WORK/assimp.txt" 2>&1 || fail "assimp info exits $?"
grep -Eq '^Faces: +12$' "$WORK/assimp.txt" || {
  cat "$WORK/assimp.txt"
  fail "assimp does not report 12 triangles"
}
echo "assimp: 6 faces raw, 12 triangulated"

# Blender, headless, with a home of its own.
HOME="$WORK/home" timeout 240 blender -b --factory-startup --python-exit-code 1 \
  --python "$HERE/blender_check.py" -- "$OBJ" >"$WORK/blender.txt" 2>&1
rc=$?
grep -E '^(faces|BLENDER_)' "$WORK/blender.txt"
[ $rc -eq 0 ] && grep -q '^BLENDER_OK' "$WORK/blender.txt" || {
  cat "$WORK/blender.txt"
  fail "Blender's check (exit $rc)"
}

"$PY" "$HERE/nurbs_check.py" "$OBJ.json" "$WORK/core_eval.json" || fail "the NURBS check"

# The Furniture tool's placed unit cube: the tool counted 6 faces, assimp must read as many.
KALDO_LW_OUTSIDE_DIR="$WORK" "$TESTS" --gtest_filter='FurnitureOutside.*' >"$WORK/furniture.txt" 2>&1 || {
  cat "$WORK/furniture.txt"
  fail "the furniture object was not saved"
}
assimp info "$WORK/furniture.obj" -r >"$WORK/assimp_furniture.txt" 2>&1 || fail "assimp info -r furniture exits $?"
grep -Eq '^Faces: +6$' "$WORK/assimp_furniture.txt" || {
  cat "$WORK/assimp_furniture.txt"
  fail "assimp does not report the furniture's 6 faces"
}
echo "assimp: the furniture's 6 faces"
# The Arc Section tool's pie prism (radius 2, a quarter turn, depth 1): assimp reads its box.
KALDO_LW_OUTSIDE_DIR="$WORK" "$TESTS" --gtest_filter='ArcSectionToolTest.OutsideSavesThePiePrism' >"$WORK/arc_section.txt" 2>&1 || {
  cat "$WORK/arc_section.txt"
  fail "the arc section object was not saved"
}
assimp info "$WORK/arc_section.obj" -r >"$WORK/assimp_arc_section.txt" 2>&1 || fail "assimp info -r arc section exits $?"
grep -Eq '^Minimum point +\(0\.000000 0\.000000 0\.000000\)' "$WORK/assimp_arc_section.txt" &&
  grep -Eq '^Maximum point +\(2\.000000 1\.000000 2\.000000\)' "$WORK/assimp_arc_section.txt" || {
  cat "$WORK/assimp_arc_section.txt"
  fail "assimp does not report the pie prism's box (0, 0, 0) to (2, 1, 2)"
}
echo "assimp: the pie prism's box"
echo "lw_output_outside: passed"
