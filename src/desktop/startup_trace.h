#pragma once
// Where start-up goes: with SKARROW_STARTUP_TRACE set in the environment, each
// phase of start-up (the window, the textures, the fonts, the forest, the
// crowd, the first frame) prints one line to standard error when it ends: the
// milliseconds since main began, the process's CPU time and its resident
// memory then, for bench/.
// Without it every call costs one test of a flag.

// Starts the clock; main calls it first. Reads the environment once.
void beginStartupTrace();

// The phase that just ended, by name; nothing after the first frame's line.
void traceStartup(const char* phase);
