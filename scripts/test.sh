#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test: first the
# normal build, then the same suite built with AddressSanitizer and UBSan, then
# a short run of every fuzz target.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release
cmake --build build -j"$(nproc)"
LOGS=build/test-logs
mkdir -p "$LOGS"
ctest --test-dir build --output-on-failure -j"$(nproc)" | tee "$LOGS/release.txt"

# Left out of the sanitized run: the memcheck session (it cannot run a
# sanitized binary, and checks the real one above) and the window tests whose
# game exits normally (WindowTest, Session, ScoresAfterAKilledSave, Package,
# ScoresSavedAtTheEnd, ClosedInPlay, StoppedBySignal, Focus, Fullscreen, ConsoleGoneAway,
# TwoCopies, HeardGame, SettingsWindowTest, FramePacing, WindowSize,
# InterfaceScale, Screenshot, Crosshair, ReplayWindow, LanguageWindow, MenuBackdrop), and the forest views and the
# pointer, whose test processes open an OpenGL window themselves
# (ForestViewTest, GroundViewTest, Pointer, HitMarkerWindow, GunView, ImpostorView, KeptTexelsWindow, UnusedShaders, SkyWindow): at exit the OpenGL driver's leaks come from an
# unloaded module that LeakSanitizer's fast unwinder cannot name, and the slow
# one makes a game run take minutes.
bash scripts/sanitize.sh \
  -E '^(Valgrind|WindowTest|ForestViewTest|GroundViewTest|Session|ScoresAfterAKilledSave|Package|ScoresSavedAtTheEnd|ClosedInPlay|Signals/StoppedBySignal|Focus|Fullscreen|Cases/ConsoleGoneAway|TwoCopies|HeardGame|SettingsWindowTest|FramePacing|WindowSize|InterfaceScale|Screenshot|Crosshair|Pointer|ControlsWindow|HitMarkerWindow|GunView|ImpostorView|ReplayWindow|LanguageWindow|MenuBackdrop|KeptTexelsWindow|UnusedShaders|SkyWindow)\.' |
  tee "$LOGS/sanitize.txt"
bash scripts/fuzz.sh 30 | tee "$LOGS/fuzz.txt"

# One line for the whole run: every test of both builds and every fuzz target.
passed=0
failed=0
for log in "$LOGS/release.txt" "$LOGS/sanitize.txt"; do
  line=$(grep -E 'tests passed, [0-9]+ tests failed out of [0-9]+' "$log" | tail -1)
  total=$(echo "$line" | sed -E 's/.* out of ([0-9]+).*/\1/')
  bad=$(echo "$line" | sed -E 's/.*passed, ([0-9]+) tests failed.*/\1/')
  passed=$(( passed + total - bad ))
  failed=$(( failed + bad ))
done
fuzz=$(grep -E '^Fuzzing: [0-9]+ passed' "$LOGS/fuzz.txt" | tail -1)
passed=$(( passed + $(echo "$fuzz" | sed -E 's/Fuzzing: ([0-9]+) passed.*/\1/') ))
failed=$(( failed + $(echo "$fuzz" | sed -E 's/.* ([0-9]+) failed/\1/') ))
echo "$passed passed, $failed failed"
