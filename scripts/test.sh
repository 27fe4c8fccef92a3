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

# Left out of the sanitized run: the memcheck session (it cannot run a
# sanitized binary, and checks the real one above) and the window tests whose
# game exits normally (Window, Session, ScoresAfterAKilledSave): at exit the
# OpenGL driver's leaks come from an unloaded module that LeakSanitizer's fast
# unwinder cannot name, and the slow one makes a game run take minutes.
bash scripts/sanitize.sh -E '^(Valgrind|Window|Session|ScoresAfterAKilledSave)\.'
bash scripts/fuzz.sh 30
