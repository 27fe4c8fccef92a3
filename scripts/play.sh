#!/usr/bin/env bash
# Installs what is missing, builds the game (Release) and runs it from the
# folder that holds data/. Arguments are passed on to the game.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DSKARROW_TESTS=OFF -DSKARROW_BENCH=OFF >/dev/null
cmake --build build -j"$(nproc)"
exec ./build/skarrow "$@"
