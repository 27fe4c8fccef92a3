// The game logic alone: CPU time of one Game::update with the default world
// (100 clones, 1000 trees) on the null driver, in the menu and in play. Nothing
// is drawn, so this is the crowd, the player, the burst timers and the camera,
// without the engine's animation and rendering.
#include <benchmark/benchmark.h>

#include <irrlicht.h>

#include <cstdio>

#include "default_world.h"
#include "manager.h"

using namespace irr;

namespace
{
const float kStep = 1.0f / 60.0f;

// The default world, built once before the benchmarks run.
DefaultWorld* world = nullptr;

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
        world->cursor.setPosition(DefaultWorld::kWidth / 2, DefaultWorld::kHeight / 2);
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
    if (!world->build())
    {
        std::printf("Could not build the default world from %s/data\n", SKARROW_SOURCE_DIR);
        return 1;
    }
    std::fflush(stdout);
    benchmark::RunSpecifiedBenchmarks();

    delete world; // the game, then the engine, as the program shuts them down
    return 0;
}
