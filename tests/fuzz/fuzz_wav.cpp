// The WAV reader: the fuzz input is the whole file, handed over through an
// in-memory file because the reader opens files by name.
#include "audio/sound.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace
{
int fileFd = -1;
std::string fileName;

bool formatMatches(const Sounds::SoundFile& sf)
{
    const int frameBytes = sf.format == AL_FORMAT_MONO8 ? 1
                           : sf.format == AL_FORMAT_STEREO16 ? 4
                           : sf.format == AL_FORMAT_MONO16 || sf.format == AL_FORMAT_STEREO8 ? 2
                                                                                             : 0;
    return frameBytes != 0 && sf.size % frameBytes == 0;
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fileFd = memfd_create("fuzz.wav", 0);
    if (fileFd < 0)
        std::abort();
    fileName = "/proc/self/fd/" + std::to_string(fileFd);
    // The reader's messages would drown the fuzzer's own.
    if (!std::freopen("/dev/null", "w", stdout))
        std::abort();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (ftruncate(fileFd, 0) != 0 || pwrite(fileFd, data, size, 0) != ssize_t(size))
        std::abort();
    Sounds::SoundFile* sf = Sounds::loadWAV(fileName.c_str());
    if (!sf)
        return 0;
    // Never more samples than the file holds, and only whole frames.
    if (sf->size > size || !formatMatches(*sf) || (sf->size > 0) != (sf->data != nullptr))
        std::abort();
    delete[] sf->data;
    delete sf;
    return 0;
}
