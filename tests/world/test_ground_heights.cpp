// The crowd's quick height under a point is the engine's own answer to the
// last bit, on the game's real terrain and on level ground, across the whole
// terrain, on the grid's lines and just off it: a replay or a shot must not
// change with how the height is looked up.
#include "crowd_world.h"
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

TEST(GroundHeights, WithoutATerrainTheGroundIsLevelAtNought)
{
    const GroundHeights none;
    EXPECT_EQ(none.at(100.0f, 100.0f), 0.0f);
}
} // namespace
