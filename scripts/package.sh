#!/usr/bin/env bash
# Installs what is missing, builds the game (Release) and packs it as
# build/skarrow_<version>_<arch>.deb, then checks the package with lintian.
#
#   sudo apt-get install ./build/skarrow_*.deb    installs it
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release >/dev/null
# Only what the package holds: the game, its data and the files beside them.
cmake --build build -j"$(nproc)" --target skarrow assets
(cd build && cpack -G DEB)
deb=$(ls -t build/skarrow_*.deb | head -1)

# Anything lintian reports at warning level or above fails the script; the
# notes below that level are printed for whoever wants them.
lintian --display-level '>=info' --fail-on error,warning "$deb"
echo "Package: $deb ($(du -h "$deb" | cut -f1))"
