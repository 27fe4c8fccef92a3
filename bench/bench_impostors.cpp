// The far crowd's frame on the CPU: listing n far Vumos and turning their
// quads to the camera in one buffer (CrowdImpostors::begin, add, draw) on the
// null driver, which takes the one draw call and draws nothing. Its time per
// Vumo must not grow with the crowd, and once warm it takes no memory.
#include "crowd/crowd_impostors.h"
#include "scratch_folder.h"

#include <benchmark/benchmark.h>
#include <irrlicht.h>

#include <cmath>

using namespace irr;

namespace
{
void BM_CrowdImpostors(benchmark::State& state)
{
    ScratchFolder folder{ScratchFolder::WorkInIt}; // sees data/, where the atlas is
    IrrlichtDevice* device = createDevice(video::EDT_NULL);
    device->getLogger()->setLogLevel(ELL_ERROR);
    video::IVideoDriver* driver = device->getVideoDriver();
    scene::ICameraSceneNode* camera =
        device->getSceneManager()->addCameraSceneNode(nullptr, core::vector3df(512.0f, 30.0f, 512.0f));
    camera->updateAbsolutePosition();
    const int count = static_cast<int>(state.range(0));
    {
        CrowdImpostors impostors(driver);
        for (auto _ : state)
        {
            impostors.begin();
            for (int i = 0; i < count; ++i)
            {
                // Spread over the land round the camera, each heading and frame its own.
                const float a = static_cast<float>(i) * 2.399963f;
                const float r = 30.0f + 470.0f * std::sqrt(static_cast<float>(i) / count);
                impostors.add(core::vector3df(512.0f + r * std::sin(a), 20.0f, 512.0f + r * std::cos(a)),
                              static_cast<float>(i * 37 % 360), static_cast<float>(i % 22));
            }
            impostors.draw(driver, *camera);
            benchmark::DoNotOptimize(impostors.count());
        }
    }
    device->drop();
    state.counters["per_vumo"] = benchmark::Counter(
        static_cast<double>(count) * static_cast<double>(state.iterations()),
        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
// Process CPU time: on a shared machine the wall clock counts other programs too.
BENCHMARK(BM_CrowdImpostors)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond)
    ->MeasureProcessCPUTime();
} // namespace

BENCHMARK_MAIN();
