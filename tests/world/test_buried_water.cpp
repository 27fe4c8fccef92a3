// The water plane of the real world, less what lies under the hills: every
// triangle left out is under the ground all around it, checked against the
// terrain's own heights, and the water that can show is all there.
#include "game_world.h"
#include "world/buried_water.h"
#include "world/ground.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <set>

using namespace irr;

namespace
{
using Triangle = std::array<core::vector3df, 3>;

bool before(const core::vector3df& a, const core::vector3df& b)
{
    return a.X < b.X || (a.X == b.X && (a.Z < b.Z || (a.Z == b.Z && a.Y < b.Y)));
}

struct TriangleOrder
{
    bool operator()(Triangle a, Triangle b) const
    {
        std::sort(a.begin(), a.end(), before);
        std::sort(b.begin(), b.end(), before);
        return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), before);
    }
};

std::vector<Triangle> triangles(const scene::IMeshBuffer& buffer, const core::vector3df& at)
{
    std::vector<Triangle> all;
    const u16* indices = buffer.getIndices();
    for (u32 i = 0; i + 2 < buffer.getIndexCount(); i += 3)
        all.push_back({buffer.getPosition(indices[i]) + at, buffer.getPosition(indices[i + 1]) + at,
                       buffer.getPosition(indices[i + 2]) + at});
    return all;
}
} // namespace

TEST(BuriedWater, OnlyWaterTheGroundHidesAllAroundIsLeftOut)
{
    GameWorld world;
    ASSERT_TRUE(world.ready);
    World& land = *world.game->world;
    const core::vector3df at = land.water()->getPosition();
    // The plane as the engine makes it, before anything was left out; the
    // waves only move what is kept, so its flat copy is what was dropped.
    scene::IMesh* full = land.sceneManager()->getGeometryCreator()->createHillPlaneMesh(
        core::dimension2df(40, 40), core::dimension2du(100, 100), nullptr, 0.0f,
        core::dimension2df(0, 0), core::dimension2df(20, 20));
    const std::vector<Triangle> all = triangles(*full->getMeshBuffer(0), at);
    full->drop();
    std::set<Triangle, TriangleOrder> kept;
    for (Triangle t : triangles(*static_cast<scene::IMeshSceneNode*>(land.water())->getMesh()->getMeshBuffer(0), at))
    {
        for (core::vector3df& corner : t)
            corner.Y = at.Y; // as the plane lies flat
        kept.insert(t);
    }

    size_t dropped = 0, overGround = 0;
    for (const Triangle& t : all)
    {
        bool inside = true;
        for (const core::vector3df& corner : t)
            inside = inside && corner.X >= 0 && corner.Z >= 0 && corner.X <= ground::kSize &&
                     corner.Z <= ground::kSize;
        overGround += inside;
        if (kept.count(t))
            continue;
        ++dropped;
        core::rectf square(t[0].X, t[0].Z, t[0].X, t[0].Z);
        for (const core::vector3df& corner : t)
            square.addInternalPoint(corner.X, corner.Z);
        ASSERT_GE(square.UpperLeftCorner.X - kBuriedReach, 0.0f) << "water at the map's edge shows";
        ASSERT_GE(square.UpperLeftCorner.Y - kBuriedReach, 0.0f);
        ASSERT_LE(square.LowerRightCorner.X + kBuriedReach, ground::kSize);
        ASSERT_LE(square.LowerRightCorner.Y + kBuriedReach, ground::kSize);
        // The ground's own heights, every cell's corner and middle across
        // the triangle and its reach.
        float lowest = 1e30f;
        for (float x = square.UpperLeftCorner.X - kBuriedReach;
             x <= square.LowerRightCorner.X + kBuriedReach; x += ground::kCellSize / 2)
            for (float z = square.UpperLeftCorner.Y - kBuriedReach;
                 z <= square.LowerRightCorner.Y + kBuriedReach; z += ground::kCellSize / 2)
                lowest = std::min(lowest, land.groundHeight(x, z));
        ASSERT_GT(lowest, ground::kWaterLevel + 0.2f)
            << "left out water near ground at " << lowest << " by (" << t[0].X << ", " << t[0].Z << ")";
    }
    // The plane reaches far past the map as open water; over the map, most
    // of it lies under the hills.
    EXPECT_GT(dropped, overGround / 3) << "the water under the hills is still drawn";
    std::printf("%zu of the %zu water triangles over the map left out (%zu in all)\n", dropped,
                overGround, all.size());
}
