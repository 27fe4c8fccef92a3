#!/usr/bin/env bash
# What the menu costs a player who has just started the game, with the
# defaults (fresh settings, 1024x768, 100 clones, 1000 trees, music on through
# OpenAL Soft's null output): the time from launch to the first menu frame and
# where it goes by phase, in wall and CPU time (the game's own start-up trace,
# SKARROW_STARTUP_TRACE),
# the resident memory at the end of each phase and at its peak after
# MENU_SECONDS in the menu, and the CPU the menu then takes in front (all the
# game's threads, llvmpipe's included) with the highest fps its caption shows.
# Medians of RUNS runs, each in a fresh Xvfb of its own (no window manager:
# the window counts as in front). The first frame is when the caption first
# shows "fps" (polled every 10 ms; the CPU time then is read from /proc, in
# steps of 10 ms); the first picture in its window is timed too, as for a peer.
# Where Minetest is installed (/usr/games/minetest, Debian's minetest; not a
# dependency of the game), each run starts it as well, alternating, in a fresh
# Xvfb and home of its own: the time to the first picture in its window (its
# main menu), its peak memory after MENU_SECONDS and its CPU in front. Stops
# all it started.
#
# Usage: bench/menu_cost.sh
# Environment: GAME (default build/skarrow), RUNS (5), MENU_SECONDS (5),
# CPU_SECONDS (5), EXTRA (more options for the game), SETTINGS (lines for its
# settings file, e.g. "menu_fps = 30"), PEER (the peer's binary; "" for none),
# DISPLAY_FROM (the first X display number tried, 210).
set -euo pipefail

ROOT=$(cd "$(dirname "$0")/.." && pwd)
GAME=$(realpath "${GAME:-$ROOT/build/skarrow}")
RUNS=${RUNS:-5}
MENU_SECONDS=${MENU_SECONDS:-5}
CPU_SECONDS=${CPU_SECONDS:-5}
EXTRA=${EXTRA:-}
SETTINGS=${SETTINGS:-}
PEER=${PEER-/usr/games/minetest}
[ -x "$PEER" ] || PEER=""
FIRST_PICTURE="$ROOT/build/bench/first_picture"

SCRATCH=$(mktemp -d /tmp/skarrow-menu-cost.XXXXXX)
XVFB_PID="" GAME_PID=""
stop_game() {
  if [ -n "$GAME_PID" ]; then
    kill "$GAME_PID" 2>/dev/null || true
    wait "$GAME_PID" 2>/dev/null || true
    GAME_PID=""
  fi
}
stop_xvfb() {
  if [ -n "$XVFB_PID" ]; then
    kill "$XVFB_PID" 2>/dev/null || true
    wait "$XVFB_PID" 2>/dev/null || true
    XVFB_PID=""
  fi
}
cleanup() {
  stop_game
  stop_xvfb
  rm -rf "$SCRATCH"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

now_ms() { echo $(( $(date +%s%N) / 1000000 )); }
# Median of the numbers given as arguments (the lower middle for an even count).
median() { printf '%s\n' "$@" | sort -g | awk '{v[NR]=$1} END {print v[int((NR+1)/2)]}'; }
cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$GAME_PID/stat"; }

start_xvfb() {
  local n=${DISPLAY_FROM:-210}
  while [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ]; do n=$((n + 1)); done
  export DISPLAY=":$n"
  Xvfb "$DISPLAY" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
  XVFB_PID=$!
  for _ in $(seq 100); do xdpyinfo >/dev/null 2>&1 && return 0; sleep 0.05; done
  echo "Xvfb did not start on $DISPLAY" >&2
  exit 1
}

ln -s "$ROOT/data" "$SCRATCH/data"
printf '[general]\ndrivers=null\n' >"$SCRATCH/alsoft.conf"

declare -A PHASE_MS PHASE_CPU PHASE_MB
PHASES=()
STARTUPS=() STARTUP_CPUS=() PEAKS=() CPUS=() FPSES=() PICTURES=()
PEER_PICTURES=() PEER_PEAKS=() PEER_CPUS=()

# The peer as a player first meets it: a fresh home, its first screen, its
# peak memory after MENU_SECONDS and its CPU in front after that.
run_peer() {
  start_xvfb
  rm -rf "$SCRATCH/peer-home"
  mkdir -p "$SCRATCH/peer-home"
  t0=$(date +%s%3N)
  (cd "$SCRATCH" && exec env HOME="$SCRATCH/peer-home" ALSOFT_CONF="$SCRATCH/alsoft.conf" \
    "$PEER" >"$SCRATCH/peer-output.txt" 2>&1) &
  GAME_PID=$!
  shown=$("$FIRST_PICTURE" "$DISPLAY" Minetest 30) || { echo "peer: no first picture" >&2; exit 1; }
  PEER_PICTURES+=("$((shown - t0))")
  sleep "$MENU_SECONDS"
  PEER_PEAKS+=("$(awk '/VmHWM/ {printf "%.1f", $2 / 1024}' "/proc/$GAME_PID/status")")
  a=$(cpu_ticks); ta=$(date +%s.%N)
  sleep "$CPU_SECONDS"
  b=$(cpu_ticks); tb=$(date +%s.%N)
  PEER_CPUS+=("$(awk -v a="$a" -v b="$b" -v t0="$ta" -v t1="$tb" -v hz="$(getconf CLK_TCK)" \
    'BEGIN { printf "%.1f", (b - a) / hz / (t1 - t0) * 100 }')")
  stop_game
  stop_xvfb
}

for run in $(seq "$RUNS"); do
  [ -z "$PEER" ] || run_peer
  start_xvfb
  rm -rf "$SCRATCH/home" "$SCRATCH/config" "$SCRATCH/scores"
  mkdir -p "$SCRATCH/home" "$SCRATCH/config/skarrow"
  printf '%s\n' "$SETTINGS" >"$SCRATCH/config/skarrow/settings.ini"
  t0=$(now_ms)
  "$FIRST_PICTURE" "$DISPLAY" Skarrow 30 >"$SCRATCH/picture.txt" &
  PICTURE_PID=$!
  # shellcheck disable=SC2086
  (cd "$SCRATCH" && exec env HOME="$SCRATCH/home" XDG_CONFIG_HOME="$SCRATCH/config" \
    ALSOFT_CONF="$SCRATCH/alsoft.conf" SKARROW_STARTUP_TRACE=1 "$GAME" $EXTRA \
    >"$SCRATCH/output.txt" 2>"$SCRATCH/trace.txt") &
  GAME_PID=$!
  shown=""
  for _ in $(seq 3000); do
    if xdotool search --name 'Skarrow \[fps' >/dev/null 2>&1; then
      shown=$(now_ms) shown_cpu=$(( $(cpu_ticks) * 1000 / $(getconf CLK_TCK) ))
      break
    fi
    kill -0 "$GAME_PID" 2>/dev/null || break
    sleep 0.01
  done
  [ -n "$shown" ] || { echo "run $run: no menu frame" >&2; cat "$SCRATCH/output.txt" >&2; exit 1; }
  STARTUPS+=("$((shown - t0))")
  wait "$PICTURE_PID" && PICTURES+=("$(($(cat "$SCRATCH/picture.txt") - t0))")
  STARTUP_CPUS+=("$shown_cpu")
  sleep "$MENU_SECONDS"
  PEAKS+=("$(awk '/VmHWM/ {printf "%.1f", $2 / 1024}' "/proc/$GAME_PID/status")")
  window=$(xdotool search --name 'Skarrow \[fps' | head -1)
  a=$(cpu_ticks); ta=$(date +%s.%N); best=0
  for _ in $(seq $((CPU_SECONDS * 4))); do
    fps=$(xdotool getwindowname "$window" | sed -n 's/.*fps \([0-9]*\).*/\1/p')
    [ -n "$fps" ] && [ "$fps" -gt "$best" ] && best=$fps
    sleep 0.25
  done
  b=$(cpu_ticks); tb=$(date +%s.%N)
  CPUS+=("$(awk -v a="$a" -v b="$b" -v t0="$ta" -v t1="$tb" -v hz="$(getconf CLK_TCK)" \
    'BEGIN { printf "%.1f", (b - a) / hz / (t1 - t0) * 100 }')")
  FPSES+=("$best")
  stop_game
  stop_xvfb
  while read -r _ phase at cpu rss; do
    [ -n "${PHASE_MS[$phase]+set}" ] || PHASES+=("$phase")
    PHASE_MS[$phase]="${PHASE_MS[$phase]:-} ${at#at_ms=}"
    PHASE_CPU[$phase]="${PHASE_CPU[$phase]:-} ${cpu#cpu_ms=}"
    PHASE_MB[$phase]="${PHASE_MB[$phase]:-} ${rss#rss_mb=}"
  done < <(grep '^startup ' "$SCRATCH/trace.txt")
done

echo "== $RUNS runs on $(nproc) cores, load $(cut -d' ' -f1-3 /proc/loadavg), game $GAME"
echo "menu first_frame wall_median_ms=$(median "${STARTUPS[@]}") cpu_median_ms=$(median "${STARTUP_CPUS[@]}") wall_runs=$(IFS=,; echo "${STARTUPS[*]}") cpu_runs=$(IFS=,; echo "${STARTUP_CPUS[*]}")"
previous_ms=0 previous_cpu=0 previous_mb=0
for phase in "${PHASES[@]}"; do
  # shellcheck disable=SC2086
  at=$(median ${PHASE_MS[$phase]}) cpu=$(median ${PHASE_CPU[$phase]}) mb=$(median ${PHASE_MB[$phase]})
  awk -v p="$phase" -v at="$at" -v cpu="$cpu" -v mb="$mb" -v pa="$previous_ms" \
    -v pc="$previous_cpu" -v pm="$previous_mb" \
    'BEGIN { printf "menu phase %s ends_ms=%s took_ms=%.1f cpu_ms=%.1f rss_mb=%s added_mb=%.1f\n", p, at, at - pa, cpu - pc, mb, mb - pm }'
  previous_ms=$at previous_cpu=$cpu previous_mb=$mb
done
[ ${#PICTURES[@]} -eq 0 ] || echo "menu first_picture wall_median_ms=$(median "${PICTURES[@]}") runs=$(IFS=,; echo "${PICTURES[*]}")"
echo "menu peak_rss_mb after_${MENU_SECONDS}s median=$(median "${PEAKS[@]}") runs=$(IFS=,; echo "${PEAKS[*]}")"
echo "menu cpu_in_front percent_median=$(median "${CPUS[@]}") caption_fps_max_median=$(median "${FPSES[@]}") percent_runs=$(IFS=,; echo "${CPUS[*]}") fps_runs=$(IFS=,; echo "${FPSES[*]}")"
if [ -n "$PEER" ]; then
  echo "peer $(basename "$PEER") first_picture wall_median_ms=$(median "${PEER_PICTURES[@]}") runs=$(IFS=,; echo "${PEER_PICTURES[*]}")"
  echo "peer $(basename "$PEER") peak_rss_mb after_${MENU_SECONDS}s median=$(median "${PEER_PEAKS[@]}") runs=$(IFS=,; echo "${PEER_PEAKS[*]}")"
  echo "peer $(basename "$PEER") cpu_in_front percent_median=$(median "${PEER_CPUS[@]}") percent_runs=$(IFS=,; echo "${PEER_CPUS[*]}")"
fi
