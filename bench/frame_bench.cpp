// Whole frames in a real OpenGL window: the default world (1000 trees, 100
// clones) and then the bare world (no trees, no clones) fly the same scripted
// camera path in play, in one run. Each frame is timed from the event pump to
// the end of the scene (update, then draw with its buffer swap). The ratio of
// the two is what our forest and crowd cost over the engine's own sky, terrain
// and water. Needs a display (Xvfb is fine).
//
// Every frame gets two times: wall clock, and the CPU time of the whole process
// (the game thread plus the software rasteriser's threads). On a shared machine
// the wall clock also counts the time other programs held the cores; the CPU
// time does not, so its ratio is the steadier one.
//
// Usage: frame_bench [--frames N] [--warmup N] [--walk] [--detail LEVEL]
//                    [--world TREES CLONES]... [--levels] [--grow-at-once]
// --walk holds W all the way, so the player's own walking (and its footsteps)
// runs on top of the path.
// Worlds given with --world replace the default pair (for finding which part
// costs what); each is then printed on its own, without a ratio. --detail sets the
// detail level of every world (high by default: the game as it always drew).
// --levels measures, for low, medium and high in turn, the bare world, the
// default world and 10000 trees (no clones), and prints each level's ratios
// to its own bare world and to the bare world at high. --grow-at-once lets every
// tree within reach grow its detail on the frame it asks, as before the growing
// was spread over frames: the path moves some 3 units a frame, faster than a
// tree a frame can follow, so without it the nearest trees may show their
// impostors for a while.
#include <irrlicht.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <vector>

#include <unistd.h>

#include "game.h"
#include "input/input.h"
#include "manager.h"
#include "player.h"
#include "process_figures.h"
#include "scene/CTreeDetailCache.h"
#include "scratch_folder.h"
#include "world/forest.h"

using namespace irr;

namespace
{
const int kWidth = 1024;
const int kHeight = 768;
const float kStep = 1.0f / 60.0f; // fixed, so both worlds see the same game time
const int kWindowAttempts = 20;
const useconds_t kWindowRetryMicroseconds = 500000;
bool growAtOnce = false;

// The path: a walk once round a circle over the middle of the terrain, looking
// along the way with a slow sweep to the sides and a slight nod.
const float kCentreX = 512.0f;
const float kCentreZ = 512.0f;
const float kRadius = 300.0f;
const float kSweep = 70.0f; // degrees to either side of the way ahead
const float kNod = 10.0f;   // degrees up and down

struct WorldSize
{
    const char* name;
    int trees;
    int clones;
    const char* detail = "high";
};

// Milliseconds per frame.
struct Stats
{
    double median = 0;
    double p95 = 0;
    double mean = 0;
    double worst = 0;
};

struct Figures
{
    bool ok = false;
    double setupSeconds = 0;
    Stats wall;
    Stats cpu;
};

double wallSeconds()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Puts the player at point k of n on the path; the game's own play update then
// sets the eye height from the ground and the view from the rotation.
void placePlayer(Game& game, int k, int n)
{
    const float t = 2.0f * core::PI * static_cast<float>(k) / static_cast<float>(n);
    const core::vector3df at(kCentreX + kRadius * std::cos(t), 0.0f,
                             kCentreZ + kRadius * std::sin(t));
    game.world->camera()->setPosition(at);
    // Walking anticlockwise, the way ahead is (-sin t, cos t), which is yaw -t.
    const float yaw = -t * core::RADTODEG + kSweep * std::sin(3.0f * t);
    const float pitch = kNod * std::sin(5.0f * t);
    game.player->rotation.set(pitch, yaw, 0.0f);
    game.screen->cursor()->setPosition(kWidth / 2, kHeight / 2); // no mouse motion
}

// Nearest-rank percentile of sorted values.
double percentile(const std::vector<double>& sorted, double p)
{
    const size_t rank = static_cast<size_t>(std::ceil(p * static_cast<double>(sorted.size())));
    return sorted[rank > 0 ? rank - 1 : 0];
}

double median(const std::vector<double>& sorted)
{
    const size_t n = sorted.size();
    return n % 2 ? sorted[n / 2] : 0.5 * (sorted[n / 2 - 1] + sorted[n / 2]);
}

Stats summarise(std::vector<double> frames)
{
    Stats s;
    std::sort(frames.begin(), frames.end());
    s.median = median(frames);
    s.p95 = percentile(frames, 0.95);
    double sum = 0;
    for (double ms : frames)
        sum += ms;
    s.mean = sum / static_cast<double>(frames.size());
    s.worst = frames.back();
    return s;
}

// The X server resets itself when its last client leaves, and refuses
// connections for a moment while it does: the second world retries.
IrrlichtDevice* openWindow(Input& input)
{
    for (int attempt = 0; attempt < kWindowAttempts; ++attempt)
    {
        IrrlichtDevice* device =
            createDevice(video::EDT_OPENGL, core::dimension2d<u32>(kWidth, kHeight), 32, false,
                         true, false, &input);
        if (device)
            return device;
        usleep(kWindowRetryMicroseconds);
    }
    return nullptr;
}

// Opens a window, builds the world as the game does, starts play and flies
// the path: first untimed warm-up frames (textures reach the driver, caches
// fill), then the timed round. The device and the game are gone afterwards.
Figures flyPath(const WorldSize& size, int frames, int warmup, bool walk)
{
    Figures f;
    Input input;
    IrrlichtDevice* device = openWindow(input);
    if (!device)
    {
        std::printf("Could not open an OpenGL window of %dx%d\n", kWidth, kHeight);
        return f;
    }
    device->getLogger()->setLogLevel(ELL_ERROR);
    device->setWindowCaption(L"Skarrow frame bench");

    const double setupStart = wallSeconds();
    Game* game = Game::create(device->getVideoDriver(), device->getSceneManager(), &input,
                              device->getGUIEnvironment(), device->getCursorControl(),
                              device->getFileSystem());
    setKnob(*findKnob("detail"), size.detail, game->settings);
    if (!game->init(kWidth, kHeight, size.clones, size.trees, false))
    {
        Game::destroy();
        device->drop();
        return f;
    }
    std::fflush(stdout);
    f.setupSeconds = wallSeconds() - setupStart;
    if (growAtOnce && game->world->forest().detailCache())
        game->world->forest().detailCache()->setGrowthBudget(0);
    game->start();
    input.keys[KEY_KEY_W] = walk;

    std::vector<double> wall, cpu;
    wall.reserve(frames);
    cpu.reserve(frames);
    for (int k = -warmup; k < frames; ++k)
    {
        // The warm-up walks the last stretch of the path up to its start.
        placePlayer(*game, (k + frames) % frames, frames);
        const double wallStart = wallSeconds();
        const double cpuStart = cpuSeconds();
        device->run();
        game->update(kStep);
        game->draw();
        const double cpuEnd = cpuSeconds();
        const double wallEnd = wallSeconds();
        if (k < 0)
            continue;
        wall.push_back((wallEnd - wallStart) * 1000.0);
        cpu.push_back((cpuEnd - cpuStart) * 1000.0);
    }

    Game::destroy();
    device->drop();
    f.ok = true;
    f.wall = summarise(wall);
    f.cpu = summarise(cpu);
    return f;
}

int readCount(int argc, char** argv, const char* name, int fallback)
{
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], name) == 0)
            return std::max(1, std::atoi(argv[i + 1]));
    return fallback;
}

void printWorld(const WorldSize& size, const Figures& f)
{
    std::printf("frame world=%s detail=%s trees=%d clones=%d setup_s=%.2f", size.name, size.detail,
                size.trees, size.clones, f.setupSeconds);
    std::printf(" wall_median_ms=%.2f wall_p95_ms=%.2f wall_mean_ms=%.2f wall_max_ms=%.2f",
                f.wall.median, f.wall.p95, f.wall.mean, f.wall.worst);
    std::printf(" cpu_median_ms=%.2f cpu_p95_ms=%.2f cpu_mean_ms=%.2f cpu_max_ms=%.2f\n",
                f.cpu.median, f.cpu.p95, f.cpu.mean, f.cpu.worst);
}
// Each level's bare world, default world and forest of 10000, level after level.
int measureLevels(int frames, int warmup, bool walk)
{
    const char* const levels[] = {"low", "medium", "high"};
    struct Row
    {
        const char* level;
        Figures bare, full, forest;
    };
    std::vector<Row> rows;
    for (const char* level : levels)
    {
        Row row{level, {}, {}, {}};
        const WorldSize bare = {"bare", 0, 0, level};
        const WorldSize full = {"defaults", 1000, 100, level};
        const WorldSize forest = {"forest", 10000, 0, level};
        row.bare = flyPath(bare, frames, warmup, walk);
        printWorld(bare, row.bare);
        row.full = flyPath(full, frames, warmup, walk);
        printWorld(full, row.full);
        row.forest = flyPath(forest, frames, warmup, walk);
        printWorld(forest, row.forest);
        std::fflush(stdout);
        if (!row.bare.ok || !row.full.ok || !row.forest.ok)
            return 1;
        rows.push_back(row);
    }
    const Figures& highBare = rows.back().bare;
    for (const Row& row : rows)
        std::printf("levels detail=%s cpu_median_ms bare=%.2f defaults=%.2f forest=%.2f "
                    "defaults_to_bare=%.2f forest_to_bare=%.2f defaults_to_high_bare=%.2f "
                    "forest_to_high_bare=%.2f wall defaults_to_bare=%.2f forest_to_bare=%.2f\n",
                    row.level, row.bare.cpu.median, row.full.cpu.median, row.forest.cpu.median,
                    row.full.cpu.median / row.bare.cpu.median,
                    row.forest.cpu.median / row.bare.cpu.median,
                    row.full.cpu.median / highBare.cpu.median,
                    row.forest.cpu.median / highBare.cpu.median,
                    row.full.wall.median / row.bare.wall.median,
                    row.forest.wall.median / row.bare.wall.median);
    return 0;
}
} // namespace

int main(int argc, char** argv)
{
    const int frames = readCount(argc, argv, "--frames", 600);
    const int warmup = readCount(argc, argv, "--warmup", 60);
    bool walk = false;
    bool levels = false;
    const char* detail = "high";
    for (int i = 1; i < argc; ++i)
    {
        walk = walk || std::strcmp(argv[i], "--walk") == 0;
        levels = levels || std::strcmp(argv[i], "--levels") == 0;
        growAtOnce = growAtOnce || std::strcmp(argv[i], "--grow-at-once") == 0;
        if (std::strcmp(argv[i], "--detail") == 0 && i + 1 < argc)
            detail = argv[i + 1];
    }
    ScratchFolder folder(ScratchFolder::WorkInIt);
    if (!folder.ready())
        return 1;

    const WorldSize full = {"defaults", 1000, 100, detail};
    const WorldSize bare = {"bare", 0, 0, detail};
    std::vector<WorldSize> chosen;
    for (int i = 1; i + 2 < argc; ++i)
        if (std::strcmp(argv[i], "--world") == 0)
            chosen.push_back({"chosen", std::atoi(argv[i + 1]), std::atoi(argv[i + 2]), detail});
    std::printf("frame_bench %dx%d, %d frames (+%d warm-up), dt 1/60, circle r=%.0f about "
                "(%.0f, %.0f)\n",
                kWidth, kHeight, frames, warmup, kRadius, kCentreX, kCentreZ);
    std::fflush(stdout);
    if (levels)
        return measureLevels(frames, warmup, walk);

    if (!chosen.empty())
    {
        bool ok = true;
        for (const WorldSize& size : chosen)
        {
            const Figures f = flyPath(size, frames, warmup, walk);
            if (f.ok)
                printWorld(size, f);
            std::fflush(stdout);
            ok = ok && f.ok;
        }
        return ok ? 0 : 1;
    }

    const Figures withForest = flyPath(full, frames, warmup, walk);
    if (withForest.ok)
        printWorld(full, withForest);
    std::fflush(stdout);
    const Figures without = flyPath(bare, frames, warmup, walk);
    if (without.ok)
        printWorld(bare, without);
    if (!withForest.ok || !without.ok)
        return 1;
    std::printf("frame ratio wall_median=%.2f wall_p95=%.2f cpu_median=%.2f cpu_p95=%.2f\n",
                withForest.wall.median / without.wall.median,
                withForest.wall.p95 / without.wall.p95,
                withForest.cpu.median / without.cpu.median, withForest.cpu.p95 / without.cpu.p95);
    return 0;
}
