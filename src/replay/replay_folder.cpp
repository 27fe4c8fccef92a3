#include "replay_folder.h"

#include "files/replace_file.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <sstream>

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
const std::string kSuffix = ".replay";

bool endsWith(const std::string& text, const std::string& end)
{
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// The replays of rows that left the table, and nothing else of the folder.
void removeOthers(const std::string& folder, const std::vector<std::string>& rows)
{
    DIR* dir = opendir(folder.c_str());
    if (!dir)
        return;
    std::vector<std::string> gone;
    while (const dirent* entry = readdir(dir))
    {
        const std::string name = entry->d_name;
        if (endsWith(name, kSuffix) && name != kLastReplay &&
            std::find(rows.begin(), rows.end(), name) == rows.end())
            gone.push_back(name);
    }
    closedir(dir);
    for (const std::string& name : gone)
        unlink((folder + "/" + name).c_str());
}

bool write(const std::string& path, const std::string& bytes)
{
    if (replaceFile(path, bytes))
        return true;
    std::printf("Could not save the replay to \"%s\"\n", path.c_str());
    std::fflush(stdout);
    return false;
}
} // namespace

std::string replayFolder(const std::string& scoresFile)
{
    const size_t slash = scoresFile.rfind('/');
    if (slash == std::string::npos)
        return "replays";
    return scoresFile.substr(0, slash + 1) + "replays";
}

std::string replayName(int kills, int score, float time)
{
    // The time as the scores file has it, so that a row read back from the
    // file names the same replay.
    std::ostringstream name;
    name << kills << '-' << score << '-' << std::fabs(static_cast<double>(time)) << kSuffix;
    return name.str();
}

bool keepReplays(const std::string& folder, const Replay& game, const std::string& gameRow,
                 const std::vector<std::string>& rows)
{
    if (mkdir(folder.c_str(), 0755) != 0 && errno != EEXIST)
    {
        std::printf("Could not make the folder \"%s\" for the replays\n", folder.c_str());
        std::fflush(stdout);
        return false;
    }
    // Encoded once: the last game and its row's replay are the same bytes.
    const std::string bytes = encodeReplay(game);
    bool saved = write(folder + "/" + kLastReplay, bytes);
    if (std::find(rows.begin(), rows.end(), gameRow) != rows.end())
        saved = write(folder + "/" + gameRow, bytes) && saved;
    removeOthers(folder, rows);
    return saved;
}
