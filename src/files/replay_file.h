#pragma once
// A recorded game on disk: what the world started from, the player's input
// for every step of the world's clock, and what the game came to. Small (runs
// of equal steps are kept once), versioned, and checked by a CRC-32; written
// through replaceFile like the scores.
#include "input/step_input.h"

#include <cstdint>
#include <string>
#include <vector>

// What shapes the world when a game starts.
// (A step's input: the look in degrees, the walk in 127ths, fire and aim, or
// a pause, when the world stood still.)
struct ReplayStart
{
    std::string gameVersion;     // the Skarrow that played it
    std::uint32_t clones = 0;
    std::uint32_t trees = 0;
    std::uint32_t designCrc = 0; // the tree design file's CRC-32
    std::uint64_t seed = 0;      // the random sequence's state at the start
    // Where the player stood and looked (the menu's camera leaves them anywhere).
    float eye[3] = {0.0f, 0.0f, 0.0f};
    float pitch = 0.0f; // degrees
    float yaw = 0.0f;
};

// What the game came to, as the recording game counted it.
struct ReplayResult
{
    std::int32_t kills = 0;
    std::int32_t score = 0;
    std::int32_t shots = 0;
    float time = 0.0f; // seconds of play
};

// Equal steps one after the other, kept once.
struct StepRun
{
    StepInput input;
    std::uint32_t count = 0;
};

struct Replay
{
    ReplayStart start;
    ReplayResult result;
    std::vector<StepRun> runs;

    std::uint64_t steps() const;
};

// The format this game writes; it reads this one and every older one.
const std::uint16_t kReplayFormat = 1;
// No game is longer: a day of steps at 128 a second.
const std::uint64_t kMaxReplaySteps = 128ull * 3600 * 24;

std::string encodeReplay(const Replay& replay);
// Reads a replay's bytes; false, with the one line for the player in why
// (which calls the replay name), when they are not a whole replay of a
// format this game knows.
bool decodeReplay(const std::string& bytes, const std::string& name, Replay& replay, std::string& why);

// The file's replay; false with the one line for the player in why, which
// names the file.
bool readReplay(const std::string& path, Replay& replay, std::string& why);
// False when the file could not be replaced (the old one stays).
bool writeReplay(const std::string& path, const Replay& replay);

// The CRC-32 (the zlib one) of some bytes, and of a file's (0 when unreadable).
std::uint32_t crc32Of(const std::string& bytes);
std::uint32_t fileCrc(const char* path);
