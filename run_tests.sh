#!/usr/bin/env bash
# Builds everything (tests and benchmarks) and runs every test through CTest.
#   ./run_tests.sh [ctest args]           g++ with the sanitizers (build/test)
#   ./run_tests.sh --clang [ctest args]   clang 16, optimised, no sanitizers (build/clang)
#   ./run_tests.sh --windows [ctest args] mingw-w64 for Windows (build/windows): the core, the
#                                         Windows services and kaldo_lw.dll; the foundation, cell,
#                                         options, platform/windows and installer tests and lwhost.exe under wine
#   ./run_tests.sh --long [...]           also the long runs in whole (KALDO_LONG_TESTS=1 for the
#                                         tests: the allocation-failure sweep over every point)
# KALDO_JOBS caps the parallel jobs.
source "$(dirname "${BASH_SOURCE[0]}")/scripts_common.sh"
args=()
for a in "$@"; do
  if [ "$a" = "--long" ]; then export KALDO_LONG_TESTS=1; else args+=("$a"); fi
done
set -- "${args[@]+"${args[@]}"}"
KALDO_PACKAGES+=(clang-format g++-mingw-w64-x86-64-posix "${KALDO_REFERENCE_PACKAGES[@]}" libcgal-dev libeigen3-dev)  # the format and mingw checks of CI, the comparison tests (OpenCASCADE, CGAL; Eigen for its parameterisation)
KALDO_PACKAGES+=(xdotool)  # the OpenGL window's end-to-end test types into a visible window
KALDO_PACKAGES+=(python3-ezdxf librecad-data)  # the DXF import's judge (Debian's python3 with ezdxf) and its corpus
KALDO_PACKAGES+=(assimp-utils blender)  # lw_output_outside: the saved LightWave object read by programs we did not write
KALDO_PACKAGES+=(python3-shapely)  # lw_curve_edits_e2e: areas of the curve edits' sampled closed curves
KALDO_PACKAGES+=(imagemagick)  # c4d_top_view_compare: the Cinema 4D view picture against its committed one
if [ "${1:-}" = "--windows" ]; then
  shift
  KALDO_PACKAGES=(cmake ninja-build g++-mingw-w64-x86-64-posix wine64 wine googletest)
  kaldo_need_packages
  # The Linux lwhost and kaldo_lw.so the Windows ones are compared with, brought up to date: a
  # Linux tree's that has them (CI's clang tree), else the release build's.
  LINUX=""
  for t in clang release test; do
    if [ -x "$KALDO_ROOT/build/$t/standins/lightwave/cli/lwhost" ] && [ -f "$KALDO_ROOT/build/$t/hosts/lightwave/kaldo_lw.so" ]; then
      LINUX="$KALDO_ROOT/build/$t"
      break
    fi
  done
  if [ -z "$LINUX" ]; then
    KALDO_PACKAGES=(g++ libgtest-dev libglfw3-dev libglew-dev liblodepng-dev libx11-dev libxrandr-dev pkg-config libdxflib-dev)
    kaldo_need_packages
    LINUX="$KALDO_ROOT/build/release"
    kaldo_configure "$LINUX" -DCMAKE_BUILD_TYPE=Release -DKALDO_TESTS=OFF -DKALDO_BENCH=OFF
  fi
  echo "== the Linux lwhost and kaldo_lw.so of $LINUX"
  cmake --build "$LINUX" --target kaldo_lw lwhost -j "$(kaldo_jobs)"
  BUILD="$KALDO_ROOT/build/windows"
  kaldo_configure "$BUILD" -DCMAKE_TOOLCHAIN_FILE="$KALDO_ROOT/cmake/mingw-w64.cmake" -DCMAKE_BUILD_TYPE=Release \
    -DKALDO_WERROR=ON -DKALDO_TESTS=ON -DKALDO_LINUX_LWHOST="$LINUX/standins/lightwave/cli/lwhost" \
    -DKALDO_LINUX_LW_MODULE="$LINUX/hosts/lightwave/kaldo_lw.so"
  echo "== building the Windows tests, kaldo_lw.dll and lwhost.exe"
  cmake --build "$BUILD" --target foundation_tests cell_tests options_tests windows_tests installer_tests kaldo_lw lwhost -j "$(kaldo_jobs)"
  echo "== a fresh wine prefix"
  if [ -d "$BUILD/wineprefix" ]; then
    WINEPREFIX="$BUILD/wineprefix" wineserver -k 2>/dev/null || true
    WINEPREFIX="$BUILD/wineprefix" wineserver -w 2>/dev/null || true
  fi
  rm -rf "$BUILD/wineprefix"
  mkdir -p "$BUILD/wineprefix"
  # One wine server for the whole run, started before wineboot: a server that idles out between two
  # test processes races with the next one's start, which then fails at once without a word, and a
  # second "wineserver -p" cannot make wineboot's own server persistent (it exits, one is running).
  WINEPREFIX="$BUILD/wineprefix" wineserver -p || true
  "$BUILD/wine-run.sh" wineboot -i >/dev/null 2>&1 || true
  echo "== running the tests under wine"
  cd "$BUILD"
  rc=0
  # Under a heavy load wine now and then fails to start a program at all (no output, at once); a test
  # that fails is run once more, so only a failure that repeats fails the stage.
  ctest --output-on-failure --repeat until-pass:2 -j "$(kaldo_jobs)" "$@" || rc=$?
  # The prefix's wine server ends with the run.
  WINEPREFIX="$BUILD/wineprefix" wineserver -k 2>/dev/null || true
  exit $rc
elif [ "${1:-}" = "--clang" ]; then
  shift
  CLANG_VERSION=16
  KALDO_PACKAGES+=("clang-$CLANG_VERSION")
  kaldo_need_packages
  BUILD="$KALDO_ROOT/build/clang"
  kaldo_configure "$BUILD" -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_COMPILER="clang++-$CLANG_VERSION" \
    -DKALDO_SANITIZE=OFF -DKALDO_WERROR=ON -DKALDO_TESTS=ON -DKALDO_BENCH=ON
else
  kaldo_need_packages
  BUILD="$KALDO_ROOT/build/test"
  # Without variable tracking g++ compiles the large functions two to three times faster; the
  # sanitizers' reports keep their file and line.
  kaldo_configure "$BUILD" -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-g -O1 -fno-var-tracking" \
    -DKALDO_SANITIZE=ON -DKALDO_WERROR=ON -DKALDO_TESTS=ON -DKALDO_BENCH=ON
fi
echo "== building tests and benchmarks"
cmake --build "$BUILD" -j "$(kaldo_jobs)"
echo "== running the tests"
cd "$BUILD"
ctest --output-on-failure -j "$(kaldo_jobs)" "$@"
