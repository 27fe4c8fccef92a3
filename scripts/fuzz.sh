#!/usr/bin/env bash
# Builds the fuzz targets (clang, libFuzzer, AddressSanitizer, UBSan) and runs
# each for a bounded time. Any crash, sanitizer report, leak, time-out (an input
# taking over 10 s) or out-of-memory fails the script; the input that did it is
# kept in build-fuzz/findings/.
#
#   scripts/fuzz.sh                      every target for 30 s
#   scripts/fuzz.sh 600 wav              one target for ten minutes
#   FUZZ_RUNS=10000000 scripts/fuzz.sh 0 scores
#                                        a given number of runs, with no time limit
#
# The committed seeds in tests/fuzz/corpus/ are only read: what a run learns
# goes to build-fuzz/corpus/, which later runs start from.
set -euo pipefail
cd "$(dirname "$0")/.."

SECONDS_EACH="${1:-30}"
shift || true
TARGETS=("$@")
if [ ${#TARGETS[@]} -eq 0 ]; then
  TARGETS=(options scores settings wav tree_design mesh replay)
fi

BUILD=build-fuzz
cmake -S tests/fuzz -B "$BUILD" -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$BUILD" -j2 -- --no-print-directory >/dev/null

# Inputs larger than real files only slow the runs down.
max_len() {
  case "$1" in
    options | settings) echo 512 ;;
    scores) echo 4096 ;;
    *) echo 8192 ;;
  esac
}

mkdir -p "$BUILD/findings"
failed=()
for target in "${TARGETS[@]}"; do
  corpus="$BUILD/corpus/$target"
  mkdir -p "$corpus"
  limits=(-max_total_time="$SECONDS_EACH")
  if [ -n "${FUZZ_RUNS:-}" ]; then
    limits=(-runs="$FUZZ_RUNS")
  fi
  log="$BUILD/fuzz_$target.log"
  echo "Fuzzing $target (${FUZZ_RUNS:-$SECONDS_EACH s}${FUZZ_RUNS:+ runs}), log in $log"
  start=$(date +%s)
  if "$BUILD/fuzz_$target" "${limits[@]}" -timeout=10 -rss_limit_mb=2048 \
      -max_len="$(max_len "$target")" -print_final_stats=1 \
      -artifact_prefix="$BUILD/findings/$target-" \
      "$corpus" "tests/fuzz/corpus/$target" >"$log" 2>&1; then
    runs=$(grep -m1 '^stat::number_of_executed_units' "$log" | awk '{print $2}')
    rate=$(grep -m1 '^stat::average_exec_per_sec' "$log" | awk '{print $2}')
    echo "  $target: ${runs:-?} runs in $(( $(date +%s) - start )) s (${rate:-?}/s), no finding"
  else
    echo "  $target: FAILED, see $log and $BUILD/findings/"
    grep -m3 -E 'ERROR|runtime error|SUMMARY' "$log" | sed 's/^/    /' || true
    failed+=("$target")
  fi
done

if [ ${#failed[@]} -gt 0 ]; then
  echo "Fuzzing found faults in: ${failed[*]}"
  echo "Fuzzing: $(( ${#TARGETS[@]} - ${#failed[@]} )) passed, ${#failed[@]} failed"
  exit 1
fi
echo "Fuzzing: $(( ${#TARGETS[@]} - ${#failed[@]} )) passed, ${#failed[@]} failed"
