#pragma once
// What -b says about a replay it timed: what the game came to, and how long
// its frames took.
#include <string>
#include <vector>

struct FrameFigures
{
    size_t frames = 0;
    double seconds = 0.0; // all frames together
    double median = 0.0;  // milliseconds
    double p99 = 0.0;     // the frame that 99 in 100 are no slower than
    double worst = 0.0;
};

// From each frame's time in milliseconds.
FrameFigures frameFigures(std::vector<double> milliseconds);

// "Replayed: K kills, score S, T s"
std::string replayedLine(int kills, int score, float seconds);
// "Frames: N in W s, median M ms, 99th percentile P ms, worst X ms"
std::string framesLine(const FrameFigures& figures);
