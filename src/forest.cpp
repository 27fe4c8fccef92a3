// Forest placement: random spots on dry land, one generated pine at each.
#include "game.h"

#include "CBillboardGroupSceneNode.h"
#include "CTreeSceneNode.h"
#include "asset_files.h"
#include "ground.h"
#include "huge_page_heap.h"
#include "node_ids.h"
#include "random.h"

#include <cstdio>

using namespace irr;

namespace
{
const float kSpotRange = 1014.0f; // x and z of a spot lie in 0..1014
const float kSinkDepth = 0.5f;  // trees stand half a unit into the ground
const float kDryLand = ground::kDryLand - kSinkDepth; // sunk height above which a spot is kept
const long long kAttemptsPerTree = 1000; // gives up on terrains with (almost) no dry land
const float kMidRange = 20.0f;  // beyond the tree's radius: low-detail mesh
const float kFarRange = 80.0f;  // beyond the tree's radius: impostor, no leaves

float randomCoordinate()
{
    return static_cast<float>(gameRand()) * kSpotRange * (1.0f / 32767.0f);
}
} // namespace

void Game::addTree(scene::CTreeGenerator* generator, const core::vector3df& position)
{
    scene::CTreeSceneNode* tree = new scene::CTreeSceneNode(
        smgr->getRootSceneNode(), smgr, -1, core::vector3df(0.0f, 0.0f, 0.0f),
        core::vector3df(0.0f, 0.0f, 0.0f), core::vector3df(1.0f, 1.0f, 1.0f));
    tree->setID(kPropNodeId); // keeps trees out of the shot ray's node test
    for (u32 i = 0; i < tree->getMaterialCount(); ++i)
        tree->getMaterial(i).Lighting = true;

    tree->setup(generator, gameRand(), driver->getTexture(asset::kPineImpostor));

    scene::CBillboardGroupSceneNode* leaves = tree->getLeafNode();
    if (leaves)
    {
        // The crown is part of the tree: a shot passes through it as through the trunk.
        leaves->setID(kPropNodeId);
        leaves->getMaterial(0).TextureLayer[0].AnisotropicFilter = true;
        leaves->getMaterial(0).TextureLayer[0].BilinearFilter = true;
        video::ITexture* leafTexture = driver->getTexture(asset::kPineLeaf);
        for (u32 i = 0; i < leaves->getMaterialCount(); ++i)
        {
            leaves->getMaterial(i).setTexture(0, leafTexture);
            leaves->getMaterial(i).MaterialType = video::EMT_TRANSPARENT_ALPHA_CHANNEL_REF;
        }
    }

    video::ITexture* barkTexture = driver->getTexture(asset::kPineBark);
    for (u32 i = 0; i < tree->getMaterialCount(); ++i)
        tree->getMaterial(i).setTexture(0, barkTexture);

    tree->setDistances(kMidRange, kFarRange);
    tree->setPosition(position);
    tree->drop(); // the scene root keeps it
}

int Game::plantForest(scene::CTreeGenerator* generator, int count)
{
    if (count <= 0)
        return 0;
    if (!terrain)
    {
        std::printf("\nNo trees planted: there is no terrain.\n");
        return 0;
    }
    // Counts below 20 would make the step 0: print a percentage for every tree.
    const int step = count / 20 > 0 ? count / 20 : 1;
    const long long maxAttempts = kAttemptsPerTree * count;
    long long attempts = 0;
    int planted = 0;
    HugePageHeap heap; // the forest is most of the game's memory

    // A rejected spot retries the same index, so i and p step back before they advance.
    int i = 0;
    int p = 0; // always 100 * i
    while (i < count)
    {
        if (attempts++ >= maxAttempts)
        {
            std::printf("\nPlanted only %d of %d trees: too little ground above the water.\n",
                        planted, count);
            std::fflush(stdout);
            break;
        }
        const float x = randomCoordinate();
        const float z = randomCoordinate();
        const float y = terrain->getHeight(x, z) - kSinkDepth;
        if (y > kDryLand)
        {
            addTree(generator, core::vector3df(x, y, z));
            heap.adviseGrowth();
            ++planted;
        }
        else
        {
            --i;
            p -= 100;
        }
        if (i % step == 0)
            std::printf("%d%% ", p / count);
        std::fflush(stdout);
        ++i;
        p += 100;
    }
    return planted;
}
