// The command line, the usage text and the frame time step.
#include "settings/options.h"
#include "settings/settings.h"
#include "window_session.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace
{
struct CommandLine
{
    std::vector<const char*> args;
    int clones, trees, width, height;
    bool music;
};

Options parse(std::vector<const char*> args)
{
    args.insert(args.begin(), "skarrow");
    return parseOptions(static_cast<int>(args.size()), args.data());
}
} // namespace

TEST(Options, CommandLinesGiveTheirSettings)
{
    const CommandLine cases[] = {
        {{}, 100, 1000, 1024, 768, true},
        {{"-r", "1280x1024"}, 100, 1000, 1280, 1024, true},
        {{"-r", "2560x1440"}, 100, 1000, 1024, 1440, true},
        {{"-r", "800x2400"}, 100, 1000, 800, 768, true},
        {{"-r", "x600"}, 100, 1000, 1024, 600, true},  // no window is 0 wide
        {{"-r", "0x0"}, 100, 1000, 1024, 768, true},
        {{"-r", "800"}, 100, 1000, 1024, 768, true},   // no x: ignored
        {{"-r", "800X600"}, 100, 1000, 1024, 768, true}, // only a lowercase x counts
        {{"-r", "-5x10"}, 100, 1000, 1024, 10, true},  // "negative" widths count as large
        {{"-a", "5", "-t", "0"}, 5, 0, 1024, 768, true},
        {{"-a", "many"}, 0, 1000, 1024, 768, true},
        {{"-a", "12abc"}, 12, 1000, 1024, 768, true},
        {{"-am", "5"}, 100, 1000, 1024, 768, true},
        {{"-m", "-m"}, 100, 1000, 1024, 768, false},
        {{"-a", "3", "-a", "7"}, 7, 1000, 1024, 768, true},
        {{"-a"}, 100, 1000, 1024, 768, true}, // a value option given last is ignored
        {{"-t", "50", "-r"}, 100, 50, 1024, 768, true},
        {{"-", "word", "-z", "-t", "-m"}, 100, 0, 1024, 768, true}, // -t takes "-m" as its value
    };
    for (const CommandLine& c : cases)
    {
        std::string line;
        for (const char* arg : c.args)
            line += std::string(arg) + " ";
        SCOPED_TRACE(line);
        const Options options = parse(c.args);
        EXPECT_EQ(options.clones, c.clones);
        EXPECT_EQ(options.trees, c.trees);
        EXPECT_EQ(options.width, c.width);
        EXPECT_EQ(options.height, c.height);
        EXPECT_EQ(options.music, c.music);
        EXPECT_FALSE(options.usage);
    }
}

// Counts beyond what the game can build in reasonable time and memory are
// lowered to the bound, counts below zero raised to none; counts between are kept.
TEST(Options, CountsOutsideTheirBoundsAreBroughtIn)
{
    const CommandLine cases[] = {
        {{"-a", "-5", "-t", "-1"}, 0, 0, 1024, 768, true},
        {{"-t", "-2147483647"}, 100, 0, 1024, 768, true},
        {{"-a", "0", "-t", "0"}, 0, 0, 1024, 768, true},
        {{"-a", "100000"}, 10000, 1000, 1024, 768, true},
        {{"-a", "10000"}, 10000, 1000, 1024, 768, true},
        {{"-t", "100000"}, 100, 10000, 1024, 768, true},
        {{"-t", "10001", "-a", "10001"}, 10000, 10000, 1024, 768, true},
        {{"-t", "2147483647"}, 100, 10000, 1024, 768, true},
    };
    for (const CommandLine& c : cases)
    {
        std::string line;
        for (const char* arg : c.args)
            line += std::string(arg) + " ";
        SCOPED_TRACE(line);
        testing::internal::CaptureStdout();
        const Options options = parse(c.args);
        testing::internal::GetCapturedStdout();
        EXPECT_EQ(options.clones, c.clones);
        EXPECT_EQ(options.trees, c.trees);
    }
}

// What the player sees: one line per count brought in, before anything else.
TEST(Options, TheGameSaysWhichCountItLowered)
{
    struct Case
    {
        const char* args;
        std::string lines;
    } cases[] = {
        {"-a 100000", "Too many clones (100000): the game spawns at most 10000\n"},
        {"-t 100000 -a 20000", "Too many clones (20000): the game spawns at most 10000\n"
                               "Too many trees (100000): the game plants at most 10000\n"},
        {"-a 10000 -t 10000", ""},
        {"-a -5 -t -1", "No negative clones (-5): the game spawns none\n"
                        "No negative trees (-1): the game plants none\n"},
        {"-a 0 -t 0", ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.args);
        // No display: the game stops at its window, after reading the command line.
        const std::string command =
            std::string("DISPLAY= ") + SKARROW_BINARY_DIR + "/skarrow " + c.args + " 2>/dev/null";
        std::string output;
        runCommand(command, &output);
        EXPECT_EQ(output.compare(0, c.lines.size(), c.lines), 0) << output;
        EXPECT_EQ(output.find("Too many", c.lines.size()), std::string::npos) << output;
        EXPECT_EQ(output.find("No negative", c.lines.size()), std::string::npos) << output;
    }
}

TEST(Options, QuestionMarkAsksForUsage)
{
    EXPECT_TRUE(parse({"-a", "5", "-?"}).usage);
    EXPECT_FALSE(parse({"-f"}).usage);
}

// Fullscreen never switches the video mode: it always takes the desktop's own
// size, and says so when a size was given as well.
TEST(Options, FullscreenTakesTheDesktopsSize)
{
    const std::string note = "Fullscreen takes the desktop's own size: -r sets the size of a window only\n";
    const struct
    {
        std::vector<const char*> args;
        bool fullscreen;
        int width, height; // what main opens unless the desktop's size replaces it
        std::string output;
    } cases[] = {
        {{"-f"}, true, 1024, 768, ""},
        {{"-f", "-r", "800x600"}, true, 800, 600, note},
        {{"-r", "800x600", "-f", "-m"}, true, 800, 600, note},
        {{"-f", "-r", "800"}, true, 1024, 768, ""}, // not a size: ignored as ever
        {{"-r", "800x600"}, false, 800, 600, ""},
    };
    for (const auto& c : cases)
    {
        std::string line;
        for (const char* arg : c.args)
            line += std::string(arg) + " ";
        SCOPED_TRACE(line);
        testing::internal::CaptureStdout();
        const Options options = parse(c.args);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), c.output);
        EXPECT_EQ(options.fullscreen, c.fullscreen);
        EXPECT_EQ(options.desktopSize, c.fullscreen);
        EXPECT_EQ(options.width, c.width);
        EXPECT_EQ(options.height, c.height);
    }
}

// The nine lines of the command line, then the settings file's part
// (test_settings checks that it lists every key).
TEST(Options, UsagePrintsTheNineLinesThenTheSettingsWithoutADisplay)
{
    const std::string command = std::string("DISPLAY= ") + SKARROW_BINARY_DIR + "/skarrow -?";
    std::string output;
    EXPECT_EQ(runCommand(command, &output), 0);
    EXPECT_EQ(output, std::string("Skarrow by Odrin\n"
                                  "Options:\n"
                                  "  -a 100       Spawn 100 vumo clones\n"
                                  "  -t 1000      Create 1000 trees\n"
                                  "  -r 1024x768  Run at this resolution\n"
                                  "  -f           Run fullscreen\n"
                                  "  -m           Dont play the music\n"
                                  "  -p FILE      Watch the replay in FILE\n"
                                  "  -b FILE      Replay FILE as fast as it draws, then print the frame times\n") +
                          settingsUsage());
}

TEST(FrameStep, IsTheTimerDifferenceCappedAtOneSecond)
{
    struct Step
    {
        irr::u32 now, previous;
        float dt;
    };
    const Step cases[] = {
        {1000, 1000, 0.0f},        // the first frame
        {1016, 1000, 0.016f},
        {3000, 1000, 1.0f},        // a two-second stall
        {5, 0xFFFFFFF0u, 0.021f},  // the 32-bit timer wrapped
        {0xFFFFFFFFu, 0, 1.0f},
    };
    for (const Step& step : cases)
        EXPECT_NEAR(frameStep(step.now, step.previous), step.dt, 1e-6f)
            << step.now << " after " << step.previous;
}
