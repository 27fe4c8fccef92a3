/*
 * Takes CPU time from the process clock and memory from the kernel's status text, ranks frame
 * times, and starts the running executable again with its standard output caught through a pipe.
 */
#include "process_figures.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <sys/wait.h>
#include <unistd.h>

double cpuSeconds()
{
    timespec t;
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
}

double statusMB(const char* field)
{
    FILE* status = std::fopen("/proc/self/status", "r");
    if (!status)
        return 0.0;
    char line[256];
    double kb = 0.0;
    const size_t length = std::strlen(field);
    // The field needs its colon, since only a prefix is compared; atof skips the blanks after it
    // and stops at the unit.
    while (std::fgets(line, sizeof line, status))
        if (std::strncmp(line, field, length) == 0)
            kb = std::atof(line + length);
    std::fclose(status);
    return kb / 1024.0;
}

double percentile(std::vector<double> values, double p)
{
    if (values.empty())
        return 0.0;
    std::sort(values.begin(), values.end());
    // Ten values at 0.95 give ceil(9.5) = 10, so index 9; p = 0 gives rank 0, held at index 0.
    const size_t rank = static_cast<size_t>(std::ceil(p * static_cast<double>(values.size())));
    return values[rank > 0 ? rank - 1 : 0];
}

bool runSelf(const std::vector<std::string>& arguments, std::string& output)
{
    std::vector<char*> argv;
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    int channel[2];
    if (pipe(channel) != 0)
        return false;
    std::fflush(stdout);
    const pid_t child = fork();
    if (child == 0)
    {
        close(channel[0]);
        dup2(channel[1], 1);
        close(channel[1]);
        execv("/proc/self/exe", argv.data());
        // Reached only when execv fails; 127 makes the parent return false.
        _exit(127);
    }
    // While the parent held this end open, read would never see the end of the output.
    close(channel[1]);
    output.clear();
    char chunk[4096];
    ssize_t got;
    // Drained before waitpid, as a child blocked on a full pipe would never exit.
    while ((got = ::read(channel[0], chunk, sizeof chunk)) > 0)
        output.append(chunk, static_cast<size_t>(got));
    close(channel[0]);
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}
