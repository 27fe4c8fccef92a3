// The replay file: the fuzz input is the file's bytes. What reads is written
// again and reads back to the same bytes; nothing reads past the input.
#include "files/replay_file.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    Replay replay;
    std::string why;
    if (!decodeReplay(bytes, "fuzz.replay", replay, why))
    {
        if (why.empty())
            std::abort(); // a refusal always says why
        return 0;
    }
    if (replay.steps() > kMaxReplaySteps)
        std::abort();
    const std::string again = encodeReplay(replay);
    Replay reread;
    if (!decodeReplay(again, "fuzz.replay", reread, why) || encodeReplay(reread) != again)
        std::abort();
    return 0;
}
