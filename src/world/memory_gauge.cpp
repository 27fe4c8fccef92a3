/*
 * Measures memory in bytes from the kernel's text files under /proc and from the allocator's own
 * count. processMemory() takes one reading; growthSince() takes a second and compares it with the
 * one its caller kept, so nothing is stored here between calls. A figure that could not be read
 * stays -1 and is left out of the comparison.
 */
#include "memory_gauge.h"

#include <cstdio>
#include <cstring>

#if defined(__SANITIZE_ADDRESS__)
#define SKARROW_SANITIZER_HEAP 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define SKARROW_SANITIZER_HEAP 1
#endif
#endif

#if defined(SKARROW_SANITIZER_HEAP)
#include <cstddef>
// From the sanitizer's runtime (its header does not come with every compiler).
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#elif defined(__GLIBC__)
#include <malloc.h>
#endif
#include <unistd.h>

long long systemMemAvailable()
{
    FILE* file = std::fopen("/proc/meminfo", "r");
    if (!file)
        return -1;
    long long kilobytes = -1;
    char line[256];
    while (std::fgets(line, sizeof line, file))
    {
        if (std::sscanf(line, "MemAvailable: %lld kB", &kilobytes) == 1)
            break;
    }
    std::fclose(file);
    return kilobytes < 0 ? -1 : kilobytes * 1024;
}

ProcessMemory processMemory()
{
    ProcessMemory memory{-1, -1};
    FILE* file = std::fopen("/proc/self/statm", "r");
    if (file)
    {
        long long size = 0, pages = 0;
        // The second field of statm is the resident size in pages: 1000 pages of 4096 bytes make
        // 4096000 bytes.
        if (std::fscanf(file, "%lld %lld", &size, &pages) == 2)
            memory.resident = pages * sysconf(_SC_PAGESIZE);
        std::fclose(file);
    }
#if defined(SKARROW_SANITIZER_HEAP)
    // The sanitizer's allocator stands in for the C library's and counts for itself.
    memory.heap = static_cast<long long>(__sanitizer_get_current_allocated_bytes());
#elif defined(__GLIBC__) && (__GLIBC__ > 2 || __GLIBC_MINOR__ >= 33)
    const struct mallinfo2 info = mallinfo2();
    // uordblks covers the blocks in use inside the arenas, hblkhd the large ones mapped on their
    // own, which the first does not count.
    memory.heap = static_cast<long long>(info.uordblks + info.hblkhd);
#endif
    return memory;
}

long long growthSince(const ProcessMemory& earlier)
{
    const ProcessMemory now = processMemory();
    long long growth = 0;
    if (earlier.resident >= 0 && now.resident >= 0)
        growth = now.resident - earlier.resident;
    // growth may be negative here: resident down 5 MB and heap up 3 MB gives 3 MB.
    if (earlier.heap >= 0 && now.heap >= 0 && now.heap - earlier.heap > growth)
        growth = now.heap - earlier.heap;
    return growth;
}
