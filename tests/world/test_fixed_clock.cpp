// The world's clock: frames make steps due, a stall slows the game instead of
// jumping it, and frames that add up to a time make its steps at any rate.
#include "world/fixed_clock.h"

#include <gtest/gtest.h>

TEST(FixedClockSteps, FramesMakeTheirStepsDueAndAStallOnlyAQuarterSecond)
{
    const struct
    {
        const char* name;
        float frame;
        int frames;
        int steps; // in all
    } cases[] = {
        {"a second at 60 fps", 1.0f / 60.0f, 60, 128},
        {"a second at 20 fps", 0.05f, 20, 128},
        {"a second at 300 fps", 1.0f / 300.0f, 300, 128},
        {"a second at 144 fps", 1.0f / 144.0f, 144, 128},
        {"frames shorter than a step", 0.001f, 7, 0},
        {"a frame of no time", 0.0f, 5, 0},
        {"a timer that went back", -0.5f, 3, 0},
        {"a stall of two seconds", 2.0f, 1, 32},
        // The steps a stall owes beyond the cap are dropped, not paid later:
        // otherwise a slow machine would fall ever further behind.
        {"stalls one after another", 0.75f, 4, 4 * 32},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        FixedClock clock;
        int steps = 0;
        for (int i = 0; i < c.frames; ++i)
            steps += clock.advance(c.frame);
        EXPECT_EQ(steps, c.steps);
        // What is owed after the cap is less than a step.
        if (c.frame >= 0.25f)
            EXPECT_EQ(clock.advance(0.0f), 0);
    }
}

TEST(FixedClockSteps, AStallDropsWhatItOwesAndResetStartsOnAStep)
{
    FixedClock clock;
    EXPECT_EQ(clock.advance(10.0f), FixedClock::kMaxStepsPerFrame);
    EXPECT_EQ(clock.advance(FixedClock::kStep), 1) << "the stall's remainder was dropped";
    EXPECT_EQ(clock.advance(FixedClock::kStep * 0.75f), 0);
    clock.reset();
    EXPECT_EQ(clock.advance(FixedClock::kStep * 0.5f), 0) << "reset dropped the owed part";
    EXPECT_EQ(clock.advance(FixedClock::kStep * 0.5f), 1);
}
