#pragma once
// Gives a recorded game's steps back one by one, at the pace the watcher
// picked: 1x, 2x or 4x, or paused.
#include "files/replay_file.h"

class ReplayPlayback
{
public:
    explicit ReplayPlayback(const Replay& replay);

    bool done() const { return run >= replay.runs.size(); }
    // The next step's input; a plain step once the replay is over.
    StepInput next();

    const Replay& recorded() const { return replay; }
    //! Game time per second of the watcher's time: 1, 2 or 4; 0 while paused.
    float pace() const { return paused ? 0.0f : speed; }
    float speed = 1.0f;
    bool paused = false;
    //! The step just given was one where the player's window was away.
    bool away = false;
    //! The crowd's size the game had before watching, given back at the end.
    int homeClones = 0;

private:
    Replay replay;
    size_t run = 0;
    std::uint32_t taken = 0; // steps taken from the current run
};
