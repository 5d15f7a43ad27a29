#!/usr/bin/env bash
# CTest max_kaldo_e2e: maxhost runs kaldo_collapse.mhs on the module: the box drawn by its clicks is
# collapsed by the toolbar into the editable mesh object under the box's name (the saved scene holds
# that class and not the box's), closed at 2 x 3 x 4 = 24 m³ as assimp and the solid check read it,
# and the scene saved and loaded gives the same mesh.
#   run_kaldo_e2e.sh MAXHOST MODULE WORK_DIR
set -u
MAXHOST="$1"
MODULE="$2"
WORK="$3"
HERE="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
fail() {
  echo "max_kaldo_e2e: $*" >&2
  exit 1
}
rm -rf "$WORK" && mkdir -p "$WORK" && cd "$WORK" || fail "no work folder $WORK"
"$MAXHOST" --home "$WORK/home" --script "$HERE/kaldo_collapse.mhs" "$MODULE" >run.txt 2>&1 || {
  cat run.txt
  fail "maxhost exits non-zero"
}
grep -E '^(call|create|end|node|select|toolbar|save|reset|load)' run.txt >steps.txt
cat >want.txt <<'WANT'
call CreateKALDO5Toolbar: ok
create Box B
end
node B: 12 faces
select B
toolbar 20004: handled
node B: 12 faces
save kaldo.scene
reset
load kaldo.scene
node B: 12 faces
WANT
diff -u want.txt steps.txt || fail "the collapse's steps differ"
for obj in box.obj kaldo.obj kaldo_loaded.obj; do
  faces="$(assimp info "$obj" 2>&1 | sed -n 's/^Faces: *//p')"
  [ "$faces" = 12 ] || fail "assimp reads $faces faces in $obj"
done
cmp -s kaldo.obj kaldo_loaded.obj || fail "the loaded scene's mesh differs"
python3 - kaldo.scene <<'PY' || fail "the scene does not hold the editable mesh object in place of the box"
import struct, sys
scene = open(sys.argv[1], "rb").read()
kaldo, box = struct.pack("<II", 0x6232479D, 0x5CE4796A), struct.pack("<II", 0x5A3E0268, 0x0B683A1E)
assert kaldo in scene and box not in scene
PY
python3 "$HERE/solid_check.py" box.obj 24 1e-9 kaldo.obj 24 1e-9 || fail "the collapsed box's solid"
echo "max_kaldo_e2e: passed"
