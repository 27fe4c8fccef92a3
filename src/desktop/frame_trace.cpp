/*
 * Counts drawn frames until a call finds at least a second gone, then prints them with the growth
 * in the caller's running world-draw total and starts afresh.
 */
#include "frame_trace.h"

#include <cstdio>
#include <cstdlib>

FrameTrace::FrameTrace() : on(std::getenv("SKARROW_FRAME_TRACE") != nullptr), since(Clock::now()) {}

void FrameTrace::count(bool drawn, long worldDraws)
{
    if (!on)
        return;
    frames += drawn ? 1 : 0;
    const Clock::time_point now = Clock::now();
    if (now - since < std::chrono::seconds(1))
        return;
    std::fprintf(stderr, "frames second drawn=%d menu_world=%ld\n", frames, worldDraws - worldBefore);
    since = now;
    frames = 0;
    worldBefore = worldDraws;
}
