#!/usr/bin/env bash
# Builds the release benchmarks and runs every module's benchmark. Benchmarks that compare with a
# reference library end with a table of ours, the reference and the ratio per pair.
source "$(dirname "${BASH_SOURCE[0]}")/scripts_common.sh"
KALDO_PACKAGES+=("${KALDO_REFERENCE_PACKAGES[@]}" libcgal-dev libeigen3-dev)  # CGAL: the reference of the triangulation, curve offsets, curve cutting, boolean, point-inside and quad UV benchmarks (Eigen for its parameterisation)
kaldo_need_packages
BUILD="$KALDO_ROOT/build/release"
kaldo_configure "$BUILD" -DCMAKE_BUILD_TYPE=Release -DKALDO_TESTS=OFF -DKALDO_BENCH=ON
mapfile -t targets < <(cmake --build "$BUILD" --target help | sed -n 's/^\([A-Za-z0-9_]*_bench\):.*/\1/p' | sort)
if [ ${#targets[@]} -eq 0 ]; then
  echo "no benchmark targets found" >&2
  exit 1
fi
echo "== building ${targets[*]}"
cmake --build "$BUILD" -j "$(kaldo_jobs)" --target "${targets[@]}"
for t in "${targets[@]}"; do
  exe="$(find "$BUILD" -type f -name "$t" -perm -u+x | head -n 1)"
  if [ -z "$exe" ]; then
    echo "benchmark $t was not built" >&2
    exit 1
  fi
  echo "== running $t"
  "$exe" "$@"
done
