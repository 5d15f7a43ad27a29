#!/usr/bin/env bash
# Builds everything (tests and benchmarks) and runs every test through CTest.
#   ./run_tests.sh [ctest args]           g++ with the sanitizers (build/test)
#   ./run_tests.sh --clang [ctest args]   clang 16, optimised, no sanitizers (build/clang)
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
if [ "${1:-}" = "--clang" ]; then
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
