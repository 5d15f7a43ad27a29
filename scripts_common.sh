# Shared by run_demo.sh and run_tests.sh: installs missing Debian packages and configures a build.
set -euo pipefail

KALDO_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
KALDO_PACKAGES=(cmake ninja-build g++ googletest libgtest-dev libbenchmark-dev)
# The OpenGL backend (GLFW 3, GLEW, LodePNG), built in every configuration, and Mesa under Xvfb,
# on which its tests and the demo draw.
KALDO_PACKAGES+=(libglfw3-dev libglew-dev liblodepng-dev xvfb libgl1-mesa-dri)
# The window's tests read the X window's properties (libX11, found in every configuration); GLFW's
# native-access header includes XRandR's.
KALDO_PACKAGES+=(libx11-dev libxrandr-dev)
# The LightWave module's DXF import reads through dxflib, found by pkg-config.
KALDO_PACKAGES+=(pkg-config libdxflib-dev)
# The stand-in Cinema 4D's Python is embedded CPython 3.11, found by pkg-config.
KALDO_PACKAGES+=(libpython3.11-dev)
# The reference libraries of the benchmarks and comparison tests (OpenCASCADE 7.6, found through
# its CMake package, which also needs TBB); never linked into shipped code.
KALDO_REFERENCE_PACKAGES=(libocct-foundation-dev libocct-modeling-data-dev libocct-modeling-algorithms-dev libtbb-dev)

kaldo_need_packages() {
  local missing=()
  for p in "${KALDO_PACKAGES[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  if [ ${#missing[@]} -eq 0 ]; then
    echo "== packages: all present (${KALDO_PACKAGES[*]})"
    return 0
  fi
  if [ "$(id -u)" -eq 0 ]; then
    echo "== installing packages: ${missing[*]}"
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -q </dev/null
    apt-get install -y -q --no-install-recommends "${missing[@]}" </dev/null
  else
    echo "Missing packages: ${missing[*]}"
    echo "Install them with:"
    echo "  sudo apt-get update && sudo apt-get install -y ${missing[*]}"
    exit 1
  fi
}

# KALDO_JOBS caps the parallel jobs (several builds sharing one machine).
kaldo_jobs() { echo "${KALDO_JOBS:-$(nproc 2>/dev/null || echo 4)}"; }

# kaldo_configure BUILD_DIR cmake-args...
kaldo_configure() {
  local dir="$1"; shift
  echo "== configuring $dir"
  cmake -S "$KALDO_ROOT" -B "$dir" -G Ninja "$@"
}
