#pragma once
// The game binary started behind a wrapper command (valgrind, strace), in a
// folder of its own, on an Xvfb display, with its output in a file.
#include <sys/types.h>

#include <string>
#include <utility>
#include <vector>

class WrappedGame
{
public:
    // Runs wrapper..., the game, args... in folder; env holds extra variables.
    WrappedGame(const std::string& folder, const std::string& display,
                const std::vector<std::string>& wrapper, const std::vector<std::string>& args,
                const std::vector<std::pair<std::string, std::string>>& env = {});
    ~WrappedGame(); // kills the whole process group if it still runs
    WrappedGame(const WrappedGame&) = delete;
    WrappedGame& operator=(const WrappedGame&) = delete;

    // Waits for the end; the exit status, 128 + signal when killed, -1 on time-out.
    int wait(double seconds);
    std::string output() const;

private:
    bool running();

    pid_t pid = -1;
    int status = -1;
    std::string outputFile;
};

// The game binary of this build.
std::string gameBinary();
