// Growing the forest: both models of 1000 pines from data/pine.xml, as the game
// does at start-up (near: 8 segments with leaves; far: 4 segments, cut-off 1).
#include <benchmark/benchmark.h>

#include <irrlicht.h>
#include <cstdio>
#include <string>

#include "files/design_reader.h"
#include "scene/CTreeGenerator.h"

using namespace irr;
using namespace irr::scene;

namespace
{

// Times how long it takes to generate a near and a far mesh for each of 1000 seeds, and reports
// the size of the result. The fixture, built on first use, holds the engine device and the loaded
// design, so that set-up stays outside the timed loop. Each pass generates, measures and drops one
// pair of meshes per seed; the totals of the last pass become the counters.
const int kTrees = 1000;

// The engine device (null driver) and a generator loaded with the pine.
struct PineFixture
{
    PineFixture() : device(createDevice(video::EDT_NULL)), generator(0)
    {
        device->getLogger()->setLogLevel(ELL_NONE);
        generator = new CTreeGenerator(device->getSceneManager());
        io::IFileSystem* fs = device->getFileSystem();
        const std::string path = std::string(SKARROW_SOURCE_DIR) + "/data/pine.xml";
        if (!loadDesign(generator, fs, path.c_str()))
            std::fprintf(stderr, "%s could not be read\n", path.c_str());
    }

    ~PineFixture()
    {
        // The generator was made from the device's scene manager, so it goes before the device.
        generator->drop();
        device->drop();
    }

    IrrlichtDevice* device;
    CTreeGenerator* generator;
};

// Built on the first call and kept until exit: the library may call the benchmark function several
// times while it settles the iteration count, and the design is read just once.
PineFixture& pine()
{
    static PineFixture fixture;
    return fixture;
}

void BM_ForestBothModels(benchmark::State& state)
{
    CTreeGenerator* generator = pine().generator;
    double nearVertices = 0, farVertices = 0, leaves = 0, height = 0, maxNearVertices = 0, maxLeaves = 0;
    for (auto _ : state)
    {
        // Cleared each pass because the averages below divide by kTrees alone: without this, three
        // passes would report three times the true mean.
        nearVertices = farVertices = leaves = height = maxNearVertices = maxLeaves = 0;
        for (int seed = 0; seed < kTrees; ++seed)
        {
            // Both calls take the same seed, so the pair stands for one tree at two levels of
            // detail.
            STreeMesh* nearModel = generator->generateTree(8, seed, true, 0);
            STreeMesh* farModel = generator->generateTree(4, seed, false, 1);
            const double v = nearModel->MeshBuffer->Vertices.size();
            const double l = nearModel->Leaves.size();
            nearVertices += v;
            leaves += l;
            maxNearVertices = v > maxNearVertices ? v : maxNearVertices;
            maxLeaves = l > maxLeaves ? l : maxLeaves;
            farVertices += farModel->MeshBuffer->Vertices.size();
            height += nearModel->MeshBuffer->BoundingBox.MaxEdge.Y;
            benchmark::DoNotOptimize(farModel->MeshBuffer->Indices.const_pointer());
            // The sizes are read by now. Dropping each pair here keeps meshes from piling up over
            // the 1000 seeds, and puts their release inside the measured time.
            nearModel->drop();
            farModel->drop();
        }
    }
    state.counters["near_vertices"] = nearVertices / kTrees;
    // The maxima belong to single trees, so they are not divided.
    state.counters["near_vertices_max"] = maxNearVertices;
    state.counters["leaves"] = leaves / kTrees;
    state.counters["leaves_max"] = maxLeaves;
    state.counters["far_vertices"] = farVertices / kTrees;
    state.counters["height"] = height / kTrees;
}
BENCHMARK(BM_ForestBothModels)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
