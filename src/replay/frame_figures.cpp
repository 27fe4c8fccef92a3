/*
 * Boils a replay's frame times down to their total, median, 99th percentile and worst, and words
 * these and the game's result as two lines of text.
 */
#include "frame_figures.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace
{
// The nearest-rank percentile of sorted times.
double percentile(const std::vector<double>& sorted, double share)
{
    // Ranks count from 1: of 10 times, a share of 0.5 gives rank 5, index 4, and 0.99 gives
    // ceil(9.9) = 10, the worst.
    const size_t rank = static_cast<size_t>(std::ceil(share * static_cast<double>(sorted.size())));
    return sorted[rank == 0 ? 0 : rank - 1];
}
} // namespace

FrameFigures frameFigures(std::vector<double> milliseconds)
{
    FrameFigures figures;
    figures.frames = milliseconds.size();
    // Without frames there is no back() to read, so the figures stay at zero.
    if (milliseconds.empty())
        return figures;
    std::sort(milliseconds.begin(), milliseconds.end());
    for (double ms : milliseconds)
        figures.seconds += ms / 1000.0;
    figures.median = percentile(milliseconds, 0.5);
    figures.p99 = percentile(milliseconds, 0.99);
    figures.worst = milliseconds.back();
    return figures;
}

std::string replayedLine(int kills, int score, float seconds)
{
    char line[128];
    std::snprintf(line, sizeof line, "Replayed: %d kills, score %d, %.2f s", kills, score,
                  static_cast<double>(seconds));
    return line;
}

std::string framesLine(const FrameFigures& figures)
{
    char line[160];
    std::snprintf(line, sizeof line,
                  "Frames: %zu in %.2f s, median %.2f ms, 99th percentile %.2f ms, worst %.2f ms",
                  figures.frames, figures.seconds, figures.median, figures.p99, figures.worst);
    return line;
}
