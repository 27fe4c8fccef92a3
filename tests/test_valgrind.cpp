// A short real session under memcheck: start, one game with a few shots, end,
// quit. Any invalid read or write, use of an uninitialised value or definite
// leak fails it; tests/valgrind/skarrow.supp silences only what the OpenGL
// driver, the X libraries, OpenAL and the engine do on their own.
#include "scratch_folder.h"
#include "window_session.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

namespace
{
// Frames under memcheck take seconds; every input is held for several.
const double kHold = 8;

std::string errorSummary(const std::string& log)
{
    std::smatch match;
    if (std::regex_search(log, match, std::regex(R"(ERROR SUMMARY: (\d+) errors)")))
        return match[1];
    return "";
}
} // namespace

TEST(Valgrind, AShortSessionIsCleanUnderMemcheck)
{
    // The screen is the window's size: with no window manager the keys go to the
    // window under the pointer.
    Xvfb xvfb("320x240x24");
    ASSERT_TRUE(xvfb.running());
    // On a busy machine the socket may be there before the server answers.
    for (int tries = 0; tries < 60; ++tries)
        if (runCommand("DISPLAY=" + xvfb.display() + " xdpyinfo >/dev/null 2>&1") == 0)
            break;
        else
            sleepSeconds(0.5);
    ScratchFolder folder;
    ASSERT_TRUE(folder.ready());
    writeFile(folder.file("scores"), "12 95.5 180\n");
    // Sound goes to a file nobody reads, so the audio code runs as for a player.
    writeFile(folder.file("alsoft.conf"), "[general]\ndrivers=wave\n[wave]\nfile=/dev/null\n");

    const std::string log = folder.file("valgrind.log");
    const std::vector<std::string> memcheck = {
        "valgrind", "--tool=memcheck", "--error-exitcode=99", "--leak-check=full",
        "--show-leak-kinds=definite", "--smc-check=all-non-file", "--errors-for-leak-kinds=definite", "--num-callers=40",
        "--gen-suppressions=all",
        "--suppressions=" + std::string(SKARROW_SOURCE_DIR) + "/tests/valgrind/skarrow.supp",
        "--log-file=" + log};
    // llvmpipe on the main thread only: its JIT code is checked as it changes
    // (--smc-check), and a frame takes seconds instead of minutes with softpipe.
    GameProcess game(folder.path(), xvfb.display(), {"-t", "20", "-a", "5", "-r", "320x240"},
                     {{"ALSOFT_CONF", folder.file("alsoft.conf")},
                      {"LIBGL_ALWAYS_SOFTWARE", "1"},
                      {"LP_NUM_THREADS", "0"}},
                     memcheck);

    ASSERT_FALSE(waitForWindow(xvfb.display(), "Skarrow", 900).empty()) << game.output();
    sleepSeconds(kHold);
    xdotool(xvfb.display(), "mousemove 160 120");
    // Enter is held until well into the game, so some frame sees it however
    // slow the frames are; the gun fires once a second while the button is held.
    xdotool(xvfb.display(), "keydown Return");
    sleepSeconds(2 * kHold);
    xdotool(xvfb.display(), "mousedown 1");
    sleepSeconds(3 * kHold);
    xdotool(xvfb.display(), "mouseup 1");
    xdotool(xvfb.display(), "keyup Return");
    // One Escape ends the game, the next quits; two that reach the same frame
    // count once, so they are repeated until the game is gone.
    int status = -1;
    for (int tries = 0; tries < 8 && status < 0; ++tries)
    {
        xdotool(xvfb.display(), "key Escape");
        status = game.wait(2 * kHold);
    }
    if (status < 0)
        status = game.wait(240); // memcheck's leak search at exit takes a while
    const std::string report = readFile(log);
    EXPECT_EQ(status, 0) << "memcheck found " << errorSummary(report) << " errors:\n"
                         << report << "\n" << game.output();
    // The game was played and saved: the old entry and a new one.
    const std::string scores = readFile(folder.file("scores"));
    EXPECT_EQ(std::count(scores.begin(), scores.end(), '\n'), 2) << scores;
}
