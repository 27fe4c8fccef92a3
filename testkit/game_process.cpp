/*
 * Starts a program in a forked child and follows it by process id until it has ended. The
 * constructor prepares the folder, environment and output between fork() and execvp(). running()
 * polls the child and stores its exit status; signal(), wait() and the destructor all ask it
 * first, so they don't act on a child already known to be gone.
 */
#include "game_process.h"

#include "temp_dir.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <thread>

std::string gameBinary()
{
    return std::string(SKARROW_BINARY_DIR) + "/skarrow";
}

GameProcess::GameProcess(const std::string& folder, const std::string& display,
                         const std::vector<std::string>& args, const Environment& env,
                         const std::vector<std::string>& wrapper, const std::string& program,
                         const std::string& outputFile)
    : outputFile(outputFile.empty() ? folder + "/game-output.txt" : outputFile)
{
    std::vector<std::string> command = wrapper;
    command.push_back(program);
    command.insert(command.end(), args.begin(), args.end());
    pid = fork();
    if (pid > 0)
        setpgid(pid, pid); // here too, so the group exists before either side goes on
    // The parent leaves here, and so does a failed fork() with pid -1: running() is then false and
    // wait() gives -1.
    if (pid != 0)
        return;
    setpgid(0, 0); // a wrapper and the game go down together
    if (chdir(folder.c_str()) != 0)
        _exit(126);
    setenv("DISPLAY", display.c_str(), 1);
    // The player's own settings file never reaches a test: the game's is in
    // the folder unless the test names another.
    const std::string config = folder + "/config";
    setenv("XDG_CONFIG_HOME", config.c_str(), 1);
    // Applied last and overwriting, so a test can replace even DISPLAY.
    for (const auto& variable : env)
        setenv(variable.first.c_str(), variable.second.c_str(), 1);
    const int out = open(this->outputFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    dup2(out, 1);
    dup2(out, 2);
    std::vector<char*> argv;
    for (const std::string& word : command)
        argv.push_back(const_cast<char*>(word.c_str()));
    argv.push_back(nullptr);
    execvp(argv[0], argv.data());
    // Reached only when execvp() fails. _exit() skips the exit handlers and the stdio buffers
    // copied from the parent, which would otherwise be written twice.
    _exit(127);
}

GameProcess::~GameProcess()
{
    if (running())
    {
        // The negative id addresses the whole group; waitpid() then reaps the child so that no
        // zombie remains.
        kill(-pid, SIGKILL);
        waitpid(pid, nullptr, 0);
    }
}

bool GameProcess::running()
{
    // Once reaped, the id may belong to another process, so it is not asked about again.
    if (pid <= 0 || status != -1)
        return false;
    int raw = 0;
    if (waitpid(pid, &raw, WNOHANG) != pid)
        return true;
    // A child killed by SIGKILL, signal 9, gives 137.
    status = WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
    return false;
}

bool GameProcess::signal(int number)
{
    return running() && kill(pid, number) == 0;
}

int GameProcess::wait(double seconds)
{
    for (double waited = 0; waited < seconds && running(); waited += 0.1)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    return running() ? -1 : status;
}

std::string GameProcess::output() const
{
    return readFile(outputFile);
}
