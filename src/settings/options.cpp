#include "options.h"

#include "settings.h"
#include "text/translate.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

const char* const kUsageText =
    N_("Skarrow by Odrin\n"
       "Options:\n"
       "  -a 100       Spawn 100 vumo clones\n"
       "  -t 1000      Create 1000 trees\n"
       "  -r 1024x768  Run at this resolution\n"
       "  -f           Run fullscreen\n"
       "  -m           Dont play the music\n");

// Apart from the lines above, so that their translations stand as they are.
const char* const kReplayUsageText =
    N_("  -p FILE      Watch the replay in FILE\n"
       "  -b FILE      Replay FILE as fast as it draws, then print the frame times\n");

std::string usageText()
{
    return std::string(tr(kUsageText)) + tr(kReplayUsageText) + settingsUsage();
}

namespace
{
const int kMaxSize = 2000;

// Accumulates decimal "digits" between two pointers without checking them.
irr::u32 readNumber(const char* begin, const char* end)
{
    irr::u32 value = 0;
    // Anything but a digit is taken in too: "-5" gives -3, then -25, which unsigned is over four
    // thousand million, so parseResolution puts its default in.
    for (const char* c = begin; c < end; ++c)
        value = value * 10u + static_cast<irr::u32>(static_cast<signed char>(*c) - '0');
    return value;
}
} // namespace

bool parseResolution(const char* value, int& width, int& height)
{
    const char* x = std::strchr(value, 'x');
    // Without an x both sizes are left as they were; otherwise each side falls back by itself, so
    // "640x" gives 640 by 768.
    if (!x)
        return false;
    irr::u32 w = readNumber(value, x);
    irr::u32 h = readNumber(x + 1, x + std::strlen(x));
    // Compared unsigned, so a negative result counts as too large; X cannot
    // open a window without width or height.
    if (w == 0 || w > static_cast<irr::u32>(kMaxSize))
        w = 1024;
    if (h == 0 || h > static_cast<irr::u32>(kMaxSize))
        h = 768;
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
}

Options parseOptions(int argc, const char* const* argv)
{
    Options options;
    for (int i = 1; i < argc; ++i)
    {
        const char* arg = argv[i];
        if (std::strlen(arg) != 2 || arg[0] != '-')
            continue;
        const bool hasValue = i + 1 < argc;
        switch (arg[1])
        {
        case '?':
            options.usage = true;
            return options;
        case 'f':
            options.fullscreen = true;
            break;
        case 'm':
            options.music = false;
            break;
        case 'a':
            if (hasValue)
                options.clones = std::atoi(argv[++i]);
            break;
        case 't':
            if (hasValue)
                options.trees = std::atoi(argv[++i]);
            break;
        case 'p':
        case 'b':
            if (hasValue)
            {
                options.replay = argv[++i];
                options.benchmark = arg[1] == 'b';
            }
            break;
        case 'r':
            if (hasValue && parseResolution(argv[++i], options.width, options.height))
                options.sizeGiven = true;
            break;
        default:
            break;
        }
    }
    // A count below zero means nothing: the game takes none, and says so.
    if (options.clones < 0)
    {
        std::printf(tr("No negative clones (%d): the game spawns none\n"), options.clones);
        options.clones = 0;
    }
    if (options.trees < 0)
    {
        std::printf(tr("No negative trees (%d): the game plants none\n"), options.trees);
        options.trees = 0;
    }
    if (options.clones > kMaxClones)
    {
        std::printf(tr("Too many clones (%d): the game spawns at most %d\n"), options.clones, kMaxClones);
        options.clones = kMaxClones;
    }
    if (options.trees > kMaxTrees)
    {
        std::printf(tr("Too many trees (%d): the game plants at most %d\n"), options.trees, kMaxTrees);
        options.trees = kMaxTrees;
    }
    // No video mode is ever switched: a fullscreen window has the size the
    // desktop already has, so the player's other windows and monitors stay
    // as they were.
    options.desktopSize = options.fullscreen;
    if (options.fullscreen && options.sizeGiven)
        std::printf("%s", tr("Fullscreen takes the desktop's own size: -r sets the size of a window only\n"));
    return options;
}

float frameStep(irr::u32 now, irr::u32 previous)
{
    // The unsigned difference stays right when the millisecond counter wraps: 5 after 4294967290
    // is 11 ms, or 0.011. A longer stall counts as one second.
    const float dt = static_cast<float>(now - previous) * 0.001f;
    return dt > 1.0f ? 1.0f : dt;
}
