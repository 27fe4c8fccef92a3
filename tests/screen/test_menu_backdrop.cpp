// The menu over its world, with the real binary under Xvfb: the world behind
// it is drawn a few times a second while the menu's own layers follow the
// player at the menu's rate (counted by SKARROW_FRAME_TRACE), and the menu
// still shows its title and buttons over the forest.
#include "picture_file.h"
#include "scratch_folder.h"
#include "window_session.h"

#include <gtest/gtest.h>

#include <irrlicht.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <regex>
#include <string>
#include <vector>

using namespace irr;

namespace
{
// One second of the frame trace.
struct Second
{
    int drawn = 0, world = 0;
};

std::vector<Second> traceSeconds(const std::string& output)
{
    std::vector<Second> seconds;
    const std::regex line(R"(frames second drawn=(\d+) menu_world=(\d+))");
    for (std::sregex_iterator m(output.begin(), output.end(), line), end; m != end; ++m)
        seconds.push_back(Second{std::stoi((*m)[1]), std::stoi((*m)[2])});
    return seconds;
}

// The seconds the trace reported while the action ran, less the first, which
// began before it.
std::vector<Second> secondsDuring(GameProcess& game, const std::function<void()>& action)
{
    const size_t before = traceSeconds(game.output()).size();
    action();
    std::vector<Second> all = traceSeconds(game.output());
    return std::vector<Second>(all.begin() + static_cast<long>(std::min(all.size(), before + 1)),
                               all.end());
}

// The pointer goes to and fro over the menu for a while, as a player's hand does.
void movePointerFor(const std::string& display, double seconds)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    for (int step = 0; std::chrono::steady_clock::now() < end; ++step)
    {
        xdotool(display, "mousemove " + std::to_string(300 + step * 7 % 200) + " 420");
        sleepSeconds(0.02);
    }
}

// The share of a grid of the picture's pixels in the rectangle that the test holds for true.
template <typename Test> double share(const PictureFile& picture, const core::rect<s32>& area, Test test)
{
    int held = 0, seen = 0;
    for (s32 y = area.UpperLeftCorner.Y; y < area.LowerRightCorner.Y; y += 4)
        for (s32 x = area.UpperLeftCorner.X; x < area.LowerRightCorner.X; x += 4)
        {
            held += test(picture.image->getPixel(static_cast<u32>(x), static_cast<u32>(y))) ? 1 : 0;
            ++seen;
        }
    return seen ? static_cast<double>(held) / seen : 0.0;
}

bool orange(const video::SColor& c)
{
    return c.getRed() > 180 && c.getGreen() > 80 && c.getGreen() < c.getRed() - 40 &&
           c.getBlue() < c.getGreen() - 20;
}
bool green(const video::SColor& c)
{
    return c.getGreen() > c.getRed() && c.getGreen() > c.getBlue() + 15;
}
bool slate(const video::SColor& c) // the button's face
{
    return c.getBlue() > c.getRed() + 8 && c.getBlue() > 50 && c.getRed() < 120;
}
} // namespace

// Still, the menu draws the world twenty times a second and nothing in
// between; the pointer moving over it, or a panel open, the menu is drawn more
// often than its world, which keeps its own rate.
TEST(MenuBackdrop, TheWorldIsDrawnLessOftenThanTheMenuOverIt)
{
    Xvfb xvfb("1024x768x24");
    ASSERT_TRUE(xvfb.running());
    ScratchFolder folder;
    ASSERT_TRUE(folder.ready());
    const std::string& display = xvfb.display();
    GameProcess game(folder.path(), display, {"-r", "640x480", "-t", "100", "-a", "10", "-m"},
                     {{"SKARROW_FRAME_TRACE", "1"}});
    ASSERT_FALSE(waitForWindow(display, "Skarrow", 120).empty()) << game.output();
    xdotool(display, "mousemove 320 420");
    sleepSeconds(2);

    const std::vector<Second> still = secondsDuring(game, [] { sleepSeconds(5); });
    const std::vector<Second> moving = secondsDuring(game, [&] { movePointerFor(display, 5); });
    // The Options button, the middle one of three at the window's foot.
    xdotool(display, "mousemove 320 403 click 1");
    sleepSeconds(1);
    const std::vector<Second> panel = secondsDuring(game, [] { sleepSeconds(5); });
    xdotool(display, "key Escape");
    sleepSeconds(1);
    xdotool(display, "key Escape");
    EXPECT_EQ(game.wait(60), 0) << game.output();

    const struct
    {
        const char* name;
        const std::vector<Second>& seconds;
        bool more; // the menu drawn more often than its world
    } phases[] = {{"still", still, false}, {"pointer moving", moving, true}, {"panel open", panel, true}};
    for (const auto& phase : phases)
    {
        SCOPED_TRACE(phase.name);
        ASSERT_GE(phase.seconds.size(), 2u) << game.output();
        for (const Second& s : phase.seconds)
        {
            std::printf("%s: %d frames, %d of the world\n", phase.name, s.drawn, s.world);
            EXPECT_GE(s.world, 1) << "the world behind the menu stood still";
            EXPECT_LE(s.world, 21) << "the world is drawn at the menu's rate";
            if (phase.more)
                EXPECT_GE(s.drawn, s.world + 5) << "the menu waits for its world";
            else
                EXPECT_LE(s.drawn, s.world + 1) << "frames with nothing new were drawn";
        }
    }
}

// The world is drawn at half the window's size and stretched: the menu over
// it still shows its title and buttons sharp over the forest and the grass.
TEST(MenuBackdrop, TheMenuShowsItsTitleAndButtonsOverTheForest)
{
    Xvfb xvfb("1024x768x24");
    ASSERT_TRUE(xvfb.running());
    ScratchFolder folder;
    ASSERT_TRUE(folder.ready());
    folder.writeSettings("detail = high\n");
    const std::string& display = xvfb.display();
    GameProcess game(folder.path(), display, {"-t", "1000", "-a", "20", "-m"});
    ASSERT_FALSE(waitForWindow(display, "Skarrow", 120).empty()) << game.output();
    xdotool(display, "mousemove 1020 760"); // off the buttons
    sleepSeconds(3);
    const std::string shot = screenshotIn(folder, display, "menu.png");
    xdotool(display, "key Escape");
    EXPECT_EQ(game.wait(60), 0) << game.output();
    ASSERT_FALSE(shot.empty());
    const PictureFile picture(shot);
    ASSERT_TRUE(picture.image);

    // At 1024x768: the title over (256, 0)-(768, 253), the buttons' row at
    // 618-674, the table in the middle.
    const double title = share(picture, core::rect<s32>(280, 80, 740, 170), orange);
    const double left = share(picture, core::rect<s32>(0, 0, 250, 768), green);
    const double right = share(picture, core::rect<s32>(780, 0, 1024, 768), green);
    const struct
    {
        const char* name;
        core::rect<s32> face;
    } buttons[] = {{"Exit", {186, 630, 300, 664}}, {"Options", {454, 630, 570, 664}},
                   {"Play", {722, 630, 838, 664}}};
    std::printf("orange title %.2f, green left %.2f right %.2f\n", title, left, right);
    EXPECT_GT(title, 0.25) << "the title";
    EXPECT_GT(left, 0.5) << "the forest and grass left of the table";
    EXPECT_GT(right, 0.5) << "the forest and grass right of the table";
    for (const auto& button : buttons)
    {
        const double face = share(picture, button.face, slate);
        std::printf("%s button: %.2f slate\n", button.name, face);
        EXPECT_GT(face, 0.4) << button.name;
    }
}
