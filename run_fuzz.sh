#!/usr/bin/env bash
# Builds the fuzz targets with clang and libFuzzer (build/fuzz) and fuzzes each for a while.
#   ./run_fuzz.sh [target] [seconds]    every target (or the one named), 60 s each by default,
#                                       up to KALDO_JOBS (the cores) of them at once
#   ./run_fuzz.sh --merge [target]      merges what fuzzing found into the committed corpora
# New inputs are kept in build/fuzz/corpus/<target>/, outside the committed seed corpus, which is
# read too; crashing inputs land in build/fuzz/artifacts/<target>/. --merge runs libFuzzer's
# -merge=1 of build/fuzz/corpus/<target>/ into the target's seed folder (fuzz/corpus/<target>/
# of its module): only inputs that add coverage are copied, and the test build replays them all.
source "$(dirname "${BASH_SOURCE[0]}")/scripts_common.sh"
CLANG_VERSION=16
KALDO_PACKAGES+=("clang-$CLANG_VERSION" "libclang-rt-$CLANG_VERSION-dev")
kaldo_need_packages
MERGE=0
if [ "${1:-}" = "--merge" ]; then
  MERGE=1
  shift
fi
TARGET="${1:-}"
SECONDS_EACH="${2:-60}"
BUILD="$KALDO_ROOT/build/fuzz"
kaldo_configure "$BUILD" -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-g -O1" \
  -DCMAKE_CXX_COMPILER="clang++-$CLANG_VERSION" -DKALDO_FUZZ=ON -DKALDO_WERROR=ON -DKALDO_TESTS=OFF -DKALDO_BENCH=OFF
echo "== building the fuzz targets"
cmake --build "$BUILD" -j "$(kaldo_jobs)"

# Readable stacks in the reports.
symbolizer="$(command -v "llvm-symbolizer-$CLANG_VERSION" || command -v llvm-symbolizer || true)"
[ -z "$symbolizer" ] || export ASAN_SYMBOLIZER_PATH="$symbolizer"
# fuzz_one NAME CORPUS: fuzzes one target and prints its summary ("FOUND A PROBLEM" on failure).
fuzz_one() {
  local name="$1" corpus="$2"
  local found="$BUILD/corpus/$name" artifacts="$BUILD/artifacts/$name" log="$BUILD/logs/$name.log"
  # Targets run side by side and some write under $HOME and check what it holds: each its own.
  local home="$BUILD/home/$name"
  mkdir -p "$found" "$artifacts" "$(dirname "$log")" "$home"
  echo "== fuzzing $name for ${SECONDS_EACH} s"
  local rc=0
  (cd "$BUILD" && HOME="$home" "$BUILD/bin/$name" -max_total_time="$SECONDS_EACH" -rss_limit_mb=2048 -malloc_limit_mb=512 \
    -timeout=5 -print_final_stats=1 -artifact_prefix="$artifacts/" "$found" "$corpus") >"$log" 2>&1 || rc=$?
  local last execs runs cov ft crashes
  last=$(grep -E '^#[0-9]+' "$log" | tail -1 || true)
  execs=$(grep -E '^stat::average_exec_per_sec' "$log" | awk '{print $2}' || true)
  runs=$(grep -E '^stat::number_of_executed_units' "$log" | awk '{print $2}' || true)
  cov=$(echo "$last" | grep -oE 'cov: [0-9]+' | awk '{print $2}' || true)
  ft=$(echo "$last" | grep -oE 'ft: [0-9]+' | awk '{print $2}' || true)
  echo "   $name: ${runs:-?} runs, ${execs:-?} execs/s, coverage ${cov:-?} edges, ${ft:-?} features (log $log)"
  crashes=$(find "$artifacts" -type f 2>/dev/null | sort)
  if [ "$rc" -ne 0 ] || [ -n "$crashes" ]; then
    echo "   $name FOUND A PROBLEM (exit $rc):"
    for f in $crashes; do echo "     $f"; done
    grep -E '^(==[0-9]+==ERROR|SUMMARY)' "$log" | head -5 | sed 's/^/     /'
  fi
}

status=0
passed=0
failed=0
targets=()
while IFS='|' read -r name corpus; do
  [ -n "$name" ] || continue
  [ -z "$TARGET" ] || [ "$TARGET" = "$name" ] || continue
  found="$BUILD/corpus/$name"
  if [ "$MERGE" -eq 1 ]; then
    if [ ! -d "$found" ] || [ -z "$(ls -A "$found")" ]; then
      echo "== $name: nothing found to merge"
      passed=$((passed + 1))
      continue
    fi
    mkdir -p "$corpus"
    before=$(find "$corpus" -type f | wc -l)
    log="$BUILD/logs/$name.merge.log"
    mkdir -p "$(dirname "$log")"
    rc=0
    (cd "$BUILD" && "$BUILD/bin/$name" -merge=1 -rss_limit_mb=2048 -malloc_limit_mb=512 -timeout=5 \
      "$corpus" "$found") >"$log" 2>&1 || rc=$?
    after=$(find "$corpus" -type f | wc -l)
    if [ "$rc" -ne 0 ]; then
      status=1
      failed=$((failed + 1))
      echo "== $name: merge FAILED (exit $rc, log $log)"
    else
      passed=$((passed + 1))
      echo "== $name: $((after - before)) inputs merged into $corpus ($after now)"
    fi
    continue
  fi
  targets+=("$name|$corpus")
done <"$BUILD/fuzz_targets.txt"
if [ "$MERGE" -eq 0 ]; then
  # The targets run side by side, up to one per job; each writes its summary, printed in order.
  summaries="$BUILD/logs/summaries"
  rm -rf "$summaries"
  mkdir -p "$summaries"
  i=0
  running=0
  for t in "${targets[@]}"; do
    if [ "$running" -ge "$(kaldo_jobs)" ]; then
      wait -n || true
      running=$((running - 1))
    fi
    fuzz_one "${t%%|*}" "${t#*|}" >"$summaries/$(printf '%04d' "$i")" 2>&1 &
    running=$((running + 1))
    i=$((i + 1))
  done
  wait || true
  for f in "$summaries"/*; do
    [ -e "$f" ] || continue
    cat "$f"
    # A summary without its counts line means the run itself broke off.
    if grep -q 'FOUND A PROBLEM' "$f" || ! grep -qE '^   [^ ]+: .* runs, ' "$f"; then
      status=1
      failed=$((failed + 1))
    else
      passed=$((passed + 1))
    fi
  done
fi
if [ $((passed + failed)) -eq 0 ]; then
  echo "no fuzz target named ${TARGET:-(any)}"
  exit 1
fi
if [ "$MERGE" -eq 1 ]; then
  echo "merge: $passed done, $failed failed"
  exit $status
fi
echo "fuzz: $passed passed, $failed failed"
exit $status
