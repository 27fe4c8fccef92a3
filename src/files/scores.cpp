// The high-score table and its file "scores": one "kills time score" line per
// finished game, in table order.
#include "game.h"
#include "replace_file.h"
#include "text/translate.h"

#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

bool Game::HighScore::operator<(const HighScore& other) const
{
    if (score != other.score)
        return score > other.score;
    return time < other.time;
}

void Game::readScores(std::istream& in, std::list<HighScore>& table)
{
    // Every complete record counts, a game without kills too; the first record
    // that does not read ends the table.
    int kills = 0;
    float time = 0.0f;
    int score = 0;
    while (in >> kills >> time >> score)
        table.push_back(HighScore{kills, score, time, 0.0f});
}

int Game::loadScores(const char* name)
{
    scoresStamp = FileStamp::of(name); // before the read: a newer file is read again later
    std::ifstream in(name);
    if (!in)
        return 0;
    readScores(in, scores);
    return static_cast<int>(scores.size());
}

namespace
{
std::string formatScores(const std::list<Game::HighScore>& scores)
{
    std::ostringstream text;
    for (const Game::HighScore& entry : scores)
        text << entry.kills << ' ' << std::fabs(static_cast<double>(entry.time)) << ' '
             << entry.score << '\n';
    return text.str();
}

} // namespace

bool Game::saveScores(const char* name)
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
