// The high-score table: its order and its file, on real files.
#include "game.h"
#include "input/input.h"
#include "null_device.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <string>
#include <vector>

namespace
{
struct ScoreTable : ::testing::Test
{
    ScoreTable() { game = Game::create(nd.driver, nd.smgr, &input, nd.gui, nd.cursor, nd.fs); }
    ~ScoreTable() override
    {
        game->scores.clear(); // nothing for the destructor to save into the test folder
        Game::destroy();
    }

    std::vector<Game::HighScore> table() const
    {
        return std::vector<Game::HighScore>(game->scores.begin(), game->scores.end());
    }
    int load(const std::string& content)
    {
        writeFile(dir.file("scores"), content);
        return game->loadScores(dir.file("scores").c_str());
    }
    std::string save()
    {
        game->saveScores(dir.file("scores").c_str());
        return readFile(dir.file("scores"));
    }

    TempDir dir;
    NullDevice nd;
    Input input;
    Game* game;
};
} // namespace

TEST_F(ScoreTable, ANewGameSortsBeforeOlderEntriesOfTheSameScore)
{
    EXPECT_EQ(load("12 95.5 180\n7 40 180\n"), 2);
    game->scores.push_back(Game::HighScore{3, 180, -30.0f, 0.5f});
    game->scores.sort();
    const auto rows = table();
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].time, -30.0f);
    EXPECT_EQ(rows[1].time, 40.0f);
    EXPECT_EQ(rows[2].time, 95.5f);
    EXPECT_EQ(rows[2].accuracy, 0.0f); // accuracy is not kept in the file
}

TEST_F(ScoreTable, ReadingAcceptsEveryLayoutOfCompleteRecords)
{
    const struct
    {
        const char* content;
        int entries;
    } files[] = {
        {"12 95.5 180\n7 40 180\n", 2},
        {"12 95.5 180\n7 40 180", 2},         // no line end after the last record
        {"12 95.5 180\r\n7 40 180\r\n", 2},   // Windows line ends
        {"0 12 0\n5 20 50\n", 2},             // a game without kills is a real entry
        {"12 95.5 180\n7 forty 180\n9 1 1\n", 1}, // a damaged record ends the table
        {"12 95.5 180\n7 40\n", 1},           // so does a truncated one
        {"", 0},
        {"\x01\x02junk", 0},
    };
    for (const auto& file : files)
    {
        game->scores.clear();
        EXPECT_EQ(load(file.content), file.entries) << file.content;
    }
    game->scores.clear();
    EXPECT_EQ(game->loadScores(dir.file("missing").c_str()), 0);
}

TEST_F(ScoreTable, WritingKeepsTheFormatAndEveryEntry)
{
    game->scores.push_back(Game::HighScore{0, 0, -12.5f, 0.0f}); // still the newest
    game->scores.push_back(Game::HighScore{4, 60, 1234567.8f, 0.5f});
    game->scores.push_back(Game::HighScore{2, 10, 40.0f, 0.5f});
    EXPECT_EQ(save(), "0 12.5 0\n4 1.23457e+06 60\n2 40 10\n");

    game->scores.clear();
    EXPECT_EQ(game->loadScores(dir.file("scores").c_str()), 3);
    const auto rows = table();
    EXPECT_EQ(rows[0].kills, 0); // the zero-kill game survived
    EXPECT_EQ(rows[0].time, 12.5f);
    EXPECT_EQ(rows[1].time, 1234570.0f);
    EXPECT_EQ(rows[2].score, 10);
}

TEST_F(ScoreTable, AnEmptyTableLeavesTheFileAsItWas)
{
    writeFile(dir.file("scores"), "");
    EXPECT_EQ(save(), "");
    writeFile(dir.file("scores"), "not touched");
    EXPECT_EQ(save(), "not touched");
}

TEST_F(ScoreTable, AFailedSaveKeepsTheOldFile)
{
    writeFile(dir.file("scores"), "5 10 20\n");
    // The new table is written beside the old file first; make that impossible.
    ASSERT_EQ(mkdir(dir.file("scores.tmp").c_str(), 0755), 0);
    game->scores.push_back(Game::HighScore{1, 2, 3.0f, 0.0f});
    testing::internal::CaptureStdout();
    EXPECT_FALSE(game->saveScores(dir.file("scores").c_str()));
    const std::string message = testing::internal::GetCapturedStdout();
    EXPECT_NE(message.find("Could not save the high scores"), std::string::npos);
    EXPECT_EQ(readFile(dir.file("scores")), "5 10 20\n");
}
