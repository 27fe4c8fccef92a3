#include "console.h"

#include <fcntl.h>
#include <unistd.h>

#include <csignal>

void keepConsoleHarmless()
{
    std::signal(SIGPIPE, SIG_IGN);
    // open returns the lowest free number, so a closed 0, 1 or 2 is filled in
    // order; an open one is left as it is.
    for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd)
    {
        if (::fcntl(fd, F_GETFD) != -1)
            continue;
        const int null = ::open("/dev/null", O_RDWR);
        if (null >= 0 && null != fd)
            ::close(null); // should not happen: fd was the lowest free one
    }
}
