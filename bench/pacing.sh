#!/usr/bin/env bash
# The game's cost while nobody looks: CPU share of one core (the game process
# with all its threads, from /proc/<pid>/stat) and the caption's frames a
# second, in a real 1024x768 window under Xvfb with openbox, with the default
# world (100 clones, 1000 trees), in six states: the menu in front, the menu
# behind another window (an xmessage), play in front, play paused behind the
# other window and paused back in front, and minimised.
# Stops all it started.
#
# Usage: bench/pacing.sh
# Environment: GAME (default build/skarrow), SECONDS_EACH (5), EXTRA ("-m"),
# SETTINGS (lines for the game's settings file, e.g. "max_fps = 60").
set -euo pipefail

ROOT=$(cd "$(dirname "$0")/.." && pwd)
GAME=$(realpath "${GAME:-$ROOT/build/skarrow}")
SECONDS_EACH=${SECONDS_EACH:-5}
EXTRA=${EXTRA:--m}
SETTINGS=${SETTINGS:-}

SCRATCH=$(mktemp -d /tmp/skarrow-pacing.XXXXXX)
XVFB_PID="" WM_PID="" GAME_PID="" OTHER_PID=""
cleanup() {
  for pid in "$OTHER_PID" "$GAME_PID" "$WM_PID" "$XVFB_PID"; do
    if [ -n "$pid" ]; then
      kill "$pid" 2>/dev/null || true
      wait "$pid" 2>/dev/null || true
    fi
  done
  rm -rf "$SCRATCH"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

DISPLAY_NUMBER=200
while [ -e "/tmp/.X11-unix/X$DISPLAY_NUMBER" ] || [ -e "/tmp/.X$DISPLAY_NUMBER-lock" ]; do
  DISPLAY_NUMBER=$((DISPLAY_NUMBER + 1))
done
export DISPLAY=":$DISPLAY_NUMBER"
Xvfb "$DISPLAY" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
XVFB_PID=$!
for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
openbox >/dev/null 2>&1 &
WM_PID=$!
sleep 1

ln -s "$ROOT/data" "$SCRATCH/data"
mkdir -p "$SCRATCH/config/skarrow"
printf '%s\n' "$SETTINGS" > "$SCRATCH/config/skarrow/settings.ini"
# shellcheck disable=SC2086
(cd "$SCRATCH" && exec env XDG_CONFIG_HOME="$SCRATCH/config" "$GAME" -r 1024x768 $EXTRA \
  >"$SCRATCH/output.txt" 2>&1) &
GAME_PID=$!

WINDOW=""
for _ in $(seq 600); do
  WINDOW=$(xdotool search --name 'Skarrow \[fps' 2>/dev/null | head -1 || true)
  [ -n "$WINDOW" ] && break
  sleep 0.1
done
[ -n "$WINDOW" ] || { echo "no game window" >&2; cat "$SCRATCH/output.txt" >&2; exit 1; }
xdotool windowactivate --sync "$WINDOW"
sleep 4

cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$GAME_PID/stat"; }
# One state: CPU share over SECONDS_EACH and the highest caption fps meanwhile.
measure() {
  local name=$1 start end t0 t1 fps best=0
  start=$(cpu_ticks); t0=$(date +%s.%N)
  for _ in $(seq $((SECONDS_EACH * 4))); do
    fps=$(xdotool getwindowname "$WINDOW" | sed -n 's/.*fps \([0-9]*\).*/\1/p')
    [ -n "$fps" ] && [ "$fps" -gt "$best" ] && best=$fps
    sleep 0.25
  done
  end=$(cpu_ticks); t1=$(date +%s.%N)
  awk -v a="$start" -v b="$end" -v t0="$t0" -v t1="$t1" -v hz="$(getconf CLK_TCK)" \
      -v name="$name" -v fps="$best" \
      'BEGIN { printf "pacing %s cpu_percent=%.1f caption_fps_max=%d\n", name, (b - a) / hz / (t1 - t0) * 100, fps }'
}

measure menu_in_front

xmessage -geometry 300x100+900+850 "Another window" &
OTHER_PID=$!
sleep 1
OTHER=$(xdotool search --name '^xmessage$' 2>/dev/null | head -1 || true)
[ -n "$OTHER" ] && xdotool windowactivate --sync "$OTHER"
sleep 3.5 # the caption's count spans 1.5 s
measure menu_behind

xdotool windowactivate --sync "$WINDOW"
sleep 1
# Held: the menu reads Enter's state once a frame.
xdotool keydown Return
sleep 1
xdotool keyup Return
sleep 2
measure play_in_front
[ -n "$OTHER" ] && xdotool windowactivate --sync "$OTHER"
sleep 2
measure paused_behind

# Back in front, still paused until Enter or a click.
xdotool windowactivate --sync "$WINDOW"
sleep 2
measure paused_in_front

xdotool windowminimize --sync "$WINDOW"
sleep 2
measure minimised

xdotool windowactivate --sync "$WINDOW"
sleep 1
xdotool key Escape
sleep 1
xdotool key Escape
for _ in $(seq 100); do kill -0 "$GAME_PID" 2>/dev/null || break; sleep 0.1; done
