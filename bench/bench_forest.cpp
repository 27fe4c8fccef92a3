// The forest's costs: planting 1000 pines at start-up (design load, generation of
// both models per tree, leaf groups), and one frame of the whole forest seen from
// the menu camera's orbit (animation pass, distance and leaf visibility per tree,
// culling, leaf rebuilds and draw calls on the null driver).
#include "files/asset_files.h"
#include "files/design_reader.h"
#include "scene/CBillboardGroupSceneNode.h"
#include "scene/CTreeGenerator.h"
#include "scene/CTreeSceneNode.h"
#include "scratch_folder.h"
#include "world/forest.h"
#include "world/ground.h"
#include "world/node_ids.h"
#include "world/random.h"

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <memory>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

using namespace irr;

namespace
{
// Sends standard output (the progress line) to /dev/null while it lives.
struct QuietStdout
{
    QuietStdout()
    {
        std::fflush(stdout);
        saved = dup(1);
        const int null = open("/dev/null", O_WRONLY);
        if (null >= 0)
        {
            dup2(null, 1);
            close(null);
        }
    }
    ~QuietStdout()
    {
        std::fflush(stdout);
        if (saved >= 0)
        {
            dup2(saved, 1);
            close(saved);
        }
    }
    int saved;
};

// Resident memory of the process in MB (0 when /proc cannot be read).
double residentMB()
{
    FILE* status = std::fopen("/proc/self/status", "r");
    if (!status)
        return 0.0;
    char line[256];
    double kb = 0.0;
    while (std::fgets(line, sizeof line, status))
        if (std::strncmp(line, "VmRSS:", 6) == 0)
            kb = std::atof(line + 6);
    std::fclose(status);
    return kb / 1024.0;
}

// The forest alone on the null driver, with the terrain at the game's scale, as planting sees it.
struct ForestWorld
{
    ForestWorld()
    {
        device = createDevice(video::EDT_NULL, core::dimension2du(1024, 768));
        device->getLogger()->setLogLevel(ELL_NONE);
        smgr = device->getSceneManager();
        forest.reset(new Forest(device->getVideoDriver(), smgr));
        terrain = smgr->addTerrainSceneNode(asset::kHeightMap, 0, kSceneryNodeId, core::vector3df(0, 0, 0),
                                                  core::vector3df(0, 0, 0), core::vector3df(1, 1, 1),
                                                  video::SColor(255, 255, 255, 255), 5, scene::ETPS_17, 0);
        terrain->setScale(ground::terrainScale());
        resetGameRandom();
    }
    ~ForestWorld()
    {
        forest.reset(); // before the engine goes
        device->drop();
    }

    // What Game::init does for the forest: load the design, plant, let the generator go.
    int plant(int count)
    {
        scene::CTreeGenerator* generator = new scene::CTreeGenerator(smgr);
        loadDesign(generator, device->getFileSystem(), asset::kTreeDesign);
        const int planted = forest->plant(generator, count, GroundHeights(terrain));
        generator->drop();
        return planted;
    }

    ScratchFolder folder{ScratchFolder::WorkInIt}; // the game reads data/ from its working folder
    IrrlichtDevice* device = nullptr;
    scene::ISceneManager* smgr = nullptr;
    scene::ITerrainSceneNode* terrain = nullptr;
    std::unique_ptr<Forest> forest;
};

void BM_PlantThousandTrees(benchmark::State& state)
{
    for (auto _ : state)
    {
        state.PauseTiming();
        ForestWorld* world = new ForestWorld();
        QuietStdout* quiet = new QuietStdout();
        state.ResumeTiming();

        const double before = residentMB();
        benchmark::DoNotOptimize(world->plant(1000));

        state.PauseTiming();
        state.counters["forestMB"] = residentMB() - before;
        delete quiet;
        delete world;
        state.ResumeTiming();
    }
}
// One planting per process, as at start-up: a repeated run would reuse memory the first one
// already faulted in, and the forest is mostly memory.
BENCHMARK(BM_PlantThousandTrees)->Unit(benchmark::kMillisecond)->Iterations(1);

// The menu orbit: 100 units around (256, ground, 256) at height 10, never below ground + 6.
core::vector3df orbitPoint(scene::ITerrainSceneNode* terrain, float angle, core::vector3df& centre)
{
    centre.set(256.0f, terrain->getHeight(256.0f, 256.0f), 256.0f);
    core::vector3df p(std::cos(angle) * 100.0f + centre.X, 10.0f, std::sin(angle) * 100.0f + centre.Z);
    p.Y = std::max(p.Y, terrain->getHeight(p.X, p.Z) + 6.0f);
    return p;
}

void BM_ForestFrameFromMenuOrbit(benchmark::State& state)
{
    ForestWorld world;
    {
        QuietStdout quiet;
        world.plant(static_cast<int>(state.range(0)));
    }
    // Only the forest is measured: the terrain's own work is not the forest's.
    world.terrain->setVisible(false);

    scene::ICameraSceneNode* camera = world.smgr->addCameraSceneNode();
    video::IVideoDriver* driver = world.device->getVideoDriver();
    float angle = -2.3561945f;
    for (auto _ : state)
    {
        core::vector3df centre;
        camera->setPosition(orbitPoint(world.terrain, angle, centre));
        camera->setTarget(centre);
        angle += 6.2831853f / 600.0f; // the whole circle every 600 frames

        driver->beginScene(true, true, video::SColor(0));
        world.smgr->drawAll();
        driver->endScene();
    }

    // How many trees are near enough for leaves in the last frame, and how many leaves they hold.
    double groups = 0;
    double billboards = 0;
    for (scene::CTreeSceneNode* tree : world.forest->trees())
    {
        if (!tree->hasDetail())
            continue; // asking a far tree for its leaves would grow them
        scene::CBillboardGroupSceneNode* leaves = tree->getLeafNode();
        if (leaves && leaves->isVisible())
        {
            ++groups;
            billboards += leaves->getBillboardCount();
        }
    }
    state.counters["leafGroupsShown"] = groups;
    state.counters["leavesShown"] = billboards;
    state.counters["primitives"] = driver->getPrimitiveCountDrawn();
}
BENCHMARK(BM_ForestFrameFromMenuOrbit)->Arg(1000)->Unit(benchmark::kMillisecond)->MinTime(2.0);
} // namespace

BENCHMARK_MAIN();
