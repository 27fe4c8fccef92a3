// What the crowd costs as it grows: whole frames (Game::update and Game::draw)
// in the menu, the camera on its orbit over the crowd's row, with the default
// forest of 1000 trees at detail high on the null driver, with 0, 100, 1000 and
// 10000 clones, each world in a program of its own. The null driver draws
// nothing, so a frame is what a player with a graphics card pays on the CPU:
// the crowd's steps, its culling and its draw calls.
//
// Each world's figures: the CPU time of Game::init, the frames' median, 99th
// percentile and worst, and the peak resident memory; then the ratios against
// the world without clones, and the worst frame against the median.
//
// Usage: crowd_scale [--clones N]... [--frames N] [--rounds N] [--detail LEVEL]
// Counts given with --clones replace 0, 100, 1000, 10000; a single count runs in
// this process (for perf or callgrind).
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
#include "process_figures.h"
#include "scratch_folder.h"

using namespace irr;

namespace
{
const int kWidth = 1024;
const int kHeight = 768;
const int kTrees = 1000;
const float kStep = 1.0f / 60.0f;
const int kWarmup = 60;

struct Figures
{
    int clones = 0;
    double initCpu = 0; // seconds
    double peakMB = 0;
    double medianMs = 0;
    double p99Ms = 0;
    double worstMs = 0;
};

const char* detailLevel = "high";
int frameCount = 600;

bool measure(int clones, Figures& f)
{
    f.clones = clones;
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
    // The progress line goes nowhere: standard output carries the figures.
    std::fflush(stdout);
    const int saved = dup(1);
    const int null = open("/dev/null", O_WRONLY);
    dup2(null, 1);
    close(null);
    const double start = cpuSeconds();
    const bool ready = game->init(kWidth, kHeight, clones, kTrees, false);
    f.initCpu = cpuSeconds() - start;
    std::fflush(stdout);
    dup2(saved, 1);
    close(saved);
    if (ready)
    {
        std::vector<double> frames;
        for (int k = -kWarmup; k < frameCount; ++k)
        {
            const double begin = cpuSeconds();
            game->update(kStep);
            game->draw();
            if (k >= 0)
                frames.push_back((cpuSeconds() - begin) * 1000.0);
        }
        f.medianMs = percentile(frames, 0.5);
        f.p99Ms = percentile(frames, 0.99);
        f.worstMs = percentile(frames, 1.0);
        f.peakMB = statusMB("VmHWM:");
    }
    Game::destroy();
    device->drop();
    return ready;
}

const char* const kLine = "crowd clones=%d init_cpu_s=%lf peak_mb=%lf frame_cpu_median_ms=%lf "
                          "frame_cpu_p99_ms=%lf frame_cpu_worst_ms=%lf";

void print(const Figures& f)
{
    std::printf("crowd clones=%d init_cpu_s=%.3f peak_mb=%.0f frame_cpu_median_ms=%.3f "
                "frame_cpu_p99_ms=%.3f frame_cpu_worst_ms=%.3f\n",
                f.clones, f.initCpu, f.peakMB, f.medianMs, f.p99Ms, f.worstMs);
    std::fflush(stdout);
}

// One world in a fresh program (this one again), so that no world inherits
// another's memory or its layout.
bool measureApart(int clones, Figures& f)
{
    std::string output;
    if (!runSelf({"crowd_scale", "--clones", std::to_string(clones), "--frames",
                  std::to_string(frameCount), "--detail", detailLevel},
                 output))
        return false;
    const size_t line = output.find("crowd clones=");
    return line != std::string::npos &&
           std::sscanf(output.c_str() + line, kLine, &f.clones, &f.initCpu, &f.peakMB, &f.medianMs,
                       &f.p99Ms, &f.worstMs) == 6;
}

// The least of each time over the rounds (other programs only ever add time),
// the memory the largest.
Figures bestOf(const std::vector<Figures>& rounds)
{
    Figures best = rounds.front();
    for (const Figures& f : rounds)
    {
        best.initCpu = std::min(best.initCpu, f.initCpu);
        best.medianMs = std::min(best.medianMs, f.medianMs);
        best.p99Ms = std::min(best.p99Ms, f.p99Ms);
        best.worstMs = std::min(best.worstMs, f.worstMs);
        best.peakMB = std::max(best.peakMB, f.peakMB);
    }
    return best;
}
} // namespace

int main(int argc, char** argv)
{
    std::vector<int> counts;
    int roundCount = 3;
    for (int i = 1; i + 1 < argc; ++i)
    {
        if (std::strcmp(argv[i], "--clones") == 0)
            counts.push_back(std::atoi(argv[i + 1]));
        else if (std::strcmp(argv[i], "--frames") == 0)
            frameCount = std::max(1, std::atoi(argv[i + 1]));
        else if (std::strcmp(argv[i], "--rounds") == 0)
            roundCount = std::max(1, std::atoi(argv[i + 1]));
        else if (std::strcmp(argv[i], "--detail") == 0)
            detailLevel = argv[i + 1];
    }
    setenv("ALSOFT_DRIVERS", "null", 0); // the world plays no sound

    if (counts.size() == 1)
    {
        Figures f;
        if (!measure(counts[0], f))
            return 1;
        print(f);
        return 0;
    }
    if (counts.empty())
        counts = {0, 100, 1000, 10000};
    // The worlds take turns, so that a slow spell of the machine falls on all alike.
    std::vector<std::vector<Figures>> rounds(counts.size());
    for (int round = 0; round < roundCount; ++round)
        for (size_t w = 0; w < counts.size(); ++w)
        {
            Figures f;
            if (!measureApart(counts[w], f))
            {
                std::printf("crowd clones=%d failed\n", counts[w]);
                return 1;
            }
            print(f);
            rounds[w].push_back(f);
        }
    std::vector<Figures> all;
    for (const std::vector<Figures>& world : rounds)
        all.push_back(bestOf(world));
    const Figures& none = all.front();
    for (const Figures& f : all)
        std::printf("best clones=%d frame_cpu_median_ms=%.3f p99_ms=%.3f worst_ms=%.3f "
                    "to_first=%.2f worst_to_median=%.1f init_cpu_s=%.3f peak_mb=%.0f\n",
                    f.clones, f.medianMs, f.p99Ms, f.worstMs, f.medianMs / none.medianMs,
                    f.worstMs / f.medianMs, f.initCpu, f.peakMB);
    return 0;
}
