// The high-score table: its order and its file, on real files.
#include "files/score_table.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <string>
#include <vector>

namespace
{
struct HighScores : ::testing::Test
{
    std::vector<HighScore> table() const
    {
        return std::vector<HighScore>(scores.entries().begin(), scores.entries().end());
    }
    int load(const std::string& content)
    {
        writeFile(dir.file("scores"), content);
        return scores.load(dir.file("scores").c_str());
    }
    std::string save()
    {
        scores.save(dir.file("scores").c_str());
        return readFile(dir.file("scores"));
    }

    TempDir dir;
    ScoreTable scores;
};
} // namespace

TEST_F(HighScores, ANewGameSortsBeforeOlderEntriesOfTheSameScore)
{
    EXPECT_EQ(load("12 95.5 180\n7 40 180\n"), 2);
    scores.append(HighScore{3, 180, -30.0f, 0.5f});
    scores.sort();
    const auto rows = table();
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].time, -30.0f);
    EXPECT_EQ(rows[1].time, 40.0f);
    EXPECT_EQ(rows[2].time, 95.5f);
    EXPECT_EQ(rows[2].accuracy, 0.0f); // accuracy is not kept in the file
}

TEST_F(HighScores, ReadingAcceptsEveryLayoutOfCompleteRecords)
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
        scores.clear();
        EXPECT_EQ(load(file.content), file.entries) << file.content;
    }
    scores.clear();
    EXPECT_EQ(scores.load(dir.file("missing").c_str()), 0);
}

TEST_F(HighScores, WritingKeepsTheFormatAndEveryEntry)
{
    scores.append(HighScore{0, 0, -12.5f, 0.0f}); // still the newest
    scores.append(HighScore{4, 60, 1234567.8f, 0.5f});
    scores.append(HighScore{2, 10, 40.0f, 0.5f});
    EXPECT_EQ(save(), "0 12.5 0\n4 1.23457e+06 60\n2 40 10\n");

    scores.clear();
    EXPECT_EQ(scores.load(dir.file("scores").c_str()), 3);
    const auto rows = table();
    EXPECT_EQ(rows[0].kills, 0); // the zero-kill game survived
    EXPECT_EQ(rows[0].time, 12.5f);
    EXPECT_EQ(rows[1].time, 1234570.0f);
    EXPECT_EQ(rows[2].score, 10);
}

TEST_F(HighScores, AnEmptyTableLeavesTheFileAsItWas)
{
    writeFile(dir.file("scores"), "");
    EXPECT_EQ(save(), "");
    writeFile(dir.file("scores"), "not touched");
    EXPECT_EQ(save(), "not touched");
}

TEST_F(HighScores, AFailedSaveKeepsTheOldFile)
{
    writeFile(dir.file("scores"), "5 10 20\n");
    // The new table is written beside the old file first; make that impossible.
    ASSERT_EQ(mkdir(dir.file("scores.tmp").c_str(), 0755), 0);
    scores.append(HighScore{1, 2, 3.0f, 0.0f});
    testing::internal::CaptureStdout();
    EXPECT_FALSE(scores.save(dir.file("scores").c_str()));
    const std::string message = testing::internal::GetCapturedStdout();
    EXPECT_NE(message.find("Could not save the high scores"), std::string::npos);
    EXPECT_EQ(readFile(dir.file("scores")), "5 10 20\n");
}
