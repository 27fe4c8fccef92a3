// The high-score table and its file "scores": one "kills time score" line per
// finished game, in table order.
#include "score_table.h"

#include "replace_file.h"
#include "text/translate.h"

#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

bool HighScore::operator<(const HighScore& other) const
{
    if (score != other.score)
        return score > other.score;
    return time < other.time;
}

void ScoreTable::read(std::istream& in, std::list<HighScore>& table)
{
    // Every complete record counts, a game without kills too; the first record
    // that does not read ends the table.
    int kills = 0;
    float time = 0.0f;
    int score = 0;
    while (in >> kills >> time >> score)
        table.push_back(HighScore{kills, score, time, 0.0f});
}

int ScoreTable::load(const char* name)
{
    stamp = FileStamp::of(name); // before the read: a newer file is read again later
    std::ifstream in(name);
    if (!in)
        return 0;
    read(in, scores);
    return static_cast<int>(scores.size());
}

namespace
{
std::string formatScores(const std::list<HighScore>& scores)
{
    std::ostringstream text;
    for (const HighScore& entry : scores)
        text << entry.kills << ' ' << std::fabs(static_cast<double>(entry.time)) << ' '
             << entry.score << '\n';
    return text.str();
}

} // namespace

bool ScoreTable::save(const char* name) const
{
    if (scores.empty())
        return true;
    // Never in place: a crash or a full disk must not lose the table.
    if (replaceFile(name, formatScores(scores)))
        return true;
    std::printf(tr("Could not save the high scores to \"%s\"\n"), name);
    std::fflush(stdout); // said when a game ends, not only at exit
    return false;
}

void ScoreTable::markAllSeen()
{
    for (HighScore& entry : scores)
        entry.time = std::fabs(entry.time);
    for (HighScore& entry : unsaved)
        entry.time = std::fabs(entry.time);
}
