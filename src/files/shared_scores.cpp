// One scores file for every copy of the game a player runs at once (a double
// click on the launcher, two logins): each finished game is merged into the
// file as it stands, under a lock, and a copy in the menu picks up what the
// others saved.
#include "score_table.h"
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
bool sameGame(const HighScore& entry, const HighScore& newest)
{
    const float time = std::fabs(newest.time);
    return entry.kills == newest.kills && entry.score == newest.score &&
           std::fabs(entry.time - time) <= 1e-5f * time + 1e-6f;
}
} // namespace

bool ScoreTable::record(const HighScore& entry, const char* name)
{
    unsaved.push_back(entry);
    return merge(name);
}

bool ScoreTable::merge(const char* name)
{
    ScoresLock lock(name);
    scores.clear();
    load(name);
    scores.insert(scores.end(), unsaved.begin(), unsaved.end());
    scores.sort();
    if (!save(name))
        return false;
    stamp = FileStamp::of(name);
    unsaved.clear();
    return true;
}

ScoreTable::~ScoreTable()
{
    // Every finished game was saved when it ended, unless the file could not
    // be replaced then; an exit with nothing new leaves the file alone.
    if (home && !unsaved.empty())
        merge(home);
}

void ScoreTable::refresh(const char* name)
{
    if (FileStamp::of(name) == stamp)
        return;
    // The newest game, when it is in the file: one that is still unsaved
    // comes back with its mark from unsaved.
    HighScore newest{0, 0, 0.0f, 0.0f};
    for (const HighScore& entry : scores)
        if (entry.time < 0.0f)
            newest = entry;
    for (const HighScore& entry : unsaved)
        if (entry.time < 0.0f)
            newest.time = 0.0f;
    scores.clear();
    load(name); // no lock needed: a writer replaces the whole file at once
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
    scores.insert(scores.end(), unsaved.begin(), unsaved.end());
    scores.sort();
}

void ScoreTable::watch(float dt)
{
    check -= dt;
    if (check > 0.0f)
        return;
    check = kScoresCheckInterval;
    refresh(kFile);
}
