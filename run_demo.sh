#!/usr/bin/env bash
# Builds the release configuration and runs the demo.
source "$(dirname "${BASH_SOURCE[0]}")/scripts_common.sh"
kaldo_need_packages
BUILD="$KALDO_ROOT/build/release"
kaldo_configure "$BUILD" -DCMAKE_BUILD_TYPE=Release -DKALDO_TESTS=OFF -DKALDO_BENCH=OFF
echo "== building the demo"
cmake --build "$BUILD" --target kaldo_demo -j "$(kaldo_jobs)"
echo "== running the demo"
# The OpenGL step draws on Mesa; without a display it gets a virtual one.
if [ -n "${DISPLAY:-}" ]; then
  "$BUILD/demo/kaldo_demo" "$@"
else
  xvfb-run -a "$BUILD/demo/kaldo_demo" "$@"
fi
