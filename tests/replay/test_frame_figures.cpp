// What -b prints: the nearest-rank median and 99th percentile of the frames'
// times, the worst, their sum, and the two lines in their exact words.
#include "replay/frame_figures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>

// Feeds frame times in milliseconds to frameFigures and compares its figures with hand-worked
// ones, then checks the wording of both printed lines on values set directly, so a wording failure
// is independent of the arithmetic.
TEST(FrameFigures, NearestRankPercentilesOfTheFramesInAnyOrder)
{
    std::vector<double> hundred(100);
    std::iota(hundred.begin(), hundred.end(), 1.0); // 1 to 100 ms
    // Descending input shows that order doesn't matter: taken unsorted, the 50th entry would be 51
    // and the 99th 2.
    std::reverse(hundred.begin(), hundred.end());
    const struct
    {
        const char* name;
        std::vector<double> ms;
        double median, p99, worst, seconds;
    } cases[] = {
        {"1 to 100 ms", hundred, 50.0, 99.0, 100.0, 5.05},
        {"one frame", {7.5}, 7.5, 7.5, 7.5, 0.0075},
        {"a stall among quick frames", {10, 10, 10, 500, 10}, 10.0, 500.0, 500.0, 0.54},
        {"no frame", {}, 0.0, 0.0, 0.0, 0.0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const FrameFigures figures = frameFigures(c.ms);
        EXPECT_EQ(figures.frames, c.ms.size());
        // Nearest rank picks a real frame, never an average: of five frames the median is the 3rd
        // smallest, 10, and the 99th percentile the 5th, 500.
        EXPECT_DOUBLE_EQ(figures.median, c.median);
        EXPECT_DOUBLE_EQ(figures.p99, c.p99);
        EXPECT_DOUBLE_EQ(figures.worst, c.worst);
        // A total converted from milliseconds, 5050 to 5.05, may carry rounding error, hence the
        // tolerance.
        EXPECT_NEAR(figures.seconds, c.seconds, 1e-9);
    }
}

TEST(FrameFigures, TheTwoLinesInTheirWords)
{
    EXPECT_EQ(replayedLine(12, 340, 95.3828125f), "Replayed: 12 kills, score 340, 95.38 s");
    FrameFigures figures;
    figures.frames = 1800;
    figures.seconds = 30.72;
    figures.median = 16.834;
    figures.p99 = 29.15;
    figures.worst = 106.786;
    // Two decimals, rounded and not cut: 106.786 becomes 106.79.
    EXPECT_EQ(framesLine(figures),
              "Frames: 1800 in 30.72 s, median 16.83 ms, 99th percentile 29.15 ms, worst 106.79 ms");
}
