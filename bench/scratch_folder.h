#pragma once
// What the in-process benchmarks share: a scratch working folder that sees the
// game's data/ (so the "scores" file the game writes at exit never lands in the
// source tree), and a cursor for the null device, which has no pointer.
#include "fake_cursor.h"

#include <irrlicht.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

// Makes a folder under /tmp holding a link to SKARROW_SOURCE_DIR/data and works
// in it; puts the old working folder back and removes the folder on the way out.
class ScratchFolder
{
public:
    ScratchFolder()
    {
        char buffer[4096];
        if (getcwd(buffer, sizeof buffer))
            previous = buffer;
        char pattern[] = "/tmp/skarrow-bench-XXXXXX";
        if (!mkdtemp(pattern))
        {
            std::perror("scratch folder");
            return;
        }
        path = pattern;
        const std::string data = std::string(SKARROW_SOURCE_DIR) + "/data";
        if (symlink(data.c_str(), (path + "/data").c_str()) != 0 || chdir(path.c_str()) != 0)
            std::perror("scratch folder");
    }

    ~ScratchFolder()
    {
        if (path.empty())
            return;
        if (!previous.empty() && chdir(previous.c_str()) != 0)
            std::perror("scratch folder");
        std::remove((path + "/data").c_str());
        std::remove((path + "/scores").c_str());
        std::remove((path + "/scores.tmp").c_str());
        rmdir(path.c_str()); // anything else the game left keeps the folder for a look
    }

    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    bool ready() const { return !path.empty(); }

private:
    std::string previous;
    std::string path;
};

// The tests' headless cursor serves here too.
using BenchCursor = FakeCursor;
