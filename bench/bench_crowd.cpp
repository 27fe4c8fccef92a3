// One crowd update (wandering, falling, far Vumos' fewer steps) of 100 and
// 1000 Vumos with the real meshes and terrain on the null driver; drawing is
// not included. The game's goal: 100 Vumos in under 0.5 ms.
// And building a crowd of 100 to 10000 Vumos as the game does at start-up and
// at the start of a game (clear, add each, then the first update and the
// crowd node's drawing on the null driver): its time per Vumo must not grow
// with the crowd.
#include "files/asset_files.h"
#include "scratch_folder.h"
#include "world/ground.h"
#include "world/random.h"
#include "world/world.h"

#include <benchmark/benchmark.h>
#include <irrlicht.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

using namespace irr;

namespace
{
struct Crowd
{
    explicit Crowd(int count)
    {
        device = createDevice(video::EDT_NULL);
        device->getLogger()->setLogLevel(ELL_ERROR);
        scene::ISceneManager* smgr = device->getSceneManager();
        world.reset(new World(device->getVideoDriver(), smgr, device->getFileSystem()));
        scene::ITerrainSceneNode* terrain = smgr->addTerrainSceneNode(asset::kHeightMap);
        if (terrain)
        {
            terrain->setScale(ground::terrainScale());
            terrain->updateAbsolutePosition();
        }
        world->useTerrain(terrain);
        // The player in the middle of the row the crowd starts from.
        const core::vector3df eye(400, world->groundHeight(400, 110) + 2.0f, 110);
        world->useCamera(smgr->addCameraSceneNode(nullptr, eye, eye + core::vector3df(0, 0, 100)));
        resetGameRandom();
        for (int i = 0; i < count; ++i)
        {
            world->crowd().add(
                core::vector3df(static_cast<float>(i % 600 + 100), 20.0f, 120.0f), 0);
        }
        // Let them land and set off.
        for (int i = 0; i < 60; ++i)
            world->crowd().update(1.0f / 60.0f);
    }
    ~Crowd()
    {
        world.reset(); // the Vumos leave the scene while the engine runs
        device->drop();
    }

    // The game's working folder: it sees data/ and catches the high-score file
    // the game writes at exit.
    ScratchFolder folder{ScratchFolder::WorkInIt};
    IrrlichtDevice* device = nullptr;
    std::unique_ptr<World> world;
};

void BM_CrowdUpdate(benchmark::State& state)
{
    Crowd crowd(static_cast<int>(state.range(0)));
    VumoManager* manager = &crowd.world->crowd();
    for (auto _ : state)
    {
        manager->update(1.0f / 60.0f);
        benchmark::DoNotOptimize(manager->alive());
    }
    state.counters["vumos"] = static_cast<double>(manager->alive());
}
BENCHMARK(BM_CrowdUpdate)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

void BM_CrowdBuild(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    Crowd crowd(0);
    VumoManager* manager = &crowd.world->crowd();
    scene::ISceneManager* smgr = crowd.device->getSceneManager();
    for (auto _ : state)
    {
        manager->clear();
        for (int i = 0; i < count; ++i)
            manager->add(core::vector3df(static_cast<float>(i % 600 + 100), 20.0f, 120.0f), 0);
        manager->update(1.0f / 60.0f);
        smgr->drawAll();
    }
    // Seconds per Vumo, shown with an SI prefix (u = microseconds).
    state.counters["per_vumo"] = benchmark::Counter(
        static_cast<double>(count) * static_cast<double>(state.iterations()),
        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
// Process CPU time: on a shared machine the wall clock counts other programs too.
BENCHMARK(BM_CrowdBuild)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime();
} // namespace

BENCHMARK_MAIN();
