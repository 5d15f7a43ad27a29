#!/usr/bin/env bash
# Builds the release configuration and runs the demo.
source "$(dirname "${BASH_SOURCE[0]}")/scripts_common.sh"
kaldo_need_packages
BUILD="$KALDO_ROOT/build/release"
kaldo_configure "$BUILD" -DCMAKE_BUILD_TYPE=Release -DKALDO_TESTS=OFF -DKALDO_BENCH=OFF
echo "== building the demo"
cmake --build "$BUILD" --target kaldo_demo -j "$(kaldo_jobs)"
echo "== building the LightWave module and the headless Modeler"
cmake --build "$BUILD" --target kaldo_lw lwhost lw_wire_png -j "$(kaldo_jobs)"
echo "== building the Cinema 4D module and the headless Cinema 4D"
cmake --build "$BUILD" --target kaldo_c4d c4dhost c4dsession -j "$(kaldo_jobs)"
echo "== building the 3ds Max module and the headless 3ds Max"
cmake --build "$BUILD" --target kaldo_max maxhost -j "$(kaldo_jobs)"
echo "== running the demo"
# The OpenGL step draws on Mesa; without a display it gets a virtual one.
if [ -n "${DISPLAY:-}" ]; then
  "$BUILD/demo/kaldo_demo" "$@"
else
  xvfb-run -a "$BUILD/demo/kaldo_demo" "$@"
fi
echo "== loading the LightWave module into the headless Modeler"
# A temporary HOME: the module reads the language choice while it loads, Shutdown saves it.
LW_HOME="$(mktemp -d)"
LW_RC=0
LW_OUT="$("$BUILD/standins/lightwave/cli/lwhost" --home "$LW_HOME" "$BUILD/hosts/lightwave/kaldo_lw.so")" || LW_RC=$?
rm -rf "$LW_HOME"
echo "$LW_OUT" | sed -n '1,2p;$p'
LW_NAMES=$(echo "$LW_OUT" | grep -c '^MENU_KALDO5_' || true)
if [ "$LW_RC" -ne 0 ] || [ "$LW_NAMES" -ne 110 ] || ! echo "$LW_OUT" | grep -qx 'descriptor: 0x04121994 3 0x400 0' ||
   ! echo "$LW_OUT" | grep -qx 'Startup: 4' || ! echo "$LW_OUT" | grep -qx 'Shutdown: done'; then
  echo "lwhost: the module did not load, list its 110 servers, start and stop (exit $LW_RC, $LW_NAMES names)" >&2
  exit 1
fi
echo "lwhost: $LW_NAMES servers, Startup and Shutdown done"
echo "== drawing a curve with the Line tool in the headless Modeler"
# The end-to-end test's curve script: four clicks in the Top view, the object saved, the view drawn.
LW_LINE="$BUILD/lw_line"
rm -rf "$LW_LINE" && mkdir -p "$LW_LINE/home"
if ! (cd "$LW_LINE" && "$BUILD/standins/lightwave/cli/lwhost" --home "$LW_LINE/home" \
        --script "$KALDO_ROOT/hosts/lightwave/tests/e2e/line_curve.lws" "$BUILD/hosts/lightwave/kaldo_lw.so" >run.txt 2>&1 &&
      "$BUILD/testing/lightwave/cli/lw_wire_png" line_curve_top.wire line_curve_top.png 1 0.01 480 360 1.6 0 0 >>run.txt) ||
   [ "$(grep -c '"type": "CUR2"' "$LW_LINE/line_curve.obj.json")" -ne 1 ]; then
  cat "$LW_LINE/run.txt" >&2
  echo "lwhost: the Line tool's curve script did not save one curve and draw the Top view" >&2
  exit 1
fi
cmp -s "$LW_LINE/line_curve_top.png" "$KALDO_ROOT/hosts/lightwave/tests/e2e/line_curve_top.png" && LW_SAME="equal to" || LW_SAME="differs from"
echo "lwhost: Line tool curve saved ($LW_LINE/line_curve.obj), Top view $LW_LINE/line_curve_top.png ($LW_SAME the reference)"
echo "== a room of walls with a door, clicked with the Wall tool in the headless Modeler"
# The end-to-end test's room script: four clicks in the Top view closed into a ring, a door cut
# through it; the room, its sidecar and the two Top views go to out/.
LW_WALL="$BUILD/lw_wall"
LW_WALL_OUT="$BUILD/out"
mkdir -p "$LW_WALL_OUT"
if ! "$KALDO_ROOT/hosts/lightwave/tests/e2e/run_wall_e2e.sh" "$BUILD/standins/lightwave/cli/lwhost" \
       "$BUILD/hosts/lightwave/kaldo_lw.so" "$BUILD/testing/lightwave/cli/lw_wire_png" "$LW_WALL" >"$BUILD/lw_wall.txt" 2>&1; then
  cat "$BUILD/lw_wall.txt" >&2
  echo "lwhost: the Wall tool's room is not the closed ring of 15 with its door of 14.37" >&2
  exit 1
fi
grep -E '^((ring|door|assimp|picture):|faces )' "$BUILD/lw_wall.txt"
cp "$LW_WALL/wall_room.obj" "$LW_WALL/wall_room_top.png" "$LW_WALL/wall_door_top.png" "$LW_WALL_OUT/"
cp "$LW_WALL/wall_room.obj.json" "$LW_WALL_OUT/wall_room.json"
echo "lwhost: Wall tool room saved ($LW_WALL_OUT/wall_room.obj, wall_room.json), Top views wall_room_top.png, wall_door_top.png"
echo "== capping the open top of a box with the Cap Hole tool in the headless Modeler"
# The end-to-end test's scripts: the box's top capped in one click, two boxes one hole per click;
# the Top view of the first build goes to out/.
LW_CAP="$BUILD/lw_caphole"
if ! "$KALDO_ROOT/hosts/lightwave/tests/e2e/run_caphole_e2e.sh" "$BUILD/standins/lightwave/cli/lwhost" \
       "$BUILD/hosts/lightwave/kaldo_lw.so" "$BUILD/testing/lightwave/cli/lw_wire_png" "$LW_CAP" >"$BUILD/lw_caphole.txt" 2>&1; then
  cat "$BUILD/lw_caphole.txt" >&2
  echo "lwhost: the Cap Hole tool did not close the open boxes one hole per click" >&2
  exit 1
fi
cp "$LW_CAP/caphole_top.png" "$LW_WALL_OUT/caphole_top.png"
echo "lwhost: Cap Hole tool capped box saved ($LW_CAP/caphole_box.obj), Top view $LW_WALL_OUT/caphole_top.png"
echo "== loading the Cinema 4D module into the headless Cinema 4D"
# A temporary HOME: the start-up writes the log there, the end saves the options.
C4D_HOME="$(mktemp -d)"
C4D_RC=0
C4D_OUT="$("$BUILD/standins/c4d/cli/c4dhost" --home "$C4D_HOME" --listing "$BUILD/hosts/c4d/kaldo_c4d.so")" || C4D_RC=$?
C4D_SAVED=0
[ -f "$C4D_HOME/Library/Preferences/Ostrafen/Cinema 4D/ver5.5/options.cfg" ] && C4D_SAVED=1
rm -rf "$C4D_HOME"
echo "$C4D_OUT" | sed -n '1,9p;$p'
C4D_ROWS=$(echo "$C4D_OUT" | grep -cP '^\d+\t(message|command|tool|object|datatype|library|gui)\t' || true)
if [ "$C4D_RC" -ne 0 ] || [ "$C4D_ROWS" -ne 76 ] || [ "$C4D_SAVED" -ne 1 ] || ! echo "$C4D_OUT" | grep -qx 'PluginStart: true' ||
   ! echo "$C4D_OUT" | grep -qx 'registered: 76' || ! echo "$C4D_OUT" | grep -qx 'PluginEnd: done'; then
  echo "c4dhost: the module did not load, start, register its 76 plug-ins and end with the options saved (exit $C4D_RC, $C4D_ROWS rows)" >&2
  exit 1
fi
echo "c4dhost: $C4D_ROWS registrations, PluginStart and PluginEnd done, options saved"
echo "== a user's session in the headless Cinema 4D: create by class name, undo, save and load"
C4D_HOME="$(mktemp -d)"
C4D_RC=0
C4D_OUT="$("$BUILD/hosts/c4d/cli/c4dsession" --home "$C4D_HOME" --plugins "$BUILD/hosts/c4d" \
  create W1 WallObj undo create X NoSuchObj box selectall save "$C4D_HOME/scene.c4d" close load "$C4D_HOME/scene.c4d")" ||
  C4D_RC=$?
rm -rf "$C4D_HOME"
echo "$C4D_OUT"
# The wall is one undo step that one undo removes; an unknown class makes nothing; the saved box
# comes back in a new document.
C4D_SESSION="$(echo "$C4D_OUT" | grep -E '^(create|undo|  document: empty|  object)' | tr '\n' '|')"
C4D_WANT='create W1 WallObj: made (step CMD_CreateGObj/WallObj E)|  object: W1 type 1037411 kind 3|undo: done|  document: empty|'
C4D_WANT+='create X NoSuchObj: nothing made (step CMD_CreateGObj/NoSuchObj C)|  document: empty|'
C4D_WANT+='  object: BoxObj type 1037406 kind 3|  object: BoxObj type 1037406 kind 3|  object: BoxObj type 1037406 kind 3|'
C4D_WANT+='  document: empty|  object: BoxObj type 1037406 kind 3|'
if [ "$C4D_RC" -ne 0 ] || [ "$C4D_SESSION" != "$C4D_WANT" ] || ! echo "$C4D_OUT" | grep -q '^  document: 1 undo groups, 1 selected$'; then
  echo "c4dsession: the session did not create, undo, select, save and load as it should (exit $C4D_RC)" >&2
  exit 1
fi
echo "c4dsession: W1 created as one undo step and undone, the unknown class made nothing, the box saved and loaded"
echo "== a host cube collapsed into a product mesh object, rebuilt, converted and written as OBJ"
C4D_HOME="$(mktemp -d)"
C4D_RC=0
C4D_OUT="$("$BUILD/hosts/c4d/cli/c4dsession" --home "$C4D_HOME" --plugins "$BUILD/hosts/c4d" \
  cube C collapse build convert obj "$C4D_HOME/cube.obj")" || C4D_RC=$?
echo "$C4D_OUT" | grep -E '^(cube|collapse|build|convert|obj|  object)'
C4D_COUNTS="$(assimp info "$C4D_HOME/cube.obj" 2>/dev/null | grep -E '^(Vertices|Faces):' | tr -s ' ' | tr '\n' '|')"
echo "assimp info: $C4D_COUNTS"
# Every edge used twice, in opposite directions, and the enclosed volume of the unit cube.
C4D_SHAPE="$(python3 - "$C4D_HOME/cube.obj" <<'PY'
import sys
from collections import Counter
v, f = [], []
for line in open(sys.argv[1]):
    t = line.split()
    if t and t[0] == 'v': v.append(tuple(map(float, t[1:4])))
    elif t and t[0] == 'f': f.append([int(i) - 1 for i in t[1:]])
edges = Counter((p[k], p[(k + 1) % len(p)]) for p in f for k in range(len(p)))
closed = all(n == 1 and edges.get((b, a)) == 1 for (a, b), n in edges.items())
vol = 0.0
for p in f:
    for k in range(1, len(p) - 1):
        a, b, c = v[p[0]], v[p[k]], v[p[k + 1]]
        vol += (a[0] * (b[1] * c[2] - b[2] * c[1]) - a[1] * (b[0] * c[2] - b[2] * c[0]) + a[2] * (b[0] * c[1] - b[1] * c[0])) / 6
print("closed" if closed else "open", "%.12f" % abs(vol))
PY
)"
rm -rf "$C4D_HOME"
echo "shape check: $C4D_SHAPE"
if [ "$C4D_RC" -ne 0 ] || [ "$C4D_COUNTS" != "Vertices: 8|Faces: 12|" ] || [ "${C4D_SHAPE%% *}" != "closed" ] ||
   ! python3 -c "import sys; sys.exit(abs(float('${C4D_SHAPE##* }') - 1.0) > 1e-9)"; then
  echo "c4dsession: the collapsed cube is not the closed unit cube (exit $C4D_RC, $C4D_COUNTS, $C4D_SHAPE)" >&2
  exit 1
fi
echo "c4dsession: the cube collapsed and converted in two undo steps, a closed mesh of volume 1"
echo "== loading the 3ds Max module into the headless 3ds Max"
# A temporary home for the Win32 sandbox that holds the plug-in folder and the user's files.
MAX_HOME="$(mktemp -d)"
MAX_RC=0
MAX_OUT="$("$BUILD/standins/max/host/cli/maxhost" --home "$MAX_HOME" --listing "$BUILD/hosts/max/kaldo_max.so")" || MAX_RC=$?
MAX_CFG="$MAX_HOME/maxhost_sandbox/C/Users/me/.Ostrafen/3DS Max/ver5.5/options.cfg"
MAX_CFG_BYTES=$(stat -c %s "$MAX_CFG" 2>/dev/null || echo 0)
rm -rf "$MAX_HOME"
echo "$MAX_OUT" | sed -n '1,4p;$p'
MAX_DESCS=$(echo "$MAX_OUT" | grep -cP '^\d+\t0x' || true)
if [ "$MAX_RC" -ne 0 ] || [ "$MAX_DESCS" -ne 41 ] || ! echo "$MAX_OUT" | grep -qx 'version: 0x4E203200' ||
   ! echo "$MAX_OUT" | grep -qx 'classes: 49' || ! echo "$MAX_OUT" | grep -qx 'LibShutdown: 1' ||
   ! echo "$MAX_OUT" | grep -qx 'notifications: 3' || [ "$MAX_CFG_BYTES" -ne 1920 ]; then
  echo "maxhost: the module did not load, list its 49 classes, start and stop (exit $MAX_RC, $MAX_DESCS descriptors," \
       "options.cfg $MAX_CFG_BYTES bytes)" >&2
  exit 1
fi
echo "maxhost: 49 classes ($MAX_DESCS descriptors), 3 notifications, LibInitialize and LibShutdown done, options.cfg of 1920 bytes"
