// The game in a real window under Xvfb: caption, a drawn world, the menu with
// its buttons and score panel, a clean exit when the window is closed, and the
// usual window for a size X cannot open.
#include "scratch_folder.h"
#include "window_session.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>

namespace
{
struct WindowTest : ::testing::Test
{
    void SetUp() override
    {
        ASSERT_TRUE(xvfb.running()) << "Xvfb did not start";
        ASSERT_TRUE(folder.ready());
        writeFile(folder.file("scores"), "12 95.5 180\n7 40 120\n");
    }

    // Starts the game and waits until its window shows a drawn frame.
    std::string startGame(const std::vector<std::string>& args)
    {
        game.reset(new GameProcess(folder.path(), xvfb.display(), args));
        const std::string window = waitForWindow(xvfb.display(), "Skarrow", 60);
        // Let the menu fade settle and a few frames be drawn.
        sleepSeconds(3);
        return window;
    }
    std::string shot(const std::string& name) { return screenshotIn(folder, xvfb.display(), name); }

    Xvfb xvfb;
    ScratchFolder folder;
    std::unique_ptr<GameProcess> game;
};
} // namespace

TEST_F(WindowTest, OpensDrawsTheWorldAndExitsWhenClosed)
{
    const std::string window = startGame({"-t", "60", "-a", "10", "-m"});
    ASSERT_FALSE(window.empty()) << game->output();
    EXPECT_TRUE(std::regex_match(windowName(xvfb.display(), window),
                                 std::regex(R"(Skarrow \[fps \d+\])")));

    const ImageStats menu = imageStats(shot("menu.png"));
    ASSERT_TRUE(menu.loaded);
    EXPECT_GT(menu.distinctColours, 40); // sky, terrain, water, menu: far from blank
    EXPECT_GT(menu.meanBrightness, 20.0);

    ASSERT_TRUE(closeWindow(xvfb.display(), window));
    EXPECT_EQ(game->wait(30), 0) << game->output();
    EXPECT_NE(game->output().find("Generating 60 Trees:"), std::string::npos);
    EXPECT_EQ(readFile(folder.file("scores")), "12 95.5 180\n7 40 120\n");
}

TEST_F(WindowTest, HoveringAButtonShowsItsLowerFrame)
{
    const std::string window = startGame({"-t", "0", "-a", "0", "-m"});
    ASSERT_FALSE(window.empty()) << game->output();
    // Away from both buttons, then over the play button (716,614)-(844,678).
    xdotool(xvfb.display(), "mousemove 10 10");
    sleepSeconds(1);
    const std::string normal = shot("normal.png");
    xdotool(xvfb.display(), "mousemove 780 646");
    sleepSeconds(1);
    const std::string hovered = shot("hovered.png");
    // The button shows another frame; the exit button stays as it was.
    EXPECT_GT(imageDifference(normal, hovered, Region{720, 618, 840, 674}), 0.2);
    EXPECT_LT(imageDifference(normal, hovered, Region{183, 618, 303, 674}), 0.05);

    xdotool(xvfb.display(), "key Escape");
    EXPECT_EQ(game->wait(30), 0) << game->output();
}

// X refuses a window without width or height: the game opens its usual size.
TEST_F(WindowTest, AZeroSizeOpensTheDefaultWindow)
{
    const std::string window = startGame({"-r", "0x0", "-t", "0", "-a", "0", "-m"});
    ASSERT_FALSE(window.empty()) << game->output();
    std::string geometry;
    runCommand("DISPLAY=" + xvfb.display() + " xdotool getwindowgeometry " + window, &geometry);
    EXPECT_NE(geometry.find("Geometry: 1024x768"), std::string::npos) << geometry;

    xdotool(xvfb.display(), "key Escape");
    EXPECT_EQ(game->wait(30), 0) << game->output();
}
