#!/usr/bin/env bash
# CTest lw_instances_outside: the export test writes a scene of turned, mirrored and scaled
# instances, its list file and one object per shape; instances_check.py judges the list against the
# scene's sidecar and the objects' boxes, and assimp reads every object.
#   run_instances_outside.sh LIGHTWAVE_TESTS WORK_DIR
# Exits 77 (skipped) when assimp or python3 is missing.
set -u
TESTS="$1"
WORK="$2"
HERE="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
PY="$(command -v python3 || true)"
if [ -z "$PY" ] || ! command -v assimp >/dev/null 2>&1; then
  echo "lw_instances_outside skipped, missing: python3 or assimp-utils"
  exit 77
fi
fail() {
  echo "FAILED: $*"
  exit 1
}
rm -rf "$WORK"
mkdir -p "$WORK"
KALDO_LW_OUTSIDE_DIR="$WORK" "$TESTS" --gtest_filter='ExportInstanceCommand.OutsideSceneIsWritten' \
  >"$WORK/export.txt" 2>&1 || {
  cat "$WORK/export.txt"
  fail "the scene was not exported"
}
"$PY" "$HERE/instances_check.py" "$WORK" || fail "instances_check.py"
# The objects are OBJ texts: assimp chooses its reader by the name's extension.
for object in "$WORK"/*.lwo; do
  cp "$object" "$object.obj"
  assimp info "$object.obj" >"$object.assimp.txt" 2>&1 || {
    cat "$object.assimp.txt"
    fail "assimp cannot read $object"
  }
  grep -Eq '^Faces: +12$' "$object.assimp.txt" || {
    cat "$object.assimp.txt"
    fail "assimp does not read the box of $object"
  }
done
echo "lw_instances_outside: passed"
