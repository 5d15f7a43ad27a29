#!/bin/bash
# The installer end to end in its window: its own Xvfb (no window manager, software GL), for each
# scenario a sandbox made by the fixture tool with the page-dump build copied to
# C:\Setup\kaldo_setup.exe, a registry fixture text, protected host folders; xdotool finds the
# window and clicks the buttons at the points the page dump gives, import shoots every page.
# After each run: exit code 0, no helper process or pipe socket left, the sandbox listed against
# its golden (E2E_UPDATE=1 writes the goldens). Usage: run_e2e.sh <kaldo_setup_e2e> <fixture tool>
set -u
program=$1
make_fixture=$2
here=$(cd "$(dirname "$0")" && pwd)
for tool in Xvfb xdotool xwininfo; do
  command -v "$tool" >/dev/null || { echo "SKIP: no $tool"; exit 77; }
done
shots=${E2E_SHOTS:-$PWD/e2e-shots}
rm -rf "$shots"
mkdir -p "$shots"
work=$(mktemp -d)
xvfb_pid=
setup_pid=
pages=
scenario=
fail() {
  echo "FAIL (scenario $scenario): $*"
  [ -n "$pages" ] && [ -f "$pages" ] && cat "$pages"
  exit 1
}
cleanup() {
  [ -n "$setup_pid" ] && kill "$setup_pid" 2>/dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  wait 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

# A display; "-extension GLX" as $1 gives one without GLX. Xvfb writes its number once it
# accepts clients.
start_display() {
  if [ -n "$xvfb_pid" ]; then
    kill "$xvfb_pid" 2>/dev/null
    wait "$xvfb_pid" 2>/dev/null
  fi
  rm -f "$work/display"
  exec 3>"$work/display"
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp "$@" >"$work/xvfb.log" 2>&1 &
  xvfb_pid=$!
  exec 3>&-
  for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
  [ -s "$work/display" ] || fail "Xvfb gave no display"
  export DISPLAY=":$(head -1 "$work/display")"
}
export LIBGL_ALWAYS_SOFTWARE=1
# Mesa's driver is unloaded before the leak check, so its allocations cannot be told apart.
export ASAN_OPTIONS=detect_leaks=0
export HOME="$work/home"
mkdir -p "$HOME"

# A fresh sandbox: the fixture's files, the program at C:\Setup\kaldo_setup.exe.
new_sandbox() {
  sandbox="$work/sandbox-$1"
  mkdir -p "$sandbox"
  export KALDO_WIN32_SANDBOX="$sandbox"
  "$make_fixture" "$sandbox" || fail "the fixture tool"
  rm -f "$sandbox/C/Setup/kaldo_setup.exe"
  cp "$program" "$sandbox/C/Setup/kaldo_setup.exe"
  pages="$sandbox/C/kaldo_pages.txt"
  # The fixture's configuration files as made, for the diffs.
  fixture_files="$work/fixture-$1"
  mkdir -p "$fixture_files"
  cp "$(C "$lwm")" "$(C "$lwext")" "$fixture_files/"
}
C() { echo "$sandbox/C/$1"; }
lwm="Users/me/.NewTek/LightWave/2018.0.2/LWM2018.0.2-64.CFG"
lwext="Users/me/.NewTek/LightWave/2018.0.2/LWEXT2018.0.2-64.CFG"
max="Program Files/Autodesk/3ds Max 2018"
c4d="Program Files/MAXON/CINEMA 4D R19"
lw="Program Files/NewTek/LightWave_2018.0.2"
# Their Windows forms.
maxw='Program Files\Autodesk\3ds Max 2018'
c4dw='Program Files\MAXON\CINEMA 4D R19'
lww='Program Files\NewTek\LightWave_2018.0.2'
# The protected host folders: Windows refuses to make their plug-in folders.
protected="0:C:\\$maxw\\plugins|0:C:\\$c4dw\\plugins"

# Starts the program (the scenario's environment set by the caller) and finds its window.
run_setup() {
  rm -f "$pages"
  shot=0
  "$sandbox/C/Setup/kaldo_setup.exe" >"$work/setup.log" 2>&1 &
  setup_pid=$!
  window=$(timeout 60 xdotool search --sync --name "KALDO installation" | head -1)
  [ -n "$window" ] || fail "no window"
}
# The lines of the page wait_page waited for (the $cur-th of the dump); the last page once.
cur=0
page_n() { awk -v want="$1" '/^page /{k++} k==want{print} k==want && /^end$/{exit}' "$pages"; }
last_page() { page_n "$cur"; }
# Waits until the dump holds n pages, the last of class $2, then shoots it.
wait_page() {
  for _ in $(seq 300); do
    if [ -f "$pages" ] && [ "$(grep -c '^page ' "$pages")" -ge "$1" ] && page_n "$1" | grep -q '^end$'; then
      cur=$1
      last=$(grep '^page ' "$pages" | sed -n "$1p")
      [ "$last" = "page $2" ] || fail "page $1 is '$last', not $2"
      sleep 0.3
      shot=$((shot + 1))
      command -v import >/dev/null && import -window "$window" "$shots/$scenario-$shot-$2.png" 2>/dev/null
      return 0
    fi
    sleep 0.1
  done
  fail "no page $1 ($2)"
}
has() { last_page | grep -qxF -- "$1" || fail "the page has no line '$1'"; }
hasnt() { if last_page | grep -qxF -- "$1"; then fail "the page has '$1'"; fi; }
# Clicks the centre of the last page's button with caption $1.
click() {
  local line
  line=$(last_page | grep "^button [0-9]* [0-9]* [0-9]* [0-9]* $1\$" | head -1)
  [ -n "$line" ] || fail "no button '$1'"
  read -r _ x y w h _ <<<"$line"
  xdotool mousemove --window "$window" $((x + w / 2)) $((y + h / 2)) click 1
}
# After Exit: the process ends with 0, no helper and no pipe socket are left; the results the
# program appended (messages, prompts) are read from the dump.
finish() {
  for _ in $(seq 100); do kill -0 "$setup_pid" 2>/dev/null || break; sleep 0.1; done
  kill -0 "$setup_pid" 2>/dev/null && fail "still running after Exit"
  wait "$setup_pid"
  local rc=$?
  setup_pid=
  [ "$rc" = 0 ] || { tail -40 "$work/setup.log"; fail "exit code $rc"; }
  for _ in $(seq 50); do pgrep -f -- "$sandbox/C/Setup/kaldo_setup.exe" >/dev/null || break; sleep 0.1; done
  pgrep -f -- "$sandbox/C/Setup/kaldo_setup.exe" >/dev/null && fail "a helper process is left"
  [ -z "$(find "$sandbox" "$work" -type s 2>/dev/null)" ] || fail "a pipe socket is left"
  prompts=$(sed -n 's/^prompts //p' "$pages" | tail -1)
}
# The sandbox's files with their sizes (the program, the dump and the log without), against
# the scenario's golden.
listing() {
  (cd "$sandbox/C" && find . \( -type f -o -type l \) ! -name kaldo_pages.txt ! -name kaldo.log -printf '%p %s\n' |
    sed 's|^\./||; s|^\(Setup/kaldo_setup.exe\) .*|\1|' | LC_ALL=C sort) >"$work/listing"
  local golden="$here/golden/$1.txt"
  # For people, beside the screenshots: the page dump (with the prompts and the programs
  # started), kaldo.log, the listing and the configuration files against the fixture's.
  cp "$pages" "$shots/$1-pages.txt"
  cp "$(C Users/me/.Ostrafen/kaldo.log)" "$shots/$1-kaldo.log" 2>/dev/null
  cp "$work/listing" "$shots/$1-listing.txt"
  for f in "$lwm" "$lwext"; do
    diff -u "$fixture_files/$(basename "$f")" "$(C "$f")" >"$shots/$1-$(basename "$f").diff" 2>&1
  done
  if [ -n "${E2E_UPDATE:-}" ]; then
    mkdir -p "$here/golden"
    cp "$work/listing" "$golden"
  fi
  diff -u "$golden" "$work/listing" || fail "the sandbox differs from golden/$1.txt"
}
file_has() { grep -qF -- "$2" "$(C "$1")" || fail "$1 has no '$2'"; }
file_hasnt() { if grep -qF -- "$2" "$(C "$1")"; then fail "$1 still has '$2'"; fi; }
exists() { [ -e "$(C "$1")" ] || fail "no $1"; }
gone() { [ ! -e "$(C "$1")" ] || fail "$1 is left"; }
agree() {
  wait_page 1 InstallPanel0_Welcome
  click "I Agree"
  wait_page 2 InstallPanel1_SearchingPlatforms
  wait_page 3 InstallPanel2_QuickSettings
}

start_display
unset KALDO_E2E_DECLINE KALDO_E2E_MODELER KALDO_E2E_REFUSE KALDO_E2E_REGISTRY
export KALDO_E2E_REGISTRY="$here/fixture/hosts.reg"

# (1) A fresh install into all: one prompt (the protected plug-in folders go to the helper).
scenario=1
new_sandbox 1
export KALDO_E2E_REFUSE="$protected"
run_setup
[ "$(xdotool getwindowname "$window")" = "KALDO installation" ] || fail "title"
geometry=$(xwininfo -id "$window" | awk '/Absolute upper-left X/{x=$4} /Absolute upper-left Y/{y=$4} /Width/{w=$2} /Height/{h=$2} END{print x, y, w, h}')
[ "$geometry" = "100 100 800 600" ] || fail "window at $geometry"
wait_page 1 InstallPanel0_Welcome
has "button 96 580 352 20 Exit"
has "button 448 580 352 20 I Agree"
click "I Agree"
wait_page 2 InstallPanel1_SearchingPlatforms
has "text 0 0 Looking for installed programs .."
wait_page 3 InstallPanel2_QuickSettings
has "button 96 20 704 40 Install into all"
has "button 96 154 704 40 Install into Autodesk 3ds Max 2018"
has "button 96 198 704 40 Install into CINEMA 4D R19"
click "Install into all"
wait_page 4 InstallPanel4_Installation
has "text 0 1 Installing..."
wait_page 5 InstallPanel5_InstallationComplete
has "text 0 1 Install complete!"
if last_page | grep -q "Please close all running LightWave"; then fail "the close notice without an error"; fi
click "Show report"
wait_page 6 InstallPanel5_InstallationComplete
has "button 96 580 352 20 Hide report"
last_page | grep -qxF "text 0 0 Creating:  C:\\$c4dw\\plugins\\Kaldo5" || fail "the report"
click "Exit"
finish
[ "$prompts" = 1 ] || fail "$prompts prompts"
for f in "$lw/support/plugins/Ostrafen/Kaldo5/kaldo_lw.p" "$max/plugins/kaldo_max.dlo" "$c4d/plugins/Kaldo5/kaldo_c4d.xdl64"; do
  exists "$f"
done
file_has "$lwext" 'C:\\Program Files\\NewTek\\LightWave_2018.0.2\\support\\plugins\\Ostrafen\\Kaldo5\\kaldo_lw.p'
file_has "$lwext" 'Name "Kaldo 5.51"'
# a's block, then b's, after the anchor.
order=$(grep -n -e 'MenuEntry 65537' -e 'Kal5 Build' -e 'Kal5 Edit' "$(C "$lwm")" | cut -d: -f1 | tr '\n' ' ')
read -r anchor a b <<<"$order"
[ -n "$b" ] && [ "$anchor" -lt "$a" ] && [ "$a" -lt "$b" ] || fail "the menu's blocks at lines '$order'"
head -1 "$(C Users/me/.Ostrafen/kaldo.log)" |
  grep -Eq '^\[[0-9]{4}-[0-9]{2}-[0-9]{2} [0-9]{2}:[0-9]{2}:[0-9]{2}\] KALDO version: 5\.51 \(KALDO\)$' || fail "the log's first line"
cp "$(C "$lwm")" "$work/lwm-1"
cp "$(C "$lwext")" "$work/lwext-1"
listing 1

# (2) The same again: every host installed, offered again; the configuration files as after (1).
scenario=2
run_setup
agree
for host in "LightWave 2018.0.2" "Autodesk 3ds Max 2018" "CINEMA 4D R19"; do
  last_page | grep -q "^button 96 [0-9]* 704 40 Reinstall in $host\$" || fail "no Reinstall in $host"
  last_page | grep -q "^button 96 [0-9]* 704 40 Remove from $host\$" || fail "no Remove from $host"
done
has "button 96 60 704 40 Remove from all"
click "Install into all"
wait_page 4 InstallPanel4_Installation
wait_page 5 InstallPanel5_InstallationComplete
has "text 0 1 Install complete!"
click "Exit"
finish
cmp -s "$work/lwm-1" "$(C "$lwm")" || fail "LWM differs from run 1"
cmp -s "$work/lwext-1" "$(C "$lwext")" || fail "LWEXT differs from run 1"
listing 2

# (3) Remove from all: the payload gone, the user's entries kept.
scenario=3
run_setup
agree
click "Remove from all"
wait_page 4 InstallPanel4_Installation
wait_page 5 InstallPanel5_InstallationComplete
click "Exit"
finish
for f in "$lw/support/plugins/Ostrafen/Kaldo5/kaldo_lw.p" "$max/plugins/kaldo_max.dlo" "$c4d/plugins/Kaldo5/kaldo_c4d.xdl64"; do
  gone "$f"
done
# No product group ("Kal5 ..."), entry or module left; the user's "Kal5Info" entry is the user's.
for text in '"Kal5' "MENU_KALDO5_" "kaldo_lw.p"; do
  file_hasnt "$lwm" "$text"
  file_hasnt "$lwext" "$text"
done
file_has "$lwm" "MenuEntry 65536 Box"
file_has "$lwm" "MenuEntry 65536 Kal5Info"
file_has "$lwext" 'other.p'
listing 3

# (4) The prompt declined: one error, the later batches untouched, one prompt.
scenario=4
new_sandbox 4
export KALDO_E2E_REFUSE="0:C:\\$maxw\\plugins" KALDO_E2E_DECLINE=1
run_setup
agree
click "Install into all"
wait_page 4 InstallPanel4_Installation
wait_page 5 InstallPanel5_InstallationComplete
has "text 0 1 Installation failed!"
[ "$(last_page | grep -c '^text 1 0 Cannot ')" = 1 ] || fail "not exactly one error"
has "text 1 0 Cannot create directory: C:\\$maxw\\plugins"
click "Exit"
finish
[ "$prompts" = 1 ] || fail "$prompts prompts"
gone "$c4d/plugins/Kaldo5"
unset KALDO_E2E_DECLINE
listing 4

# (5) LWM missing: Modeler is started and writes it, "Continue" installs.
scenario=5
new_sandbox 5
rm -f "$(C "$lwm")"
export KALDO_E2E_REFUSE="$protected" KALDO_E2E_MODELER="$here/fixture/modeler_menu.cfg|C:\\${lwm//\//\\}"
run_setup
agree
click "Install into all"
wait_page 4 InstallPanel3_Fix
has "text 0 0 Installer started LightWave modeler(s) to fix config files."
click "Continue"
wait_page 5 InstallPanel4_Installation
wait_page 6 InstallPanel5_InstallationComplete
has "text 0 1 Install complete!"
click "Exit"
finish
grep -qxF "shell <null> C:\\$lww\\bin\\Modeler.exe" "$pages" || fail "Modeler not started"
file_has "$lwm" "Kal5 Build"
unset KALDO_E2E_MODELER
listing 5

# (6) LWM with two anchors: the customised form; Back starts a new search.
scenario=6
new_sandbox 6
cp "$here/fixture/two_anchors.cfg" "$(C "$lwm")"
run_setup
agree
click "Install into all"
wait_page 4 InstallPanel3_Fix
has "text 1 0 LightWave config files are customized or invalid and cannot be modified by installer."
has "text 0 0 Please use manual installation."
click "Back"
wait_page 5 InstallPanel1_SearchingPlatforms
wait_page 6 InstallPanel2_QuickSettings
click "Back"
wait_page 7 InstallPanel0_Welcome
click "Exit"
finish
cmp -s "$here/fixture/two_anchors.cfg" "$(C "$lwm")" || fail "the customised LWM was changed"
listing 6

# (7) A junction in the Cinema 4D plug-in folder pointing at C:\Windows\keep: a reinstall
# leaves what it points at.
scenario=7
new_sandbox 7
mkdir -p "$(C Windows/keep)" "$(C "$c4d/plugins/Kaldo5")"
printf 'the user' >"$(C Windows/keep/kaldo.res)"
printf 'old plug-in' >"$(C "$c4d/plugins/Kaldo5/kaldo_c4d.xdl64")"
ln -s "$(C Windows/keep)" "$(C "$c4d/plugins/Kaldo5/res")"
export KALDO_E2E_REFUSE="0:C:\\$maxw\\plugins"
run_setup
agree
last_page | grep -q "^button 96 [0-9]* 704 40 Reinstall in CINEMA 4D R19\$" || fail "no Reinstall in CINEMA 4D R19"
click "Install into all"
wait_page 4 InstallPanel4_Installation
wait_page 5 InstallPanel5_InstallationComplete
click "Exit"
finish
[ "$(cat "$(C Windows/keep/kaldo.res)")" = "the user" ] || fail "C:\\Windows\\keep was changed"
file_has "$c4d/plugins/Kaldo5/kaldo_c4d.xdl64" "c4d plug-in"
listing 7

# (8) An empty registry: no host, the payloads beside the program named.
scenario=8
new_sandbox 8
unset KALDO_E2E_REFUSE
export KALDO_E2E_REGISTRY="$here/fixture/empty.reg"
run_setup
agree
has "text 0 1 None of supported platforms were found!"
has "text 0 1 Installer supports: LightWave, 3ds Max, Cinema 4D"
click "Back"
wait_page 4 InstallPanel0_Welcome
click "Exit"
finish
[ "$prompts" = 0 ] || fail "$prompts prompts"
listing 8

# A display without GLX: the message, no window, no Installer (no page), exit code 0.
scenario=glx
start_display -extension GLX
rm -f "$pages"
timeout 60 "$sandbox/C/Setup/kaldo_setup.exe" >"$work/setup.log" 2>&1
rc=$?
[ "$rc" = 0 ] || { cat "$work/setup.log"; fail "exit code $rc without GLX"; }
[ "$(grep -c '^page ' "$pages")" = 0 ] || fail "a page without a window"
grep -qx "message Cannot create window! OpenGL 3.2 is required!" "$pages" || fail "the message"
grep -q "Glfw error" "$(C Users/me/.Ostrafen/kaldo.log)" || fail "GLFW's error not logged"

echo "e2e: scenarios 1 to 8 and the display without GLX passed; screenshots in $shots"
