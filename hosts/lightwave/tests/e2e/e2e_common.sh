# Sourced by the end-to-end runners: Debian's python (which has ezdxf), `fail`, and a fresh work
# folder WORK with its home, made current.
PY=/usr/bin/python3
[ -x "$PY" ] || PY="$(command -v python3)"
fail() {
  echo "FAILED: $*"
  exit 1
}
rm -rf "$WORK"
mkdir -p "$WORK/home"
cd "$WORK" || fail "no work folder"
# lwhost runs the script NAME.lws on MODULE with WORK's home (a leak report exits non-zero too);
# its output goes to NAME.txt and, less the server listing, to stdout.
run_lws() {
  local rc=0
  "$LWHOST" --home "$WORK/home" --script "$HERE/$1.lws" "$MODULE" >"$1.txt" 2>&1 || rc=$?
  if [ "$rc" -ne 0 ]; then
    cat "$1.txt"
    fail "lwhost exits $rc on $1 (a leak report exits non-zero too)"
  fi
  grep -v '^MENU_KALDO5_' "$1.txt"
}
