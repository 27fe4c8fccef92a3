/*
 * Links the game's data into a temporary folder and can enter it; an early return leaves it not
 * ready.
 */
#include "scratch_folder.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>

ScratchFolder::ScratchFolder(Use use)
{
    if (path() == "/tmp") // TempDir could not make a folder of its own
        return;
    const std::string data = std::string(SKARROW_SOURCE_DIR) + "/data";
    if (symlink(data.c_str(), file("data").c_str()) != 0)
    {
        std::perror("scratch folder");
        return;
    }
    if (use == WorkInIt)
    {
        char buffer[4096];
        if (!getcwd(buffer, sizeof buffer) || chdir(path().c_str()) != 0)
        {
            std::perror("scratch folder");
            return;
        }
        // Stored only after chdir succeeds, so the destructor never leaves a folder that was not
        // entered.
        previous = buffer;
    }
    isReady = true;
}

ScratchFolder::~ScratchFolder()
{
    if (!previous.empty() && chdir(previous.c_str()) != 0)
        std::perror("scratch folder");
}

void ScratchFolder::writeSettings(const std::string& text) const
{
    // mkdir makes one level at a time, so the parent comes first; existing folders stay.
    mkdir(file("config").c_str(), 0755);
    mkdir(file("config/skarrow").c_str(), 0755);
    writeFile(settingsFile(), text);
}
