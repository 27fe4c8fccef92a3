/*
 * Steps through the recorded runs, repeating each run's input until its count is used up.
 */
#include "replay_playback.h"

ReplayPlayback::ReplayPlayback(const Replay& replay) : replay(replay)
{
}

StepInput ReplayPlayback::next()
{
    if (done())
        return StepInput();
    const StepRun& current = replay.runs[run];
    if (++taken >= current.count)
    {
        ++run;
        taken = 0;
    }
    return current.input;
}
