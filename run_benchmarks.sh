#!/usr/bin/env bash
# Builds the release benchmarks and runs every module's benchmark. Benchmarks that compare with a
# reference library end with a table of ours, the reference and the ratio per pair.
source "$(dirname "${BASH_SOURCE[0]}")/scripts_common.sh"
KALDO_PACKAGES+=(librecad-data)  # the DXF import benchmark reads its library of drawings
KALDO_PACKAGES+=("${KALDO_REFERENCE_PACKAGES[@]}" libcgal-dev libeigen3-dev)  # CGAL: the reference of the triangulation, curve offsets, curve cutting, boolean, point-inside and quad UV benchmarks (Eigen for its parameterisation)
kaldo_need_packages
BUILD="$KALDO_ROOT/build/release"
kaldo_configure "$BUILD" -DCMAKE_BUILD_TYPE=Release -DKALDO_TESTS=OFF -DKALDO_BENCH=ON

# Manifold, the boolean benchmark's second reference: its WASM build, the pinned npm package
# manifold-3d in the build folder, run under node. Optional: without node, npm or the package the
# benchmark skips its column and prints why.
KALDO_MANIFOLD_VERSION=3.5.4
kaldo_need_manifold() {
  if ! command -v node >/dev/null 2>&1 || ! command -v npm >/dev/null 2>&1; then
    if [ "$(id -u)" -eq 0 ]; then
      echo "== installing packages: nodejs npm"
      export DEBIAN_FRONTEND=noninteractive
      apt-get update -q </dev/null && apt-get install -y -q --no-install-recommends nodejs npm </dev/null || true
    else
      echo "node or npm missing (the Manifold column is skipped); install them with:"
      echo "  sudo apt-get update && sudo apt-get install -y nodejs npm"
      return 0
    fi
  fi
  command -v node >/dev/null 2>&1 && command -v npm >/dev/null 2>&1 || { echo "node or npm not installed: the Manifold column is skipped"; return 0; }
  local dir="$BUILD/manifold" have=""
  if [ -f "$dir/node_modules/manifold-3d/package.json" ]; then
    have="$(node -p "require('$dir/node_modules/manifold-3d/package.json').version" 2>/dev/null || true)"
  fi
  if [ "$have" = "$KALDO_MANIFOLD_VERSION" ]; then
    echo "== manifold-3d $have present in $dir"
    return 0
  fi
  echo "== installing manifold-3d@$KALDO_MANIFOLD_VERSION into $dir"
  mkdir -p "$dir"
  npm install --prefix "$dir" --no-audit --no-fund --save-exact "manifold-3d@$KALDO_MANIFOLD_VERSION" </dev/null ||
    echo "npm could not install manifold-3d: the Manifold column is skipped"
}
kaldo_need_manifold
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
