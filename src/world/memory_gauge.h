#pragma once
// What the forest may take: the memory the system can still give, and what
// this process holds, read from /proc (Linux; -1 where they cannot be read).

// Memory the forest leaves free for what comes after it (the crowd, the first
// frames, the shot ray's copy of the terrain) and for the rest of the system.
const long long kForestReserve = 512ll << 20;

// Where planting asks how much memory the system has left: bytes, or -1 when
// it cannot tell. Tests give a small fixed figure in its place.
using MemorySource = long long (*)();

// MemAvailable of /proc/meminfo, in bytes: what the system can give without
// swapping or calling the out-of-memory killer.
long long systemMemAvailable();

// What this process holds: its resident memory, and the bytes its heap has
// handed out (-1 where it cannot tell). Growth is best judged on both: resident
// memory misses heap blocks that were freed and used again, the heap's count
// misses memory under an allocator it cannot see (valgrind's).
struct ProcessMemory
{
    long long resident;
    long long heap;
};
ProcessMemory processMemory();

// Bytes the process has grown by since an earlier reading: the larger growth of the two.
long long growthSince(const ProcessMemory& earlier);
