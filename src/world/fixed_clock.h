#pragma once
// The world's clock: the world moves in fixed steps of game time, as many as
// the frames' time has made due, so that a game is its inputs alone and not
// the machine's frame rate. A step of 1/128 s is exact in binary: any count of
// steps adds up to the same time, in any order of frames.
class FixedClock
{
public:
    static constexpr float kStep = 1.0f / 128.0f;
    // A frame that took longer (a stall, a swapped-out machine) slows the game
    // down instead of jumping it, and the steps it owes are dropped.
    static constexpr int kMaxStepsPerFrame = 32; // a quarter of a second

    // Takes a frame's time in seconds; returns the steps the world runs now.
    int advance(float frameSeconds);
    // Drops the part of a step that is owed: a new game starts on a step.
    void reset() { owed = 0.0; }

private:
    double owed = 0.0; // seconds of game time not yet stepped
};
