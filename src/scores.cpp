// The high-score table and its file "scores": one "kills time score" line per
// finished game, in table order.
#include "game.h"

#include <cmath>
#include <cstdio>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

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

bool writeAll(int fd, const std::string& content)
{
    const char* data = content.data();
    size_t left = content.size();
    while (left > 0)
    {
        const ssize_t written = ::write(fd, data, left);
        if (written <= 0)
            return false;
        data += written;
        left -= static_cast<size_t>(written);
    }
    return true;
}

// Writes the whole content beside the file and renames it over the old one only
// once it is safely on disk, so a crash or a full disk never loses the table.
bool replaceFile(const char* name, const std::string& content)
{
    const std::string temporary = std::string(name) + ".tmp";
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0)
        return false;
    bool ok = writeAll(fd, content) && ::fsync(fd) == 0;
    ok = ::close(fd) == 0 && ok;
    ok = ok && std::rename(temporary.c_str(), name) == 0;
    if (!ok)
        std::remove(temporary.c_str());
    return ok;
}
} // namespace

bool Game::saveScores(const char* name)
{
    if (scores.empty())
        return true;
    if (replaceFile(name, formatScores(scores)))
        return true;
    std::printf("Could not save the high scores to \"%s\"\n", name);
    std::fflush(stdout); // said when a game ends, not only at exit
    return false;
}
