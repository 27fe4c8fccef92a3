#pragma once
// SKARROW_FRAME_TRACE=1: once a second, one line on standard error with the
// frames drawn in it and how many of them drew the world again behind the
// menu, so that a test or a player can see the menu's two rates.
#include <chrono>

class FrameTrace
{
public:
    FrameTrace(); // reads the switch
    // At the end of a loop's turn: whether it drew, and the backdrop's world draws so far.
    void count(bool drawn, long worldDraws);

private:
    using Clock = std::chrono::steady_clock;

    bool on;
    Clock::time_point since;
    int frames = 0;
    long worldBefore = 0;
};
