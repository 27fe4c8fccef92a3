// The tree design loader and the generator behind it: the fuzz input is the
// design document, read through the engine's XML reader from memory just as the
// game reads data/pine.xml. A tree is then grown from it when the design can
// only grow a small one (counted generously before growing), and from one input
// in 512 whatever it asks for, so that the generator's limits on huge designs
// are still reached: a big tree takes milliseconds, dozens of times the cost of
// reading its design.
#include "files/design_reader.h"
#include "scene/CTreeGenerator.h"

#include <irrlicht.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <string_view>

using namespace irr;

namespace
{
IrrlichtDevice* device = nullptr;

// Branches and leaves a design may grow before its tree counts as big. Small
// trees still meet every rule of the generator but its limits.
const u64 kSmallTree = 64;

// A big tree costs as much as a few dozen runs that grow none; one input in
// this many (by a hash of its bytes) grows whatever it asks for.
const size_t kAnyTreeOneIn = 512;

// Every index must address a vertex of its own buffer, and 16-bit indices
// cannot address more than 65,536 vertices.
void checkTree(scene::STreeMesh* mesh)
{
    const scene::CMeshBuffer<video::S3DVertex>* buffer = mesh->MeshBuffer;
    const u32 vertices = buffer->Vertices.size();
    if (vertices > 65536 || buffer->Indices.size() % 3 != 0)
        std::abort();
    for (u32 i = 0; i < buffer->Indices.size(); ++i)
        if (buffer->Indices[i] >= vertices)
            std::abort();
}

// The most a count can draw.
u64 most(const scene::SValueRange<s32>& count)
{
    return u64(std::max<s32>({count.Min, count.IsValue ? count.Min : count.Max, 0}));
}

// The branches and leaves a branch type grows at a level, with everything below
// it, or limit + 1 once that is passed. Generous: every count at its most, every
// child a level below its parent (the highest it can be), every level range
// passed. A child that grows nothing still counts one, for the work of its turn.
u64 growthBelow(scene::CTreeGenerator* generator, scene::CTreeGenerator::SBranch* branch,
                s32 level, u64 limit)
{
    u64 grown = 1;
    for (const scene::CTreeGenerator::SBranchLeaf& leaf : branch->Leaves)
        if ((grown += most(leaf.Count)) > limit)
            return limit + 1;
    if (level <= 1)
        return grown;
    for (const scene::CTreeGenerator::SBranchChild& child : branch->Children)
    {
        const u64 count = most(child.Count);
        scene::CTreeGenerator::SBranch* target = generator->getBranchWithId(child.Ref);
        if (count == 0 || !target)
            continue;
        const u64 each = growthBelow(generator, target, level - 1, (limit - grown) / count + 1);
        if ((grown += count * each) > limit)
            return limit + 1;
    }
    return grown;
}

bool isSmall(scene::CTreeGenerator* generator)
{
    scene::CTreeGenerator::SBranch* trunk = generator->getBranchWithId(generator->RootIdRef);
    const s32 levels = std::min(generator->Levels, 64);
    return !trunk || levels < 1 || growthBelow(generator, trunk, levels, kSmallTree) <= kSmallTree;
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    device = createDevice(video::EDT_NULL);
    if (!device)
        std::abort();
    device->getLogger()->setLogLevel(ELL_NONE);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    io::IFileSystem* fs = device->getFileSystem();
    scene::CTreeGenerator* generator = new scene::CTreeGenerator(device->getSceneManager());
    loadDesign(generator, fs, data, unsigned(size));

    const size_t hash = std::hash<std::string_view>()(
        std::string_view(reinterpret_cast<const char*>(data), size));
    if (hash % kAnyTreeOneIn == 0 || isSmall(generator))
    {
        // One of the two calls a tree node makes, the near or the far model.
        const s32 seed = s32(size * 2654435761u);
        const bool nearModel = size % 2 == 0;
        scene::STreeMesh* tree = nearModel ? generator->generateTree(8, seed, true, 0)
                                           : generator->generateTree(4, seed, false, 1);
        checkTree(tree);
        if (!nearModel && !tree->Leaves.empty())
            std::abort();
        tree->drop();
    }
    generator->drop();
    return 0;
}
