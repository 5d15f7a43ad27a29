#!/usr/bin/env bash
# Builds everything (tests and benchmarks) with the sanitizers and runs every test through CTest.
source "$(dirname "${BASH_SOURCE[0]}")/scripts_common.sh"
KALDO_PACKAGES+=(clang-format "${KALDO_REFERENCE_PACKAGES[@]}" libcgal-dev)  # the format check of CI, the comparison tests (OpenCASCADE, CGAL)
kaldo_need_packages
BUILD="$KALDO_ROOT/build/test"
kaldo_configure "$BUILD" -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-g -O1" \
  -DKALDO_SANITIZE=ON -DKALDO_WERROR=ON -DKALDO_TESTS=ON -DKALDO_BENCH=ON
echo "== building tests and benchmarks"
cmake --build "$BUILD" -j "$(kaldo_jobs)"
echo "== running the tests"
cd "$BUILD"
ctest --output-on-failure -j "$(kaldo_jobs)" "$@"
