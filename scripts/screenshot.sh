#!/usr/bin/env bash
# Remakes docs/screenshot.png, the picture at the top of the README: starts the
# game on a private Xvfb display, starts a game, looks around and fires once,
# then captures the screen and keeps a small copy of it. It draws at detail high.
#
#   scripts/screenshot.sh [OUTPUT]      default docs/screenshot.png
set -euo pipefail
cd "$(dirname "$0")/.."
OUTPUT="${1:-docs/screenshot.png}"

bash scripts/install-deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build -j"$(nproc)" --target skarrow assets >/dev/null

# The game runs in a scratch folder that sees data/, so its scores stay there.
work=$(mktemp -d)
xvfb=""
game=""
cleanup() {
  if [ -n "$game" ]; then kill "$game" 2>/dev/null || true; fi
  if [ -n "$xvfb" ]; then kill "$xvfb" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT
ln -s "$PWD/data" "$work/data"

# Xvfb picks a free display itself and writes its number once it is ready.
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" 2>/dev/null &
xvfb=$!
for _ in $(seq 100); do
  [ -s "$work/display" ] && break
  sleep 0.1
done
export DISPLAY=":$(head -1 "$work/display")"

# Sound goes to a file: there may be no sound card.
printf '[general]\ndrivers=wave\n[wave]\nfile=%s/sound.wav\n' "$work" >"$work/alsoft.conf"
# The picture shows the detail level high, whatever auto would pick on this machine.
mkdir -p "$work/config/skarrow"
printf 'detail = high\n' >"$work/config/skarrow/settings.ini"
binary="$PWD/build/skarrow"
(cd "$work" && XDG_CONFIG_HOME="$work/config" ALSOFT_CONF="$work/alsoft.conf" exec "$binary" -m) >"$work/output.txt" 2>&1 &
game=$!
for _ in $(seq 600); do
  grep -q 'Done\.' "$work/output.txt" && break
  kill -0 "$game" 2>/dev/null || { cat "$work/output.txt"; exit 1; }
  sleep 0.2
done
sleep 2

# Enter is read as a held key: hold it over a few frames. Then turn a little
# toward the crowd and fire once, so the picture shows a game in play.
xdotool keydown Return; sleep 1; xdotool keyup Return
sleep 2
xdotool mousemove_relative -- 60 10
sleep 1
xdotool mousedown 1; sleep 0.3; xdotool mouseup 1
sleep 0.4
import -window root "$work/full.png"
xdotool key Escape; sleep 1; xdotool key Escape
wait "$game" || true
game=""

# Half size and a palette of 256 colours keep the file small enough to commit.
mkdir -p "$(dirname "$OUTPUT")"
convert "$work/full.png" -resize 640x480 -dither FloydSteinberg -colors 256 -strip \
  -define png:compression-level=9 "PNG8:$OUTPUT"
echo "Wrote $OUTPUT ($(du -k "$OUTPUT" | cut -f1) KB)"
