// The real game killed while it saves the high scores: whatever moment the
// kill hits, the previous "scores" file is still there, byte for byte, and the
// next run saves normally. strace stops the game with SIGKILL at the chosen
// system call on the temporary file beside "scores".
#include "scratch_folder.h"
#include "window_session.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

namespace
{
const char* const kOldScores = "12 95.5 180\n7 40 120\n";
const std::vector<std::string> kSmallGame = {"-t", "20", "-a", "5", "-r", "320x240", "-m"};
// The screen is the window's size: with no window manager the keys go to the
// window under the pointer.
const char* const kScreen = "320x240x24";

bool exists(const std::string& path)
{
    struct stat info;
    return stat(path.c_str(), &info) == 0;
}

// A folder the game can run in, with an old score table.
struct GameFolder
{
    ScratchFolder dir;
    GameFolder() { writeFile(dir.file("scores"), kOldScores); }
};

struct KillPoint
{
    const char* call;     // the system call on "scores.tmp" that never returns
    bool temporaryExists; // what the kill leaves beside "scores"
    int temporaryLines;
};

class ScoresKilledDuringSave : public testing::TestWithParam<KillPoint>
{
};
} // namespace

TEST_P(ScoresKilledDuringSave, LeavesThePreviousFileIntact)
{
    const KillPoint point = GetParam();
    Xvfb xvfb(kScreen);
    ASSERT_TRUE(xvfb.running());
    GameFolder folder;
    const std::string temporary = folder.dir.file("scores.tmp");
    const std::vector<std::string> strace = {
        // The name as the game passes it (open, rename) and as strace finds it
        // behind a file descriptor (write, fsync).
        "strace", "-f", "-qq", "-o", "/dev/null", "-P", "scores.tmp", "-P", temporary,
        "-e", "trace=openat,write,fsync,rename,renameat,renameat2",
        "-e", std::string("inject=") + point.call + ":signal=KILL"};

    GameProcess game(folder.dir.path(), xvfb.display(), kSmallGame, {}, strace);
    ASSERT_TRUE(playOneGameAndQuit(xvfb.display())) << game.output();
    ASSERT_EQ(game.wait(120), 128 + 9) << "the save never reached " << point.call << "\n"
                                       << game.output();

    EXPECT_EQ(readFile(folder.dir.file("scores")), kOldScores);
    ASSERT_EQ(exists(temporary), point.temporaryExists);
    if (point.temporaryExists)
        EXPECT_EQ(lineCount(readFile(temporary)), point.temporaryLines);
}

INSTANTIATE_TEST_SUITE_P(
    KillPoints, ScoresKilledDuringSave,
    testing::Values(KillPoint{"openat", false, 0}, // before the temporary file exists
                    KillPoint{"write", true, 0},   // the temporary file is still empty
                    KillPoint{"fsync", true, 3},   // the new table is written, not yet safe
                    KillPoint{"rename,renameat,renameat2", true, 3}), // safe, not in place
    [](const testing::TestParamInfo<KillPoint>& info) {
        const std::string call = info.param.call;
        return call.substr(0, call.find(','));
    });

// What a killed save leaves behind does not stop the next one.
TEST(ScoresAfterAKilledSave, TheNextRunSavesOverTheLeftovers)
{
    Xvfb xvfb(kScreen);
    ASSERT_TRUE(xvfb.running());
    GameFolder folder;
    writeFile(folder.dir.file("scores.tmp"), "3 1");

    GameProcess game(folder.dir.path(), xvfb.display(), kSmallGame);
    ASSERT_TRUE(playOneGameAndQuit(xvfb.display())) << game.output();
    ASSERT_EQ(game.wait(120), 0) << game.output();

    const std::string scores = readFile(folder.dir.file("scores"));
    EXPECT_EQ(lineCount(scores), 3) << scores;
    EXPECT_NE(scores.find("12 95.5 180\n"), std::string::npos) << scores;
    EXPECT_FALSE(exists(folder.dir.file("scores.tmp")));
}
