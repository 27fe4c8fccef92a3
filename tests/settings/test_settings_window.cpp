// The settings through the real game in Xvfb, with its config folder in a
// scratch folder: the Options panel worked by real clicks and drags, the
// volumes heard on the wave backend, the turn rates seen on screen, a damaged
// file, and the command line that is never saved.
#include "audio_fixture.h"
#include "recorded_wav.h"
#include "scratch_folder.h"
#include "settings/options_panel.h"
#include "settings/settings_file.h"
#include "window_session.h"

#include <gtest/gtest.h>
#include <irrlicht.h>


#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace
{
// Where things are in a 1024x768 window: the Options button spans
// (448,614)-(576,678); the panel's left edge is at 252 and its top under the
// title, or as high as it fits; its rows 34 pixels apart from 44 below its
// top, each scroll bar 200x20 from x = 442.
const int kOptionsX = 512, kOptionsY = 646;
const int kPanelTop = std::min(253, 768 - OptionsPanel::kHeight - 8);
const int kBarLeft = 442, kFirstRowY = kPanelTop + 44, kRowStep = 34;

int rowOf(const char* key)
{
    return static_cast<int>(findKnob(key) - kKnobs);
}

struct SettingsWindowTest : ::testing::Test
{
    void SetUp() override
    {
        ASSERT_TRUE(xvfb.running()) << "Xvfb did not start";
        ASSERT_TRUE(folder.ready());
    }

    std::string settingsFile() const { return folder.settingsFile(); }
    void writeSettings(const std::string& text) { folder.writeSettings(text); }
    Settings savedSettings() const { return readSettings(readFile(settingsFile()), "", nullptr); }

    // Starts the game and waits until its menu has settled.
    void startGame(const std::vector<std::string>& args, const GameProcess::Environment& env = {})
    {
        game.reset(new GameProcess(folder.path(), xvfb.display(), args, env));
        window = waitForWindow(xvfb.display(), "Skarrow", 60);
        ASSERT_FALSE(window.empty()) << game->output();
        sleepSeconds(3);
    }
    void click(int x, int y)
    {
        xdotool(xvfb.display(), "mousemove " + std::to_string(x) + " " + std::to_string(y));
        sleepSeconds(0.5);
        xdotool(xvfb.display(), "mousedown 1");
        sleepSeconds(0.5); // a slow frame must see the button held
        xdotool(xvfb.display(), "mouseup 1");
        sleepSeconds(1);
    }
    // Escape leaves the panel (the game goes on), a second one quits.
    void leavePanelAndQuit()
    {
        xdotool(xvfb.display(), "key Escape");
        sleepSeconds(1.5);
        EXPECT_TRUE(game->running()) << "Escape in the panel must not quit";
        xdotool(xvfb.display(), "key Escape");
        EXPECT_EQ(game->wait(30), 0) << game->output();
    }
    std::string shot(const std::string& name) { return screenshotIn(folder, xvfb.display(), name); }

    Xvfb xvfb;
    ScratchFolder folder;
    std::unique_ptr<GameProcess> game;
    std::string window;
};

// Grey levels of a screenshot, read through the engine's image loader.
struct Grey
{
    int width = 0, height = 0;
    std::vector<float> values;
    float at(int x, int y) const { return values[static_cast<size_t>(y) * width + x]; }
};

Grey loadGrey(const std::string& file)
{
    Grey grey;
    irr::IrrlichtDevice* device = irr::createDevice(irr::video::EDT_NULL);
    device->getLogger()->setLogLevel(irr::ELL_NONE);
    if (irr::video::IImage* image = device->getVideoDriver()->createImageFromFile(file.c_str()))
    {
        grey.width = static_cast<int>(image->getDimension().Width);
        grey.height = static_cast<int>(image->getDimension().Height);
        for (int y = 0; y < grey.height; ++y)
            for (int x = 0; x < grey.width; ++x)
            {
                const irr::video::SColor c = image->getPixel(x, y);
                grey.values.push_back((c.getRed() + c.getGreen() + c.getBlue()) / 3.0f);
            }
        image->drop();
    }
    device->drop();
    return grey;
}

// How far the sky moved between two shots, in pixels along x (horizontal) or
// y: the offset that best lines up a band of clouds above the horizon, away
// from the HUD and the gun. The sky is infinitely far, so a turn of the view
// moves it as a whole.
int skyShift(const std::string& before, const std::string& after, bool horizontal)
{
    const Grey a = loadGrey(before), b = loadGrey(after);
    if (a.values.empty() || b.values.empty())
        return 0;
    const int left = horizontal ? 100 : 120, right = horizontal ? 924 : 480;
    const int top = horizontal ? 60 : 60, bottom = horizontal ? 330 : 560;
    int best = 0;
    double bestError = 1e30;
    for (int shift = -300; shift <= 300; ++shift)
    {
        double error = 0;
        int count = 0;
        for (int y = top; y < bottom; y += 3)
            for (int x = left; x < right; x += 3)
            {
                const int bx = horizontal ? x + shift : x, by = horizontal ? y : y + shift;
                if (bx < 0 || by < 40 || bx >= b.width || by >= b.height)
                    continue;
                error += std::fabs(a.at(x, y) - b.at(bx, by));
                ++count;
            }
        if (count > 2000 && error / count < bestError)
        {
            bestError = error / count;
            best = shift;
        }
    }
    return best;
}

// The sky's shift for one turn right, then for one look down, in play.
struct Turns
{
    int yaw = 0, pitch = 0;
};
} // namespace

TEST_F(SettingsWindowTest, APanelMovedByThePointerIsSavedOnLeaving)
{
    startGame({"-t", "0", "-a", "0", "-m"});
    const std::string menu = shot("menu.png");
    click(kOptionsX, kOptionsY);
    const std::string panel = shot("panel.png");
    EXPECT_GT(imageDifference(menu, panel, Region{260, 300, 760, 560}), 0.2) << "no panel showed";

    // Hold the pointer down at the left end of the music bar's tray: the
    // thumb walks there a large step at a time.
    const int y = kFirstRowY + rowOf("music_volume") * kRowStep + 10;
    xdotool(xvfb.display(), "mousemove " + std::to_string(kBarLeft + 22) + " " + std::to_string(y));
    sleepSeconds(0.5);
    xdotool(xvfb.display(), "mousedown 1");
    sleepSeconds(3);
    xdotool(xvfb.display(), "mouseup 1");
    sleepSeconds(0.5);
    EXPECT_FALSE(std::ifstream(settingsFile()).good()) << "nothing is written before leaving";

    leavePanelAndQuit();
    const Settings saved = savedSettings();
    EXPECT_LT(saved.musicVolume, 0.05f) << readFile(settingsFile());
    Settings expected;
    expected.musicVolume = saved.musicVolume;
    EXPECT_TRUE(saved == expected) << "only the music moved:\n" << readFile(settingsFile());
}

TEST_F(SettingsWindowTest, MusicVolumeZeroIsSilentWhileTheDefaultPlaysMusic)
{
    // The forest's own sound is an effect: silenced, so that only the music is heard.
    const std::string quietEffects = "effects_volume = 0\n";
    for (const bool musicOff : {false, true})
    {
        const std::string file = quietEffects + (musicOff ? "music_volume = 0\n" : "");
        writeSettings(file);
        const std::string wav = folder.file("music" + std::to_string(musicOff) + ".wav");
        writeFile(folder.file("alsoft.conf"), "[general]\ndrivers=wave\n[wave]\nfile=" + wav + "\n");
        startGame({"-t", "0", "-a", "0"}, {{"ALSOFT_CONF", folder.file("alsoft.conf")}});
        sleepSeconds(3);
        xdotool(xvfb.display(), "key Escape");
        ASSERT_EQ(game->wait(30), 0) << game->output();

        const Recording rec = readRecording(wav);
        ASSERT_GT(rec.rate, 0) << file;
        const std::vector<float> rms = windowRms(rec);
        ASSERT_GT(rms.size(), 20u) << file;
        if (!musicOff)
            EXPECT_GT(median(rms), 0.003f) << "no music at the default volume";
        else
            EXPECT_LT(*std::max_element(rms.begin(), rms.end()), 1e-4f) << "music at volume 0";
    }
}

// The same pointer motion turns the view twice as far at sensitivity 2, and
// with invert_mouse the pitch goes the other way.
TEST_F(SettingsWindowTest, SensitivityScalesTheTurnAndInvertFlipsThePitch)
{
    auto measure = [&](const std::string& settings, const std::string& name) {
        writeSettings("detail = high\n" + settings); // the pictures compared are high's
        startGame({"-t", "0", "-a", "0", "-m"});
        holdKey(xvfb.display(), "Return");
        sleepSeconds(1.5);
        const std::string ahead = shot(name + "-ahead.png");
        xdotool(xvfb.display(), "mousemove_relative -- 20 0");
        sleepSeconds(1.5);
        const std::string right = shot(name + "-right.png");
        xdotool(xvfb.display(), "mousemove_relative -- 0 10");
        sleepSeconds(1.5);
        const std::string down = shot(name + "-down.png");
        xdotool(xvfb.display(), "key Escape");
        sleepSeconds(1);
        xdotool(xvfb.display(), "key Escape");
        EXPECT_EQ(game->wait(30), 0) << game->output();
        return Turns{skyShift(ahead, right, true), skyShift(right, down, false)};
    };
    const Turns normal = measure("", "normal");
    const Turns fast = measure("mouse_sensitivity = 2\ninvert_mouse = true\n", "fast");

    ASSERT_GT(std::abs(normal.yaw), 20) << "the view did not turn";
    ASSERT_GT(std::abs(normal.pitch), 20) << "the view did not tilt";
    // A turn of a few degrees moves the sky by close to f * tan(angle).
    EXPECT_NEAR(static_cast<double>(fast.yaw) / normal.yaw, 2.0, 0.2);
    EXPECT_NEAR(static_cast<double>(fast.pitch) / normal.pitch, -2.0, 0.25);
}

TEST_F(SettingsWindowTest, ADamagedFilePlaysAndKeepsWhatThePlayerWrote)
{
    const std::string text = "# my settings\n"
                             "music_volume = loud\n"
                             "field_of_view = 500\n"
                             "my_own_key = 7   # for another version\n"
                             "effects_volume = 0.5\n";
    writeSettings(text);
    startGame({"-t", "0", "-a", "0", "-m"});
    // It plays: a game starts and ends, and lands in the table.
    holdKey(xvfb.display(), "Return");
    sleepSeconds(1.5);
    xdotool(xvfb.display(), "key Escape");
    sleepSeconds(1.5);
    click(kOptionsX, kOptionsY);
    leavePanelAndQuit();

    const std::string output = game->output();
    const std::string name = settingsFile();
    EXPECT_EQ(countOf(output, name + ":2: music_volume: \"loud\" is not a number, keeping 0.3\n"), 1u)
        << output;
    EXPECT_EQ(countOf(output, name + ":3: field_of_view 500 is outside 50 to 120, using 120\n"), 1u)
        << output;
    EXPECT_EQ(countOf(output, name + ":"), 3u) << "each problem said once:\n" << output;
    EXPECT_FALSE(readFile(folder.file("scores")).empty()) << "no game was played";

    const std::string saved = readFile(name);
    EXPECT_EQ(saved.rfind(text, 0), 0u) << "the player's lines, as written and in order:\n" << saved;
    EXPECT_EQ(savedSettings().effectsVolume, 0.5f);
}

TEST_F(SettingsWindowTest, TheCommandLineIsNotSaved)
{
    writeSettings("resolution = 1280x720\n");
    startGame({"-r", "800x600", "-f", "-m", "-t", "0", "-a", "0"});
    std::string geometry;
    runCommand("DISPLAY=" + xvfb.display() + " xdotool getwindowgeometry " + window, &geometry);
    // Fullscreen has the desktop's size, whatever -r asks for a window.
    EXPECT_NE(geometry.find("Geometry: 1024x768"), std::string::npos) << geometry;

    click(kOptionsX, kOptionsY);
    leavePanelAndQuit();
    const Settings saved = savedSettings();
    EXPECT_EQ(saved.width, 1280);
    EXPECT_EQ(saved.height, 720);
    EXPECT_FALSE(saved.fullscreen);
    EXPECT_EQ(saved.musicVolume, 0.3f);
    EXPECT_NE(readFile(settingsFile()).find("fullscreen = false"), std::string::npos)
        << readFile(settingsFile());
}

// A choice made from a drop-down list, then the panel left by Escape and a
// game played: the choice is saved and the game plays on. Escape while a list
// is open closes only the list.
TEST_F(SettingsWindowTest, AChoiceFromAListThenEscapeAndPlayPlaysOn)
{
    const struct
    {
        const char* key;
        const char* chosen; // the list's second item, one below the list's top
    } lists[] = {{"detail", "low"}, {"resolution", "640x480"}};
    for (const auto& list : lists)
    {
        SCOPED_TRACE(list.key);
        std::remove(settingsFile().c_str());
        startGame({"-t", "0", "-a", "0", "-m"});
        click(kOptionsX, kOptionsY);
        const int y = kFirstRowY + rowOf(list.key) * kRowStep + 10;
        click(kBarLeft + 100, y); // opens the list under the box
        xdotool(xvfb.display(), "key Escape");
        sleepSeconds(1);
        EXPECT_FALSE(std::ifstream(settingsFile()).good())
            << "Escape on an open list left the panel";
        click(kBarLeft + 100, y);
        click(kBarLeft + 100, y + 42); // the list's second item, 22 pixels a row
        xdotool(xvfb.display(), "key Escape"); // leaves the panel
        sleepSeconds(1.5);
        EXPECT_NE(readFile(settingsFile()).find(std::string(list.key) + " = " + list.chosen),
                  std::string::npos)
            << readFile(settingsFile());
        holdKey(xvfb.display(), "Return");
        sleepSeconds(2);
        ASSERT_TRUE(game->running()) << game->output();
        xdotool(xvfb.display(), "key Escape"); // ends the game
        sleepSeconds(1.5);
        EXPECT_FALSE(readFile(folder.file("scores")).empty()) << "no game was played";
        xdotool(xvfb.display(), "key Escape");
        EXPECT_EQ(game->wait(30), 0) << game->output();
    }
}
