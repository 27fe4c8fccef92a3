#!/usr/bin/env bash
# Builds the game, the asset tool and the tests with AddressSanitizer and
# UndefinedBehaviorSanitizer (gcc, build-sanitize/) and runs the test suite
# there. Any sanitizer report fails the test that caused it, and so the script.
#
#   scripts/sanitize.sh            the whole suite
#   scripts/sanitize.sh -E Window  ctest arguments are passed on
#
# The benchmarks are left out: they measure speed, which the sanitizers distort.
set -euo pipefail
cd "$(dirname "$0")/.."

BUILD=build-sanitize
JOBS="${JOBS:-$(nproc)}"
cmake -S . -B "$BUILD" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSKARROW_SANITIZE=ON \
  -DSKARROW_BENCH=OFF >/dev/null
cmake --build "$BUILD" -j"$JOBS"

# Reports stop the process with a non-zero status, so the test fails. Leaks of
# the OpenGL driver and the X libraries are theirs, not ours: see the file.
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0:strict_string_checks=1:detect_stack_use_after_return=1:check_initialization_order=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export LSAN_OPTIONS="suppressions=$PWD/tests/sanitize/lsan.supp:print_suppressions=0"
ctest --test-dir "$BUILD" --output-on-failure -j"$JOBS" "$@"
