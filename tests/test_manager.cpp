// The crowd manager with real meshes on the null driver: the alive count,
// clearing, the node-to-Vumo map, the shot point, and the crowd repeating
// itself from run to run.
#include "crowd_world.h"
#include "manager.h"
#include "vumo.h"
#include "world/node_ids.h"
#include "world/random.h"

#include <gtest/gtest.h>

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

TEST_F(ManagerTest, AddKeepsCreationOrderAndMapsBothModels)
{
    fill(3);
    ASSERT_EQ(crowd().vumos().size(), 3u);
    EXPECT_EQ(crowd().models().size(), 6u);
    for (int i = 0; i < 3; ++i)
    {
        Vumo* vumo = at(i);
        EXPECT_EQ(vumo->position, core::vector3df(100.0f + i, 20, 120));
        EXPECT_EQ(vumo->health, 100.0f);
        for (scene::IAnimatedMeshSceneNode* model : vumo->models)
        {
            EXPECT_EQ(crowd().models().at(model), vumo);
            EXPECT_EQ(model->getID(), kVumoNodeId);
        }
    }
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

TEST_F(ManagerTest, ClearRemovesEveryModelButKeepsTheLastCount)
{
    const size_t before = sceneModels();
    fill(5);
    crowd().update(0.1f);
    EXPECT_EQ(sceneModels(), before + 5); // the shown model of each; hidden ones wait outside
    crowd().clear();
    EXPECT_TRUE(crowd().vumos().empty());
    EXPECT_TRUE(crowd().models().empty());
    EXPECT_EQ(sceneModels(), before);
    fill(2);
    EXPECT_EQ(crowd().alive(), 5);
    crowd().update(0.1f);
    EXPECT_EQ(crowd().alive(), 2);
}

// The engine walks a parent's list of children to remove one, and the crowd's
// models come and go with every detail switch and death: no such list may grow
// with the crowd, or building and clearing it grow with its square.
TEST_F(ManagerTest, SceneListsStayShortWhateverTheCrowd)
{
    scene::ISceneNode* root = world.nd.smgr->getRootSceneNode();
    const size_t rootChildren = root->getChildren().size();
    fill(1000);
    crowd().update(0.1f);
    EXPECT_LE(root->getChildren().size(), rootChildren + 1);
    for (int i : {0, 500, 999})
    {
        at(i)->setLod(0);
        at(i)->setLod(1);
        for (scene::IAnimatedMeshSceneNode* model : at(i)->models)
        {
            // A model shown has its parent, hidden it has none: either way the
            // list it leaves or joins holds the Vumo's own models only.
            scene::ISceneNode* parent = model->isVisible() ? model->getParent() : nullptr;
            if (parent)
                EXPECT_LE(parent->getChildren().size(), 2u);
        }
    }
    at(999)->die();
    EXPECT_EQ(sceneModels(), 999u);
    crowd().clear();
    EXPECT_EQ(sceneModels(), 0u);
}

TEST_F(ManagerTest, HitFindsTheVumoOfEitherModel)
{
    fill(3);
    Vumo* vumo = at(2);
    const core::line3df ray(core::vector3df(0, 2, 0), core::vector3df(1000, 2, 0));
    for (scene::IAnimatedMeshSceneNode* model : vumo->models)
    {
        core::vector3df point;
        EXPECT_EQ(crowd().hit(model, ray, point), vumo);
    }
}

TEST_F(ManagerTest, HitOfAnUnknownNodeLeavesThePoint)
{
    fill(1);
    scene::ISceneNode* stranger = world.nd.smgr->addEmptySceneNode();
    const core::line3df ray(core::vector3df(0, 2, 0), core::vector3df(1000, 2, 0));
    core::vector3df point(7, 8, 9);
    EXPECT_EQ(crowd().hit(stranger, ray, point), nullptr);
    EXPECT_EQ(crowd().hit(nullptr, ray, point), nullptr);
    EXPECT_EQ(point, core::vector3df(7, 8, 9));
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
        ASSERT_EQ(crowd().hit(vumo->models[0], core::line3df(c.start, c.end), point), vumo);
        EXPECT_NEAR(point.X, c.point.X, 1e-3f);
        EXPECT_NEAR(point.Y, c.point.Y, 1e-3f);
        EXPECT_NEAR(point.Z, c.point.Z, 1e-3f);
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
