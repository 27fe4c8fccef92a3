// The real game heard through OpenAL Soft's wave backend on a private Xvfb
// display, with the music off (-m): the forest sounds in the menu and goes
// round its loop without a click, and the player's steps sound while walking
// and stop when standing.
#include "audio_fixture.h"
#include "files/asset_files.h"
#include "scratch_folder.h"
#include "window_session.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace
{
const long kRate = AudioRecording::kRate;
const long kWindow = kRate / 100; // 10 ms

// The game in its own folder on its own display, recording all it plays.
struct HeardGame : testing::Test
{
    void SetUp() override
    {
        ASSERT_TRUE(xvfb.running());
        ASSERT_TRUE(folder.ready());
        writeOpenAlConfig(folder.file("alsoft.conf"), "wave", folder.file("recording.wav"));
        game.reset(new GameProcess(folder.path(), xvfb.display(), {"-m", "-a", "10", "-t", "100"},
                                   {{"ALSOFT_CONF", folder.file("alsoft.conf")}}));
        ASSERT_FALSE(waitForWindow(xvfb.display(), "Skarrow", 120).empty()) << game->output();
    }

    // Waits until the recording holds `frames`, or the game has gone.
    bool recorded(long frames)
    {
        for (int tries = 0; tries < 60; ++tries)
        {
            if (recording.waitForFrames(frames, 1))
                return true;
            if (!game->running())
                return false;
        }
        return false;
    }

    // The first frame that is not silence: where the first sound begins.
    long firstSound()
    {
        for (long from = 0; recorded(from + kRate); from += kRate)
        {
            const std::vector<float> part = recording.readMix(from, kRate);
            for (size_t i = 0; i < part.size(); ++i)
                if (part[i] != 0.0f)
                    return from + long(i);
        }
        return -1;
    }

    void quitFromTheMenu()
    {
        xdotool(xvfb.display(), "key Escape");
        EXPECT_EQ(game->wait(60), 0) << game->output();
    }

    Xvfb xvfb;
    ScratchFolder folder;
    std::unique_ptr<GameProcess> game;
    AudioRecording recording{folder.file("recording.wav")};
};

// The number of frames of the forest loop as played at the recording's rate.
long loopFrames()
{
    const std::string bytes = readFile(asset::kForestSound);
    if (bytes.size() < 44)
        return 0;
    const long rate = long(uint8_t(bytes[24]) | uint8_t(bytes[25]) << 8 | uint8_t(bytes[26]) << 16);
    return long(bytes.size() - 44) / 2 * kRate / rate;
}
} // namespace

TEST_F(HeardGame, TheForestSoundsInTheMenuAndGoesRoundWithoutAClick)
{
    const long start = firstSound();
    ASSERT_GE(start, 0) << "nothing heard\n" << game->output();
    const long loop = loopFrames();
    ASSERT_GT(loop, kRate);
    const long joint = start + loop; // where the loop starts again
    ASSERT_TRUE(recorded(joint + kRate / 2)) << game->output();
    quitFromTheMenu();

    const std::vector<float> heard = recording.readMix(start, joint + kRate / 2 - start);
    // Heard all along, in every tenth of a second.
    const std::vector<double> levels = soundEnvelope(heard);
    std::vector<double> sorted = levels;
    std::sort(sorted.begin(), sorted.end());
    const double typical = sorted[sorted.size() / 2];
    EXPECT_GT(typical, 0.002) << "the forest is too quiet to hear";
    EXPECT_LT(typical, 0.05) << "the forest is meant to be quiet";
    EXPECT_GT(sorted.front(), 0.25 * typical) << "a gap in the forest's sound";

    // Across the joint, no step larger than nearly all steps inside the loop.
    // The mixer resamples the loop, which spreads a jump over a few frames.
    std::vector<float> steps;
    for (size_t i = 1; i < size_t(loop); ++i)
        steps.push_back(std::fabs(heard[i] - heard[i - 1]));
    std::nth_element(steps.begin(), steps.begin() + long(steps.size() * 0.999), steps.end());
    const float rareStep = steps[size_t(steps.size() * 0.999)];
    for (long i = loop - 2; i <= loop + 3; ++i)
        EXPECT_LE(std::fabs(heard[size_t(i)] - heard[size_t(i - 1)]), rareStep)
            << "a click " << i - loop << " frames from the joint";
    // Nor a jump of level: the 30 ms either side of it are alike.
    const double before = rms(heard, size_t(loop - 3 * kWindow), size_t(3 * kWindow));
    const double after = rms(heard, size_t(loop), size_t(3 * kWindow));
    EXPECT_NEAR(after / before, 1.0, 0.4);
}

TEST_F(HeardGame, StepsSoundWhileWalkingAndNotWhileStanding)
{
    ASSERT_GE(firstSound(), 0) << game->output();
    holdKey(xvfb.display(), "Return");
    sleepSeconds(1.5);

    const long standStart = recording.frames();
    sleepSeconds(2.5);
    xdotool(xvfb.display(), "keydown w");
    const long walkStart = recording.frames();
    sleepSeconds(3.0);
    const long walkEnd = recording.frames();
    xdotool(xvfb.display(), "keyup w");
    sleepSeconds(0.5); // the last step may sound a frame after the key is up
    const long restStart = recording.frames();
    sleepSeconds(2.5);
    const long restEnd = recording.frames();
    ASSERT_TRUE(recorded(restEnd)) << game->output();
    xdotool(xvfb.display(), "key Escape");
    sleepSeconds(1.0);
    quitFromTheMenu();

    struct Stretch
    {
        const char* name;
        long from, to;
        bool walking;
    };
    const Stretch stretches[] = {
        {"standing before the walk", standStart, walkStart, false},
        {"walking", walkStart, restStart, true},
        {"standing after it", restStart, restEnd, false},
    };
    for (const Stretch& s : stretches)
    {
        SCOPED_TRACE(s.name);
        const std::vector<float> heard = recording.readMix(s.from, s.to - s.from);
        EXPECT_GT(rms(heard, 0, heard.size()), 0.002) << "the forest went quiet";
        const std::vector<double> steps = soundOnsets(heard);
        if (!s.walking)
        {
            EXPECT_TRUE(steps.empty()) << steps.size() << " sounds like steps, the first at "
                                       << steps.front() << " s";
            continue;
        }
        // Ten units a second, a step every few units: about three a second.
        const double seconds = double(walkEnd - walkStart) / kRate;
        EXPECT_GE(steps.size(), size_t(2.0 * seconds));
        EXPECT_LE(steps.size(), size_t(4.0 * seconds) + 1);
        std::vector<double> gaps;
        for (size_t i = 1; i < steps.size(); ++i)
            gaps.push_back(steps[i] - steps[i - 1]);
        ASSERT_FALSE(gaps.empty());
        std::sort(gaps.begin(), gaps.end());
        EXPECT_NEAR(gaps[gaps.size() / 2], 0.32, 0.1) << "the pace of the steps";
    }
}
