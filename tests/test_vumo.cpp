// One Vumo on the null driver with the real meshes: the step guard, the
// clip's clock, the wander draws, falling, turning and walking, hits and death.
#include "crowd_world.h"
#include "game_world.h"
#include "manager.h"
#include "vumo.h"
#include "world/fixed_clock.h"
#include "world/ground.h"
#include "world/random.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <memory>
#include <vector>

using namespace irr;

namespace
{
const float kGroundHeight = 5.0f;
const char* const kFiles[2] = {"data/vumo.x", "data/vumo_low.x"};

struct VumoTest : ::testing::Test
{
    void SetUp() override
    {
        resetGameRandom();
        vumo.reset(new Vumo(world.world));
    }

    // Keeps the Vumo where it is: target at its feet, no decision for a while.
    void hold()
    {
        vumo->wanderTarget = vumo->position;
        vumo->wanderTime = 1000.0f;
    }
    void walkTowards(const core::vector3df& target)
    {
        vumo->wanderTarget = target;
        vumo->wanderTime = 1000.0f;
    }
    float heading() const { return vumo->rotation.Y * 0.017453294f; }
    // How many values the shared sequence has given since it was last reset:
    // the next three values are looked for in a replay from the start.
    static int drawsSinceReset()
    {
        const int next[3] = {gameRand(), gameRand(), gameRand()};
        resetGameRandom();
        int window[3] = {gameRand(), gameRand(), gameRand()};
        int draws = 0;
        while (window[0] != next[0] || window[1] != next[1] || window[2] != next[2])
        {
            window[0] = window[1];
            window[1] = window[2];
            window[2] = gameRand();
            ++draws;
        }
        return draws;
    }

    CrowdWorld world{kGroundHeight};
    std::unique_ptr<Vumo> vumo; // destroyed before the world
};

// ---------------------------------------------------------------------------
// The step guard and the dead

TEST_F(VumoTest, StepsOutsideTheFrameRangeChangeNothing)
{
    for (float dt : {1.0001f, 2.0f, 0.0f, -0.5f})
    {
        SCOPED_TRACE(dt);
        resetGameRandom();
        vumo->spawn(core::vector3df(100, 20, 100), 0);
        world.placeCamera(core::vector3df(100, 20, 103)); // close: would pick the high model
        vumo->update(dt);
        EXPECT_EQ(vumo->position, core::vector3df(100, 20, 100));
        EXPECT_EQ(vumo->wanderTime, 0.0f);
        EXPECT_EQ(vumo->fallSpeed, 0.0f);
        EXPECT_EQ(drawsSinceReset(), 0);
    }
    vumo->update(1.0f); // a full second is still a frame
    EXPECT_LT(vumo->position.Y, 20.0f);
}

TEST_F(VumoTest, DeadVumoKeepsItsPlaceAndIsSkipped)
{
    vumo->spawn(core::vector3df(100, 20, 100), 0);
    world.placeCamera(core::vector3df(100, 20, 102));
    vumo->die();
    resetGameRandom();
    for (int i = 0; i < 3; ++i)
        vumo->update(0.1f);
    EXPECT_EQ(vumo->position, core::vector3df(100, 20, 100));
    EXPECT_EQ(vumo->frame(), 0.0f);
    EXPECT_EQ(drawsSinceReset(), 0);
}

// ---------------------------------------------------------------------------
// The clip's clock

// The frame follows the Vumo's own clock in game time: 30 frames a second
// round the walk's 1 to 21, and a change of clip blends over 0.2 s from the
// frame shown at the change.
TEST_F(VumoTest, TheClipFollowsGameTimeAndBlendsFromTheFrameShown)
{
    vumo->spawn(core::vector3df(100, kGroundHeight, 100), 0);
    world.placeCamera(core::vector3df(100, kGroundHeight, 95));
    EXPECT_EQ(vumo->frame(), 0.0f);
    EXPECT_EQ(vumo->blendWeight(), 1.0f); // a new Vumo stands in its pose at once
    walkTowards(core::vector3df(100, 0, 600));
    vumo->update(0.1f);
    ASSERT_EQ(vumo->animation, Vumo::Walk);
    EXPECT_FLOAT_EQ(vumo->frame(), 4.0f); // 1 + 0.1 s at 30 frames a second
    EXPECT_FLOAT_EQ(vumo->blendFrom(), 0.0f);
    EXPECT_FLOAT_EQ(vumo->blendWeight(), 0.5f);
    for (int i = 0; i < 6; ++i)
        vumo->update(0.1f); // 0.7 s: 21 frames, once round the walk and one on
    EXPECT_NEAR(vumo->frame(), 2.0f, 1e-3f);
    EXPECT_EQ(vumo->blendWeight(), 1.0f);

    hold(); // stops: the idle frame, blended from the walk's frame
    vumo->update(0.05f);
    ASSERT_EQ(vumo->animation, Vumo::Idle);
    EXPECT_EQ(vumo->frame(), 0.0f);
    EXPECT_NEAR(vumo->blendFrom(), 2.0f, 1e-3f);
    EXPECT_FLOAT_EQ(vumo->blendWeight(), 0.25f);
}

// ---------------------------------------------------------------------------
// Wandering

// The first update after spawn decides at once: one draw to choose, two more
// for a target, one for the waiting time, in that order.
TEST_F(VumoTest, FirstUpdateAfterSpawnDrawsAWanderTarget)
{
    for (bool standStill : {true, false})
    {
        SCOPED_TRACE(standStill);
        // Find how many draws to skip so the choice comes out as wanted.
        resetGameRandom();
        int skip = 0;
        while ((gameRand() % 5 == 0) != standStill)
            ++skip;
        resetGameRandom();
        for (int i = 0; i <= skip; ++i)
            gameRand();
        core::vector3df target(150, 0, 150);
        if (!standStill)
        {
            target.X = static_cast<float>(gameRand()) * 1024.0f * (1.0f / 32767.0f);
            target.Z = static_cast<float>(gameRand()) * 1024.0f * (1.0f / 32767.0f);
        }
        const float wait = static_cast<float>(gameRand()) * 8.0f / 32767.0f;
        const int draws = skip + (standStill ? 2 : 4);

        resetGameRandom();
        for (int i = 0; i < skip; ++i)
            gameRand();
        vumo->spawn(core::vector3df(150, kGroundHeight, 150), 0);
        world.placeCamera(core::vector3df(0, 50, 0));
        vumo->update(0.1f);
        EXPECT_EQ(drawsSinceReset(), draws);
        EXPECT_FLOAT_EQ(vumo->wanderTime, wait);
        EXPECT_FLOAT_EQ(vumo->wanderTarget.X, target.X);
        EXPECT_FLOAT_EQ(vumo->wanderTarget.Z, target.Z);
        EXPECT_EQ(vumo->animation, standStill ? Vumo::Idle : Vumo::Walk);
        if (standStill)
            EXPECT_EQ(vumo->position, core::vector3df(150, kGroundHeight, 150));
    }
}

TEST_F(VumoTest, NoNewDecisionUntilTheWaitRunsOut)
{
    vumo->spawn(core::vector3df(150, kGroundHeight, 150), 0);
    vumo->wanderTarget = core::vector3df(150, 0, 150);
    vumo->wanderTime = 0.25f;
    resetGameRandom();
    vumo->update(0.1f);
    vumo->update(0.1f);
    EXPECT_EQ(drawsSinceReset(), 0);
    vumo->update(0.1f);
    EXPECT_GE(drawsSinceReset(), 2);
}

TEST_F(VumoTest, IdlesWithoutMovingWithinOneUnitOfItsTarget)
{
    struct Case
    {
        core::vector3df offset;
        Vumo::Animation clip;
    } cases[] = {{{0.6f, 40.0f, 0.7f}, Vumo::Idle}, // 0.92 away; height does not count
                 {{0.0f, 0.0f, 0.0f}, Vumo::Idle},
                 {{0.8f, 0.0f, 0.7f}, Vumo::Walk}}; // 1.06 away
    for (const Case& c : cases)
    {
        vumo->spawn(core::vector3df(100, kGroundHeight, 100), 0);
        vumo->rotation.Y = 30.0f;
        walkTowards(vumo->position + c.offset);
        vumo->update(0.1f);
        EXPECT_EQ(vumo->animation, c.clip);
        const bool still = c.clip == Vumo::Idle;
        EXPECT_EQ(vumo->position == core::vector3df(100, kGroundHeight, 100), still);
        EXPECT_EQ(vumo->rotation.Y == 30.0f, still);
    }
}

TEST_F(VumoTest, TurnsOneRadianPerSecondWhileWalkingItsHeading)
{
    const core::vector3df start(500, kGroundHeight, 500);
    vumo->spawn(start, 0);
    walkTowards(core::vector3df(500, 0, 100)); // straight behind
    core::vector3df expected = start;
    for (int i = 1; i <= 10; ++i)
    {
        vumo->update(0.1f);
        const float h = 0.1f * static_cast<float>(i);
        expected += core::vector3df(std::sin(h), 0, std::cos(h)) * 0.5f;
        EXPECT_NEAR(heading(), h, 1e-4f);
        EXPECT_NEAR(vumo->position.X, expected.X, 1e-3f);
        EXPECT_NEAR(vumo->position.Z, expected.Z, 1e-3f);
    }
}

TEST_F(VumoTest, TurnsTheShorterWayAndStopsOnTheTarget)
{
    struct Case
    {
        float from;     // heading, degrees
        float towards;  // direction of the target, degrees
        float expected; // heading after one step of 0.1 s, degrees
    } cases[] = {
        {170.0f, -170.0f, 170.0f + 5.729578f},  // across the back, not round the front
        {-170.0f, 170.0f, -170.0f - 5.729578f},
        {0.0f, -90.0f, -5.729578f},
        {0.0f, 3.0f, 3.0f}, // within one step: lands on it
        {20.0f, 20.0f, 20.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.towards);
        vumo->spawn(core::vector3df(500, kGroundHeight, 500), 0);
        vumo->rotation.Y = c.from;
        const float t = c.towards * 0.017453294f;
        walkTowards(vumo->position + core::vector3df(std::sin(t), 0, std::cos(t)) * 200.0f);
        vumo->update(0.1f);
        EXPECT_NEAR(vumo->rotation.Y, c.expected, 1e-3f);
    }
}

// ---------------------------------------------------------------------------
// Falling

// Falling is per second of game time: 40 units a second, per second.
TEST_F(VumoTest, FallsAtARatePerSecondOntoTheGround)
{
    struct Case
    {
        core::vector3df start;
        float first, second;
    } cases[] = {
        {{100, 20, 100}, 19.6f, 18.8f},
        {{100, 2, 100}, kGroundHeight, kGroundHeight}, // below: lifted at once
        {{-50, 3, -50}, 2.6f, 1.8f},                   // off the terrain the ground is 0
        {{100, 60, 100}, 59.6f, 58.8f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.start.Y);
        vumo->spawn(c.start, 0);
        vumo->fallSpeed = 0.0f;
        hold();
        vumo->update(0.1f);
        EXPECT_NEAR(vumo->position.Y, c.first, 1e-3f);
        vumo->update(0.1f);
        EXPECT_NEAR(vumo->position.Y, c.second, 1e-3f);
    }
    for (int i = 0; i < 30; ++i)
        vumo->update(0.1f);
    EXPECT_NEAR(vumo->position.Y, kGroundHeight, 1e-3f);
    EXPECT_EQ(vumo->fallSpeed, 0.0f);
}

// ---------------------------------------------------------------------------
// Hits and death

TEST_F(VumoTest, HitSpraysAtThePointThenDiesWithABurstAtTheBody)
{
    struct Case
    {
        int busy; // slots already emitting
        int atPoint, atBody;
    } cases[] = {{0, 4, 16}, {50, 4, 10}, {62, 2, 0}, {64, 0, 0}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.busy);
        BurstPool& pool = world.world.bursts();
        for (int i = 0; i < pool.count; ++i)
            pool.timers[i] = i < c.busy ? 1.0f : 0.0f;
        vumo->spawn(core::vector3df(100, kGroundHeight, 100), 0);
        const core::vector3df point(100, 7, 99.8f);
        EXPECT_TRUE(vumo->hit(point));
        EXPECT_EQ(vumo->health, 0.0f);
        for (int i = c.busy; i < pool.count; ++i)
        {
            const int n = i - c.busy;
            if (n < c.atPoint + c.atBody)
            {
                EXPECT_EQ(pool.timers[i], 0.3f) << "slot " << i;
                EXPECT_EQ(pool.nodes[i]->getPosition(),
                          n < c.atPoint ? point : core::vector3df(100, kGroundHeight + 1, 100))
                    << "slot " << i;
            }
            else
            {
                EXPECT_EQ(pool.timers[i], 0.0f) << "slot " << i;
            }
        }
    }
}

// Tools and tests may run without the meshes; the game itself refuses to start.
TEST_F(VumoTest, WithoutItsMeshesAVumoStillWandersAndDies)
{
    ASSERT_EQ(unlink(world.folder.file("data").c_str()), 0);
    world.nd.smgr->getMeshCache()->clear();
    Vumo bare(world.world);
    bare.spawn(core::vector3df(100, 20, 100), 0);
    bare.wanderTarget = core::vector3df(100, 0, 100);
    bare.wanderTime = 1000.0f;
    world.placeCamera(core::vector3df(100, kGroundHeight, 97));
    for (int i = 0; i < 30; ++i)
        bare.update(0.1f);
    EXPECT_NEAR(bare.position.Y, kGroundHeight, 1e-3f);
    bare.setAnimation(Vumo::Walk, true);
    EXPECT_TRUE(bare.hit(bare.position));
    EXPECT_EQ(bare.health, 0.0f);
}
} // namespace

// ---------------------------------------------------------------------------
// Dry land

namespace
{
// The lowest ground any Vumo of the crowd stood on while the crowd wandered
// for the given time, the falling start from above left out.
float lowestGround(World& world, float seconds)
{
    const float dt = 0.25f;
    float lowest = 1e9f;
    for (float t = 0.0f; t < seconds; t += dt)
    {
        world.crowd().update(dt);
        if (t < 5.0f)
            continue; // still dropping onto the row
        for (const Vumo* vumo : world.crowd().vumos())
            lowest = std::fmin(lowest, world.groundHeight(vumo->position.X, vumo->position.Z));
    }
    return lowest;
}
} // namespace

// The game's own terrain has lakes between the hills; a crowd that wanders for
// a few minutes crosses the whole square many times.
TEST(VumoOnTheGamesTerrain, NoCloneEverStandsBelowTheWater)
{
    resetGameRandom();
    CrowdWorld world;
    ASSERT_NE(world.world.terrain(), nullptr);
    world.world.setCrowdSize(200);
    world.world.refillCrowd(); // the crowd's own row, as at the start of a game
    world.placeCamera(core::vector3df(-5000, 50, -5000)); // far: the fewest steps
    ASSERT_EQ(world.world.crowd().vumos().size(), 200u);
    EXPECT_GT(lowestGround(world.world, 240.0f), ground::kWaterLevel);
}

// Under water there is nowhere to go: the Vumo stands where it landed.
TEST(VumoOnTheGamesTerrain, WithoutDryLandAVumoStaysPut)
{
    resetGameRandom();
    CrowdWorld world(0.0f); // level ground at 0, under the water at 1
    Vumo vumo(world.world);
    vumo.spawn(core::vector3df(300, 0, 300), 0);
    world.placeCamera(core::vector3df(0, 50, 0));
    for (int i = 0; i < 400; ++i)
    {
        vumo.update(0.25f);
        ASSERT_FLOAT_EQ(vumo.position.X, 300.0f) << "after " << i + 1 << " updates";
        ASSERT_FLOAT_EQ(vumo.position.Z, 300.0f);
    }
    EXPECT_EQ(vumo.animation, Vumo::Idle);
}

// ---------------------------------------------------------------------------
// A long game: the crowd keeps wandering

namespace
{
// What a crowd did over a whole run, living Vumos only.
struct CrowdRecord
{
    float longestStay = 0.0f;  // seconds a Vumo stood within a unit of one spot
    float lowestGround = 1e9f; // under any Vumo after any update
    float closest = 1e9f;      // between two Vumos, across the ground
};

CrowdRecord recordCrowd(World& world, float dt, float seconds)
{
    struct Anchor
    {
        core::vector2df spot;
        float since;
    };
    std::vector<Vumo*> crowd(world.crowd().vumos().begin(), world.crowd().vumos().end());
    std::vector<Anchor> anchors;
    for (const Vumo* vumo : crowd)
        anchors.push_back({core::vector2df(vumo->position.X, vumo->position.Z), 0.0f});
    CrowdRecord record;
    const int updates = static_cast<int>(std::lround(seconds / dt));
    for (int u = 1; u <= updates; ++u)
    {
        world.crowd().update(dt);
        const float now = static_cast<float>(u) * dt;
        for (size_t i = 0; i < crowd.size(); ++i)
        {
            const Vumo& vumo = *crowd[i];
            if (vumo.health <= 0.0f)
                continue;
            const core::vector2df at(vumo.position.X, vumo.position.Z);
            if (at.getDistanceFrom(anchors[i].spot) > 1.0f)
                anchors[i] = {at, now};
            record.longestStay = std::fmax(record.longestStay, now - anchors[i].since);
            record.lowestGround = std::fmin(record.lowestGround, world.groundHeight(at.X, at.Y));
            for (size_t j = i + 1; j < crowd.size(); ++j)
            {
                if (crowd[j]->health > 0.0f)
                {
                    const core::vector2df other(crowd[j]->position.X, crowd[j]->position.Z);
                    record.closest = std::fmin(record.closest, at.getDistanceFrom(other));
                }
            }
        }
    }
    return record;
}
} // namespace

// Five minutes of a default game's crowd on the game's own terrain, at a frame
// rate and at the slowest step the frame loop passes on: the lakes neither
// hold a Vumo at their shore nor let one in, and no two share a place.
TEST(VumoOnTheGamesTerrain, CrowdKeepsWanderingForFiveMinutes)
{
    for (float dt : {1.0f / 60.0f, 0.25f, 1.0f})
    {
        SCOPED_TRACE(dt);
        resetGameRandom();
        CrowdWorld world;
        ASSERT_NE(world.world.terrain(), nullptr);
        world.world.setCrowdSize(100);
        world.world.refillCrowd();
        world.placeCamera(core::vector3df(400, 30, 110));
        const CrowdRecord record = recordCrowd(world.world, dt, 300.0f);
        EXPECT_LE(record.longestStay, 60.0f);
        EXPECT_GT(record.lowestGround, ground::kWaterLevel);
        EXPECT_GE(record.closest, 0.799f); // glove to glove at most
    }
}

// A frame of a whole second (a stall) no longer moves a Vumo five units at
// once past the shore, which was tested at the step's two ends only: the
// world steps through it in its own small steps, and every one of them meets
// the shore.
TEST(VumoOnTheGamesTerrain, FramesOfASecondNeverLeaveACloneInTheWater)
{
    resetGameRandom();
    GameWorld world(100);
    ASSERT_TRUE(world.ready);
    ASSERT_NE(world.game->world->terrain(), nullptr);
    for (int frame = 0; frame < 400; ++frame)
    {
        world.game->update(1.0f);
        for (const Vumo* vumo : world.game->world->crowd().vumos())
            ASSERT_GT(world.game->world->groundHeight(vumo->position.X, vumo->position.Z),
                      ground::kWaterLevel)
                << "after frame " << frame;
    }
}

// The box a shot must enter holds both models in every frame of their clips:
// a mesh made larger by the asset tool would otherwise be shot through at its
// edges.
TEST_F(VumoTest, TheHitBoxHoldsBothModelsInEveryFrame)
{
    for (const char* file : kFiles)
    {
        SCOPED_TRACE(file);
        scene::IAnimatedMesh* mesh = world.nd.smgr->getMesh(file);
        ASSERT_NE(mesh, nullptr);
        ASSERT_GT(mesh->getFrameCount(), 1u);
        for (u32 frame = 0; frame < mesh->getFrameCount(); ++frame)
        {
            const core::aabbox3df box = mesh->getMesh(static_cast<s32>(frame))->getBoundingBox();
            EXPECT_TRUE(box.isFullInside(Vumo::hitBox()))
                << "frame " << frame << ": " << box.MinEdge.X << "," << box.MinEdge.Y << ","
                << box.MinEdge.Z << " to " << box.MaxEdge.X << "," << box.MaxEdge.Y << ","
                << box.MaxEdge.Z;
        }
    }
}
