#pragma once
// The game binary of this build as a child process, as a player would start it:
// in a folder of its own, on an X display, with its standard output and errors
// in a file; optionally behind a wrapper command (valgrind, strace).
#include <sys/types.h>

#include <string>
#include <utility>
#include <vector>

// The game binary of this build.
std::string gameBinary();

class GameProcess
{
public:
    // Extra environment variables, name and value.
    using Environment = std::vector<std::pair<std::string, std::string>>;

    // Runs wrapper..., the program (this build's game unless given), args... in
    // folder on the display; its output goes to outputFile, or to
    // game-output.txt in the folder when none is given. XDG_CONFIG_HOME is
    // folder/config unless env sets it.
    GameProcess(const std::string& folder, const std::string& display,
                const std::vector<std::string>& args, const Environment& env = {},
                const std::vector<std::string>& wrapper = {},
                const std::string& program = gameBinary(), const std::string& outputFile = "");
    ~GameProcess(); // kills the whole process group if it still runs
    GameProcess(const GameProcess&) = delete;
    GameProcess& operator=(const GameProcess&) = delete;

    // Waits for the end; the exit status, 128 + signal when killed, -1 on time-out.
    int wait(double seconds);
    bool running();
    // Sends a signal to the program itself (not to a wrapper); false when it has ended.
    bool signal(int number);
    // The program's process id (the wrapper's when there is one), for reading
    // what it costs from /proc.
    pid_t id() const { return pid; }
    // Everything the game (and the wrapper) printed so far.
    std::string output() const;

private:
    pid_t pid = -1;
    int status = -1;
    std::string outputFile;
};
