#pragma once
// The game being played or watched, step by step: the world's fixed clock,
// the play time, the pause, the player's input turned into steps and recorded,
// or the steps of a recorded game standing in for the player's hands; and the
// high-score table's row chosen to watch.
#include "files/replay_file.h"
#include "input/step_input.h"
#include "replay/replay_recorder.h"
#include "world/fixed_clock.h"

#include <memory>
#include <string>
#include <vector>

class Input;
class ReplayPlayback;
struct Settings;

class Session
{
public:
    Session();
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    //! Seconds of game time since the current game started.
    float time() const { return playTime; }
    //! True while play is paused because the window went away: the clock, the
    //! crowd, the player and the bursts do not run.
    bool paused() const { return windowAway; }
    void pause() { windowAway = true; }
    // Plays on after a pause; what the frames gathered meanwhile is no input.
    void playOn();

    // A game starts: the clock on a step, the time at 0, no input owed.
    void begin();
    // Records the game begun now from that start.
    void record(const ReplayStart& start) { recorder.begin(start); }
    // The game that just ended, with what it came to, as its replay.
    const Replay& finish(const ReplayResult& result) { return recorder.finish(result); }
    // One step of game time gone by in the world.
    void tick() { playTime += FixedClock::kStep; }

    // The steps the frame's time has made due (at the watched game's pace).
    int steps(float dt);
    // The frame's keys, look and pad, for the steps it makes due.
    void gather(const Input& input, const Settings& settings, const irr::core::vector3df& mouse);
    // The input of the next step: the player's, recorded, or the watched game's.
    StepInput next();
    // A paused frame: the clock runs on for the recording alone, so that a
    // replay shows the pause where and as long as it was.
    void holdStill(float dt);

    // ---- watching a recorded game ----
    // From now the replay's steps are the input; homeClones is the crowd's
    // size to go back to when it ends.
    void watch(const Replay& replay, int homeClones);
    bool watching() const { return playback != nullptr; }
    // True when the watched game has no steps left.
    bool watchEnded() const;
    // Lets go of the watched game; returns the crowd's size to go back to.
    int stopWatching();
    // A frame while watching: Space pauses, 1, 2 and 4 set the pace.
    void updateWatchKeys(const Input& input);
    // The line that says a replay is being watched, at its pace.
    void watchingLine(wchar_t* line, int size) const;

    // ---- the high-score table's row to watch ----
    //! The row chosen by the keys, -1 while none is.
    int chosenRow() const { return chosen; }
    // In the menu: Up and Down choose among the rows, Escape lets go of the
    // row, Enter (or a click on clicked, -1 for none) picks one. Returns the
    // row to watch, kNoRow when the keys were not the table's, kTableKeys when
    // they were and nothing is to be watched.
    static const int kNoRow = -2;
    static const int kTableKeys = -1;
    int chooseRow(const Input& input, int rows, int clicked);

private:
    FixedClock clock;
    StepSampler sampler;
    ReplayRecorder recorder;
    //! Made by watch, gone when the watched game ends.
    std::unique_ptr<ReplayPlayback> playback;
    float playTime = 0.0f;
    bool windowAway = false;
    int chosen = -1;
};
