// The screen's refresh rate from a video mode's timings, as the X server keeps
// them, and what a screen that gives none (Xvfb) is taken for.
#include "desktop/refresh_rate.h"

#include <gtest/gtest.h>

TEST(RefreshRate, ComesFromTheModesTimings)
{
    const struct
    {
        const char* what;
        unsigned long dotClock;
        unsigned int hTotal, vTotal;
        bool interlaced, doubleScan;
        double hz;
    } cases[] = {
        {"1920x1080 at 60 (CEA)", 148500000, 2200, 1125, false, false, 60.0},
        {"2560x1440 at 144", 586586000, 2720, 1497, false, false, 144.06},
        {"1280x1024 at 75 (VESA)", 135000000, 1688, 1066, false, false, 75.02},
        {"1920x1080 interlaced: a field each sweep", 74250000, 2200, 1125, true, false, 60.0},
        {"320x200 double scan: each line twice", 12588000, 400, 224, false, true, 70.24},
        {"no dot clock, as Xvfb's modes", 0, 1280, 1024, false, false, 0.0},
        {"no totals", 135000000, 0, 0, false, false, 0.0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        EXPECT_NEAR(modeRefreshRate(c.dotClock, c.hTotal, c.vTotal, c.interlaced, c.doubleScan),
                    c.hz, 0.01);
    }
}
