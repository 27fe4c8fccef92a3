// One scores file for every copy of the game a player runs at once (a double
// click on the launcher, two logins): each finished game is merged into the
// file as it stands, under a lock, and a copy in the menu picks up what the
// others saved.
#include "game.h"
#include "text/translate.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <string>
#include <thread>

namespace
{
const float kScoresCheckInterval = 1.0f; // seconds between two looks from the menu
// A save takes milliseconds; a copy that holds the lock far longer is stopped
// or hung, and must not hang this one too.
const int kLockTries = 500;
const std::chrono::milliseconds kLockRetry(10);

// The advisory lock on "<scores>.lock" that every copy takes around its
// read-merge-write of the scores file. The lock file itself stays: removing
// it would let two copies lock two different files. Closing releases the lock,
// also when the process dies.
class ScoresLock
{
public:
    explicit ScoresLock(const char* scores)
        : fd(::open((std::string(scores) + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644))
    {
        for (int i = 0; fd >= 0 && i < kLockTries; ++i)
        {
            if (::flock(fd, LOCK_EX | LOCK_NB) == 0)
                return;
            if (errno != EWOULDBLOCK && errno != EINTR)
                break; // no locks here (some network folders): save as before
            std::this_thread::sleep_for(kLockRetry);
        }
        if (fd >= 0)
            std::printf(tr("Another copy of Skarrow holds \"%s.lock\": saving the scores without it\n"),
                        scores);
    }
    ~ScoresLock()
    {
        if (fd >= 0)
            ::close(fd);
    }
    ScoresLock(const ScoresLock&) = delete;
    ScoresLock& operator=(const ScoresLock&) = delete;

private:
    int fd;
};

// Whether a table entry is the one this copy wrote as its newest game: the
// file keeps six significant digits of the time.
bool sameGame(const Game::HighScore& entry, const Game::HighScore& newest)
{
    const float time = std::fabs(newest.time);
    return entry.kills == newest.kills && entry.score == newest.score &&
           std::fabs(entry.time - time) <= 1e-5f * time + 1e-6f;
}
} // namespace

bool Game::mergeScores(const char* name)
{
    ScoresLock lock(name);
    scores.clear();
    loadScores(name);
    scores.insert(scores.end(), unsavedScores.begin(), unsavedScores.end());
    scores.sort();
    if (!saveScores(name))
        return false;
    scoresStamp = FileStamp::of(name);
    unsavedScores.clear();
    return true;
}

void Game::refreshScores(const char* name)
{
    if (FileStamp::of(name) == scoresStamp)
        return;
    // The newest game, when it is in the file: one that is still unsaved
    // comes back with its mark from unsavedScores.
    HighScore newest{0, 0, 0.0f, 0.0f};
    for (const HighScore& entry : scores)
        if (entry.time < 0.0f)
            newest = entry;
    for (const HighScore& entry : unsavedScores)
        if (entry.time < 0.0f)
            newest.time = 0.0f;
    scores.clear();
    loadScores(name); // no lock needed: a writer replaces the whole file at once
    if (newest.time < 0.0f)
    {
        for (HighScore& entry : scores)
        {
            if (sameGame(entry, newest))
            {
                entry.time = newest.time;
                break;
            }
        }
    }
    scores.insert(scores.end(), unsavedScores.begin(), unsavedScores.end());
    scores.sort();
}

void Game::watchScores(float dt)
{
    scoresCheck -= dt;
    if (scoresCheck > 0.0f)
        return;
    scoresCheck = kScoresCheckInterval;
    refreshScores(kScoresFile);
}
