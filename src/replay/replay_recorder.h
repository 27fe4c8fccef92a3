#pragma once
// Keeps the game being played as a replay: the start, then every step's
// input, equal steps in one run.
#include "files/replay_file.h"

class ReplayRecorder
{
public:
    void begin(const ReplayStart& start);
    void add(const StepInput& step);
    // The whole game, with what it came to.
    const Replay& finish(const ReplayResult& result);

private:
    Replay replay;
};
