/*
 * Builds a replay as run lengths: begin clears it, add lengthens the last run or opens another,
 * finish sets the result.
 */
#include "replay_recorder.h"

void ReplayRecorder::begin(const ReplayStart& start)
{
    replay = Replay();
    replay.start = start;
}

void ReplayRecorder::add(const StepInput& step)
{
    if (!replay.runs.empty() && replay.runs.back().input == step)
    {
        ++replay.runs.back().count;
        return;
    }
    replay.runs.push_back(StepRun{step, 1});
}

const Replay& ReplayRecorder::finish(const ReplayResult& result)
{
    replay.result = result;
    return replay;
}
