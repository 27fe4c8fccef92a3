// The ground as the game draws it: every vertex of its compact grid is the
// engine's own render-buffer vertex to the bit, on the real height map, and its
// node draws just the triangles the engine's level of detail picks, following
// the camera, without its arrays growing once they have seen the way round.
#include "files/asset_files.h"
#include "game_world.h"
#include "world/ground.h"
#include "world/ground_grid.h"
#include "world/ground_node.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>

using namespace irr;

namespace
{
bool sameVertex(const video::S3DVertex2TCoords& a, const video::S3DVertex2TCoords& b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// A terrain that keeps its vertices, built as the game builds its own.
scene::ITerrainSceneNode* engineTerrain(scene::ISceneManager* smgr)
{
    scene::ITerrainSceneNode* kept = smgr->addTerrainSceneNode(
        asset::kHeightMap, nullptr, -1, core::vector3df(0, 0, 0), core::vector3df(0, 0, 0),
        core::vector3df(1, 1, 1), video::SColor(255, 255, 255, 255), 5, scene::ETPS_17, 0, false);
    if (kept)
    {
        kept->scaleTexture(1.0f, 100.0f);
        kept->setScale(ground::terrainScale());
        kept->setVisible(false);
    }
    return kept;
}

TEST(GroundGrid, EveryVertexIsTheEnginesToTheBit)
{
    GameWorld world;
    ASSERT_TRUE(world.ready);
    const World& game = *world.game->world;
    EXPECT_EQ(game.terrain()->getRenderBuffer()->getVertexCount(), 0u) << "the engine's copy stays";
    ASSERT_NE(game.groundNode(), nullptr);

    scene::ITerrainSceneNode* kept = engineTerrain(world.nd.smgr);
    ASSERT_NE(kept, nullptr);
    scene::IMeshBuffer* buffer = kept->getRenderBuffer();
    ASSERT_EQ(buffer->getVertexCount(), 513u * 513u);
    const GroundGrid& grid = game.groundGrid();
    ASSERT_EQ(grid.vertexCount(), buffer->getVertexCount());
    const auto* engine = static_cast<const video::S3DVertex2TCoords*>(buffer->getVertices());
    u32 differing = 0;
    for (u32 i = 0; i < grid.vertexCount(); ++i)
        if (!sameVertex(grid.vertex(i), engine[i]) && ++differing < 5)
        {
            const video::S3DVertex2TCoords v = grid.vertex(i);
            ADD_FAILURE() << "vertex " << i << ": normal " << v.Normal.X << "," << v.Normal.Y << ","
                          << v.Normal.Z << " against " << engine[i].Normal.X << ","
                          << engine[i].Normal.Y << "," << engine[i].Normal.Z;
        }
    EXPECT_EQ(differing, 0u);
}

TEST(GroundGrid, ATurnedTerrainIsNoGrid)
{
    NullDevice nd;
    scene::ITerrainSceneNode* turned = nd.smgr->addTerrainSceneNode(
        asset::kHeightMap, nullptr, -1, core::vector3df(0, 0, 0), core::vector3df(0, 30, 0));
    ASSERT_NE(turned, nullptr);
    EXPECT_TRUE(GroundGrid(*turned->getRenderBuffer()).empty());
}

// The camera flies the menu's circle twice, then out to the far corner and
// back; each frame the node must draw the engine's triangles of that frame.
TEST(GroundNode, DrawsTheEnginesTrianglesOfEachFrameAndStopsGrowingOnceWarm)
{
    GameWorld world;
    ASSERT_TRUE(world.ready);
    World& game = *world.game->world;
    scene::ITerrainSceneNode* terrain = game.terrain();
    const GroundNode* node = game.groundNode();
    ASSERT_NE(node, nullptr);
    scene::ICameraSceneNode* camera = game.camera();
    const GroundGrid& grid = game.groundGrid();

    // Draws a frame from the pose and checks its triangles; the first corner's
    // vertex tells one frame's set of triangles from another's.
    u32 framesDiffering = 0;
    auto frameAt = [&](const core::vector3df& eye, const core::vector3df& target) {
        camera->setPosition(eye);
        camera->setTarget(target);
        camera->updateAbsolutePosition();
        world.nd.driver->beginScene(true, true, video::SColor(0, 0, 0, 0));
        world.nd.smgr->drawAll();
        world.nd.driver->endScene();
        const u32 count = terrain->getIndexCount();
        const void* indices = terrain->getRenderBuffer()->getIndices();
        bool same = node->cornerCount() == count && count > 0;
        for (u32 i = 0; same && i < count; ++i)
            same = sameVertex(node->corner(i), grid.vertex(static_cast<const u32*>(indices)[i]));
        framesDiffering += !same;
        return count;
    };
    const core::vector3df centre(ground::kMenuCentreX, 20.0f, ground::kMenuCentreZ);
    auto lap = [&] {
        for (int step = 0; step < 72; ++step)
        {
            const float angle = step * 5.0f * core::DEGTORAD;
            frameAt(centre + core::vector3df(std::cos(angle) * 100.0f, 30.0f, std::sin(angle) * 100.0f),
                    centre);
        }
    };
    lap();
    const u32 warm = node->growths();
    const u32 warmVertices = node->expandedVertices();
    lap();
    EXPECT_EQ(node->growths(), warm) << "the arrays grew on a way they had seen";
    EXPECT_GT(warmVertices, 1000u);
    std::printf("the menu's circle: %u corners drawn from %u vertices\n", node->cornerCount(),
                node->expandedVertices());

    const u32 nearCount = frameAt(centre + core::vector3df(100, 30, 0), centre);
    const core::vector3df nearCorner = node->corner(0).Pos;
    const u32 farCount = frameAt(core::vector3df(1000, 60, 1000), core::vector3df(900, 20, 900));
    EXPECT_TRUE(nearCount != farCount || node->corner(0).Pos != nearCorner)
        << "the triangles stayed behind";
    EXPECT_EQ(framesDiffering, 0u);
}
} // namespace
