// The real game ended from outside after one finished game, while a second is
// being played: by a stop signal, by the window manager's close, by a killed X
// connection, by its window destroyed under it. The finished game is in
// "scores" as soon as it ends, and the one cut short is entered after it as
// Escape would have entered it. The game says what happened in one line of
// its own.
#include "scratch_folder.h"
#include "window_session.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <csignal>
#include <cstdint>
#include <cstring>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace
{
const char* const kOldScores = "12 95.5 180\n7 40 120\n";
// With music, so that a clean end shows in the recording (below).
const std::vector<std::string> kSmallGame = {"-t", "20", "-a", "5", "-r", "320x240"};
// The screen is the window's size: with no window manager the keys go to the
// window under the pointer.
const char* const kScreen = "320x240x24";

// The file as the last rename left it: a rewrite, however identical, gives a
// new inode.
struct Stamp
{
    ino_t inode = 0;
    timespec changed = {};
};

Stamp stampOf(const std::string& path)
{
    struct stat info;
    Stamp stamp;
    if (stat(path.c_str(), &info) == 0)
    {
        stamp.inode = info.st_ino;
        stamp.changed = info.st_mtim;
    }
    return stamp;
}

bool sameStamp(const Stamp& a, const Stamp& b)
{
    return a.inode == b.inode && a.changed.tv_sec == b.changed.tv_sec &&
           a.changed.tv_nsec == b.changed.tv_nsec;
}

// The last line that is not empty.
std::string lastLine(std::string text)
{
    while (!text.empty() && text.back() == '\n')
        text.pop_back();
    return text.substr(text.rfind('\n') + 1);
}

// OpenAL Soft's wave backend writes the RIFF size when the device is closed:
// a run that ended without releasing the sound device leaves it unset.
bool recordingClosed(const std::string& file)
{
    const std::string bytes = readFile(file);
    if (bytes.size() < 44 || bytes.compare(0, 4, "RIFF") != 0)
        return false;
    uint32_t riffSize;
    std::memcpy(&riffSize, bytes.data() + 4, 4);
    return riffSize == bytes.size() - 8;
}

// A folder the game can run in, with an old score table and a recording
// sound device.
struct GameFolder
{
    ScratchFolder dir;
    GameFolder()
    {
        writeFile(dir.file("scores"), kOldScores);
        writeFile(dir.file("alsoft.conf"), "[general]\ndrivers=wave\n[wave]\nfile=" +
                                               dir.file("recording.wav") + "\n");
    }
    std::string scores() const { return readFile(dir.file("scores")); }
};

// Plays one game to its end with Escape, then starts a second one and leaves
// it running; returns the window's id, "" when none showed.
std::string finishOneGameAndStartAnother(const std::string& display)
{
    const std::string window = waitForWindow(display, "Skarrow", 180);
    if (window.empty())
        return window;
    sleepSeconds(2);
    xdotool(display, "mousemove 160 120");
    for (int game = 0; game < 2; ++game)
    {
        if (game == 1)
        {
            xdotool(display, "key Escape"); // ends the first game
            sleepSeconds(1.5);
        }
        holdKey(display, "Return");
        sleepSeconds(1.5);
    }
    return window;
}

// The game in its folder, brought to one finished game and a running one.
struct EndedRun
{
    GameFolder folder;
    Xvfb xvfb{kScreen};
    std::unique_ptr<GameProcess> game;
    std::string window;
    std::string savedScores; // the file once the first game had ended

    void start()
    {
        ASSERT_TRUE(xvfb.running());
        game.reset(new GameProcess(folder.dir.path(), xvfb.display(), kSmallGame,
                                   {{"ALSOFT_CONF", folder.dir.file("alsoft.conf")}}));
        window = finishOneGameAndStartAnother(xvfb.display());
        ASSERT_FALSE(window.empty()) << game->output();
        savedScores = folder.scores();
        // The old table and the finished game, before anything ends the run.
        ASSERT_EQ(lineCount(savedScores), 3) << savedScores;
        ASSERT_NE(savedScores.find("12 95.5 180\n"), std::string::npos) << savedScores;
    }

    // The game cut short is entered too, after what was there.
    void expectCutGameEntered()
    {
        const std::string scores = folder.scores();
        EXPECT_EQ(lineCount(scores), 4) << scores;
        for (size_t line = 0; line < savedScores.size();)
        {
            const size_t end = savedScores.find('\n', line);
            const std::string record = savedScores.substr(line, end + 1 - line);
            EXPECT_NE(scores.find(record), std::string::npos) << record << " lost from:\n" << scores;
            line = end + 1;
        }
    }
};

struct Stop
{
    int signal;
    const char* name;
};

void PrintTo(const Stop& stop, std::ostream* out)
{
    *out << stop.name;
}

class StoppedBySignal : public testing::TestWithParam<Stop>
{
};

struct Break
{
    const char* command; // xdotool's, on the game's window
    const char* line;    // what the game's last line starts with
};

void PrintTo(const Break& cut, std::ostream* out)
{
    *out << cut.command;
}

class LostWindow : public testing::TestWithParam<Break>
{
};
} // namespace

TEST_P(StoppedBySignal, EndsCleanlyEnteringTheGameItCutShort)
{
    const Stop stop = GetParam();
    EndedRun run;
    run.start();
    if (HasFatalFailure())
        return;
    ASSERT_TRUE(run.game->signal(stop.signal));
    ASSERT_EQ(run.game->wait(60), 128 + stop.signal) << run.game->output();

    const std::string output = run.game->output();
    EXPECT_EQ(lastLine(output),
              std::string("Stopped by ") + stop.name + ": the high scores are saved")
        << output;
    run.expectCutGameEntered();
    EXPECT_TRUE(recordingClosed(run.folder.dir.file("recording.wav")))
        << "the sound device was left open";
}

INSTANTIATE_TEST_SUITE_P(Signals, StoppedBySignal,
                         testing::Values(Stop{SIGTERM, "SIGTERM"}, Stop{SIGINT, "SIGINT"},
                                         Stop{SIGHUP, "SIGHUP"}),
                         [](const testing::TestParamInfo<Stop>& info) {
                             return std::string(info.param.name);
                         });

TEST_P(LostWindow, EndsWithOneLineEnteringTheGameItCutShort)
{
    const Break cut = GetParam();
    EndedRun run;
    run.start();
    if (HasFatalFailure())
        return;
    xdotool(run.xvfb.display(), std::string(cut.command) + " " + run.window);
    ASSERT_EQ(run.game->wait(60), 1) << run.game->output();

    const std::string output = run.game->output();
    EXPECT_EQ(lastLine(output).rfind(cut.line, 0), 0u) << output;
    EXPECT_EQ(output.find("X Error"), std::string::npos) << output;
    EXPECT_EQ(output.find("X connection"), std::string::npos) << output;
    run.expectCutGameEntered();
}

INSTANTIATE_TEST_SUITE_P(
    Breaks, LostWindow,
    testing::Values(
        // The server drops the game's connection.
        Break{"windowkill", "Lost the connection to the window system, quitting"},
        // Another client destroys the window; the next request on it fails.
        Break{"windowclose", "Window system error, quitting: Bad"}),
    [](const testing::TestParamInfo<Break>& info) { return std::string(info.param.command); });

// Closed by the window manager in play, by Alt+F4 or by its close button's
// WM_DELETE_WINDOW, the game ends as Escape ends it: it is in the table, and
// the run ends as a quit from the menu does.
TEST(ClosedInPlay, TheGameIsEnteredAsEscapeEntersIt)
{
    const struct
    {
        const char* how;
        bool altF4; // else the close button's message
    } closes[] = {{"Alt+F4", true}, {"WM_DELETE_WINDOW", false}};
    ManagedScreen screen("640x480x24");
    ASSERT_TRUE(screen.ready()) << "Xvfb or openbox did not start";
    const std::string& display = screen.xvfb.display();
    for (const auto& close : closes)
    {
        SCOPED_TRACE(close.how);
        GameFolder folder;
        GameProcess game(folder.dir.path(), display, {"-t", "0", "-a", "5", "-r", "320x240", "-m"});
        const std::string window = waitForWindow(display, "Skarrow", 180);
        ASSERT_FALSE(window.empty()) << game.output();
        sleepSeconds(2);
        xdotool(display, "windowactivate --sync " + window);
        sleepSeconds(1);
        holdKey(display, "Return");
        sleepSeconds(2);
        ASSERT_EQ(folder.scores(), kOldScores) << "nothing is entered before the game ends";
        if (close.altF4)
            xdotool(display, "key alt+F4");
        else
            ASSERT_TRUE(closeWindow(display, window));
        ASSERT_EQ(game.wait(60), 0) << game.output();
        const std::string scores = folder.scores();
        EXPECT_EQ(lineCount(scores), 3) << scores;
        EXPECT_NE(scores.find("12 95.5 180\n"), std::string::npos) << scores;
    }
}

// Before the first frame nothing has been played: the game stops at once, with
// the same line, and leaves the table alone.
TEST(StoppedWhileStarting, SaysSoAndLeavesTheTableAlone)
{
    GameFolder folder;
    Xvfb xvfb(kScreen);
    ASSERT_TRUE(xvfb.running());
    const Stamp before = stampOf(folder.dir.file("scores"));
    GameProcess game(folder.dir.path(), xvfb.display(),
                     {"-t", "3000", "-a", "5", "-r", "320x240", "-m"});
    for (int waited = 0; waited < 600 && game.output().find("Generating") == std::string::npos;
         ++waited)
        sleepSeconds(0.1);
    ASSERT_TRUE(game.signal(SIGTERM));
    ASSERT_EQ(game.wait(60), 128 + SIGTERM) << game.output();

    const std::string output = game.output();
    EXPECT_EQ(output.find("Done."), std::string::npos) << "the forest was planted first";
    EXPECT_EQ(lastLine(output), "Stopped by SIGTERM: the high scores are saved") << output;
    EXPECT_EQ(folder.scores(), kOldScores);
    EXPECT_TRUE(sameStamp(stampOf(folder.dir.file("scores")), before));
}

// A game whose save failed when it ended (here "scores.tmp" is in the way) is
// not lost: the exit tries again.
TEST(ScoresSavedAtTheEnd, AFailedSaveIsTriedAgainAtExit)
{
    GameFolder folder;
    Xvfb xvfb(kScreen);
    ASSERT_TRUE(xvfb.running());
    ASSERT_EQ(mkdir(folder.dir.file("scores.tmp").c_str(), 0755), 0);
    GameProcess game(folder.dir.path(), xvfb.display(), {"-t", "20", "-a", "5", "-r", "320x240", "-m"});
    ASSERT_FALSE(waitForWindow(xvfb.display(), "Skarrow", 180).empty()) << game.output();
    sleepSeconds(2);
    xdotool(xvfb.display(), "mousemove 160 120");
    holdKey(xvfb.display(), "Return");
    sleepSeconds(1.5);
    xdotool(xvfb.display(), "key Escape"); // ends the game: its save fails
    sleepSeconds(1.5);
    EXPECT_EQ(folder.scores(), kOldScores);
    EXPECT_NE(game.output().find("Could not save the high scores"), std::string::npos)
        << game.output();

    ASSERT_EQ(rmdir(folder.dir.file("scores.tmp").c_str()), 0);
    xdotool(xvfb.display(), "key Escape"); // quits from the menu
    ASSERT_EQ(game.wait(60), 0) << game.output();
    const std::string scores = folder.scores();
    EXPECT_EQ(lineCount(scores), 3) << scores;
    EXPECT_NE(scores.find("12 95.5 180\n"), std::string::npos) << scores;
}
