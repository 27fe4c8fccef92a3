// The mesh guard and, for what it passes, the engine's .x loader: the fuzz
// input is a gun or Vumo mesh file, checked as the game checks data/vumo.x and
// then read by the engine from memory under the game's file name. A skinned
// mesh that loads is also posed half-way through its animation, as a Vumo's
// node does every frame.
//
// Byte-level mutations almost never keep a file whole, and the engine's own
// code (a system library) gives the fuzzer no coverage to steer by, so most
// mutations here change the file as a damaged or edited mesh would: one
// number set to another value (a count, an index, a coordinate, a key time),
// or one line dropped, repeated or swapped with the next. Half of them start
// from one of the last inputs that passed the guard rather than from the one
// libFuzzer offers, which is mostly a refused one: so changes pile up on
// files the engine reads.
#include "files/mesh_guard.h"

#include <irrlicht.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <utility>
#include <vector>

using namespace irr;

extern "C" size_t LLVMFuzzerMutate(uint8_t* data, size_t size, size_t maxSize);

namespace
{
IrrlichtDevice* device = nullptr;
// How much of a run reached the engine: the guard refuses most mutations, and
// the engine's own code gives the fuzzer no coverage to steer by.
unsigned long inputs = 0, loaded = 0;
const size_t kKeptPasses = 64;
std::vector<std::vector<uint8_t>> passed; // the last inputs that passed, in a ring

void reportLoads()
{
    std::fprintf(stderr, "mesh: %lu of %lu inputs passed the guard and were loaded\n", loaded,
                 inputs);
}
bool isDigit(uint8_t c)
{
    return c >= '0' && c <= '9';
}

// Puts text in place of the bytes [from, to); false when it would not fit.
bool splice(std::vector<uint8_t>& bytes, size_t from, size_t to, const std::string& text)
{
    bytes.erase(bytes.begin() + long(from), bytes.begin() + long(to));
    bytes.insert(bytes.begin() + long(from), text.begin(), text.end());
    return true;
}

// One run of digits set to a nearby, small or large value.
bool changeNumber(std::vector<uint8_t>& bytes, std::minstd_rand& random)
{
    std::vector<std::pair<size_t, size_t>> runs;
    for (size_t i = 0; i < bytes.size();)
    {
        if (!isDigit(bytes[i]))
        {
            ++i;
            continue;
        }
        size_t end = i;
        while (end < bytes.size() && isDigit(bytes[end]))
            ++end;
        runs.emplace_back(i, end);
        i = end;
    }
    if (runs.empty())
        return false;
    const std::pair<size_t, size_t> run = runs[random() % runs.size()];
    unsigned long value = 0;
    for (size_t i = run.first; i < run.second && i < run.first + 9; ++i)
        value = value * 10 + (bytes[i] - '0');
    unsigned long next = 0;
    switch (random() % 6)
    {
    case 0: next = value + 1; break;
    case 1: next = value ? value - 1 : 0; break;
    case 2: next = random() % 4; break;
    case 3: next = random() % 100; break;
    case 4: next = random() % 100000; break;
    default: next = random() % 1000000000; break;
    }
    return splice(bytes, run.first, run.second, std::to_string(next));
}

// One line dropped, repeated, or swapped with the next.
bool changeLine(std::vector<uint8_t>& bytes, std::minstd_rand& random)
{
    std::vector<size_t> starts = {0};
    for (size_t i = 0; i < bytes.size(); ++i)
        if (bytes[i] == '\n' && i + 1 < bytes.size())
            starts.push_back(i + 1);
    const size_t line = random() % starts.size();
    const size_t from = starts[line];
    const size_t to = line + 1 < starts.size() ? starts[line + 1] : bytes.size();
    const std::string text(bytes.begin() + long(from), bytes.begin() + long(to));
    switch (random() % 3)
    {
    case 0: return splice(bytes, from, to, "");
    case 1: return splice(bytes, from, from, text);
    default:
        if (line + 2 >= starts.size())
            return false;
        {
            const size_t after = starts[line + 2];
            const std::string next(bytes.begin() + long(to), bytes.begin() + long(after));
            return splice(bytes, from, after, next + text);
        }
    }
}
} // namespace

extern "C" size_t LLVMFuzzerCustomMutator(uint8_t* data, size_t size, size_t maxSize,
                                          unsigned int seed)
{
    std::minstd_rand random(seed);
    const unsigned kind = random() % 8;
    if (kind == 0)
        return LLVMFuzzerMutate(data, size, maxSize);
    std::vector<uint8_t> bytes(data, data + size);
    if (!passed.empty() && random() % 2 == 0)
        bytes = passed[random() % passed.size()];
    const bool changed = kind < 6 ? changeNumber(bytes, random) : changeLine(bytes, random);
    if (!changed || bytes.size() > maxSize)
        return LLVMFuzzerMutate(data, size, maxSize);
    std::copy(bytes.begin(), bytes.end(), data);
    return bytes.size();
}

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    device = createDevice(video::EDT_NULL);
    if (!device)
        std::abort();
    device->getLogger()->setLogLevel(ELL_NONE);
    std::atexit(reportLoads);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const char* text = reinterpret_cast<const char*>(data);
    ++inputs;
    if (!meshTextIntact(text, size))
        return 0;
    if (passed.size() < kKeptPasses)
        passed.emplace_back(data, data + size);
    else
        passed[loaded % kKeptPasses].assign(data, data + size);
    ++loaded;
    // A copy of exactly the checked bytes: anything the loader reads past them
    // lands in the sanitizer's red zone.
    std::vector<char> bytes(text, text + size);
    scene::ISceneManager* smgr = device->getSceneManager();
    io::IReadFile* file = device->getFileSystem()->createMemoryReadFile(
        bytes.data(), s32(bytes.size()), "data/vumo.x", false);
    scene::IAnimatedMesh* mesh = smgr->getMesh(file);
    file->drop();
    // The guard passes only what the loader can read.
    if (!mesh)
        std::abort();
    const u32 frames = mesh->getFrameCount();
    if (mesh->getMeshType() == scene::EAMT_SKINNED && frames > 1)
        mesh->getMesh(s32(frames / 2));
    smgr->getMeshCache()->removeMesh(mesh);
    return 0;
}
