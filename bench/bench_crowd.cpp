// One crowd update (wandering, detail levels, falling, skeleton updates) of
// 100 and 1000 Vumos with the real meshes and terrain on the null driver;
// drawing is not included. The game's goal: 100 Vumos in under 0.5 ms.
#include "asset_files.h"
#include "game.h"
#include "ground.h"
#include "manager.h"
#include "random.h"
#include "scratch_folder.h"

#include <benchmark/benchmark.h>
#include <irrlicht.h>

#include <cstdio>
#include <cstdlib>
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
        game = Game::create(device->getVideoDriver(), smgr, nullptr, device->getGUIEnvironment(),
                            nullptr, device->getFileSystem());
        game->terrain = smgr->addTerrainSceneNode(asset::kHeightMap);
        if (game->terrain)
        {
            game->terrain->setScale(ground::terrainScale());
            game->terrain->updateAbsolutePosition();
        }
        // The player in the middle of the row the crowd starts from.
        const core::vector3df eye(400, game->groundHeight(400, 110) + 2.0f, 110);
        game->camera = smgr->addCameraSceneNode(nullptr, eye, eye + core::vector3df(0, 0, 100));
        game->bursts = new BurstPool(64);
        game->vumoManager = new VumoManager();
        resetGameRandom();
        for (int i = 0; i < count; ++i)
        {
            game->vumoManager->add(
                core::vector3df(static_cast<float>(i % 600 + 100), 20.0f, 120.0f), 0);
        }
        // Let them land and set off.
        for (int i = 0; i < 60; ++i)
            game->vumoManager->update(1.0f / 60.0f);
    }
    ~Crowd()
    {
        delete game->vumoManager;
        Game::destroy();
        device->drop();
    }

    // The game's working folder: it sees data/ and catches the high-score file
    // the game writes at exit.
    ScratchFolder folder{ScratchFolder::WorkInIt};
    IrrlichtDevice* device = nullptr;
    Game* game = nullptr;
};

void BM_CrowdUpdate(benchmark::State& state)
{
    Crowd crowd(static_cast<int>(state.range(0)));
    VumoManager* manager = crowd.game->vumoManager;
    for (auto _ : state)
    {
        manager->update(1.0f / 60.0f);
        benchmark::DoNotOptimize(manager->alive);
    }
    state.counters["vumos"] = static_cast<double>(manager->alive);
}
BENCHMARK(BM_CrowdUpdate)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);
} // namespace

BENCHMARK_MAIN();
