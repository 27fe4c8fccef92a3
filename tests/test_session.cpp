// A player's whole session with the real game binary: a private Xvfb display,
// the audio recorded by OpenAL Soft's wave backend, real keys and clicks.
#include "recorded_wav.h"
#include "scratch_folder.h"
#include "window_session.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace
{
// Sudden jumps of loudness well above the music, at least half a second apart.
int countTransients(const std::vector<float>& rms, float musicLevel)
{
    int count = 0;
    size_t last = 0;
    for (size_t i = 1; i < rms.size(); ++i)
    {
        if (rms[i] > 3 * musicLevel && rms[i] > 2 * rms[i - 1] && (count == 0 || i - last >= 5))
        {
            ++count;
            last = i;
        }
    }
    return count;
}

} // namespace

TEST(Session, APlayerPlaysOneGameAndQuits)
{
    Xvfb xvfb;
    ASSERT_TRUE(xvfb.running());
    ScratchFolder folder;
    ASSERT_TRUE(folder.ready());
    writeFile(folder.file("scores"), "12 95.5 180\n7 40 120\n");
    writeFile(folder.file("alsoft.conf"),
              "[general]\ndrivers=wave\n[wave]\nfile=" + folder.file("recording.wav") + "\n");

    GameProcess game(folder.path(), xvfb.display(), {}, {{"ALSOFT_CONF", folder.file("alsoft.conf")}});
    const std::string window = waitForWindow(xvfb.display(), "Skarrow", 120);
    ASSERT_FALSE(window.empty()) << game.output();
    sleepSeconds(4);
    const std::string menuShot = folder.file("menu.png");
    ASSERT_TRUE(screenshot(xvfb.display(), menuShot));

    // Enter is read as a held key: hold it across a few slow frames.
    holdKey(xvfb.display(), "Return");
    sleepSeconds(1.5); // the first shot may come one second into the game
    xdotool(xvfb.display(), "mousemove_relative -- 120 -20");
    sleepSeconds(0.5);
    xdotool(xvfb.display(), "mousedown 1");
    sleepSeconds(2.5);
    xdotool(xvfb.display(), "mouseup 1");
    const std::string playShot = folder.file("play.png");
    ASSERT_TRUE(screenshot(xvfb.display(), playShot));
    xdotool(xvfb.display(), "key Escape");
    sleepSeconds(1.5);
    xdotool(xvfb.display(), "key Escape");
    ASSERT_EQ(game.wait(60), 0) << game.output();

    const std::string output = game.output();
    EXPECT_TRUE(std::regex_search(output, std::regex(R"(Generating 1000 Trees:0% 5% 10% (\d+% )*95% Done\.)")))
        << output;
    EXPECT_NE(output.find("Opening stream ./data/music.ogg - success"), std::string::npos) << output;
    // Xvfb has no graphics card: Mesa draws in software, and auto (the default) picks low.
    EXPECT_TRUE(std::regex_search(
        output, std::regex(R"(Detail: auto chose low for the renderer "[^"\n]*(llvmpipe|softpipe|swrast)[^"\n]*"\n)")))
        << output;

    // The old entries and exactly one new one, in rank order, with a positive time.
    std::istringstream scores(readFile(folder.file("scores")));
    int kills, score, rows = 0, previousScore = 1 << 30;
    float time;
    bool sawOld95 = false, sawOld40 = false, sawNew = false;
    while (scores >> kills >> time >> score)
    {
        ++rows;
        EXPECT_LE(score, previousScore);
        previousScore = score;
        if (time == 95.5f && score == 180)
            sawOld95 = true;
        else if (time == 40.0f && score == 120)
            sawOld40 = true;
        else
        {
            sawNew = true;
            EXPECT_GT(time, 2.0f);
        }
    }
    EXPECT_EQ(rows, 3);
    EXPECT_TRUE(sawOld95 && sawOld40 && sawNew);

    const ImageStats menu = imageStats(menuShot), play = imageStats(playShot);
    EXPECT_GT(menu.distinctColours, 40);
    EXPECT_GT(play.distinctColours, 40);
    EXPECT_GT(imageDifference(menuShot, playShot), 0.2);

    const Recording rec = readRecording(folder.file("recording.wav"));
    ASSERT_GT(rec.rate, 0);
    const std::vector<float> rms = windowRms(rec);
    ASSERT_GT(rms.size(), 50u);
    const float music = median(rms);
    EXPECT_GT(music, 0.003f) << "no music in the recording";
    const int shots = countTransients(rms, music);
    EXPECT_GE(shots, 2);
    EXPECT_LE(shots, 3);
}
