#!/usr/bin/env bash
# Builds the game and the benchmarks, starts a private Xvfb and prints every
# figure: start-up time, peak memory, frame times (forest and crowd against the
# bare world) and the game logic's update time. Stops all it started.
#
# Usage: bench/run_all.sh [--no-build] [--only startup|crowd|crowdframe|memory|frame|levels|replay|update]...
# Environment: BUILD_DIR (default build-bench), STARTUP_RUNS (5), MEMORY_RUNS (3),
# FRAMES (600), CROWD_RUNS (5), LEVEL_FRAMES (300).
# The frame figure is taken at detail high; "levels" takes each detail level's
# bare world, default world and 10000 trees in one run; "replay" plays the
# standard replay (bench/record_replay.cpp) with `skarrow -b` at each level;
# "crowdframe" the crowd's frame at 0 to 10000 clones on the null driver
# (crowd_scale) and at low in the window with 100 and 1000 clones and no trees.
set -euo pipefail

ROOT=$(cd "$(dirname "$0")/.." && pwd)
BUILD_DIR=${BUILD_DIR:-$ROOT/build-bench}
STARTUP_RUNS=${STARTUP_RUNS:-5}
MEMORY_RUNS=${MEMORY_RUNS:-3}
FRAMES=${FRAMES:-600}
CROWD_RUNS=${CROWD_RUNS:-5}
LEVEL_FRAMES=${LEVEL_FRAMES:-300}
BUILD=1
ONLY=()
while [ $# -gt 0 ]; do
  case "$1" in
    --no-build) BUILD=0 ;;
    --only) shift; ONLY+=("$1") ;;
    *) echo "unknown argument: $1" >&2; exit 2 ;;
  esac
  shift
done

wanted() {
  [ ${#ONLY[@]} -eq 0 ] && return 0
  local item
  for item in "${ONLY[@]}"; do [ "$item" = "$1" ] && return 0; done
  return 1
}

XVFB_PID=""
GAME_PID=""
SCRATCH=""
# Ends the game we started, and the game under /usr/bin/time when that is what
# we started.
kill_game() {
  local child
  for child in $(cat "/proc/$GAME_PID/task/$GAME_PID/children" 2>/dev/null); do
    kill "$child" 2>/dev/null || true
  done
  kill "$GAME_PID" 2>/dev/null || true
}
cleanup() {
  if [ -n "$GAME_PID" ] && kill -0 "$GAME_PID" 2>/dev/null; then
    kill_game
    wait "$GAME_PID" 2>/dev/null || true
  fi
  if [ -n "$XVFB_PID" ]; then
    kill "$XVFB_PID" 2>/dev/null || true
    wait "$XVFB_PID" 2>/dev/null || true
  fi
  if [ -n "$SCRATCH" ]; then rm -rf "$SCRATCH"; fi
}
trap cleanup EXIT
trap 'exit 130' INT TERM

now_ms() { echo $(( $(date +%s%N) / 1000000 )); }

# Median of the numbers given as arguments (the lower middle for an even count).
median() { printf '%s\n' "$@" | sort -n | awk '{v[NR]=$1} END {print v[int((NR+1)/2)]}'; }

build() {
  cmake -S "$ROOT" -B "$BUILD_DIR" -DCMAKE_BUILD_TYPE=Release -DSKARROW_TESTS=OFF >/dev/null
  cmake --build "$BUILD_DIR" -j2 --target skarrow assets bench_update frame_bench crowd_scale standard_replay
}

start_xvfb() {
  local n
  for n in $(seq 150 250); do
    if [ ! -e "/tmp/.X$n-lock" ] && [ ! -e "/tmp/.X11-unix/X$n" ]; then
      DISPLAY_NAME=":$n"
      break
    fi
  done
  Xvfb "$DISPLAY_NAME" -screen 0 1024x768x24 -nolisten tcp -noreset >/dev/null 2>&1 &
  XVFB_PID=$!
  local i
  for i in $(seq 1 100); do
    if xdpyinfo -display "$DISPLAY_NAME" >/dev/null 2>&1; then
      export DISPLAY="$DISPLAY_NAME"
      return 0
    fi
    sleep 0.05
  done
  echo "Xvfb did not start on $DISPLAY_NAME" >&2
  exit 1
}

# A folder that sees data/, so the game's "scores" file stays out of the tree.
make_scratch() {
  SCRATCH=$(mktemp -d /tmp/skarrow-run-XXXXXX)
  ln -s "$ROOT/data" "$SCRATCH/data"
}

# CPU time (user + system, all threads) the game has used so far, in ms.
game_cpu_ms() {
  local ticks
  ticks=$(awk '{print $14 + $15}' "/proc/$GAME_PID/stat" 2>/dev/null || echo 0)
  echo $(( ticks * 1000 / $(getconf CLK_TCK) ))
}

# Waits until the game shows its frame-rate caption, which it sets right after
# its first drawn frame; prints the wall time in ms since $1 and the game's CPU
# time in ms by then, or fails. With a log file as $2 it also notes, in
# DONE_FIGURES, the same two figures when the log first shows "Done." (the
# forest planted).
wait_first_frame() {
  local since=$1 log=${2:-} deadline=$(( $(now_ms) + 60000 )) wall
  DONE_FIGURES=""
  while [ "$(now_ms)" -lt "$deadline" ]; do
    if [ -n "$log" ] && [ -z "$DONE_FIGURES" ] && grep -q 'Done\.' "$log" 2>/dev/null; then
      DONE_FIGURES="$(( $(now_ms) - since )) $(game_cpu_ms)"
    fi
    if xdotool search --name 'Skarrow \[fps' >/dev/null 2>&1; then
      wall=$(( $(now_ms) - since ))
      echo "$wall $(game_cpu_ms)"
      return 0
    fi
    kill -0 "$GAME_PID" 2>/dev/null || return 1
    sleep 0.02
  done
  return 1
}

# Presses Escape (quits from the menu) and waits for the game to end; kills it
# after ten seconds. A press that lands in the very first frames is sometimes
# lost, so it is repeated every second.
close_game() {
  local i
  for i in $(seq 0 99); do
    if [ $(( i % 10 )) -eq 0 ]; then xdotool key Escape >/dev/null 2>&1 || true; fi
    kill -0 "$GAME_PID" 2>/dev/null || break
    sleep 0.1
  done
  if kill -0 "$GAME_PID" 2>/dev/null; then
    echo "the game did not quit on Escape; killing it" >&2
    kill_game
  fi
  wait "$GAME_PID" 2>/dev/null || true
  GAME_PID=""
}

run_startup() {
  local walls=() cpus=() done_walls=() done_cpus=() i t0 figures
  for i in $(seq 1 "$STARTUP_RUNS"); do
    t0=$(now_ms)
    (cd "$SCRATCH" && exec "$BUILD_DIR/skarrow") >"$SCRATCH/startup.log" 2>&1 &
    GAME_PID=$!
    # Not in a subshell: DONE_FIGURES must reach this function.
    wait_first_frame "$t0" "$SCRATCH/startup.log" >"$SCRATCH/figures.txt" || figures=""
    figures=$(cat "$SCRATCH/figures.txt")
    if [ -z "$figures" ]; then
      echo "start-up run $i: no first frame; game output:" >&2
      cat "$SCRATCH/startup.log" >&2
      close_game
      exit 1
    fi
    walls+=("${figures% *}")
    cpus+=("${figures#* }")
    if [ -n "$DONE_FIGURES" ]; then
      done_walls+=("${DONE_FIGURES% *}")
      done_cpus+=("${DONE_FIGURES#* }")
    fi
    close_game
  done
  STARTUP_LINE="startup first_menu_frame wall_median_ms=$(median "${walls[@]}") cpu_median_ms=$(median "${cpus[@]}") wall_runs=$(IFS=,; echo "${walls[*]}") cpu_runs=$(IFS=,; echo "${cpus[*]}")"
  if [ ${#done_walls[@]} -gt 0 ]; then
    STARTUP_LINE="$STARTUP_LINE
startup forest_done wall_median_ms=$(median "${done_walls[@]}") cpu_median_ms=$(median "${done_cpus[@]}") wall_runs=$(IFS=,; echo "${done_walls[*]}") cpu_runs=$(IFS=,; echo "${done_cpus[*]}")"
  fi
  echo "$STARTUP_LINE"
}

# Start-up to the first menu frame with 100 and with 10000 clones (the rest as
# by default), alternating so that both see the same load; medians and their
# ratio.
run_crowd() {
  local walls_small=() cpus_small=() walls_large=() cpus_large=() i clones t0 figures
  for i in $(seq 1 "$CROWD_RUNS"); do
    for clones in 100 10000; do
      t0=$(now_ms)
      (cd "$SCRATCH" && exec "$BUILD_DIR/skarrow" -a "$clones") >"$SCRATCH/crowd.log" 2>&1 &
      GAME_PID=$!
      if ! figures=$(wait_first_frame "$t0"); then
        echo "crowd run $i with $clones clones: no first frame; game output:" >&2
        cat "$SCRATCH/crowd.log" >&2
        close_game
        exit 1
      fi
      if [ "$clones" = 100 ]; then
        walls_small+=("${figures% *}"); cpus_small+=("${figures#* }")
      else
        walls_large+=("${figures% *}"); cpus_large+=("${figures#* }")
      fi
      close_game
    done
  done
  local ws wl cs cl
  ws=$(median "${walls_small[@]}"); wl=$(median "${walls_large[@]}")
  cs=$(median "${cpus_small[@]}"); cl=$(median "${cpus_large[@]}")
  CROWD_LINE="crowd first_menu_frame clones=100 wall_median_ms=$ws cpu_median_ms=$cs wall_runs=$(IFS=,; echo "${walls_small[*]}") cpu_runs=$(IFS=,; echo "${cpus_small[*]}")
crowd first_menu_frame clones=10000 wall_median_ms=$wl cpu_median_ms=$cl wall_runs=$(IFS=,; echo "${walls_large[*]}") cpu_runs=$(IFS=,; echo "${cpus_large[*]}")
crowd ratio_10000_to_100 wall=$(awk -v a="$wl" -v b="$ws" 'BEGIN {printf "%.2f", a / b}') cpu=$(awk -v a="$cl" -v b="$cs" 'BEGIN {printf "%.2f", a / b}')"
  echo "$CROWD_LINE"
}

run_memory() {
  local runs=() i kb
  for i in $(seq 1 "$MEMORY_RUNS"); do
    (cd "$SCRATCH" && exec /usr/bin/time -v -o "$SCRATCH/time.txt" "$BUILD_DIR/skarrow") \
      >"$SCRATCH/memory.log" 2>&1 &
    GAME_PID=$!
    if ! wait_first_frame "$(now_ms)" >/dev/null; then
      echo "memory run $i: no first frame" >&2
      cat "$SCRATCH/memory.log" >&2
      close_game
      exit 1
    fi
    sleep 3
    close_game
    kb=$(awk -F': ' '/Maximum resident set size/ {print $2}' "$SCRATCH/time.txt")
    runs+=("$(( kb / 1024 ))")
  done
  MEMORY_LINE="memory peak_rss_mb median=$(median "${runs[@]}") runs=$(IFS=,; echo "${runs[*]}")"
  echo "$MEMORY_LINE"
}

run_frame() {
  "$BUILD_DIR/bench/frame_bench" --frames "$FRAMES" | tee "$SCRATCH/frame.txt" | grep -v '^Generating'
  FRAME_LINES=$(grep '^frame ' "$SCRATCH/frame.txt")
}

run_crowd_frames() {
  "$BUILD_DIR/bench/crowd_scale" | tee "$SCRATCH/crowd_scale.txt"
  "$BUILD_DIR/bench/frame_bench" --detail low --world 0 100 --world 0 1000 --frames "$FRAMES" |
    tee "$SCRATCH/crowd_window.txt" | grep -v '^Generating'
  CROWD_FRAME_LINES=$(grep '^best ' "$SCRATCH/crowd_scale.txt"; grep '^frame world' "$SCRATCH/crowd_window.txt")
}

run_levels() {
  "$BUILD_DIR/bench/frame_bench" --levels --frames "$LEVEL_FRAMES" --warmup 30 |
    tee "$SCRATCH/levels.txt" | grep -v '^Generating'
  LEVEL_LINES=$(grep '^levels ' "$SCRATCH/levels.txt")
}

# The standard replay, a real game of the default world, drawn as fast as the
# machine can at each detail level (the level set in a settings file of its own).
run_replay() {
  local level
  for level in low medium high; do
    mkdir -p "$SCRATCH/config/skarrow"
    echo "detail = $level" > "$SCRATCH/config/skarrow/settings.ini"
    (cd "$SCRATCH" && XDG_CONFIG_HOME="$SCRATCH/config" \
      "$BUILD_DIR/skarrow" -m -r 1024x768 -b "$BUILD_DIR/bench/standard.replay") > "$SCRATCH/replay.txt" 2>&1
    grep -E '^(Replayed|Frames):' "$SCRATCH/replay.txt"
    REPLAY_LINES+="replay $level $(grep '^Frames:' "$SCRATCH/replay.txt" | sed 's/^Frames: //')"$'\n'
  done
}

run_update() {
  "$BUILD_DIR/bench/bench_update" --benchmark_repetitions=5 \
    --benchmark_report_aggregates_only=true | tee "$SCRATCH/update.txt" | grep -v '^Generating'
  UPDATE_LINES=$(awk '/_median/ {printf "update %s cpu_us=%s\n", $1, $4}' "$SCRATCH/update.txt")
}

if [ "$BUILD" = 1 ]; then build; fi
make_scratch
start_xvfb
echo "== on $(nproc) cores, $(glxinfo -B 2>/dev/null | awk -F': ' '/OpenGL renderer/ {print $2}'), display $DISPLAY, load $(cut -d' ' -f1-3 /proc/loadavg)"

STARTUP_LINE="" CROWD_LINE="" CROWD_FRAME_LINES="" MEMORY_LINE="" FRAME_LINES="" LEVEL_LINES="" REPLAY_LINES="" UPDATE_LINES=""
wanted startup && run_startup
wanted crowd && run_crowd
wanted crowdframe && run_crowd_frames
wanted memory && run_memory
wanted frame && run_frame
wanted levels && run_levels
wanted replay && run_replay
wanted update && run_update

echo "== figures"
for line in "$STARTUP_LINE" "$CROWD_LINE" "$CROWD_FRAME_LINES" "$MEMORY_LINE" "$FRAME_LINES" "$LEVEL_LINES" "${REPLAY_LINES%$'\n'}" "$UPDATE_LINES"; do
  [ -n "$line" ] && echo "$line"
done
exit 0
