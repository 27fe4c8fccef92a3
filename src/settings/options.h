#pragma once
// The command line of the game and the frame time step.
#include <irrlicht.h>

#include <string>

struct Options
{
    int clones = 100;
    int trees = 1000;
    int width = 1024;
    int height = 768;
    bool music = true;
    bool fullscreen = false;  // -f: the window covers the whole screen
    bool desktopSize = false; // the window takes the desktop's size (main asks desktopResolution)
    bool sizeGiven = false;   // -r was given: its size wins over the settings file
    bool usage = false;       // -? was given: print the usage text and stop
    std::string replay;       // -p or -b: the replay file to watch, or to time
    bool benchmark = false;   // -b: as fast as it draws, then the frame times
};

// The most clones and trees the game takes (measured on two cores without a
// GPU): 10000 clones reach the first frame in under 1.5 times the start-up of
// 100 and make frames about four times as slow. 10000 trees now take some
// 160 MB at their peak and 0.6 s to plant (only the trees near the camera hold
// their meshes and leaves, and the forest is culled and drawn by cells), but
// the trees near enough for leaves still cost every frame, and ten times the
// trees puts ten times as many near: on the null driver 10000 make a frame some
// three times the bare world's, in a real window some five times, so the bound
// stays. The forest is bounded by the memory the system has as well.
const int kMaxClones = 10000;
const int kMaxTrees = 10000;

// Reads the command line. Value options given last, and -r values without a
// lowercase x, are ignored. Counts above their bound are lowered to it, with
// one line each on standard output. Fullscreen is always at the desktop's own
// size: a -r given with -f is not used, and one line says so.
Options parseOptions(int argc, const char* const* argv);

// Reads a "<width>x<height>" value digit by digit, as the game always has
// (no digit check), then falls back to 1024 and 768 for sizes of 0 or above 2000.
// Returns false, changing nothing, when the value has no 'x'.
bool parseResolution(const char* value, int& width, int& height);

// The nine lines of the command line's usage text, each with its line end.
extern const char* const kUsageText;
// The whole usage text: the command line, then the settings file and its keys.
std::string usageText();

// Seconds between two timer readings in milliseconds, correct across a wrap of
// the 32-bit timer, and never more than one second.
float frameStep(irr::u32 now, irr::u32 previous);
