// What audio costs a frame: one music refill (decoding 32 KB of the game's
// music, the most an update does per processed buffer) and one cached gun shot
// through OpenAL Soft's "null" output, which mixes nothing audible.
#include "audio/music.h"
#include "audio/sound.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <unistd.h>
#include <string>

namespace
{
// OpenAL Soft reads its configuration once, at the first OpenAL call.
void useNullDevice()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    char path[] = "/tmp/skarrow-bench-alsoft-XXXXXX";
    const int fd = mkstemp(path);
    if (fd < 0)
        return;
    const std::string config = "[general]\ndrivers=null\n";
    if (write(fd, config.data(), config.size()) != ssize_t(config.size()))
        std::perror("bench config");
    close(fd);
    setenv("ALSOFT_CONF", path, 1);
}

const std::string kMusic = std::string(SKARROW_SOURCE_DIR) + "/data/music.ogg";
const std::string kShot = std::string(SKARROW_SOURCE_DIR) + "/data/fire.wav";

void MusicRefill(benchmark::State& state)
{
    useNullDevice();
    OggStream* music = new OggStream();
    music->loop = true;
    music->oggFile = std::fopen(kMusic.c_str(), "rb");
    if (!music->oggFile || music->openOggStream() != 0)
    {
        state.SkipWithError("data/music.ogg cannot be opened; build the assets first");
        delete music;
        return;
    }
    for (auto _ : state)
    {
        music->streamOGG();
        benchmark::DoNotOptimize(music->data);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * OggStream::kBufferSize);
    music->closeOggStream();
    delete music;
}
BENCHMARK(MusicRefill)->Unit(benchmark::kMicrosecond);

void ShotPlay(benchmark::State& state)
{
    useNullDevice();
    if (!Sounds::play(kShot.c_str(), false, nullptr, nullptr, 0, 1))
    {
        state.SkipWithError("data/fire.wav cannot be played");
        return;
    }
    float position[3] = {512, 10, 512};
    for (auto _ : state)
    {
        const SoundId shot = Sounds::play(kShot.c_str(), false, position, nullptr, 1, 1);
        // Stopped at once so the pool stays at one source, as with one shot a second.
        Sounds::stop(shot);
    }
}
BENCHMARK(ShotPlay)->Unit(benchmark::kMicrosecond);
} // namespace

BENCHMARK_MAIN();
