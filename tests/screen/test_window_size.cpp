// The window at any size, with the real binary under Xvfb: the menu follows a
// resize by the window manager, the HUD keeps its share of the window's
// height on a larger screen, and F12 saves a picture of the window.
#include "picture_file.h"
#include "scratch_folder.h"
#include "window_manager.h"
#include "window_session.h"

#include <gtest/gtest.h>

#include <irrlicht.h>

#include <dirent.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <regex>
#include <string>
#include <vector>

using namespace irr;

namespace
{
using Picture = PictureFile;

// Puts the pointer in the middle of the window (no window manager: keys go to
// the window under the pointer); returns where the window's inside lies.
Geometry pointAtTheMiddle(const std::string& display, const std::string& window)
{
    const Geometry g = windowGeometry(display, window);
    xdotool(display, "mousemove " + std::to_string(g.x + g.width / 2) + " " + std::to_string(g.y + g.height / 2));
    return g;
}

// The first and last columns of the window's top third that hold the title's
// orange letters (the world behind is green, grey and blue).
std::pair<int, int> titleColumns(const Picture& picture, const Geometry& g)
{
    int first = -1, last = -1;
    for (int x = g.x; x < g.x + g.width; ++x)
        for (int y = g.y; y < g.y + g.height / 3; ++y)
        {
            const video::SColor p = picture.image->getPixel(static_cast<u32>(x), static_cast<u32>(y));
            const int r = static_cast<int>(p.getRed()), green = static_cast<int>(p.getGreen()),
                      b = static_cast<int>(p.getBlue());
            if (r > 180 && r - green > 40 && r - b > 120)
            {
                if (first < 0)
                    first = x - g.x;
                last = x - g.x;
                break;
            }
        }
    return {first, last};
}

// The HUD bar's width in pixels, along a row inside the bar above its text:
// from the sharpest darkening from one column to the next (the bar's left
// edge over the sky) to the sharpest brightening right of it.
int hudBarWidth(const Picture& picture, const Geometry& g, int row)
{
    const int y = g.y + row;
    int left = -1;
    double darkest = 1.0;
    for (int x = g.x + 1; x < g.x + g.width; ++x)
    {
        const double ratio = (picture.brightness(x, y) + 1.0) / (picture.brightness(x - 1, y) + 1.0);
        if (ratio < darkest)
        {
            darkest = ratio;
            left = x;
        }
    }
    int right = -1;
    double brightest = 1.0;
    for (int x = left + 1; left > 0 && x < g.x + g.width; ++x)
    {
        const double ratio = (picture.brightness(x, y) + 1.0) / (picture.brightness(x - 1, y) + 1.0);
        if (ratio > brightest)
        {
            brightest = ratio;
            right = x;
        }
    }
    if (darkest > 0.8 || brightest < 1.25)
        return 0; // no edge as sharp as the bar's
    return right - left;
}

std::vector<std::string> filesIn(const std::string& folder)
{
    std::vector<std::string> names;
    if (DIR* dir = opendir(folder.c_str()))
    {
        while (dirent* entry = readdir(dir))
            if (entry->d_name[0] != '.')
                names.push_back(entry->d_name);
        closedir(dir);
    }
    return names;
}

// A 640x480 game whose pictures folder is pictures, past its first frames
// with the pointer in the middle of its window; window is empty when none came.
struct PicturesGame
{
    PicturesGame(const std::string& folder, const std::string& display, const std::string& pictures)
        : game(folder, display, {"-r", "640x480", "-t", "0", "-a", "0", "-m"},
               {{"XDG_PICTURES_DIR", pictures}}),
          window(waitForWindow(display, "Skarrow", 120))
    {
        if (window.empty())
            return;
        g = pointAtTheMiddle(display, window);
        sleepSeconds(2);
    }
    GameProcess game;
    std::string window;
    Geometry g;
};

// Share of a grid of the picture's pixels that differ clearly from the same
// pixels of the window inside a shot of the whole screen; the rows from
// bottomMargin above the picture's foot are left out.
double differenceFromScreen(const Picture& picture, const Picture& screen, const Geometry& g,
                            int bottomMargin)
{
    const int kGrid = 60;
    const core::dimension2du size = picture.image->getDimension();
    int differing = 0, compared = 0;
    for (int gy = 0; gy < kGrid; ++gy)
        for (int gx = 0; gx < kGrid; ++gx)
        {
            const int x = static_cast<int>(size.Width) * gx / kGrid;
            const int y = (static_cast<int>(size.Height) - bottomMargin) * gy / kGrid;
            const video::SColor p = picture.image->getPixel(static_cast<u32>(x), static_cast<u32>(y));
            const video::SColor q =
                screen.image->getPixel(static_cast<u32>(g.x + x), static_cast<u32>(g.y + y));
            const int delta = std::abs(int(p.getRed()) - int(q.getRed())) +
                              std::abs(int(p.getGreen()) - int(q.getGreen())) +
                              std::abs(int(p.getBlue()) - int(q.getBlue()));
            differing += delta > 30 ? 1 : 0;
            ++compared;
        }
    return static_cast<double>(differing) / compared;
}
} // namespace

// Openbox makes the 1024x768 window 800x600 while the menu shows: the title
// is drawn for the new size, centred and whole.
TEST(WindowSize, TheMenuFollowsAResizeByTheWindowManager)
{
    ManagedScreen screen("1280x1024x24");
    ASSERT_TRUE(screen.ready()) << "Xvfb or openbox did not start";
    ScratchFolder& folder = screen.folder;
    const std::string& display = screen.xvfb.display();

    GameProcess game(folder.path(), display, {"-r", "1024x768", "-t", "0", "-a", "0", "-m"});
    const std::string window = waitForWindow(display, "Skarrow", 120);
    ASSERT_FALSE(window.empty()) << game.output();
    xdotool(display, "windowactivate --sync " + window);
    sleepSeconds(3);
    for (const auto size : {std::make_pair(1024, 768), std::make_pair(800, 600)})
    {
        SCOPED_TRACE(std::to_string(size.first) + "x" + std::to_string(size.second));
        if (size.first != 1024)
        {
            xdotool(display, "windowsize --sync " + window + " " + std::to_string(size.first) + " " +
                                 std::to_string(size.second));
            sleepSeconds(2);
        }
        const Geometry g = windowGeometry(display, window);
        ASSERT_EQ(g.width, size.first);
        ASSERT_EQ(g.height, size.second);
        const std::string shot = folder.file("menu" + std::to_string(size.first) + ".png");
        ASSERT_TRUE(screenshot(display, shot));
        const Picture picture(shot);
        ASSERT_TRUE(picture.image);
        const std::pair<int, int> title = titleColumns(picture, g);
        ASSERT_GE(title.first, 0) << "no title";
        // The title spans the middle half of a 4:3 window.
        const double middle = (title.first + title.second) / 2.0;
        EXPECT_NEAR(middle, g.width / 2.0, g.width * 0.03);
        EXPECT_GT(title.second - title.first, g.width * 0.3);
        EXPECT_LT(title.second - title.first, g.width * 0.55);
    }
    xdotool(display, "key Escape");
    EXPECT_EQ(game.wait(60), 0) << game.output();
}

// In play, the HUD bar takes the same share of the window's height on a
// 1920x1080 screen as in the 1024x768 window it was laid out for.
TEST(InterfaceScale, TheHudKeepsItsShareOfTheWindow)
{
    const struct
    {
        const char* screen;
        const char* size;
        int height;
    } cases[] = {
        {"1024x768x24", "1024x768", 768},
        {"1920x1080x24", "1920x1080", 1080},
    };
    double shares[2] = {0, 0};
    for (int i = 0; i < 2; ++i)
    {
        SCOPED_TRACE(cases[i].size);
        Xvfb xvfb(cases[i].screen);
        ASSERT_TRUE(xvfb.running());
        ScratchFolder folder;
        ASSERT_TRUE(folder.ready());
        const std::string& display = xvfb.display();
        GameProcess game(folder.path(), display, {"-r", cases[i].size, "-t", "0", "-a", "0", "-m"});
        const std::string window = waitForWindow(display, "Skarrow", 120);
        ASSERT_FALSE(window.empty()) << game.output();
        const Geometry g = pointAtTheMiddle(display, window);
        ASSERT_EQ(g.height, cases[i].height);
        sleepSeconds(2);
        holdKey(display, "Return");
        sleepSeconds(2); // the menu fades out
        const std::string shot = folder.file("play.png");
        ASSERT_TRUE(screenshot(display, shot));
        const Picture picture(shot);
        ASSERT_TRUE(picture.image);
        const double scale = cases[i].height / 768.0;
        const int width = hudBarWidth(picture, g, static_cast<int>(3 * scale));
        shares[i] = static_cast<double>(width) / cases[i].height;
        std::printf("HUD bar at %s: %d pixels wide, %.3f of the height\n", cases[i].size, width, shares[i]);
        EXPECT_GT(width, 0) << "no HUD bar";
        endTheGameAndQuit(display);
        EXPECT_EQ(game.wait(60), 0) << game.output();
    }
    EXPECT_NEAR(shares[0], 350.0 / 768.0, 0.02 * 350.0 / 768.0) << "the bar as laid out";
    EXPECT_NEAR(shares[1] / shares[0], 1.0, 0.15);
}

// F12 writes a PNG of the window's size into the pictures folder and play
// goes on; a pictures folder that cannot be made is said in one line.
TEST(Screenshot, F12SavesAPictureOfTheWindow)
{
    Xvfb xvfb("1024x768x24");
    ASSERT_TRUE(xvfb.running());
    for (const bool makeable : {true, false})
    {
        SCOPED_TRACE(makeable ? "a folder that can be made" : "a folder that cannot be made");
        ScratchFolder folder;
        ASSERT_TRUE(folder.ready());
        const std::string& display = xvfb.display();
        // Under a plain file no folder can be made.
        if (!makeable)
            runCommand("touch " + folder.file("file"));
        const std::string pictures = makeable ? folder.file("pictures") : folder.file("file/pictures");
        PicturesGame run(folder.path(), display, pictures);
        GameProcess& game = run.game;
        ASSERT_FALSE(run.window.empty()) << game.output();
        xdotool(display, "key F12"); // a tap: held, the key repeats and saves again
        sleepSeconds(1);
        const std::vector<std::string> files = filesIn(pictures + "/Skarrow");
        if (makeable)
        {
            ASSERT_EQ(files.size(), 1u);
            EXPECT_TRUE(std::regex_match(files[0],
                                         std::regex(R"(Skarrow-\d{4}-\d\d-\d\d_\d\d-\d\d-\d\d\.png)")))
                << files[0];
            const Picture picture(pictures + "/Skarrow/" + files[0]);
            ASSERT_TRUE(picture.image);
            EXPECT_EQ(picture.image->getDimension(), core::dimension2du(640, 480));
        }
        else
        {
            EXPECT_TRUE(files.empty());
        }
        EXPECT_TRUE(game.running()) << "play did not go on";
        xdotool(display, "key Escape");
        EXPECT_EQ(game.wait(60), 0) << game.output();
        EXPECT_EQ(game.output().find("Could not make the folder \"" + pictures + "/Skarrow\" for screenshots\n") !=
                      std::string::npos,
                  !makeable)
            << game.output();
    }
}

// F12's picture is what the window shows, in the menu and in play: taken from
// the screen the moment after, the two match but for the note at the foot
// that says the picture was saved.
TEST(Screenshot, F12sPictureIsWhatTheWindowShows)
{
    Xvfb xvfb("1024x768x24");
    ASSERT_TRUE(xvfb.running());
    ScratchFolder folder;
    ASSERT_TRUE(folder.ready());
    const std::string& display = xvfb.display();
    const std::string pictures = folder.file("pictures");
    PicturesGame run(folder.path(), display, pictures);
    GameProcess& game = run.game;
    ASSERT_FALSE(run.window.empty()) << game.output();
    const Geometry& g = run.g;
    // The menu's camera flies on between the two: its clouds and hill tops move.
    const struct
    {
        const char* phase;
        double differing; // the most of the picture that may differ
    } phases[] = {{"menu", 0.15}, {"play", 0.03}};
    for (const auto& p : phases)
    {
        const std::string phase = p.phase;
        SCOPED_TRACE(phase);
        if (phase == "play")
        {
            holdKey(display, "Return");
            sleepSeconds(2.5); // the menu has faded and the last note has gone
        }
        const size_t before = filesIn(pictures + "/Skarrow").size();
        xdotool(display, "key F12");
        sleepSeconds(0.3);
        const std::string screenFile = folder.file(phase + "-screen.png");
        ASSERT_TRUE(screenshot(display, screenFile));
        std::vector<std::string> files = filesIn(pictures + "/Skarrow");
        ASSERT_EQ(files.size(), before + 1);
        std::string newest;
        for (const std::string& file : files)
            newest = std::max(newest, file);
        const std::string pictureFile = pictures + "/Skarrow/" + newest;

        const ImageStats stats = imageStats(pictureFile);
        ASSERT_TRUE(stats.loaded);
        EXPECT_GT(stats.meanBrightness, 20) << "a black picture";
        EXPECT_GT(stats.distinctColours, 20) << "a flat picture";
        const Picture picture(pictureFile), screen(screenFile);
        ASSERT_TRUE(picture.image && screen.image);
        ASSERT_EQ(picture.image->getDimension(), core::dimension2du(640, 480));
        const double differing = differenceFromScreen(picture, screen, g, 70);
        std::printf("%s: %.1f %% of the picture differs from the window\n", p.phase, differing * 100);
        EXPECT_LT(differing, p.differing) << "the picture differs from the window";
    }
    endTheGameAndQuit(display);
    EXPECT_EQ(game.wait(60), 0) << game.output();
}

// With crosshair = true a small white cross marks the middle of the view in
// play, and it goes while the player aims down the sights.
TEST(Crosshair, MarksTheMiddleInPlayUntilThePlayerAims)
{
    Xvfb xvfb("1024x768x24");
    ASSERT_TRUE(xvfb.running());
    ScratchFolder folder;
    ASSERT_TRUE(folder.ready());
    // At high, as every test that reads pictures: the middle of the view is then
    // the darker ground, not the fog that low brings near.
    folder.writeSettings("crosshair = true\ndetail = high\n");
    const std::string& display = xvfb.display();
    GameProcess game(folder.path(), display, {"-r", "1024x768", "-t", "0", "-a", "0", "-m"});
    const std::string window = waitForWindow(display, "Skarrow", 120);
    ASSERT_FALSE(window.empty()) << game.output();
    const Geometry g = windowGeometry(display, window);
    const int x = g.x + g.width / 2, y = g.y + g.height / 2;
    xdotool(display, "mousemove " + std::to_string(x) + " " + std::to_string(y));
    sleepSeconds(2);
    const std::string menuShot = folder.file("menu.png");
    ASSERT_TRUE(screenshot(display, menuShot));
    holdKey(display, "Return");
    sleepSeconds(2);
    const std::string playShot = folder.file("play.png");
    ASSERT_TRUE(screenshot(display, playShot));
    xdotool(display, "mousedown 3");
    sleepSeconds(2);
    const std::string aimShot = folder.file("aim.png");
    ASSERT_TRUE(screenshot(display, aimShot));
    xdotool(display, "mouseup 3");
    endTheGameAndQuit(display);
    EXPECT_EQ(game.wait(60), 0) << game.output();

    // The four arms, four pixels out from the middle, white; the corners
    // between them not all so.
    const auto crossShown = [&](const std::string& file) {
        const Picture picture(file);
        if (!picture.image)
            return false;
        const auto white = [&](int px, int py) {
            const video::SColor p = picture.image->getPixel(static_cast<u32>(px), static_cast<u32>(py));
            return p.getRed() > 190 && p.getGreen() > 190 && p.getBlue() > 190;
        };
        const bool arms = white(x - 4, y) && white(x + 4, y) && white(x, y - 4) && white(x, y + 4);
        const bool corners = white(x - 4, y - 4) && white(x + 4, y - 4) && white(x - 4, y + 4) &&
                             white(x + 4, y + 4);
        return arms && !corners;
    };
    EXPECT_FALSE(crossShown(menuShot)) << "a crosshair over the menu";
    EXPECT_TRUE(crossShown(playShot)) << "no crosshair in play";
    EXPECT_FALSE(crossShown(aimShot)) << "the crosshair stayed while aiming";
}
