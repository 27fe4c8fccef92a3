#include "xvfb.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/select.h>
#include <sys/wait.h>
#include <unistd.h>

Xvfb::Xvfb(const char* screen)
{
    // Xvfb picks a free display itself and tells us its number, so tests that
    // start at the same moment never race for one.
    int channel[2];
    if (pipe(channel) != 0)
        return;
    pid = fork();
    if (pid == 0)
    {
        close(channel[0]);
        const int null = open("/dev/null", O_WRONLY);
        dup2(null, 1);
        dup2(null, 2);
        const std::string fd = std::to_string(channel[1]);
        execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", screen, "-nolisten",
               "tcp", "-noreset", static_cast<char*>(nullptr));
        _exit(127);
    }
    close(channel[1]);
    std::string number;
    char c;
    // The number arrives once the server is ready; give it a generous while.
    struct timeval limit = {30, 0};
    fd_set ready;
    while (true)
    {
        FD_ZERO(&ready);
        FD_SET(channel[0], &ready);
        if (select(channel[0] + 1, &ready, nullptr, nullptr, &limit) <= 0)
            break;
        if (read(channel[0], &c, 1) != 1 || c == '\n')
            break;
        number += c;
    }
    close(channel[0]);
    if (!number.empty())
    {
        name = ":" + number;
        return;
    }
    if (pid > 0)
    {
        kill(pid, SIGTERM);
        waitpid(pid, nullptr, 0);
    }
    pid = -1;
}

Xvfb::~Xvfb()
{
    if (pid <= 0)
        return;
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
}
