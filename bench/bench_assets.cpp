// The asset tool as a whole: wall time of one full run of skarrow-assets into
// a fresh folder (the build runs it once per build; it should stay well under
// 10 s), with the CPU time it used as a counter, which a busy machine disturbs less.
#include "temp_dir.h"

#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace
{
// The build folder: this benchmark lives in its bench/ sub-folder.
std::string buildDir()
{
    std::error_code error;
    const auto self = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::string(".") : self.parent_path().parent_path().string();
}

double childCpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) * 1e-6;
}

void WholeAssetTool(benchmark::State& state)
{
    const std::string build = buildDir();
    const std::string tool = build + "/tools/skarrow-assets";
    // The impostor reads the committed tree design from the output folder.
    const std::string design = std::string(SKARROW_SOURCE_DIR) + "/data/pine.xml";
    double cpu = 0;
    for (auto _ : state)
    {
        state.PauseTiming();
        auto dir = std::make_unique<TempDir>();
        std::error_code ignored;
        std::filesystem::copy_file(design, dir->file("pine.xml"), ignored);
        const double before = childCpuSeconds();
        state.ResumeTiming();

        const int status = std::system((tool + " " + dir->path() + " >/dev/null 2>&1").c_str());

        state.PauseTiming();
        cpu += childCpuSeconds() - before;
        dir.reset();
        if (status != 0)
            state.SkipWithError("skarrow-assets failed");
        state.ResumeTiming();
    }
    state.counters["cpu_s"] = benchmark::Counter(cpu, benchmark::Counter::kAvgIterations);
}
BENCHMARK(WholeAssetTool)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
} // namespace

BENCHMARK_MAIN();
