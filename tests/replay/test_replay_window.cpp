// A game played in a real window by xdotool at a frame-rate cap of 30, then
// replayed with -b at detail high and at detail low: both come to exactly the
// kills and score the scores file holds for it (and -b itself checks the
// shots and the time against those the recording game counted).
#include "scratch_folder.h"
#include "window_session.h"

#include <gtest/gtest.h>


#include <regex>
#include <sstream>
#include <string>

namespace
{
const int kWidth = 320;
const int kHeight = 240;


// A short game by the player's own hands: walk, turn, click, aim, Escape.
void playByHand(const std::string& display)
{
    const std::string middle = std::to_string(kWidth / 2) + " " + std::to_string(kHeight / 2);
    xdotool(display, "mousemove " + middle);
    holdKey(display, "Return", 0.5);
    sleepSeconds(1.5);
    xdotool(display, "keydown w");
    for (int i = 0; i < 4; ++i)
    {
        xdotool(display, "mousemove_relative -- " + std::to_string(i % 2 ? -25 : 40) + " 3");
        sleepSeconds(0.4);
        xdotool(display, "click 1");
        sleepSeconds(0.8);
    }
    xdotool(display, "keyup w");
    xdotool(display, "mousedown 3");
    holdKey(display, "d", 0.6);
    xdotool(display, "click 1");
    xdotool(display, "mouseup 3");
    sleepSeconds(1.2);
    xdotool(display, "mousedown 1"); // held: a shot a second
    sleepSeconds(2.2);
    xdotool(display, "mouseup 1");
    xdotool(display, "key Escape"); // ends the game
    sleepSeconds(1.5);
    xdotool(display, "key Escape"); // quits from the menu
}
} // namespace

TEST(ReplayWindow, AGamePlayedByHandReplaysToTheScoresFilesKillsAndScore)
{
    Xvfb xvfb;
    ScratchFolder folder;
    ASSERT_TRUE(xvfb.running()) << "Xvfb did not start";
    ASSERT_TRUE(folder.ready());
    folder.writeSettings("max_fps = 30\n");
    const std::vector<std::string> size = {"-r", std::to_string(kWidth) + "x" + std::to_string(kHeight)};
    {
        std::vector<std::string> args = {"-t", "60", "-a", "60", "-m"};
        args.insert(args.end(), size.begin(), size.end());
        GameProcess game(folder.path(), xvfb.display(), args);
        ASSERT_FALSE(waitForWindow(xvfb.display(), "Skarrow", 180).empty()) << game.output();
        sleepSeconds(2);
        playByHand(xvfb.display());
        ASSERT_EQ(game.wait(60), 0) << game.output();
    }
    std::istringstream scores(readFile(folder.file("scores")));
    int kills = -1, score = -1;
    float time = 0.0f;
    ASSERT_TRUE(scores >> kills >> time >> score) << "no game in the scores file";
    EXPECT_GT(time, 3.0f);

    for (const char* detail : {"high", "low"})
    {
        SCOPED_TRACE(detail);
        folder.writeSettings(std::string("max_fps = 30\ndetail = ") + detail + "\n");
        std::vector<std::string> args = {"-m", "-b", "replays/last.replay"};
        args.insert(args.end(), size.begin(), size.end());
        GameProcess replay(folder.path(), xvfb.display(), args);
        ASSERT_EQ(replay.wait(300), 0) << replay.output();
        const std::string output = replay.output();
        std::smatch line;
        ASSERT_TRUE(std::regex_search(output, line,
                                      std::regex(R"(Replayed: (\d+) kills, score (\d+), ([\d.]+) s\n)")))
            << output;
        EXPECT_EQ(std::stoi(line[1]), kills);
        EXPECT_EQ(std::stoi(line[2]), score);
        EXPECT_NEAR(std::stof(line[3]), time, 0.01f);
        EXPECT_TRUE(std::regex_search(
            output, std::regex(R"(Frames: \d+ in [\d.]+ s, median [\d.]+ ms, 99th percentile [\d.]+ ms, worst [\d.]+ ms\n)")))
            << output;
    }
}
