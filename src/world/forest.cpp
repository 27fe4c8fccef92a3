// Forest placement: random spots on dry land, one generated pine at each.
#include "forest.h"

#include "detail.h"
#include "files/asset_files.h"
#include "ground.h"
#include "huge_page_heap.h"
#include "impostor_outline.h"
#include "memory_gauge.h"
#include "node_ids.h"
#include "random.h"
#include "scene/CForestCellSceneNode.h"
#include "scene/CNearFirstSceneNode.h"
#include "scene/CTreeDetailCache.h"
#include "scene/CTreeSceneNode.h"
#include "text/translate.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

using namespace irr;

namespace
{
const float kSpotRange = 1014.0f; // x and z of a spot lie in 0..1014
const float kSinkDepth = 0.5f;  // trees stand half a unit into the ground
const float kDryLand = ground::kDryLand - kSinkDepth; // sunk height above which a spot is kept
const long long kAttemptsPerTree = 1000; // gives up on terrains with (almost) no dry land
// The most trees that keep their meshes and leaves at once: about twice those
// within their reach of a camera in a forest of 10000 (some 180 MB).
const unsigned kTreesWithDetail = 1024;
// The most trees that grow their meshes and leaves in one frame, nearest first:
// growing one costs about a whole frame of the forest, and a walk brings about a
// tree a frame within reach of a forest of 10000, some frames several at once.
const unsigned kTreesGrownPerFrame = 1;
// A forest cell: one box test culls its trees, and a far cell draws their
// impostors at once. Its side is chosen for about this many trees a cell: in a
// sparse forest small cells would cost more to visit than their trees.
const float kTreesPerCell = 10.0f;
const float kSmallestCellSide = 32.0f;
const float kLargestCellSide = 128.0f;

// How much the trees after the first must have grown before their size is
// trusted; the first also loads the forest's textures.
const long long kSampleBytes = 16ll << 20;
// How much the forest grows between two looks at the system's memory.
const long long kLookBytes = 8ll << 20;
// The most trees planted between two readings of the process's own memory: a
// reading opens a file, which costs more than a light tree's planting.
const int kMostTreesBetweenReadings = 64;
const double kGigabyte = 1024.0 * 1024.0 * 1024.0;

float randomCoordinate()
{
    return static_cast<float>(gameRand()) * kSpotRange * (1.0f / 32767.0f);
}

// The progress line: after tree i (from 0) of the total, the percentage
// 100 i / total at every twentieth of the total. Each percentage shows once and
// they only rise, also when the total is lowered on the way.
class Progress
{
public:
    explicit Progress(int total) { setTotal(total); }

    void setTotal(int trees)
    {
        total = trees;
        step = trees / 20 > 0 ? trees / 20 : 1; // below 20 trees: every tree
    }

    void treePlanted(int index)
    {
        if (total <= 0 || index % step != 0)
            return;
        const int percent = static_cast<int>(100ll * index / total);
        if (percent <= shown)
            return;
        std::printf("%d%% ", percent);
        std::fflush(stdout);
        shown = percent;
    }

private:
    int total = 0;
    int step = 1;
    int shown = -1;
};

// Keeps the forest inside the memory the system can give, so that the
// out-of-memory killer never ends the game: from the trees planted so far it
// estimates what the whole forest needs (each tree's node and impostor, and the
// meshes and leaves of as many trees as may hold them at once) and, when that
// would not fit, lowers the number of trees to plant and says so once.
class ForestBudget
{
public:
    ForestBudget(MemorySource available, int count)
        : available(available), count(count), target(count), start(processMemory()),
          afterFirst(start)
    {
    }

    // What one tree's meshes and leaves take, and how many trees hold them at most.
    void setDetail(long long bytes, long long trees)
    {
        detailBytes = bytes > 0 ? bytes : 0;
        detailTrees = trees;
    }

    // Trees to plant in all, after the planted-th tree; it never rises.
    int afterTree(int planted)
    {
        if (!available || planted >= target)
            return target;
        if (planted > 1 && --treesUntilReading > 0)
            return target;
        const long long grown = growthSince(start);
        treesUntilReading = treesBeforeReading(grown, planted);
        if (planted == 1)
            afterFirst = processMemory();
        else if (grown - lastLook < kLookBytes)
            return target;
        lastLook = grown;

        const long long free = available();
        if (free < 0)
            return target; // nothing to go by: the option's own bound must do
        const long long room = free - kForestReserve;
        // Until the trees have grown enough to be weighed, only their detail is counted.
        const long long sample = planted > 1 ? growthSince(afterFirst) : 0;
        const long long perTree = sample >= kSampleBytes ? sample / (planted - 1) : 0;
        const int fits = treesThatFit(planted, perTree, room);
        if (target <= fits)
            return target;
        if (announced && room > 0)
            return target; // keep the number given unless memory really runs out
        target = fits;
        if (!announced)
        {
            const long long weight = perTree > 0 ? perTree : (room > 0 ? grown / planted : grown);
            std::printf(tr("\nPlanting %d of %d trees: the forest would need about %.1f GB\n"), target,
                        count, static_cast<double>(need(count, weight)) / kGigabyte);
            std::fflush(stdout);
            announced = true;
        }
        return target;
    }

private:
    // Trees to plant before the forest's growth is read again: at the trees' mean
    // growth so far, those that take at most half the way to the next look.
    int treesBeforeReading(long long grown, int planted) const
    {
        const long long perTree = std::max(grown / planted, 1ll);
        const long long trees = (lastLook + kLookBytes - grown) / 2 / perTree;
        const long long most = kMostTreesBetweenReadings;
        return static_cast<int>(std::max(1ll, std::min(trees, most)));
    }

    // Bytes a forest of trees needs: every tree's node, and the detail the most trees hold.
    long long need(long long trees, long long perTree) const
    {
        return trees * perTree + std::min(trees, detailTrees) * detailBytes;
    }

    // The most trees (at least those planted) whose further need fits in the room.
    int treesThatFit(int planted, long long perTree, long long room) const
    {
        if (room <= 0)
            return planted;
        long long low = planted, high = target; // need(low) fits
        while (low < high)
        {
            const long long middle = (low + high + 1) / 2;
            if (need(middle, perTree) - planted * perTree <= room)
                low = middle;
            else
                high = middle - 1;
        }
        return static_cast<int>(low);
    }

    MemorySource available;
    int count;
    int target;
    ProcessMemory start;      // before the first tree
    ProcessMemory afterFirst; // after it, with the textures loaded
    long long lastLook = 0;   // the forest's growth when memory was last looked at
    int treesUntilReading = 1; // before the forest's growth is read again
    long long detailBytes = 0;
    long long detailTrees = 0;
    bool announced = false;
};

// What one tree's meshes and leaves take: grown once and let go again. The
// heap's count is exact for what the detail holds; resident memory also takes in
// whatever the allocator maps once for its first blocks of a size (megabytes
// under the address sanitizer), so it stands in only where the heap cannot be
// seen (valgrind's allocator).
long long detailWeight(scene::CTreeSceneNode* tree)
{
    const ProcessMemory before = processMemory();
    tree->getLeafNode(); // grows the detail
    const ProcessMemory after = processMemory();
    tree->releaseDetail();
    const long long heapBytes =
        before.heap >= 0 && after.heap >= 0 ? after.heap - before.heap : 0;
    return heapBytes > 0 ? heapBytes : after.resident - before.resident;
}

// The side of the cells for a forest of count trees.
float cellSideFor(int count)
{
    const float side = std::sqrt(kSpotRange * kSpotRange * kTreesPerCell / std::max(count, 1));
    return core::clamp(side, kSmallestCellSide, kLargestCellSide);
}
} // namespace

Forest::Forest(video::IVideoDriver* driver, scene::ISceneManager* smgr)
    : driver(driver), smgr(smgr), midRange(detailProfile(Detail::High).midRange),
      leafRange(detailProfile(Detail::High).leafRange)
{
}

Forest::~Forest()
{
    if (treeDetail)
        treeDetail->drop();
}

// The cell's row or column of a coordinate; spots off the terrain join its edge cells.
int Forest::cellIndex(float coordinate) const
{
    return core::clamp(static_cast<int>(coordinate / forestCellSide), 0, forestCellsPerSide - 1);
}

float Forest::impostorTop()
{
    if (pineImpostorTop < 0.0f)
        pineImpostorTop = impostorTopWidth(driver, asset::kPineImpostor);
    return pineImpostorTop;
}

scene::CTreeSceneNode* Forest::addTree(scene::CTreeGenerator* generator, const core::vector3df& position)
{
    if (!treeDetail)
    {
        treeDetail = new scene::CTreeDetailCache(kTreesWithDetail);
        treeDetail->setGrowthBudget(kTreesGrownPerFrame);
        pineImpostor = driver->getTexture(asset::kPineImpostor);
        pineNeedles = driver->getTexture(asset::kPineLeaf);
        pineBark = driver->getTexture(asset::kPineBark);
    }
    if (!forestQueue)
    {
        forestQueue = new scene::CNearFirstSceneNode(smgr->getRootSceneNode(), smgr, kPropNodeId);
        forestQueue->drop(); // the scene root keeps it
        forestQueue->setDetailCache(treeDetail);
    }
    if (forestCells.empty())
    {
        forestCellsPerSide = static_cast<int>(kSpotRange / forestCellSide) + 1;
        forestCells.assign(forestCellsPerSide * forestCellsPerSide, nullptr);
    }
    scene::CForestCellSceneNode*& cell =
        forestCells[cellIndex(position.Z) * forestCellsPerSide + cellIndex(position.X)];
    if (!cell)
    {
        cell = new scene::CForestCellSceneNode(forestQueue, smgr, kPropNodeId);
        cell->drop(); // the queue keeps it
        cell->setDrawQueue(forestQueue);
    }
    scene::CTreeSceneNode* tree = new scene::CTreeSceneNode(
        cell, smgr, -1, core::vector3df(0.0f, 0.0f, 0.0f),
        core::vector3df(0.0f, 0.0f, 0.0f), core::vector3df(1.0f, 1.0f, 1.0f));
    tree->setID(kPropNodeId);
    for (u32 i = 0; i < tree->getMaterialCount(); ++i)
        tree->getMaterial(i).Lighting = true;

    // The tree grows its meshes and leaves only when the camera comes near.
    tree->setup(generator, gameRand(), pineImpostor, treeDetail);
    tree->setImpostorTopWidth(impostorTop());

    // Every leaf group the tree grows gets this material, and the tree's id (the
    // crown is part of the tree).
    video::SMaterial& needles = tree->getLeafMaterial();
    needles.TextureLayer[0].AnisotropicFilter = true;
    needles.TextureLayer[0].BilinearFilter = true;
    needles.setTexture(0, pineNeedles);
    needles.MaterialType = video::EMT_TRANSPARENT_ALPHA_CHANNEL_REF;

    for (u32 i = 0; i < tree->getMaterialCount(); ++i)
        tree->getMaterial(i).setTexture(0, pineBark);

    tree->setDistances(midRange, leafRange); // the detail level's
    tree->setDrawQueue(forestQueue);
    tree->setPosition(position);
    tree->drop(); // the cell keeps it
    return tree;
}

std::vector<scene::CTreeSceneNode*> Forest::trees() const
{
    std::vector<scene::CTreeSceneNode*> trees;
    for (scene::CForestCellSceneNode* cell : forestCells)
    {
        if (!cell)
            continue;
        for (scene::ISceneNode* node : cell->getChildren())
            if (node->getType() == scene::ESNT_TREE)
                trees.push_back(static_cast<scene::CTreeSceneNode*>(node));
    }
    return trees;
}

int Forest::plant(scene::CTreeGenerator* generator, int count, const GroundHeights& ground,
                  MemorySource memAvailable)
{
    if (count <= 0)
        return 0;
    if (!ground.hasTerrain())
    {
        std::printf("%s", tr("\nNo trees planted: there is no terrain.\n"));
        return 0;
    }
    if (forestCells.empty())
        forestCellSide = cellSideFor(count);
    // Worked out before the forest's memory is weighed: its scratch images are not the trees'.
    impostorTop();
    const long long maxAttempts = kAttemptsPerTree * count;
    long long attempts = 0;
    HugePageHeap heap; // the forest is most of the game's memory
    ForestBudget budget(memAvailable, count);
    Progress progress(count);

    // A rejected spot draws again for the same tree, so the trees and their
    // seeds follow the one random sequence exactly as they always have.
    int planted = 0;
    int target = count;
    while (planted < target)
    {
        if (attempts++ >= maxAttempts)
        {
            std::printf(tr("\nPlanted only %d of %d trees: too little ground above the water.\n"),
                        planted, count);
            std::fflush(stdout);
            break;
        }
        const float x = randomCoordinate();
        const float z = randomCoordinate();
        const float y = ground.at(x, z) - kSinkDepth;
        if (!(y > kDryLand))
            continue;
        scene::CTreeSceneNode* tree = addTree(generator, core::vector3df(x, y, z));
        if (planted == 0)
            budget.setDetail(detailWeight(tree), kTreesWithDetail);
        heap.adviseGrowth();
        progress.treePlanted(planted);
        ++planted;
        const int fits = budget.afterTree(planted);
        if (fits < target)
        {
            target = fits;
            progress.setTotal(target);
        }
    }
    return planted;
}

void Forest::setDistances(float mid, float leaf)
{
    midRange = mid;
    leafRange = leaf;
    for (scene::CTreeSceneNode* tree : trees())
        tree->setDistances(midRange, leafRange);
}
