// The game logic alone: CPU time of one Game::update with the default world
// (100 clones, 1000 trees) on the null driver, in the menu and in play. Nothing
// is drawn, so this is the crowd, the player, the burst timers and the camera,
// without the engine's animation and rendering.
#include <benchmark/benchmark.h>

#include <irrlicht.h>

#include <cstdio>

#include "fake_cursor.h"
#include "game.h"
#include "input/input.h"
#include "manager.h"
#include "scratch_folder.h"

using namespace irr;

namespace
{
const int kWidth = 1024;
const int kHeight = 768;
const int kClones = 100;
const int kTrees = 1000;
const float kStep = 1.0f / 60.0f;

// The default world, built once before the benchmarks run.
struct DefaultWorld
{
    ScratchFolder folder{ScratchFolder::WorkInIt};
    Input input;
    FakeCursor cursor;
    IrrlichtDevice* device = nullptr;
    Game* game = nullptr;
};

DefaultWorld* world = nullptr;

bool buildWorld(DefaultWorld& w)
{
    if (!w.folder.ready())
        return false;
    w.device = createDevice(video::EDT_NULL, core::dimension2d<u32>(kWidth, kHeight), 32, false,
                            true, false, &w.input);
    if (!w.device)
        return false;
    w.device->getLogger()->setLogLevel(ELL_NONE);
    w.cursor.setPosition(kWidth / 2, kHeight / 2);
    w.game = Game::create(w.device->getVideoDriver(), w.device->getSceneManager(), &w.input,
                          w.device->getGUIEnvironment(), &w.cursor, w.device->getFileSystem());
    return w.game->init(kWidth, kHeight, kClones, kTrees, false);
}

void countCrowd(benchmark::State& state)
{
    state.counters["alive"] = world->game->world->crowd().alive();
}

void BM_UpdateMenu(benchmark::State& state)
{
    Game* game = world->game;
    if (!game->menu)
    {
        state.SkipWithError("the world has left the menu");
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(game->update(kStep));
    countCrowd(state);
}
BENCHMARK(BM_UpdateMenu)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

void BM_UpdatePlay(benchmark::State& state)
{
    Game* game = world->game;
    if (game->menu)
        game->start();
    for (auto _ : state)
    {
        // Still hands: the player stands and looks; the crowd wanders.
        world->cursor.setPosition(kWidth / 2, kHeight / 2);
        benchmark::DoNotOptimize(game->update(kStep));
    }
    countCrowd(state);
}
BENCHMARK(BM_UpdatePlay)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;

    world = new DefaultWorld();
    if (!buildWorld(*world))
    {
        std::printf("Could not build the default world from %s/data\n", SKARROW_SOURCE_DIR);
        return 1;
    }
    std::fflush(stdout);
    benchmark::RunSpecifiedBenchmarks();

    // The game is shut down as the program does it: the game, then the engine.
    Game::destroy();
    world->device->drop();
    delete world;
    return 0;
}
