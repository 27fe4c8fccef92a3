#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test: first the
# normal build, then the same suite built with AddressSanitizer and UBSan, then
# a short run of every fuzz target.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release
cmake --build build -j"$(nproc)"
ctest --test-dir build --output-on-failure -j"$(nproc)"

# The memcheck session cannot run a sanitized binary, and already checks the
# real one above.
bash scripts/sanitize.sh -E '^Valgrind\.'
bash scripts/fuzz.sh 30
