// Nothing walks through anything solid: the player stops at a real pine's trunk
// (planted through the forest's cells) and slides round it when walking at a
// slant, a new game never starts inside a trunk or a Vumo, and a Vumo stops
// short of the player rather than walk through the camera.
#include "files/asset_files.h"
#include "files/design_reader.h"
#include "game_world.h"
#include "manager.h"
#include "player.h"
#include "scene/CTreeGenerator.h"
#include "tree_design.h"
#include "vumo.h"
#include "world/start_spot.h"
#include "world/trunk_collision.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using namespace irr;

namespace
{
const float kStep = 1.0f / 30.0f;
const float kReach = trunk::kRadius + Player::kBodyRadius; // trunk axis to eye when they touch

// A world with one Vumo and the real pine from data/pine.xml, planted on open
// ground in the crowd's strip; the menu still shows.
struct SolidWorld : testing::Test
{
    void SetUp() override
    {
        ASSERT_TRUE(world.ready);
        generator = new scene::CTreeGenerator(world.nd.smgr);
        loadDesign(generator, world.nd.fs, asset::kTreeDesign);
        const float ground = game().world->groundHeight(kPine.X, kPine.Y);
        game().addTree(generator, core::vector3df(kPine.X, ground, kPine.Y));
        world.step(0.0f); // the menu counts the crowd
    }
    void TearDown() override { generator->drop(); }

    Game& game() { return *world.game; }
    Player& player() { return *game().player; }
    Vumo& vumo() { return *game().world->crowd().vumos().front(); }
    core::vector2df eye() const
    {
        const core::vector3df at = world.game->world->camera()->getPosition();
        return core::vector2df(at.X, at.Z);
    }

    // Puts the eye over the ground at (x, z), looking along +z.
    void standAt(float x, float z)
    {
        game().world->camera()->setPosition(core::vector3df(x, game().world->groundHeight(x, z) + 2.0f, z));
        player().rotation.set(0, 0, 0);
        world.step(0.0f);
    }

    void placeVumo(float x, float z)
    {
        vumo().position.set(x, game().world->groundHeight(x, z), z);
    }

    const core::vector2df kPine{400.0f, 170.0f};
    GameWorld world{1};
    scene::CTreeGenerator* generator = nullptr;
};
} // namespace

// The trunk the player meets is the pine's own: no base the design grows is
// wider, and most are nearly as wide, so the player neither walks into the
// bark nor stops in the air before it.
TEST(TrunkRadius, FitsThePinesThatDataPineXmlGrows)
{
    NullDevice nd;
    scene::CTreeGenerator* generator = new scene::CTreeGenerator(nd.smgr);
    loadDesign(generator, nd.fs, asset::kTreeDesign);
    float widest = 0.0f;
    for (s32 seed = 1; seed <= 20; ++seed)
    {
        scene::STreeMesh* tree = generator->generateTree(8, seed, false, 0);
        const std::vector<TreeCylinder> cylinders = treeCylinders(*tree->MeshBuffer);
        ASSERT_FALSE(cylinders.empty()) << seed;
        widest = std::max(widest, cylinders.front().baseRadius); // the trunk comes first
        tree->drop();
    }
    generator->drop();
    EXPECT_LE(widest, trunk::kRadius);
    EXPECT_GE(widest, 0.85f * trunk::kRadius);
}

// Walking north at the trunk for two seconds: straight at it stops the player
// at the bark; a slant slides round it and on; a line that misses it is left alone.
TEST_F(SolidWorld, WalkingIntoATrunkStopsThePlayerAndASlantSlidesRoundIt)
{
    game().start();
    const struct
    {
        const char* name;
        float across; // the walk's line, east of the trunk's axis
        bool stops;
    } cases[] = {
        {"straight at it", 0.0f, true},
        {"at a slant", 0.6f, false},
        {"past it", 1.2f, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        standAt(kPine.X + c.across, kPine.Y - 8.0f);
        world.key(KEY_KEY_W, true);
        float nearest = 1e9f;
        for (int frame = 0; frame < int(2.0f / kStep); ++frame)
        {
            world.step(kStep);
            nearest = std::min(nearest, eye().getDistanceFrom(kPine));
        }
        world.key(KEY_KEY_W, false);
        EXPECT_GE(nearest, kReach - 1e-3f) << "inside the trunk";
        if (c.stops)
        {
            EXPECT_NEAR(eye().Y, kPine.Y - kReach, 0.01f) << "stopped before the bark or went on";
            EXPECT_NEAR(eye().X, kPine.X, 0.01f);
        }
        else
        {
            EXPECT_GT(eye().Y, kPine.Y + 8.0f) << "stuck at the trunk";
            EXPECT_NEAR(eye().X, kPine.X + std::max(c.across, kReach), 0.05f);
        }
    }
}

TEST_F(SolidWorld, NoGameStartsInsideATrunkOrAVumo)
{
    const struct
    {
        const char* name;
        core::vector2df camera; // the menu's camera over the ground
        bool moves;
    } cases[] = {
        {"over the trunk", kPine, true},
        {"over the Vumo", core::vector2df(500.0f, 170.0f), true},
        {"over open ground", core::vector2df(450.0f, 200.0f), false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        placeVumo(500.0f, 170.0f);
        game().world->camera()->setPosition(core::vector3df(c.camera.X, 40.0f, c.camera.Y));
        game().start();
        world.step(kStep);
        const core::vector2df at = eye();
        EXPECT_GE(at.getDistanceFrom(kPine), kReach);
        EXPECT_GE(at.getDistanceFrom(core::vector2df(vumo().position.X, vumo().position.Z)),
                  kPersonalSpace);
        if (c.moves)
            EXPECT_LT(at.getDistanceFrom(c.camera), 4.0f) << "moved further than the nearest clear ring";
        else
            EXPECT_EQ(at, c.camera);
        game().end();
    }
}

// A Vumo heading for a spot behind the player stops at arm's length; one that
// stands against the player may still walk away.
TEST_F(SolidWorld, AVumoStopsShortOfThePlayerButMayLeave)
{
    game().start();
    const struct
    {
        const char* name;
        float ahead;  // the Vumo's start, north of the eye
        float target; // its wander target, north of the eye
        bool stops;
    } cases[] = {
        {"walking at the player", 6.0f, -6.0f, true},
        {"walking away from the player", 1.0f, 8.0f, false},
    };
    const core::vector2df player(450.0f, 200.0f);
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        standAt(player.X, player.Y);
        placeVumo(player.X, player.Y + c.ahead);
        vumo().rotation.Y = c.target < c.ahead ? 180.0f : 0.0f; // facing the target
        vumo().wanderTarget.set(player.X, 0.0f, player.Y + c.target);
        vumo().wanderTime = 100.0f; // no new decision on the way
        float nearest = 1e9f;
        for (int frame = 0; frame < int(3.0f / kStep); ++frame)
        {
            world.step(kStep);
            nearest = std::min(nearest, player.getDistanceFrom(core::vector2df(vumo().position.X,
                                                                                vumo().position.Z)));
        }
        const float end = player.getDistanceFrom(core::vector2df(vumo().position.X, vumo().position.Z));
        if (c.stops)
        {
            EXPECT_GE(nearest, kPersonalSpace) << "walked into the player";
            EXPECT_LT(end, kPersonalSpace + 0.5f) << "stopped far off";
        }
        else
        {
            EXPECT_NEAR(end, c.target, 1.0f) << "pinned by the player";
        }
    }
}
