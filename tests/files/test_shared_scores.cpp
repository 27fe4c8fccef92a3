// One scores file for two copies of the game: each finished game is merged
// into the file as it stands, under the lock beside it, and a copy in the menu
// shows what the other saved. Another copy is played by the test itself,
// writing the file as the game does.
#include "game_world.h"
#include "player.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <thread>

using namespace irr;

namespace
{
struct SharedScores : ::testing::Test
{
    void SetUp() override { ASSERT_TRUE(world.ready); }

    Game& game() { return *world.game; }
    // One game from the menu: Enter, a while of play with the given score, Escape.
    void playOneGame(int score, float seconds)
    {
        world.key(KEY_RETURN, true);
        world.step(0.1f);
        world.key(KEY_RETURN, false);
        world.step(0.25f, static_cast<int>(seconds / 0.25f));
        game().player->score = score;
        game().player->kills = score / 10;
        world.key(KEY_ESCAPE, true);
        world.key(KEY_ESCAPE, false);
        world.step(0.0f);
        ASSERT_TRUE(game().menu);
    }
    std::string scores() const { return readFile(world.folder.file("scores")); }
    // Rows of the table as shown, "kills time score", the newest with its minus.
    std::vector<std::string> shown()
    {
        std::vector<std::string> rows;
        for (const Game::HighScore& entry : game().scores.entries())
        {
            char row[64];
            std::snprintf(row, sizeof row, "%d %g %d", entry.kills, entry.time, entry.score);
            rows.push_back(row);
        }
        return rows;
    }

    GameWorld world{0};
};
} // namespace

// The other copy saved a game after this one read the file at start-up.
TEST_F(SharedScores, AFinishedGameIsMergedIntoTheFileAsItStands)
{
    writeFile(world.folder.file("scores"), "9 30 90\n");
    playOneGame(50, 10.0f);
    EXPECT_EQ(scores(), "9 30 90\n5 10 50\n");
    EXPECT_EQ(shown(), (std::vector<std::string>{"9 30 90", "5 -10 50"}));
}

// The other copy holds the lock, has read the file and writes its game late:
// this copy waits for it, and neither game is lost.
TEST_F(SharedScores, ACopyWaitsForTheLockOfAnother)
{
    writeFile(world.folder.file("scores"), "9 30 90\n");
    const int lock = open(world.folder.file("scores.lock").c_str(), O_RDWR | O_CREAT, 0644);
    ASSERT_GE(lock, 0);
    ASSERT_EQ(flock(lock, LOCK_EX), 0);
    const std::string seen = scores(); // the other copy's read

    std::atomic<bool> ended(false);
    std::thread thisCopy([&] {
        playOneGame(50, 10.0f);
        ended = true;
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    EXPECT_FALSE(ended) << "saved without waiting for the lock";
    writeFile(world.folder.file("scores.new"), seen + "7 20 70\n");
    ASSERT_EQ(rename(world.folder.file("scores.new").c_str(), world.folder.file("scores").c_str()), 0);
    close(lock); // lets go of the lock
    thisCopy.join();
    EXPECT_EQ(scores(), "9 30 90\n7 20 70\n5 10 50\n");
}

// A copy in the menu shows the other's games within a second or so, and its
// own newest game stays marked.
TEST_F(SharedScores, TheMenuShowsWhatAnotherCopySaved)
{
    playOneGame(50, 10.0f);
    world.step(0.5f, 4);
    EXPECT_EQ(shown(), (std::vector<std::string>{"5 -10 50"}));

    writeFile(world.folder.file("scores.new"), "12 40 120\n5 10 50\n");
    ASSERT_EQ(rename(world.folder.file("scores.new").c_str(), world.folder.file("scores").c_str()), 0);
    world.step(0.5f, 3);
    EXPECT_EQ(shown(), (std::vector<std::string>{"12 40 120", "5 -10 50"}));

    // The next game clears the mark, as ever.
    playOneGame(30, 4.0f);
    EXPECT_EQ(shown(), (std::vector<std::string>{"12 40 120", "5 10 50", "3 -4 30"}));
    EXPECT_EQ(scores(), "12 40 120\n5 10 50\n3 4 30\n");
}

// A game that could not be saved is not lost: the next save carries it too.
TEST_F(SharedScores, AGameThatCouldNotBeSavedGoesWithTheNext)
{
    writeFile(world.folder.file("scores"), "9 30 90\n");
    ASSERT_EQ(mkdir(world.folder.file("scores.tmp").c_str(), 0755), 0); // no room for the new file
    testing::internal::CaptureStdout();
    playOneGame(50, 10.0f);
    EXPECT_NE(testing::internal::GetCapturedStdout().find("Could not save the high scores"), std::string::npos);
    EXPECT_EQ(scores(), "9 30 90\n");
    EXPECT_EQ(shown(), (std::vector<std::string>{"9 30 90", "5 -10 50"}));

    ASSERT_EQ(rmdir(world.folder.file("scores.tmp").c_str()), 0);
    playOneGame(20, 4.0f);
    EXPECT_EQ(scores(), "9 30 90\n5 10 50\n2 4 20\n");
}
