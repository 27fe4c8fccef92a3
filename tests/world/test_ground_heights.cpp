// The crowd's quick height under a point is the engine's own answer to the
// last bit, on the game's real terrain and on level ground, across the whole
// terrain, on the grid's lines and just off it: a replay or a shot must not
// change with how the height is looked up.
#include "crowd_world.h"
#include "files/asset_files.h"
#include "game_world.h"
#include "world/ground.h"
#include "world/ground_heights.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

using namespace irr;

namespace
{
// The float's bits: equal heights are equal to the last bit, and -FLT_MAX is -FLT_MAX.
std::uint32_t bits(float value)
{
    std::uint32_t out;
    std::memcpy(&out, &value, sizeof out);
    return out;
}

TEST(GroundHeights, EveryHeightIsTheEnginesToTheLastBit)
{
    for (float flat : {-1.0f, 5.0f})
    {
        SCOPED_TRACE(flat);
        CrowdWorld world(flat);
        scene::ITerrainSceneNode* terrain = world.world.terrain();
        ASSERT_NE(terrain, nullptr);
        const GroundHeights heights(terrain);
        std::uint32_t seed = 12345;
        int differing = 0;
        for (int i = 0; i < 200000; ++i)
        {
            seed = seed * 1664525u + 1013904223u;
            float x = static_cast<float>(seed >> 8) / 16777216.0f * (ground::kSize + 20.0f) - 10.0f;
            seed = seed * 1664525u + 1013904223u;
            float z = static_cast<float>(seed >> 8) / 16777216.0f * (ground::kSize + 20.0f) - 10.0f;
            if (i % 4 == 0)
                x = std::floor(x / 8.0f) * 8.0f; // on a grid line
            if (i % 8 == 1)
                z = x; // the cells' diagonals
            if (bits(heights.at(x, z)) != bits(terrain->getHeight(x, z)) && ++differing < 5)
                ADD_FAILURE() << x << "," << z << ": " << heights.at(x, z) << " against "
                              << terrain->getHeight(x, z);
        }
        EXPECT_EQ(differing, 0);
    }
}

// The game's own ground, built by Game::init, lets go of the engine's source
// and render vertices; its heights and its shots must stay those of a ground
// that kept them, loaded the same way beside it.
TEST(GroundHeights, TheGamesGroundAnswersAsOneThatKeptItsSourceVertices)
{
    GameWorld world;
    ASSERT_TRUE(world.ready);
    World& game = *world.game->world;
    scene::ITerrainSceneNode* ground = game.terrain();
    ASSERT_NE(ground, nullptr);
    EXPECT_EQ(ground->getMesh()->getMeshBuffer(0)->getVertexCount(), 0u);
    EXPECT_EQ(ground->getRenderBuffer()->getVertexCount(), 0u); // the shot reads the world's grid
    EXPECT_EQ(game.groundGrid().vertexCount(), 513u * 513u);

    scene::ISceneManager* smgr = world.nd.smgr;
    scene::ITerrainSceneNode* kept = smgr->addTerrainSceneNode(
        asset::kHeightMap, nullptr, -1, core::vector3df(0, 0, 0), core::vector3df(0, 0, 0),
        core::vector3df(1, 1, 1), video::SColor(255, 255, 255, 255), 5, scene::ETPS_17, 0, false);
    ASSERT_NE(kept, nullptr);
    kept->setScale(ground::terrainScale());
    kept->setVisible(false);
    scene::ITriangleSelector* selector = smgr->createTerrainTriangleSelector(kept, 0);

    std::uint32_t seed = 777;
    auto next = [&seed](float low, float high) {
        seed = seed * 1664525u + 1013904223u;
        return low + static_cast<float>(seed >> 8) / 16777216.0f * (high - low);
    };
    int heightsDiffering = 0, shotsDiffering = 0;
    for (int i = 0; i < 20000; ++i)
    {
        const float x = next(0.0f, ground::kSize), z = next(0.0f, ground::kSize);
        if (bits(game.groundHeight(x, z)) != bits(kept->getHeight(x, z)) && ++heightsDiffering < 5)
            ADD_FAILURE() << "height at " << x << "," << z;
    }
    int hits = 0;
    for (int i = 0; i < 1500; ++i)
    {
        // From a player's eye over the ground or from high up, some out past the
        // edge; down steeply, along the hills at a graze, or up at the sky. The
        // grazing shots cross hundreds of cells and meet hills side on.
        const float x = next(-50.0f, ground::kSize + 50.0f), z = next(-50.0f, ground::kSize + 50.0f);
        const bool eye = i % 3 != 2;
        const core::vector3df start(x, game.groundHeight(x, z) + (eye ? next(1.5f, 3.0f) : next(5.0f, 150.0f)), z);
        const float rise = i % 3 == 0 ? next(-0.08f, 0.05f) : next(-1.0f, 0.2f);
        const core::vector3df dir = core::vector3df(next(-1.0f, 1.0f), rise, next(-1.0f, 1.0f)).normalize();
        const RayHit hit = game.ray(start, dir);
        core::vector3df point;
        core::triangle3df triangle;
        scene::ISceneNode* node = nullptr;
        const bool keptHit = smgr->getSceneCollisionManager()->getCollisionPoint(
            core::line3df(start, start + dir * 1000.0f), selector, point, triangle, node);
        const core::vector3df expected = keptHit ? point : core::vector3df(0, 0, 0);
        hits += keptHit;
        if (hit.point != expected && ++shotsDiffering < 5)
            ADD_FAILURE() << "shot " << i << " hit " << hit.point.X << "," << hit.point.Y << ","
                          << hit.point.Z << " against " << expected.X << "," << expected.Y << ","
                          << expected.Z;
    }
    selector->drop();
    EXPECT_EQ(heightsDiffering, 0);
    EXPECT_EQ(shotsDiffering, 0);
    EXPECT_GT(hits, 600) << "too few shots met the ground to tell";
    EXPECT_LT(hits, 1400) << "too few shots missed it to tell";
}

TEST(GroundHeights, WithoutATerrainTheGroundIsLevelAtNought)
{
    const GroundHeights none;
    EXPECT_EQ(none.at(100.0f, 100.0f), 0.0f);
}
} // namespace
