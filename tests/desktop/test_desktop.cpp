// The game at home on a player's desktop, with the real binary under Xvfb:
// another window taking the focus (with Debian's openbox as the window
// manager), fullscreen on a screen larger than the game's usual window, a
// console that goes away, and two copies sharing one scores file.
#include "scratch_folder.h"
#include "window_manager.h"
#include "window_session.h"

#include <gtest/gtest.h>

#include <chrono>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace
{
const char* const kOldScores = "12 95.5 180\n7 40 120\n";

double now()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

std::pair<int, int> pointer(const std::string& display)
{
    std::string text;
    runCommand("DISPLAY=" + display + " xdotool getmouselocation", &text);
    std::smatch m;
    if (!std::regex_search(text, m, std::regex(R"(x:(\d+) y:(\d+))")))
        return {-1, -1};
    return {std::stoi(m[1]), std::stoi(m[2])};
}

// The rows of a scores file: kills, time, score.
struct Row
{
    int kills;
    float time;
    int score;
};

std::vector<Row> rows(const std::string& file)
{
    std::istringstream in(readFile(file));
    std::vector<Row> table;
    Row row;
    while (in >> row.kills >> row.time >> row.score)
        table.push_back(row);
    return table;
}

} // namespace

// In play, another window takes the focus: the game lets go of the pointer and
// stands still until the player clicks in its window again.
TEST(Focus, AnotherWindowPausesPlayUntilTheClickThatBringsItBack)
{
    ManagedScreen screen("1280x1024x24");
    ASSERT_TRUE(screen.ready()) << "Xvfb or openbox did not start";
    ScratchFolder& folder = screen.folder;
    const std::string& display = screen.xvfb.display();

    GameProcess game(folder.path(), display, {"-r", "800x600", "-t", "0", "-a", "600", "-m"});
    const std::string window = waitForWindow(display, "Skarrow", 120);
    ASSERT_FALSE(window.empty()) << game.output();
    sleepSeconds(3);
    xdotool(display, "windowactivate --sync " + window);
    const Geometry g = windowGeometry(display, window);
    ASSERT_EQ(g.width, 800);
    // The view below the HUD bar and away from the note in the middle.
    const Region view{g.x, g.y + 40, g.x + g.width - 1, g.y + g.height / 2 - 40};

    const double started = now();
    holdKey(display, "Return");
    // Turn round to the crowd's row and look down on it a little.
    for (int turn = 0; turn < 3; ++turn)
    {
        xdotool(display, "mousemove_relative -- 300 8");
        sleepSeconds(0.7);
    }
    sleepSeconds(1);
    const std::string playing1 = folder.file("playing1.png"), playing2 = folder.file("playing2.png");
    ASSERT_TRUE(screenshot(display, playing1));
    sleepSeconds(1.5);
    ASSERT_TRUE(screenshot(display, playing2));
    EXPECT_GT(imageDifference(playing1, playing2, view), 0.0) << "nothing moves in view while playing";

    OtherClient other(display);
    std::string otherWindow = waitForWindow(display, "Other client", 30);
    ASSERT_FALSE(otherWindow.empty());
    xdotool(display, "windowmove --sync " + otherWindow + " 1050 850");
    xdotool(display, "windowactivate --sync " + otherWindow);
    const double away = now();
    xdotool(display, "mousemove 1100 900");
    sleepSeconds(1.5);
    EXPECT_EQ(pointer(display), std::make_pair(1100, 900)) << "the game pulled the pointer back";

    const std::string paused1 = folder.file("paused1.png"), paused2 = folder.file("paused2.png");
    ASSERT_TRUE(screenshot(display, paused1));
    sleepSeconds(3);
    ASSERT_TRUE(screenshot(display, paused2));
    EXPECT_EQ(imageDifference(paused1, paused2, Region{g.x, g.y, g.x + g.width - 1, g.y + g.height - 1}), 0.0)
        << "the crowd or the world moved while paused";
    EXPECT_GT(imageDifference(playing2, paused1, Region{g.x + 300, g.y + 280, g.x + 500, g.y + 320}), 0.2)
        << "no note on the paused screen";
    sleepSeconds(3); // a while longer away

    // Back: a click in the game's window, far from its middle.
    xdotool(display, "mousemove " + std::to_string(g.x + 700) + " " + std::to_string(g.y + 500));
    xdotool(display, "click 1");
    const double back = now();
    sleepSeconds(1.5);
    const std::pair<int, int> middle(g.x + g.width / 2, g.y + g.height / 2);
    EXPECT_EQ(pointer(display), middle) << "play did not go on";
    const std::string resumed = folder.file("resumed.png");
    ASSERT_TRUE(screenshot(display, resumed));
    // The same view as when the game paused. Measured on the sky over the
    // hills: a game starts in the crowd's row, whose nearest clones walk
    // across the rest of the view in the second and a half since the click.
    const Region sky{g.x, g.y + 40, g.x + g.width - 1, g.y + 110};
    EXPECT_LT(imageDifference(paused2, resumed, sky), 0.1) << "the view jumped";

    xdotool(display, "key Escape");
    const double ended = now();
    sleepSeconds(1.5);
    xdotool(display, "key Escape");
    ASSERT_EQ(game.wait(60), 0) << game.output();

    // The clock stood still while the window was away.
    const std::vector<Row> table = rows(folder.file("scores"));
    ASSERT_EQ(table.size(), 1u) << readFile(folder.file("scores"));
    const double played = (ended - started) - (back - away);
    EXPECT_LT(table[0].time, played + 2.0) << "played " << played << " s, away " << back - away << " s";
    EXPECT_GT(table[0].time, 1.0f);
}

// -f covers the whole screen at the desktop's own size, whatever -r says, and
// without a video mode switch.
TEST(Fullscreen, CoversAScreenLargerThanTheUsualWindow)
{
    const struct
    {
        std::vector<std::string> args;
        bool note; // the line that says -r is not used
    } cases[] = {
        {{"-f"}, false},
        {{"-f", "-r", "800x600"}, true},
    };
    Xvfb xvfb("1600x900x24");
    ASSERT_TRUE(xvfb.running());
    WindowManager openbox(xvfb.display());
    ASSERT_TRUE(openbox.running()) << "openbox did not start";
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.args.size() > 1 ? "-f -r 800x600" : "-f");
        ScratchFolder folder;
        std::vector<std::string> args = c.args;
        args.insert(args.end(), {"-t", "0", "-a", "0", "-m"});
        GameProcess game(folder.path(), xvfb.display(), args);
        const std::string window = waitForWindow(xvfb.display(), "Skarrow", 120);
        ASSERT_FALSE(window.empty()) << game.output();
        sleepSeconds(3);
        const Geometry g = windowGeometry(xvfb.display(), window);
        EXPECT_EQ(g.x, 0);
        EXPECT_EQ(g.y, 0);
        EXPECT_EQ(g.width, 1600);
        EXPECT_EQ(g.height, 900);
        xdotool(xvfb.display(), "windowactivate --sync " + window);
        xdotool(xvfb.display(), "key Escape");
        EXPECT_EQ(game.wait(60), 0) << game.output();
        EXPECT_EQ(game.output().find("Fullscreen takes the desktop's own size") != std::string::npos, c.note)
            << game.output();
    }
}

// Standard output and error that lead nowhere: the game starts, plays a game,
// saves it and quits as ever.
struct Console
{
    const char* name;
    const char* shell; // runs the game ("$@") with its console set up so
};

class ConsoleGoneAway : public testing::TestWithParam<Console>
{
};

TEST_P(ConsoleGoneAway, TheGamePlaysAndQuitsWithStatusZero)
{
    Xvfb xvfb("320x240x24");
    ASSERT_TRUE(xvfb.running());
    ScratchFolder folder;
    ASSERT_TRUE(folder.ready());
    writeFile(folder.file("scores"), kOldScores);
    GameProcess game(folder.path(), xvfb.display(), {"-t", "20", "-a", "5", "-r", "320x240", "-m"}, {},
                     {"bash", "-c", GetParam().shell, "bash"});
    ASSERT_TRUE(playOneGameAndQuit(xvfb.display())) << game.output();
    ASSERT_EQ(game.wait(120), 0) << game.output();
    const std::string scores = readFile(folder.file("scores"));
    EXPECT_EQ(rows(folder.file("scores")).size(), 3u) << scores;
    EXPECT_EQ(lineCount(scores), 3) << scores; // nothing but the table
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ConsoleGoneAway,
    testing::Values(
        // A pipe whose reader has gone, as `skarrow | head -n 3` or a closed log.
        Console{"BrokenPipe", "set -o pipefail; \"$@\" 2>&1 | true"},
        // Closed outright: the next file the game opens would take their numbers.
        Console{"Closed", "exec \"$@\" >&- 2>&-"},
        Console{"Full", "exec \"$@\" >/dev/full 2>/dev/full"}),
    [](const testing::TestParamInfo<Console>& info) { return std::string(info.param.name); });

// A double click on the launcher: two copies in one folder, each on a display
// of its own, each finishing a game after both have read the table.
TEST(TwoCopies, EachFinishedGameIsKept)
{
    Xvfb first("320x240x24"), second("320x240x24");
    ASSERT_TRUE(first.running() && second.running());
    ScratchFolder folder;
    ASSERT_TRUE(folder.ready());
    writeFile(folder.file("scores"), kOldScores);
    const std::vector<std::string> args = {"-t", "20", "-a", "5", "-r", "320x240", "-m"};
    GameProcess a(folder.path(), first.display(), args, {}, {}, gameBinary(), folder.file("a.txt"));
    GameProcess b(folder.path(), second.display(), args, {}, {}, gameBinary(), folder.file("b.txt"));
    ASSERT_FALSE(waitForWindow(second.display(), "Skarrow", 180).empty()) << b.output();

    ASSERT_TRUE(playOneQuickGame(first.display())) << a.output();
    ASSERT_TRUE(playOneQuickGame(second.display())) << b.output();
    xdotool(first.display(), "key Escape");
    xdotool(second.display(), "key Escape");
    ASSERT_EQ(a.wait(60), 0) << a.output();
    ASSERT_EQ(b.wait(60), 0) << b.output();

    const std::string scores = readFile(folder.file("scores"));
    EXPECT_EQ(rows(folder.file("scores")).size(), 4u) << scores;
    EXPECT_NE(scores.find("12 95.5 180\n"), std::string::npos) << scores;
    EXPECT_NE(scores.find("7 40 120\n"), std::string::npos) << scores;
}
