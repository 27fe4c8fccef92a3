#include "startup_trace.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <cstdlib>
#include <string_view>
#include <unistd.h>

namespace
{
using Clock = std::chrono::steady_clock;

// Start-up is one run of main: its clock and switch are the process's own.
struct Trace
{
    bool on = false;
    bool over = false;
    Clock::time_point start;
};
Trace trace;

// Resident memory in MB, from /proc/self/statm (its second field, in pages).
double residentMegabytes()
{
    std::FILE* file = std::fopen("/proc/self/statm", "r");
    if (!file)
        return 0.0;
    unsigned long size = 0, resident = 0;
    const bool read = std::fscanf(file, "%lu %lu", &size, &resident) == 2;
    std::fclose(file);
    return read ? static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) /
                      (1024.0 * 1024.0)
                : 0.0;
}
} // namespace

void beginStartupTrace()
{
    trace.on = std::getenv("SKARROW_STARTUP_TRACE") != nullptr;
    trace.start = Clock::now();
}

void traceStartup(const char* phase)
{
    if (!trace.on || trace.over)
        return;
    const double ms = std::chrono::duration<double, std::milli>(Clock::now() - trace.start).count();
    // The CPU time of every thread so far: the renderer's own threads too,
    // and steady on a machine that others share.
    timespec cpu{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &cpu);
    const double cpuMs = static_cast<double>(cpu.tv_sec) * 1e3 + static_cast<double>(cpu.tv_nsec) / 1e6;
    std::fprintf(stderr, "startup %s at_ms=%.1f cpu_ms=%.1f rss_mb=%.1f\n", phase, ms, cpuMs,
                 residentMegabytes());
    trace.over = std::string_view(phase) == "first_frame";
}
