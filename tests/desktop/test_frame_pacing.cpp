// The frame loop at rest: how often it draws in front, behind other windows,
// paused and minimised, and the frame-rate cap, with the real binary under
// Xvfb and openbox (the CPU the game child uses read from /proc).
#include "desktop/frame_pacer.h"
#include "scratch_folder.h"
#include "window_manager.h"
#include "window_session.h"

#include <gtest/gtest.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

namespace
{
double now()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// The process's CPU time so far (all its threads, the renderer's too), in seconds.
double cpuSeconds(pid_t pid)
{
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const size_t close = text.rfind(')');
    if (close == std::string::npos)
        return -1;
    std::istringstream fields(text.substr(close + 2));
    std::string field;
    unsigned long long utime = 0, stime = 0;
    // After the name: state is field 3; utime and stime are fields 14 and 15.
    for (int number = 3; number <= 15 && fields >> field; ++number)
    {
        if (number == 14)
            utime = std::stoull(field);
        if (number == 15)
            stime = std::stoull(field);
    }
    return static_cast<double>(utime + stime) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

// The share of one core the process uses over the next while.
double cpuShare(pid_t pid, double seconds)
{
    const double cpu = cpuSeconds(pid), start = now();
    sleepSeconds(seconds);
    return (cpuSeconds(pid) - cpu) / (now() - start);
}

// The highest "fps N" the caption shows while sampled over a while.
int highestCaptionFps(const std::string& display, const std::string& window, double seconds)
{
    int highest = -1;
    for (double waited = 0; waited < seconds; waited += 0.25)
    {
        std::smatch m;
        const std::string name = windowName(display, window);
        if (std::regex_search(name, m, std::regex(R"(fps (\d+))")))
            highest = std::max(highest, std::stoi(m[1]));
        sleepSeconds(0.25);
    }
    return highest;
}

// Another client's small window (an OtherClient's) moved to the screen's far
// corner and put in front, as a player turning to a chat would; its id, or ""
// when it did not show.
std::string otherWindowInFront(const std::string& display)
{
    const std::string window = waitForWindow(display, "Other client", 30);
    if (window.empty())
        return window;
    xdotool(display, "windowmove --sync " + window + " 1000 800");
    xdotool(display, "windowactivate --sync " + window);
    return window;
}

} // namespace

TEST(FramePlan, DrawsAsOftenAsTheWindowCanBeSeen)
{
    const double none = 0.0, background = 1.0 / kBackgroundFps;
    const struct
    {
        const char* what;
        WindowView window; // inFront, minimised, paused, restShown, covered, exposed, wanted, unchanged
        float maxFps;
        bool draw;
        double seconds;
    } cases[] = {
        {"in front, no cap", {true, false, false, false}, 0.0f, true, none},
        {"in front, capped", {true, false, false, false}, 20.0f, true, 0.05},
        {"in front, a cap below ten", {true, false, false, false}, 4.0f, true, 0.1},
        {"paused in front: the paused picture once", {true, false, true, false}, 500.0f, true, background},
        {"paused in front, shown: nothing changes until the player plays on", {true, false, true, true}, 0.0f, false, background},
        {"paused in front, a note or a picture to save", {true, false, true, true, false, false, true}, 0.0f, true, background},
        {"paused in front, the picture lost", {true, false, true, true, false, true}, 0.0f, true, background},
        {"behind another window in the menu", {false, false, false, false}, 0.0f, true, background},
        {"behind another window, a cap above ten", {false, false, false, false}, 200.0f, true, background},
        {"behind another window, a cap below ten", {false, false, false, false}, 5.0f, true, 0.1},
        {"paused behind another window: the paused picture once", {false, false, true, false}, 0.0f, true, background},
        {"paused behind another window, shown", {false, false, true, true}, 0.0f, false, background},
        {"minimised in the menu", {false, true, false, true}, 0.0f, false, background},
        {"minimised, with the focus still reported", {true, true, false, true}, 500.0f, false, background},
        {"fully covered in the menu, the rest begins", {false, false, false, false, true}, 0.0f, true, background},
        {"fully covered in the menu", {false, false, false, true, true}, 0.0f, false, background},
        {"fully covered, in front", {true, false, false, true, true}, 0.0f, false, background},
        {"paused out of sight, the picture asked for again", {false, false, true, true, false, true}, 0.0f, true, background},
        {"minimised, asked for a picture", {false, true, false, true, false, true}, 0.0f, true, background},
        // The menu whose picture would come out as the one shown: the loop
        // wakes at its rate for the player's hands and draws nothing.
        {"the menu in front, nothing new", {true, false, false, false, false, false, false, true}, 60.0f, false, 1.0 / 60.0},
        {"the menu in front, nothing new, the picture lost", {true, false, false, false, false, true, false, true}, 60.0f, true, 1.0 / 60.0},
        {"the menu behind another window, nothing new", {false, false, false, false, false, false, false, true}, 60.0f, false, background},
        {"paused, unchanged: the paused picture once all the same", {true, false, true, false, false, false, false, true}, 0.0f, true, background},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        const FramePlan plan = planFrame(c.window, c.maxFps);
        EXPECT_EQ(plan.draw, c.draw);
        EXPECT_NEAR(plan.seconds, c.seconds, 1e-9);
    }
}

// A note shown while paused is drawn while it shows, then once more without it.
TEST(FramePlan, ANoteAtRestGoesWithTheFrameAfterIt)
{
    WindowView paused{true, false, true, false};
    bool drawn[5];
    const bool wanted[5] = {false, true, true, false, false};
    for (int frame = 0; frame < 5; ++frame)
    {
        paused.wanted = wanted[frame];
        const FramePlan plan = planFrame(paused, 0.0f);
        drawn[frame] = plan.draw;
        paused.restShown = plan.resting;
    }
    const bool expected[5] = {true, true, true, true, false};
    for (int frame = 0; frame < 5; ++frame)
        EXPECT_EQ(drawn[frame], expected[frame]) << "frame " << frame;
}

TEST(FramePlan, MenuRestsAtItsOwnRateAndPlayAtTheScreensUnlessCapped)
{
    const struct
    {
        const char* what;
        bool menu;
        float menuFps, maxFps;
        bool vsyncHolds;
        double refresh;
        float fps;
    } cases[] = {
        {"the menu at its rate", true, 60.0f, 0.0f, false, 60.0, 60.0f},
        {"the menu under a lower cap", true, 60.0f, 30.0f, false, 60.0, 30.0f},
        {"the menu under a higher cap", true, 60.0f, 144.0f, true, 144.0, 60.0f},
        {"the menu asked for more than the screen shows", true, 200.0f, 0.0f, false, 60.0, 200.0f},
        {"play without vsync: the screen's rate", false, 60.0f, 0.0f, false, 75.0, 75.0f},
        {"play held by vsync: no cap of ours", false, 60.0f, 0.0f, true, 60.0, 0.0f},
        {"play capped above the screen's rate", false, 60.0f, 120.0f, false, 60.0, 120.0f},
        {"play capped below it, vsync holding", false, 60.0f, 30.0f, true, 60.0, 30.0f},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        EXPECT_FLOAT_EQ(frontFps(c.menu, c.menuFps, c.maxFps, c.vsyncHolds, c.refresh), c.fps);
    }
}

// Behind another window in the menu the game draws at most ten frames a
// second; paused behind it, and minimised, it draws nothing and sleeps, and
// still answers the player who comes back.
TEST(FramePacing, RestsBehindOtherWindowsAndWhenMinimised)
{
    ManagedScreen screen("1280x1024x24");
    ASSERT_TRUE(screen.ready()) << "Xvfb or openbox did not start";
    ScratchFolder& folder = screen.folder;
    const std::string& display = screen.xvfb.display();

    GameProcess game(folder.path(), display, {"-r", "640x480", "-t", "0", "-a", "20", "-m"});
    const std::string window = waitForWindow(display, "Skarrow", 120);
    ASSERT_FALSE(window.empty()) << game.output();
    sleepSeconds(2);
    xdotool(display, "windowactivate --sync " + window);
    sleepSeconds(2);
    const double inFrontShare = cpuShare(game.id(), 2);

    OtherClient other(display);
    const std::string otherWindow = otherWindowInFront(display);
    ASSERT_FALSE(otherWindow.empty());
    // The caption's count spans a second and a half, and the one that began
    // in front shows until the next.
    sleepSeconds(3.5);
    const int behindFps = highestCaptionFps(display, window, 3);
    EXPECT_GE(behindFps, 1) << "the menu stopped drawing behind another window";
    // The caption's count rounds up: at ten frames a second, a count that
    // begins on a slow frame and whose fifteenth is a quick one runs to a
    // sixteenth, just past a second and a half, and reads 11. The menu in
    // front draws 20 or more.
    EXPECT_LE(behindFps, 11) << "the menu behind another window";

    // The other window grows over the whole screen: nothing of the game shows.
    const auto cover = [&](bool whole) {
        xdotool(display, "windowmove --sync " + otherWindow + (whole ? " 0 0" : " 1000 800"));
        xdotool(display, "windowsize --sync " + otherWindow + (whole ? " 1280 1024" : " 200 150"));
        sleepSeconds(1);
    };
    cover(true);
    const double coveredShare = cpuShare(game.id(), 3);
    EXPECT_LE(coveredShare, 0.03) << "the menu under a window that covers it";
    cover(false);

    // Into play, then away: play pauses and the picture stands.
    xdotool(display, "windowactivate --sync " + window);
    sleepSeconds(1);
    holdKey(display, "Return");
    sleepSeconds(1);
    xdotool(display, "windowactivate --sync " + otherWindow);
    sleepSeconds(1);
    const double pausedShare = cpuShare(game.id(), 4);
    EXPECT_LE(pausedShare, 0.10) << "paused behind another window; in front the menu took "
                                 << inFrontShare;

    // Covered and uncovered while paused: the window system asks for the
    // lost picture, and the paused one comes back.
    const std::string before = folder.file("paused.png"), after = folder.file("uncovered.png");
    ASSERT_TRUE(screenshot(display, before));
    cover(true);
    cover(false);
    ASSERT_TRUE(screenshot(display, after));
    EXPECT_LT(imageDifference(before, after, Region{0, 0, 600, 440}), 0.02)
        << "the paused picture did not come back";

    xdotool(display, "windowminimize --sync " + window);
    sleepSeconds(1);
    const double minimisedShare = cpuShare(game.id(), 4);
    EXPECT_LE(minimisedShare, 0.03) << "minimised";
    std::printf("CPU: menu in front %.0f %%, menu covered %.1f %%, paused behind another window "
                "%.1f %%, minimised %.1f %%; menu behind another window %d fps\n",
                inFrontShare * 100, coveredShare * 100, pausedShare * 100, minimisedShare * 100,
                behindFps);

    // Back, and the game still answers: Escape ends the game, Escape quits.
    xdotool(display, "windowactivate --sync " + window);
    sleepSeconds(1);
    endTheGameAndQuit(display);
    EXPECT_EQ(game.wait(60), 0) << game.output();
}

// In front, the menu draws at menu_fps and play at the screen's rate: Xvfb's
// GLX refuses vsync and its screen reports no rate, which reads as 60. A
// max_fps the player set holds play instead (one above 60 is in the pacer's
// table: a loaded machine may not draw that fast, which says nothing here).
TEST(FramePacing, MenuAndPlayKeepToTheirRates)
{
    ManagedScreen screen("1024x768x24");
    ASSERT_TRUE(screen.ready()) << "Xvfb or openbox did not start";
    ScratchFolder& folder = screen.folder;
    const std::string& display = screen.xvfb.display();
    const struct
    {
        const char* settings;
        int menuMost, playMost, playLeast;
    } cases[] = {
        {"", 61, 61, 11},
        {"menu_fps = 25\n", 26, 61, 11},
        {"max_fps = 40\nmenu_fps = 30\n", 31, 41, 11},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.settings);
        folder.writeSettings(c.settings);
        GameProcess game(folder.path(), display, {"-r", "320x240", "-t", "0", "-a", "0", "-m"});
        const std::string window = waitForWindow(display, "Skarrow", 120);
        ASSERT_FALSE(window.empty()) << game.output();
        xdotool(display, "windowactivate --sync " + window);
        sleepSeconds(2);
        const int menu = highestCaptionFps(display, window, 3);
        EXPECT_GE(menu, 11) << "the menu in front draws more than the background's rate";
        EXPECT_LE(menu, c.menuMost);
        holdKey(display, "Return");
        sleepSeconds(2); // the caption's count began in the menu
        const int play = highestCaptionFps(display, window, 3);
        EXPECT_GE(play, c.playLeast);
        EXPECT_LE(play, c.playMost);
        std::printf("menu %d fps, play %d fps\n", menu, play);
        endTheGameAndQuit(display);
        EXPECT_EQ(game.wait(60), 0) << game.output();
    }
}

TEST(FramePacing, MaxFpsKeepsTheCaptionAtTheCap)
{
    ManagedScreen screen("1024x768x24");
    ASSERT_TRUE(screen.ready()) << "Xvfb or openbox did not start";
    ScratchFolder& folder = screen.folder;
    folder.writeSettings("max_fps = 20\n");
    const std::string& display = screen.xvfb.display();

    GameProcess game(folder.path(), display, {"-r", "320x240", "-t", "0", "-a", "0", "-m"});
    const std::string window = waitForWindow(display, "Skarrow", 120);
    ASSERT_FALSE(window.empty()) << game.output();
    xdotool(display, "windowactivate --sync " + window);
    sleepSeconds(3);
    const int fps = highestCaptionFps(display, window, 4);
    EXPECT_GE(fps, 11) << "in front, the menu is drawn at more than the background's rate";
    EXPECT_LE(fps, 21);
    xdotool(display, "key Escape");
    EXPECT_EQ(game.wait(60), 0) << game.output();
}

// Paused with the window in front the picture stands: the game rests as it
// does behind other windows, and still draws what the player asks for (F12's
// picture) and plays on at Enter.
TEST(FramePacing, PausedInFrontRestsAndStillAnswers)
{
    ManagedScreen screen("1280x1024x24");
    ASSERT_TRUE(screen.ready()) << "Xvfb or openbox did not start";
    ScratchFolder& folder = screen.folder;
    const std::string& display = screen.xvfb.display();
    const std::string pictures = folder.file("pictures");
    GameProcess game(folder.path(), display, {"-r", "640x480", "-t", "0", "-a", "20", "-m"},
                     {{"XDG_PICTURES_DIR", pictures}});
    const std::string window = waitForWindow(display, "Skarrow", 120);
    ASSERT_FALSE(window.empty()) << game.output();
    sleepSeconds(2);
    xdotool(display, "windowactivate --sync " + window);
    sleepSeconds(1);
    holdKey(display, "Return");
    sleepSeconds(1);
    const double playShare = cpuShare(game.id(), 2);

    // Away and back: play stays paused, in front.
    OtherClient other(display);
    const std::string otherWindow = otherWindowInFront(display);
    ASSERT_FALSE(otherWindow.empty());
    sleepSeconds(1);
    xdotool(display, "windowactivate --sync " + window);
    sleepSeconds(1);
    const double pausedShare = cpuShare(game.id(), 4);
    std::printf("CPU: play in front %.0f %%, paused in front %.1f %%\n", playShare * 100,
                pausedShare * 100);
    EXPECT_LE(pausedShare, 0.10) << "paused in front; in play the game took " << playShare;

    const std::string shown = folder.file("paused.png");
    ASSERT_TRUE(screenshot(display, shown));
    xdotool(display, "key F12");
    sleepSeconds(3); // the note comes and goes
    const std::string folderOfPictures = pictures + "/Skarrow";
    std::string listing;
    runCommand("ls " + folderOfPictures, &listing);
    EXPECT_FALSE(listing.empty()) << "F12 saved nothing while paused in front";
    const std::string after = folder.file("after-note.png");
    ASSERT_TRUE(screenshot(display, after));
    EXPECT_LT(imageDifference(shown, after, Region{0, 0, 639, 479}), 0.02)
        << "the note stayed on the paused picture";

    // Enter plays on: the game draws again, as often as before.
    holdKey(display, "Return");
    sleepSeconds(1);
    EXPECT_GT(cpuShare(game.id(), 2), pausedShare) << "playing on did not draw again";
    endTheGameAndQuit(display);
    EXPECT_EQ(game.wait(60), 0) << game.output();
}

// The caption is set only when its text changes: each setting makes the X
// server tell every listener and the window manager draw the title again. Its
// name property, watched for a while, changes no more often than its count
// of frames a second, and never to the text it had.
TEST(FramePacing, TheCaptionIsSetOnlyWhenItsTextChanges)
{
    Xvfb xvfb("320x240x24");
    ASSERT_TRUE(xvfb.running());
    ScratchFolder folder;
    ASSERT_TRUE(folder.ready());
    GameProcess game(folder.path(), xvfb.display(), {"-r", "320x240", "-t", "0", "-a", "0", "-m"});
    const std::string window = waitForWindow(xvfb.display(), "Skarrow", 120);
    ASSERT_FALSE(window.empty()) << game.output();
    sleepSeconds(2); // past the first frames, whose count starts from nothing

    Display* x = XOpenDisplay(xvfb.display().c_str());
    ASSERT_TRUE(x);
    const Window id = std::strtoul(window.c_str(), nullptr, 10);
    XSelectInput(x, id, PropertyChangeMask);
    XFlush(x);
    const double seconds = 4.5, start = now();
    int changes = 0, repeats = 0;
    std::string last = windowName(xvfb.display(), window);
    while (now() - start < seconds)
    {
        while (XPending(x) > 0)
        {
            XEvent event;
            XNextEvent(x, &event);
            if (event.type != PropertyNotify || event.xproperty.atom != XA_WM_NAME)
                continue;
            ++changes;
            char* name = nullptr;
            const std::string text = XFetchName(x, id, &name) && name ? name : "";
            if (name)
                XFree(name);
            repeats += text == last ? 1 : 0;
            last = text;
        }
        sleepSeconds(0.01);
    }
    XCloseDisplay(x);
    // The count is made every second and a half.
    EXPECT_LE(changes, 4) << "the caption was set " << changes << " times in " << seconds << " s";
    EXPECT_EQ(repeats, 0) << "set again to the text it had";
    xdotool(xvfb.display(), "key Escape");
    EXPECT_EQ(game.wait(60), 0) << game.output();
}
