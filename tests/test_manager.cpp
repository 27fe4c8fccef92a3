// The crowd manager with real meshes on the null driver: the alive count,
// clearing, the crowd's one node, the shot point, far Vumos' fewer steps, and
// the crowd repeating itself from run to run.
#include "crowd_world.h"
#include "crowd/crowd_node.h"
#include "manager.h"
#include "vumo.h"
#include "world/node_ids.h"
#include "world/random.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

using namespace irr;

namespace
{
struct ManagerTest : ::testing::Test
{
    void SetUp() override { resetGameRandom(); }

    VumoManager& crowd() { return world.world.crowd(); }
    // A crowd placed the way the game fills it, in a row 20 units up.
    void fill(int count)
    {
        for (int i = 0; i < count; ++i)
            crowd().add(core::vector3df(static_cast<float>(i % 600 + 100), 20.0f, 120.0f), 0);
    }
    Vumo* at(int index)
    {
        auto it = crowd().vumos().begin();
        std::advance(it, index);
        return *it;
    }
    // Animated models anywhere in the scene graph.
    static size_t models(scene::ISceneNode* node)
    {
        size_t count = node->getType() == scene::ESNT_ANIMATED_MESH ? 1 : 0;
        for (scene::ISceneNode* child : node->getChildren())
            count += models(child);
        return count;
    }
    size_t sceneModels() const { return models(world.nd.smgr->getRootSceneNode()); }

    CrowdWorld world; // the game's own terrain
};

TEST_F(ManagerTest, AddKeepsCreationOrderUnderTheCrowdsOneNode)
{
    scene::ISceneNode* root = world.nd.smgr->getRootSceneNode();
    const size_t rootChildren = root->getChildren().size();
    fill(3);
    ASSERT_EQ(crowd().vumos().size(), 3u);
    for (int i = 0; i < 3; ++i)
    {
        Vumo* vumo = at(i);
        EXPECT_EQ(vumo->position, core::vector3df(100.0f + i, 20, 120));
        EXPECT_EQ(vumo->health, 100.0f);
        EXPECT_EQ(vumo->crowdIndex, i);
    }
    ASSERT_NE(crowd().node(), nullptr);
    EXPECT_EQ(crowd().node()->getID(), kVumoNodeId);
    EXPECT_EQ(root->getChildren().size(), rootChildren + 1);
    EXPECT_EQ(sceneModels(), 0u); // nothing the engine would skin by itself
    EXPECT_EQ(crowd().alive(), 0); // counted by the first update only
}

TEST_F(ManagerTest, UpdateCountsTheLivingAfterEachHit)
{
    fill(4);
    crowd().update(0.1f);
    EXPECT_EQ(crowd().alive(), 4);
    at(1)->hit(at(1)->position);
    EXPECT_EQ(crowd().alive(), 4); // until the next update
    crowd().update(0.1f);
    EXPECT_EQ(crowd().alive(), 3);
    for (Vumo* vumo : crowd().vumos())
        vumo->die();
    crowd().update(0.1f);
    EXPECT_EQ(crowd().alive(), 0);
    EXPECT_EQ(crowd().vumos().size(), 4u); // the dead stay until cleared
}

TEST_F(ManagerTest, ClearEmptiesTheCrowdButKeepsItsNodeAndTheLastCount)
{
    scene::ISceneNode* root = world.nd.smgr->getRootSceneNode();
    fill(5);
    crowd().update(0.1f);
    const size_t rootChildren = root->getChildren().size();
    crowd().clear();
    EXPECT_TRUE(crowd().vumos().empty());
    EXPECT_EQ(root->getChildren().size(), rootChildren);
    fill(2);
    EXPECT_EQ(crowd().alive(), 5);
    crowd().update(0.1f);
    EXPECT_EQ(crowd().alive(), 2);
    EXPECT_EQ(at(1)->crowdIndex, 1); // a new crowd counts from the start
}

// A crowd of any size is one node in the scene: the engine walks a parent's
// list to add or remove a child, and skins every animated node it holds.
TEST_F(ManagerTest, ALargeCrowdIsStillOneNode)
{
    scene::ISceneNode* root = world.nd.smgr->getRootSceneNode();
    const size_t rootChildren = root->getChildren().size();
    fill(1000);
    crowd().update(0.1f);
    EXPECT_EQ(root->getChildren().size(), rootChildren + 1);
    at(999)->die(); // its bursts join the scene, nothing else does
    crowd().update(0.1f);
    EXPECT_EQ(crowd().alive(), 999);
    EXPECT_EQ(sceneModels(), 0u);
    const size_t withBursts = root->getChildren().size();
    crowd().clear();
    EXPECT_EQ(root->getChildren().size(), withBursts);
}

// The point of the shot's whole line nearest to the feet, before or beyond the segment.
TEST_F(ManagerTest, HitPointIsNearestToTheFeetOnTheLine)
{
    fill(1);
    Vumo* vumo = at(0);
    struct Case
    {
        core::vector3df feet, start, end, point;
    } cases[] = {
        {{50, 0, 3}, {0, 2, 0}, {1000, 2, 0}, {50, 2, 0}},
        {{50, 0, 3}, {0, 2, 0}, {10, 2, 0}, {50, 2, 0}},       // beyond the end
        {{-20, 0, 3}, {0, 2, 0}, {1000, 2, 0}, {-20, 2, 0}},   // behind the start
        {{50, 0, 3}, {4, 5, 6}, {4, 5, 6}, {4, 5, 6}},         // no direction: the start
        {{10, 1, 10}, {0, 0, 0}, {0, 0, 1000}, {0, 0, 10}},
    };
    for (const Case& c : cases)
    {
        vumo->position = c.feet;
        core::vector3df point;
        ASSERT_EQ(crowd().hitVumo(vumo, core::line3df(c.start, c.end), point), vumo);
        EXPECT_NEAR(point.X, c.point.X, 1e-3f);
        EXPECT_NEAR(point.Y, c.point.Y, 1e-3f);
        EXPECT_NEAR(point.Z, c.point.Z, 1e-3f);
    }
}

// Far Vumos step less often, by their distance to the camera: every step of
// the world's 1/128 s within 60 units, 16 a second to 200, 4 beyond; and a
// far crowd is spread over the steps, so that no step takes it all.
TEST_F(ManagerTest, FarVumosStepLessOftenSpreadOverTheSteps)
{
    struct Case
    {
        float distance;
        int stepsPerSecond;
    } cases[] = {{10.0f, 128}, {50.0f, 128}, {70.0f, 16}, {190.0f, 16}, {210.0f, 4}, {700.0f, 4}};
    const float dt = 1.0f / 128.0f;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.distance);
        crowd().clear();
        resetGameRandom();
        const int count = 64;
        for (int i = 0; i < count; ++i) // eight rows of eight, 0.9 apart, round (300, 300)
            crowd().add(core::vector3df(297.0f + 0.9f * static_cast<float>(i % 8), 20.0f,
                                        297.0f + 0.9f * static_cast<float>(i / 8)),
                        0);
        world.placeCamera(core::vector3df(300.0f, 30.0f, 300.0f - c.distance));
        for (Vumo* vumo : crowd().vumos())
        {
            vumo->wanderTarget = vumo->position; // they stand and fall: every step shows in the clip's clock
            vumo->wanderTime = 1000.0f;
        }
        crowd().update(dt); // each takes its first step at once
        std::vector<float> clocks;
        for (Vumo* vumo : crowd().vumos())
            clocks.push_back(vumo->clipTime);
        int steps = 0;
        int busiest = 0;
        for (int k = 0; k < 128; ++k)
        {
            crowd().update(dt);
            int now = 0;
            for (int i = 0; i < count; ++i)
            {
                if (at(i)->clipTime != clocks[static_cast<size_t>(i)])
                    ++now;
                clocks[static_cast<size_t>(i)] = at(i)->clipTime;
            }
            steps += now;
            busiest = std::max(busiest, now);
        }
        EXPECT_EQ(steps, count * c.stepsPerSecond);
        if (c.stepsPerSecond < 128)
            EXPECT_LE(busiest, count * c.stepsPerSecond / 128 + 2) << "a step took too many";
        // No time is lost: each clip has run the second and the first step, but
        // for what it is owed since its last step.
        const float interval = VumoManager::stepInterval(c.distance * c.distance);
        for (Vumo* vumo : crowd().vumos())
        {
            EXPECT_LE(vumo->clipTime, 1.0f + dt + 0.2f + 1e-4f);
            EXPECT_GT(vumo->clipTime, 1.0f + dt + 0.2f - interval - 1e-4f);
        }
    }
}

// A far Vumo's few long steps take it where the same walk at every step would:
// the same way, the turn a little wider, and the same place once it arrives.
TEST_F(ManagerTest, AFarWalkEndsWhereTheFullRateWalkWould)
{
    const core::vector3df start(300.0f, 0.0f, 300.0f);
    const core::vector3df target(320.0f, 0.0f, 290.0f); // behind it and aside: it must turn
    auto walk = [&](float cameraDistance, float seconds) {
        crowd().clear();
        resetGameRandom();
        crowd().add(core::vector3df(start.X, world.world.groundHeight(start.X, start.Z), start.Z), 0);
        Vumo* vumo = at(0);
        vumo->wanderTarget = target;
        vumo->wanderTime = 1000.0f;
        world.placeCamera(core::vector3df(start.X - cameraDistance, 40.0f, start.Z));
        for (float t = 0.0f; t < seconds; t += 1.0f / 128.0f)
            crowd().update(1.0f / 128.0f);
        return vumo->position;
    };
    for (float seconds : {2.0f, 8.0f})
    {
        SCOPED_TRACE(seconds);
        const core::vector3df full = walk(20.0f, seconds);
        for (float distance : {100.0f, 400.0f})
        {
            const core::vector3df far = walk(distance, seconds);
            // On the way: at most one long step (1.25 units) and the wider turn
            // apart; arrived, within the one unit round the target where a walk stops.
            const float tolerance = seconds < 5.0f ? 1.5f : 0.5f;
            EXPECT_NEAR(far.X, full.X, tolerance) << distance;
            EXPECT_NEAR(far.Z, full.Z, tolerance) << distance;
        }
        if (seconds > 5.0f)
            EXPECT_LT(core::vector2df(full.X - target.X, full.Z - target.Z).getLength(), 1.0f);
    }
}

// Nothing seeds the sequence, so the same crowd walks the same paths.
TEST_F(ManagerTest, CrowdRepeatsItselfFromRunToRun)
{
    auto run = [this]() {
        crowd().clear();
        resetGameRandom();
        fill(30);
        world.placeCamera(core::vector3df(128, 30, 128));
        std::vector<core::vector3df> positions;
        for (int frame = 0; frame < 300; ++frame)
            crowd().update(1.0f / 30.0f);
        for (Vumo* vumo : crowd().vumos())
            positions.push_back(vumo->position);
        return positions;
    };
    const std::vector<core::vector3df> first = run();
    const std::vector<core::vector3df> second = run();
    ASSERT_EQ(first.size(), 30u);
    EXPECT_EQ(first, second);
    int moved = 0;
    for (int i = 0; i < 30; ++i)
        moved += first[static_cast<size_t>(i)].X != static_cast<float>(i + 100) ? 1 : 0;
    EXPECT_GT(moved, 10); // they really wandered
}
} // namespace

namespace
{
// Two Vumos sent towards each other's place on level ground: wherever they
// meet (in one cell of the crowd's sort, across two, at the terrain's edge)
// and however long the step, neither walks into the other, and they part.
TEST(CrowdSpaceTest, TwoVumosSentAtEachOtherNeverShareAPlace)
{
    struct Case
    {
        core::vector2df a, b;
        float dt;
    } cases[] = {
        {{500, 500}, {510, 500}, 1.0f / 60.0f},
        {{2, 300}, {14, 300}, 1.0f / 60.0f},     // the meeting point on a cell border
        {{300, 300}, {308, 308}, 0.25f},         // at a slant, across four cells
        {{1010, 1018}, {1022, 1018}, 1.0f / 60.0f}, // the last cells of the terrain
        {{500, 500}, {510, 500}, 1.0f},          // a slow frame's long step
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.a.X << "," << c.a.Y << " dt " << c.dt);
        resetGameRandom();
        CrowdWorld world(5.0f);
        world.placeCamera(core::vector3df(0, 50, 0));
        VumoManager& crowd = world.world.crowd();
        crowd.add(core::vector3df(c.a.X, 5.0f, c.a.Y), 0);
        crowd.add(core::vector3df(c.b.X, 5.0f, c.b.Y), 0);
        Vumo* first = crowd.vumos().front();
        Vumo* second = crowd.vumos().back();
        first->wanderTarget = second->position;
        second->wanderTarget = first->position;
        const core::vector2df towards = c.b - c.a;
        first->rotation.Y = std::atan2(towards.X, towards.Y) * core::RADTODEG; // face to face
        second->rotation.Y = first->rotation.Y + 180.0f;
        first->wanderTime = second->wanderTime = 1000.0f; // no new decision but by meeting
        float closest = 1e9f;
        float parted = 0.0f;
        for (float t = 0.0f; t < 30.0f; t += c.dt)
        {
            crowd.update(c.dt);
            const core::vector2df p(first->position.X, first->position.Z);
            const core::vector2df q(second->position.X, second->position.Z);
            closest = std::fmin(closest, p.getDistanceFrom(q));
            parted = std::fmax(parted, p.getDistanceFrom(q));
        }
        EXPECT_GE(closest, 0.799f); // glove to glove
        EXPECT_GT(parted, 12.0f); // farther than they started: they went their ways
    }
}
} // namespace
