#!/bin/sh
# The DXF export command in lwhost over a cube: answer 0, no message, one done, and the file's
# twelve 3DFACE entities (ezdxf audits it when /usr/bin/python3 has it).
# Usage: run_dxf_export_e2e.sh LWHOST MODULE OUTDIR
set -eu
lwhost=$1 module=$2 out=$3
rm -rf "$out" && mkdir -p "$out/home"
cat >"$out/export.lws" <<SCRIPT
cube 0 0 0 1
answer-file $out/scene.dxf
command MENU_KALDO5_DXFexport
SCRIPT
"$lwhost" --home "$out/home" --script "$out/export.lws" "$module" >"$out/log.txt"
grep -q "^command MENU_KALDO5_DXFexport: 0$" "$out/log.txt" || { cat "$out/log.txt"; exit 1; }
if grep -q "^message " "$out/log.txt"; then cat "$out/log.txt"; exit 1; fi
test ! -e "$out/scene.dxf.tmp"
faces=$(grep -c "^3DFACE$" "$out/scene.dxf")
[ "$faces" = 12 ] || { echo "3DFACE: $faces"; exit 1; }
tail -n 1 "$out/scene.dxf" | grep -q "^EOF$"
if /usr/bin/python3 -c 'import ezdxf' 2>/dev/null; then
  /usr/bin/python3 - "$out/scene.dxf" <<'PY'
import sys
import ezdxf
doc = ezdxf.readfile(sys.argv[1])
a = doc.audit()
assert not a.errors, [e.message for e in a.errors]
assert len(doc.modelspace().query("3DFACE")) == 12
PY
fi
echo "dxf export e2e: ok"
