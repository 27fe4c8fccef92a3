// What the forest costs as it grows: the whole world built by Game::init on
// the null driver (no clones) with 0, 1000 and 10000 trees, each in a child
// process of its own so that no world inherits another's memory. For each:
// the CPU time of Game::init (most of it planting), the resident memory
// afterwards and at its peak, and the CPU time of each drawn frame
// (Game::update and Game::draw) along a walk in play. The null driver draws
// nothing, so a frame is what a player with a graphics card pays on the CPU:
// the scene traversal, the trees' level of detail, culling and leaf rebuilds.
//
// The walk: the camera at the player's eye height, 0.5 units a frame along
// three arcs round the terrain's middle (radii 150, 280 and 400, a third of a
// circle each), looking ahead with a sweep to the sides.
//
// Each frame's figures: the median, the 95th and 99th percentiles and the worst
// frame; a worst frame far above the median is a hitch a player sees.
//
// Usage: forest_scale [--trees N]... [--step UNITS] [--first N] [--rounds N] [--detail LEVEL]
// Counts given with --trees replace 0, 1000, 10000; a single count runs in
// this process (for callgrind: --toggle-collect='Game::draw*'). --step sets
// the units walked a frame, --first limits the frames, --rounds how often
// each world is measured (5; the worlds take turns, and each one's best round counts),
// --detail the level drawn (high, the default, is what the null driver's auto picks).
#include <irrlicht.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <string>
#include <unistd.h>
#include <vector>

#include "fake_cursor.h"
#include "game.h"
#include "input/input.h"
#include "player.h"
#include "process_figures.h"
#include "scratch_folder.h"

using namespace irr;

namespace
{
const int kWidth = 1024;
const int kHeight = 768;
const float kStep = 1.0f / 60.0f;
const float kCentreX = 512.0f;
const float kCentreZ = 512.0f;
const float kArcRadii[] = {150.0f, 280.0f, 400.0f};
const float kArcAngle = 2.0f * core::PI / 3.0f;
const float kSweep = 60.0f; // degrees to either side of the way ahead
const int kWarmup = 30;     // frames before the timed walk, at its start

struct Figures
{
    int trees = 0;
    double initCpu = 0; // seconds
    double residentMB = 0;
    double peakMB = 0;
    double frameMedianMs = 0;
    double frameP95Ms = 0;
    double frameP99Ms = 0;
    double frameWorstMs = 0;
    int frames = 0;
};

// One point of the walk: where the camera stands and its heading.
struct WalkPoint
{
    core::vector3df at;
    float yaw;   // degrees
    float pitch; // degrees
};

std::vector<WalkPoint> walk(float unitsPerFrame)
{
    std::vector<WalkPoint> points;
    for (float radius : kArcRadii)
    {
        const int frames = static_cast<int>(radius * kArcAngle / unitsPerFrame);
        for (int k = 0; k < frames; ++k)
        {
            const float t = kArcAngle * static_cast<float>(k) / static_cast<float>(frames);
            WalkPoint p;
            p.at.set(kCentreX + radius * std::cos(t), 0.0f, kCentreZ + radius * std::sin(t));
            // Walking anticlockwise, the way ahead is (-sin t, cos t), which is yaw -t.
            p.yaw = -t * core::RADTODEG + kSweep * std::sin(7.0f * t);
            p.pitch = 5.0f * std::sin(11.0f * t);
            points.push_back(p);
        }
    }
    return points;
}

// Sends standard output (the progress line) to /dev/null while it lives.
struct QuietStdout
{
    QuietStdout()
    {
        std::fflush(stdout);
        saved = dup(1);
        const int null = open("/dev/null", O_WRONLY);
        dup2(null, 1);
        close(null);
    }
    ~QuietStdout()
    {
        std::fflush(stdout);
        dup2(saved, 1);
        close(saved);
    }
    int saved;
};

const char* detailLevel = "high";

bool measure(int trees, float unitsPerFrame, int firstFrames, Figures& f)
{
    f.trees = trees;
    ScratchFolder folder(ScratchFolder::WorkInIt);
    Input input;
    FakeCursor cursor;
    IrrlichtDevice* device = createDevice(video::EDT_NULL, core::dimension2du(kWidth, kHeight));
    if (!folder.ready() || !device)
        return false;
    device->getLogger()->setLogLevel(ELL_NONE);
    cursor.setPosition(kWidth / 2, kHeight / 2);
    Game* game = Game::create(device->getVideoDriver(), device->getSceneManager(), &input,
                              device->getGUIEnvironment(), &cursor, device->getFileSystem());
    setKnob(*findKnob("detail"), detailLevel, game->settings);
    bool ready;
    {
        QuietStdout quiet;
        const double start = cpuSeconds();
        ready = game->init(kWidth, kHeight, 0, trees, false);
        f.initCpu = cpuSeconds() - start;
    }
    f.residentMB = statusMB("VmRSS:");
    if (ready)
    {
        game->start();
        const std::vector<WalkPoint> points = walk(unitsPerFrame);
        const int total = firstFrames > 0 ? std::min<int>(firstFrames, points.size()) : points.size();
        std::vector<double> frames;
        for (int k = -kWarmup; k < total; ++k)
        {
            const WalkPoint& p = points[std::max(k, 0)];
            game->world->camera()->setPosition(p.at);
            game->player->rotation.set(p.pitch, p.yaw, 0.0f);
            cursor.setPosition(kWidth / 2, kHeight / 2);
            const double start = cpuSeconds();
            game->update(kStep);
            game->draw();
            if (k >= 0)
                frames.push_back((cpuSeconds() - start) * 1000.0);
        }
        f.frames = total;
        f.frameMedianMs = percentile(frames, 0.5);
        f.frameP95Ms = percentile(frames, 0.95);
        f.frameP99Ms = percentile(frames, 0.99);
        f.frameWorstMs = percentile(frames, 1.0);
        f.peakMB = statusMB("VmHWM:");
    }
    Game::destroy();
    device->drop();
    return ready;
}

void print(const Figures& f)
{
    std::printf("forest trees=%d init_cpu_s=%.3f rss_mb=%.0f peak_mb=%.0f frames=%d "
                "frame_cpu_median_ms=%.3f frame_cpu_p95_ms=%.3f frame_cpu_p99_ms=%.3f "
                "frame_cpu_worst_ms=%.3f\n",
                f.trees, f.initCpu, f.residentMB, f.peakMB, f.frames, f.frameMedianMs,
                f.frameP95Ms, f.frameP99Ms, f.frameWorstMs);
    std::fflush(stdout);
}

// Runs one world in a program of its own (this one, started again for that world
// alone) and reads its figures from the line it prints. A fresh program, not just a
// fork, so that each round also gets a fresh layout of its memory: the bare world's
// frame moves by a third between layouts, which a fork would pass on to every round.
bool measureApart(int trees, float unitsPerFrame, int firstFrames, Figures& f)
{
    std::string output;
    if (!runSelf({"forest_scale", "--trees", std::to_string(trees), "--step",
                  std::to_string(unitsPerFrame), "--first", std::to_string(firstFrames),
                  "--detail", detailLevel},
                 output))
        return false;
    const size_t line = output.find("forest trees=");
    return line != std::string::npos &&
           std::sscanf(output.c_str() + line,
                       "forest trees=%d init_cpu_s=%lf rss_mb=%lf peak_mb=%lf frames=%d "
                       "frame_cpu_median_ms=%lf frame_cpu_p95_ms=%lf frame_cpu_p99_ms=%lf "
                       "frame_cpu_worst_ms=%lf",
                       &f.trees, &f.initCpu, &f.residentMB, &f.peakMB, &f.frames, &f.frameMedianMs,
                       &f.frameP95Ms, &f.frameP99Ms, &f.frameWorstMs) == 9;
}

// One world's figures over its rounds: the least of each time, memory the largest.
// Other programs on the machine only ever add time, so the least disturbed round is
// the nearest to what the world itself costs.
Figures bestOf(const std::vector<Figures>& rounds)
{
    Figures best = rounds.front();
    for (const Figures& f : rounds)
    {
        best.initCpu = std::min(best.initCpu, f.initCpu);
        best.frameMedianMs = std::min(best.frameMedianMs, f.frameMedianMs);
        best.frameP95Ms = std::min(best.frameP95Ms, f.frameP95Ms);
        best.frameP99Ms = std::min(best.frameP99Ms, f.frameP99Ms);
        best.frameWorstMs = std::min(best.frameWorstMs, f.frameWorstMs);
        best.residentMB = std::max(best.residentMB, f.residentMB);
        best.peakMB = std::max(best.peakMB, f.peakMB);
    }
    return best;
}
} // namespace

int main(int argc, char** argv)
{
    std::vector<int> counts;
    float unitsPerFrame = 0.5f;
    int firstFrames = 0;
    int roundCount = 5;
    for (int i = 1; i + 1 < argc; ++i)
    {
        if (std::strcmp(argv[i], "--trees") == 0)
            counts.push_back(std::atoi(argv[i + 1]));
        else if (std::strcmp(argv[i], "--step") == 0)
            unitsPerFrame = std::max(0.01f, static_cast<float>(std::atof(argv[i + 1])));
        else if (std::strcmp(argv[i], "--first") == 0)
            firstFrames = std::atoi(argv[i + 1]);
        else if (std::strcmp(argv[i], "--rounds") == 0)
            roundCount = std::max(1, std::atoi(argv[i + 1]));
        else if (std::strcmp(argv[i], "--detail") == 0)
            detailLevel = argv[i + 1];
    }
    setenv("ALSOFT_DRIVERS", "null", 0); // the world plays no sound

    if (counts.size() == 1)
    {
        Figures f;
        if (!measure(counts[0], unitsPerFrame, firstFrames, f))
            return 1;
        print(f);
        return 0;
    }
    if (counts.empty())
        counts = {0, 1000, 10000};
    // The worlds take turns, round after round, so that a slow spell of the
    // machine falls on all of them alike; each figure is the best of its rounds.
    std::vector<std::vector<Figures>> rounds(counts.size());
    for (int round = 0; round < roundCount; ++round)
        for (size_t w = 0; w < counts.size(); ++w)
        {
            Figures f;
            if (!measureApart(counts[w], unitsPerFrame, firstFrames, f))
            {
                std::printf("forest trees=%d failed\n", counts[w]);
                return 1;
            }
            print(f);
            rounds[w].push_back(f);
        }
    std::vector<Figures> all;
    for (const std::vector<Figures>& world : rounds)
        all.push_back(bestOf(world));
    for (const Figures& f : all)
        std::printf("best trees=%d init_cpu_s=%.3f frame_cpu_median_ms=%.3f frame_cpu_p99_ms=%.3f "
                    "frame_cpu_worst_ms=%.3f worst_to_median=%.1f\n",
                    f.trees, f.initCpu, f.frameMedianMs, f.frameP99Ms, f.frameWorstMs,
                    f.frameWorstMs / f.frameMedianMs);
    // Ratios against the first world (the bare one by default) and between the last two.
    const Figures& bare = all.front();
    for (const Figures& f : all)
        std::printf("ratio trees=%d frame_to_first=%.2f\n", f.trees, f.frameMedianMs / bare.frameMedianMs);
    if (all.size() >= 2)
    {
        const Figures& a = all[all.size() - 2];
        const Figures& b = all.back();
        std::printf("ratio init_cpu %d/%d=%.2f\n", b.trees, a.trees, b.initCpu / a.initCpu);
    }
    return 0;
}
