// The player's hands on the real game under Xvfb, heard through OpenAL Soft's
// wave backend: a click with no pause between press and release starts a game
// and fires a shot; on a French layout the key in W's place walks, followed
// while the game runs; a key bound on the Controls panel by a real key press
// walks after a restart, and the W-place key no longer does; a settings line
// that takes the key a place means on the player's layout is refused.
#include "audio_fixture.h"
#include "scratch_folder.h"
#include "settings/options_panel.h"
#include "window_session.h"

#include <gtest/gtest.h>


#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace
{
// Where things are in a 1024x768 window: the Play and Options buttons of the
// menu; the options panel's Controls button (its bottom left, the panel under
// the title or as high as it fits); the Controls panel's first row (walk
// forward), with its top left corner at (252,253).
const int kPlayX = 781, kPlayY = 646;
const int kOptionsX = 512, kOptionsY = 646;
const int kOptionsTop = std::min(253, 768 - OptionsPanel::kHeight - 8);
const int kControlsX = 332, kControlsY = kOptionsTop + OptionsPanel::kHeight - 25;
const int kForwardX = 542, kForwardY = 308;

struct ControlsWindow : ::testing::Test
{
    void SetUp() override
    {
        ASSERT_TRUE(xvfb.running()) << "Xvfb did not start";
        ASSERT_TRUE(folder.ready());
    }

    // Starts the game on the display's present layout, recording what it plays.
    void startGame(const std::string& name)
    {
        wav = folder.file(name + ".wav");
        writeOpenAlConfig(folder.file("alsoft.conf"), "wave", wav);
        recording.reset(new AudioRecording(wav));
        game.reset(new GameProcess(folder.path(), xvfb.display(), {"-m", "-a", "10", "-t", "100"},
                                   {{"ALSOFT_CONF", folder.file("alsoft.conf")}}));
        ASSERT_FALSE(waitForWindow(xvfb.display(), "Skarrow", 120).empty()) << game->output();
        ASSERT_TRUE(recording->waitForFrames(AudioRecording::kRate, 60)) << game->output();
        sleepSeconds(1.5);
    }
    void layout(const std::string& name)
    {
        ASSERT_EQ(runCommand("setxkbmap -display " + xvfb.display() + " " + name), 0);
    }
    void move(int x, int y)
    {
        xdotool(xvfb.display(), "mousemove " + std::to_string(x) + " " + std::to_string(y));
        sleepSeconds(0.3);
    }
    // Press and release sent at once: both reach the game between two frames.
    void quickClick() { xdotool(xvfb.display(), "mousedown 1 mouseup 1"); }

    // What the game played while the action ran.
    std::vector<float> heardDuring(const std::function<void()>& action)
    {
        const long from = recording->frames();
        action();
        const long to = recording->frames();
        return recording->readMix(from, to - from);
    }
    // Steps heard while a key (an xdotool key name) is held for 2.5 s.
    size_t stepsWhileHolding(const std::string& key)
    {
        const std::vector<float> heard = heardDuring([&] { holdKey(xvfb.display(), key, 2.5); });
        sleepSeconds(0.5);
        return soundOnsets(heard).size();
    }
    // Escape ends the game, a second one quits.
    void endAndQuit()
    {
        xdotool(xvfb.display(), "key Escape");
        sleepSeconds(1.0);
        xdotool(xvfb.display(), "key Escape");
        EXPECT_EQ(game->wait(30), 0) << game->output();
    }

    Xvfb xvfb;
    ScratchFolder folder;
    std::string wav;
    std::unique_ptr<AudioRecording> recording;
    std::unique_ptr<GameProcess> game;
};

float loudest(const std::vector<float>& samples)
{
    float peak = 0.0f;
    for (float s : samples)
        peak = std::max(peak, std::fabs(s));
    return peak;
}
} // namespace

TEST_F(ControlsWindow, AClickWithNoPauseStartsAGameAndInPlayFiresAShot)
{
    startGame("click");
    move(kPlayX, kPlayY);
    const std::vector<float> menu = heardDuring([&] { sleepSeconds(1.0); });
    quickClick();
    sleepSeconds(2.0); // the gun is ready a second into the game
    // Had the first click not started a game, this one would start it without a shot.
    const std::vector<float> play = heardDuring([&] {
        quickClick();
        sleepSeconds(1.0);
    });
    // Measured: the shot peaks near 0.6, the forest and its birds below 0.05.
    EXPECT_GT(loudest(play), 0.2f) << "no shot heard";
    EXPECT_GT(loudest(play), 2.0f * loudest(menu)) << "no shot heard above the forest";
    endAndQuit();
    // This machine has no pad: the game says nothing about one.
    EXPECT_EQ(countOf(game->output(), "amepad"), 0u) << game->output();
}

TEST_F(ControlsWindow, OnAFrenchLayoutTheKeyInWsPlaceWalksFromTheMomentTheLayoutChanges)
{
    startGame("french");
    xdotool(xvfb.display(), "mousemove 512 384 key Return");
    sleepSeconds(1.5);
    layout("fr"); // while the game runs
    sleepSeconds(2.0);
    EXPECT_GE(stepsWhileHolding("z"), 4u) << "the key in W's place types Z on AZERTY";
    EXPECT_EQ(stepsWhileHolding("w"), 0u) << "W sits where Z does on a US keyboard";
    EXPECT_GE(stepsWhileHolding("Up"), 4u);
    endAndQuit();
    layout("us");
}

// On AZERTY the key labelled Z sits in W's place: a file that binds walking
// back to Z would put both walks on one key, and the player would not move.
TEST_F(ControlsWindow, OnAFrenchLayoutAFileLineTakingTheForwardKeyIsRefused)
{
    folder.writeSettings("key_back = Z\n");
    layout("fr");
    startGame("refused");
    xdotool(xvfb.display(), "mousemove 512 384 key Return");
    sleepSeconds(1.5);
    EXPECT_GE(stepsWhileHolding("z"), 4u) << "Z walks forward and nothing else";
    EXPECT_GE(stepsWhileHolding("s"), 4u) << "walking back keeps the key in S's place";
    endAndQuit();
    layout("us");
    EXPECT_EQ(countOf(game->output(), "key_back: Z is key_forward's already (place W is Z on this keyboard), "
                                      "keeping place S\n"),
              1u)
        << game->output();
}

TEST_F(ControlsWindow, AKeyBoundOnTheControlsPanelWalksAfterARestart)
{
    startGame("bind");
    move(kOptionsX, kOptionsY);
    quickClick();
    sleepSeconds(1.0);
    move(kControlsX, kControlsY);
    quickClick();
    sleepSeconds(1.0);
    move(kForwardX, kForwardY);
    quickClick();
    sleepSeconds(1.0);
    xdotool(xvfb.display(), "key f");
    sleepSeconds(1.0);
    xdotool(xvfb.display(), "key Escape"); // back to the options
    sleepSeconds(1.0);
    xdotool(xvfb.display(), "key Escape"); // the menu: saved
    sleepSeconds(1.0);
    xdotool(xvfb.display(), "key Escape");
    ASSERT_EQ(game->wait(30), 0) << game->output();
    const std::string saved = readFile(folder.settingsFile());
    EXPECT_NE(saved.find("\nkey_forward = F\n"), std::string::npos) << saved;

    layout("fr");
    startGame("bound");
    xdotool(xvfb.display(), "mousemove 512 384 key Return");
    sleepSeconds(1.5);
    EXPECT_GE(stepsWhileHolding("f"), 4u);
    EXPECT_EQ(stepsWhileHolding("z"), 0u) << "the W-place key walks no more";
    endAndQuit();
    layout("us");
}
