#!/bin/bash
# The installer end to end in its window: its own Xvfb (no window manager, software GL), a
# sandbox with a copy of the page-dump build at C:\Setup\kaldo_setup.exe, licence and banner and
# an empty registry; xdotool finds the window, checks its place and size and clicks the buttons
# at the points the page dump gives. Usage: run_e2e.sh <kaldo_setup_e2e>
set -u
program=$1
for tool in Xvfb xdotool xwininfo; do
  command -v "$tool" >/dev/null || { echo "SKIP: no $tool"; exit 77; }
done
fail() { echo "FAIL: $*"; [ -f "$pages" ] && cat "$pages"; exit 1; }
work=$(mktemp -d)
xvfb_pid=
setup_pid=
cleanup() {
  [ -n "$setup_pid" ] && kill "$setup_pid" 2>/dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  wait 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

# The display: Xvfb writes its number once it accepts clients.
exec 3>"$work/display"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
exec 3>&-
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || fail "Xvfb gave no display"
export DISPLAY=":$(head -1 "$work/display")"
export LIBGL_ALWAYS_SOFTWARE=1
# Mesa's driver is unloaded before the leak check, so its allocations cannot be told apart.
export ASAN_OPTIONS=detect_leaks=0

sandbox="$work/sandbox"
export KALDO_WIN32_SANDBOX="$sandbox"
export HOME="$work/home"
mkdir -p "$HOME" "$sandbox/C/Users/me" "$sandbox/C/Setup/InstallerData" "$sandbox/C/Setup/LightWave/Plugin/win64" \
  "$sandbox/C/Setup/Cinema4D/Plugin/win64"
cp "$program" "$sandbox/C/Setup/kaldo_setup.exe"
printf 'The licence of the test.\r\n' >"$sandbox/C/Setup/license.txt"
printf '\x89PNG\r\n\x1a\n' >"$sandbox/C/Setup/InstallerData/kaldo_banner.png"
pages="$sandbox/C/kaldo_pages.txt"

"$sandbox/C/Setup/kaldo_setup.exe" >"$work/setup.log" 2>&1 &
setup_pid=$!

# Waits until the dump holds n pages, the last of class $2.
wait_page() {
  for _ in $(seq 200); do
    if [ -f "$pages" ] && [ "$(grep -c '^page ' "$pages")" -ge "$1" ]; then
      last=$(grep '^page ' "$pages" | sed -n "$1p")
      [ "$last" = "page $2" ] && return 0
      fail "page $1 is '$last', not $2"
    fi
    sleep 0.1
  done
  fail "no page $1 ($2)"
}
# Clicks the centre of the last page's button with caption $1.
click() {
  local line
  line=$(awk '/^page /{n=NR} {l[NR]=$0} END{for(i=n;i<=NR;i++) print l[i]}' "$pages" | grep "^button [0-9]* [0-9]* [0-9]* [0-9]* $1\$" | head -1)
  [ -n "$line" ] || fail "no button '$1'"
  read -r _ x y w h _ <<<"$line"
  xdotool mousemove --window "$window" $((x + w / 2)) $((y + h / 2)) click 1
}

window=$(timeout 60 xdotool search --sync --name "KALDO installation" | head -1)
[ -n "$window" ] || fail "no window"
[ "$(xdotool getwindowname "$window")" = "KALDO installation" ] || fail "title"
geometry=$(xwininfo -id "$window" | awk '/Absolute upper-left X/{x=$4} /Absolute upper-left Y/{y=$4} /Width/{w=$2} /Height/{h=$2} END{print x, y, w, h}')
[ "$geometry" = "100 100 800 600" ] || fail "window at $geometry"

wait_page 1 InstallPanel0_Welcome
grep -qx "text 0 0 The licence of the test." "$pages" || grep -q "^text 0 0 The licence of the test" "$pages" || fail "licence"
grep -qx "button 96 580 352 20 Exit" "$pages" || fail "Exit's place"
grep -qx "button 448 580 352 20 I Agree" "$pages" || fail "I Agree's place"
click "I Agree"
wait_page 2 InstallPanel1_SearchingPlatforms
grep -qx "text 0 0 Looking for installed programs .." "$pages" || fail "searching text"
wait_page 3 InstallPanel2_QuickSettings
# An empty registry: no host, the payloads beside the program named.
grep -qx "text 0 1 None of supported platforms were found!" "$pages" || fail "no platforms"
grep -qx "text 0 1 Installer supports: LightWave, Cinema 4D" "$pages" || fail "supported"
click "Back"
wait_page 4 InstallPanel0_Welcome
[ -n "${E2E_SHOW:-}" ] && cat "$pages"
click "Exit"

for _ in $(seq 100); do kill -0 "$setup_pid" 2>/dev/null || break; sleep 0.1; done
if kill -0 "$setup_pid" 2>/dev/null; then fail "still running after Exit"; fi
wait "$setup_pid"
rc=$?
setup_pid=
[ "$rc" = 0 ] || { cat "$work/setup.log"; fail "exit code $rc"; }

log=$(find "$sandbox" -name kaldo.log | head -1)
[ -n "$log" ] || fail "no kaldo.log"
head -1 "$log" | grep -Eq '^\[[0-9]{4}-[0-9]{2}-[0-9]{2} [0-9]{2}:[0-9]{2}:[0-9]{2}\] KALDO version: 5\.51 \(KALDO\)$' ||
  fail "log's first line: $(head -1 "$log")"
# No helper was started, no pipe socket left.
[ -z "$(find "$sandbox" "$work" -type s 2>/dev/null)" ] || fail "a socket is left"
# A display without GLX: no window, no Installer (no page), exit code 0.
kill "$xvfb_pid" 2>/dev/null
wait "$xvfb_pid" 2>/dev/null
rm -f "$pages" "$work/display"
exec 3>"$work/display"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -extension GLX >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
exec 3>&-
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || fail "Xvfb without GLX gave no display"
export DISPLAY=":$(head -1 "$work/display")"
timeout 60 "$sandbox/C/Setup/kaldo_setup.exe" >"$work/setup.log" 2>&1
rc=$?
[ "$rc" = 0 ] || { cat "$work/setup.log"; fail "exit code $rc without GLX"; }
[ ! -f "$pages" ] || fail "a page without a window"
grep -q "Glfw error" "$log" || fail "GLFW's error not logged"

echo "e2e: the window, the welcome, searching and quick settings pages, Back and Exit: passed"
