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
