// The shot ray on the real terrain, and the impact bursts of the particle pool.
#include "crowd/crowd_node.h"
#include "files/design_reader.h"
#include "game_world.h"
#include "manager.h"
#include "player.h"
#include "scene/CTreeGenerator.h"
#include "vumo.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace irr;

namespace
{
struct RayTest : ::testing::Test
{
    void SetUp() override { ASSERT_TRUE(world.ready); }

    Game& game() { return *world.game; }
    core::vector3df onGround(float x, float z, float above = 0.0f)
    {
        return core::vector3df(x, game().world->groundHeight(x, z) + above, z);
    }
    // Stands the one Vumo at a place.
    Vumo& placeVumo(const core::vector3df& feet)
    {
        Vumo& vumo = *game().world->crowd().vumos().front();
        vumo.position = feet;
        return vumo;
    }
    // A point and its ground where the ground rises from a lower one along +x.
    bool findSlope(core::vector3df& low, core::vector3df& high)
    {
        for (float z = 150; z < 900; z += 37)
            for (float x = 150; x < 900; x += 23)
            {
                low = onGround(x, z);
                high = onGround(x + 40, z);
                if (low.Y > 2.5f && high.Y > low.Y + 8.0f)
                    return true;
            }
        return false;
    }

    // A dry spot with level ground for some units along +z, the first from a row on.
    core::vector3df findFlat(float length = 20, float fromZ = 100)
    {
        for (float z = fromZ; z < 900; z += 13)
            for (float x = 100; x < 900; x += 17)
            {
                const float h = game().world->groundHeight(x, z);
                bool level = h > 2.5f;
                for (float dz = 1; dz <= length && level; dz += 1)
                    level = std::fabs(game().world->groundHeight(x, z + dz) - h) < 0.4f;
                if (level)
                    return onGround(x, z);
            }
        ADD_FAILURE() << "no level ground";
        return onGround(300, 300);
    }

    GameWorld world{1};
};

const core::vector3df kDown(0, -1, 0);
} // namespace

TEST_F(RayTest, ASkyShotHitsNothing)
{
    const RayHit hit = game().ray(onGround(300, 300, 5), core::vector3df(0, 1, 0));
    EXPECT_EQ(hit.vumo, nullptr);
    EXPECT_EQ(hit.point, core::vector3df(0, 0, 0));
    EXPECT_EQ(hit.distance, 0.0f);
}

TEST_F(RayTest, AGroundShotReturnsThePointAndItsDistance)
{
    const core::vector3df start = onGround(300, 300, 30);
    const RayHit hit = game().ray(start, kDown);
    EXPECT_EQ(hit.vumo, nullptr);
    EXPECT_NEAR(hit.distance, 30.0f, 0.5f);
    EXPECT_NEAR(hit.point.X, 300.0f, 1e-3f);
    EXPECT_NEAR(hit.point.Y, game().world->groundHeight(300, 300), 0.5f);
}

TEST_F(RayTest, NothingBeyondAThousandUnits)
{
    const core::vector3df start = onGround(300, 300, 1001);
    EXPECT_EQ(game().ray(start, kDown).distance, 0.0f);
    EXPECT_GT(game().ray(onGround(300, 300, 999), kDown).distance, 998.0f);
}

TEST_F(RayTest, AVumoBeforeAHillIsHitAtTheLinePointNearestItsFeet)
{
    core::vector3df low, high;
    ASSERT_TRUE(findSlope(low, high));
    // A line down through the Vumo's middle meets the rising hill behind it.
    const core::vector3df start = low + core::vector3df(-30, 1.5f, 0);
    const core::vector3df feet = low + core::vector3df(0, 0, 0.3f);
    Vumo& vumo = placeVumo(feet);
    const core::vector3df dir = (feet + core::vector3df(0, 1, 0) - start).normalize();
    ASSERT_GT(game().ray(start, dir).distance, 0.0f);

    const RayHit hit = game().ray(start, dir);
    ASSERT_EQ(hit.vumo, &vumo);
    const core::vector3df nearest = core::line3df(start, start + dir * 1000.0f).getClosestPoint(feet);
    EXPECT_LT(hit.point.getDistanceFrom(nearest), 1e-3f);
    EXPECT_NEAR(hit.distance, start.getDistanceFrom(hit.point), 1e-3f);
}

TEST_F(RayTest, AVumoBehindACrestLosesToTheGround)
{
    core::vector3df low, high;
    ASSERT_TRUE(findSlope(low, high));
    // Shoot from below the slope up through its face, towards a Vumo standing
    // farther away than where the line meets the ground.
    const core::vector3df start = low + core::vector3df(-20, 1.0f, 0);
    const core::vector3df dir = (high - core::vector3df(0, 2, 0) - start).normalize();
    placeVumo(start + dir * 120.0f - core::vector3df(0, 1, 0));

    const RayHit hit = game().ray(start, dir);
    EXPECT_EQ(hit.vumo, nullptr);
    EXPECT_GT(hit.distance, 0.0f);
    EXPECT_LT(hit.distance, 100.0f);
}

// Along the view of the game's own camera, drawn from where it stands, high over
// the terrain so no ground is in the way: a Vumo anywhere within the 1000 units
// is hit, however far the camera's own view box reaches.
TEST_F(RayTest, AVumoAnywhereWithinRangeIsHitAlongTheView)
{
    const struct
    {
        core::vector3df eye;
        float yaw; // degrees, 0 along +z
    } views[] = {{{500, 300, 500}, 0}, {{100, 300, 100}, 0}, {{900, 300, 300}, 210}};
    for (const auto& view : views)
        for (float distance : {40.0f, 300.0f, 600.0f, 950.0f})
        {
            SCOPED_TRACE(testing::Message() << "from " << view.eye.X << "," << view.eye.Z << " yaw "
                                            << view.yaw << " distance " << distance);
            const float yaw = view.yaw * core::DEGTORAD;
            const core::vector3df dir(std::sin(yaw), 0, std::cos(yaw));
            scene::ICameraSceneNode* camera = game().world->camera();
            camera->setPosition(view.eye);
            camera->setRotation(core::vector3df(0, view.yaw, 0));
            camera->setTarget(view.eye + dir);
            camera->updateAbsolutePosition();
            Vumo& vumo = placeVumo(view.eye + dir * distance - core::vector3df(0, 1, 0));
            world.nd.smgr->drawAll();

            const RayHit hit = game().ray(view.eye, dir);
            EXPECT_EQ(hit.vumo, &vumo);
            EXPECT_NEAR(hit.distance, distance, 1.0f);
        }
}

// A pine grown from the game's design and planted by the game itself, with its
// crown of leaves, between the player and a Vumo, or around the Vumo.
TEST_F(RayTest, PinesAndTheirCrownsNeverBlockAShot)
{
    scene::CTreeGenerator* generator = new scene::CTreeGenerator(world.nd.smgr);
    io::IXMLReader* reader = createDesignReader(world.nd.fs, "data/pine.xml");
    ASSERT_NE(reader, nullptr);
    generator->loadFromXML(reader);
    reader->drop();

    const struct
    {
        const char* name;
        float tree; // along the shot from the eye
        float vumo;
    } cases[] = {
        {"pine between", 8.0f, 20.0f},
        {"Vumo under the crown", 17.0f, 19.0f},
        {"Vumo behind a far pine", 40.0f, 48.0f},
    };
    float row = 100; // each case on ground of its own
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        core::vector3df eye = findFlat(50, row);
        row = eye.Z + 100;
        eye.Y += 2.0f;
        game().addTree(generator, eye + core::vector3df(0, -2.5f, c.tree));
        Vumo& vumo = placeVumo(eye + core::vector3df(0, -2, c.vumo));

        // Aimed at the Vumo's middle, as the player would: one frame drawn first,
        // so every tree has chosen what it shows from here.
        game().world->camera()->setPosition(eye);
        game().world->camera()->setTarget(eye + core::vector3df(0, 0, 1));
        game().world->camera()->updateAbsolutePosition();
        world.nd.smgr->drawAll();
        const core::vector3df dir = (vumo.position + core::vector3df(0, 1, 0) - eye).normalize();

        const RayHit hit = game().ray(eye, dir);
        EXPECT_EQ(hit.vumo, &vumo);
        EXPECT_NEAR(hit.distance, c.vumo, 1.0f);
    }
    generator->drop();
}

TEST_F(RayTest, TerrainHitThrowsSixBurstsAlternatingGreenAndBrown)
{
    game().player->hitGround(onGround(300, 300));
    const video::SColor green(255, 0, 178, 0), brown(255, 127, 51, 0);
    for (int i = 0; i < 6; ++i)
    {
        scene::IParticleEmitter* emitter = game().world->bursts().nodes[i]->getEmitter();
        ASSERT_NE(emitter, nullptr);
        EXPECT_EQ(emitter->getMaxStartColor(), i % 2 == 0 ? green : brown) << i;
        EXPECT_FLOAT_EQ(game().world->bursts().timers[i], 0.1f);
    }
    EXPECT_EQ(game().world->bursts().nodes[6], nullptr);
    EXPECT_EQ(game().world->bursts().nodes[0]->getEmitter()->getMinStartColor(), video::SColor(255, 0, 44, 0));
}

TEST_F(RayTest, AKillTakesTwentySlotsAtTheHitPointAndAboveTheFeet)
{
    Vumo& vumo = placeVumo(onGround(300, 300));
    // In full view five units away, so that the crowd draws it until it dies.
    scene::ICameraSceneNode* camera = game().world->camera();
    camera->setPosition(onGround(300, 295, 2.0f));
    camera->setTarget(vumo.position + core::vector3df(0, 1, 0));
    camera->updateAbsolutePosition();
    const auto drawnModels = [&] {
        game().world->sceneManager()->drawAll();
        const CrowdNode::Counts& drawn = game().world->crowd().node()->drawn();
        return drawn.high + drawn.low + drawn.far;
    };
    EXPECT_EQ(drawnModels(), 1u);
    const core::vector3df point = vumo.position + core::vector3df(0, 1.8f, 0);
    EXPECT_TRUE(vumo.hit(point));
    for (int i = 0; i < 20; ++i)
    {
        const core::vector3df expected = i < 4 ? point : vumo.position + core::vector3df(0, 1, 0);
        EXPECT_EQ(game().world->bursts().nodes[i]->getPosition(), expected) << i;
        EXPECT_EQ(game().world->bursts().nodes[i]->getEmitter()->getMaxStartColor(), video::SColor(255, 255, 0, 0));
    }
    EXPECT_EQ(game().world->bursts().nodes[20], nullptr);
    EXPECT_EQ(drawnModels(), 0u); // the dead are not drawn
}

TEST_F(RayTest, PoolDropsBurstsBeyondSixtyFourAndReusesSlots)
{
    const core::vector3df up(0, 0.01f, 0);
    for (int i = 0; i < 70; ++i)
        game().emitBurst(core::vector3df(float(i), 0, 0), video::SColorf(1, 0, 0), up, 0.05f, 0.2f, 0.3f);
    EXPECT_EQ(game().world->bursts().nodes[63]->getPosition(), core::vector3df(63, 0, 0));

    scene::IParticleSystemSceneNode* node = game().world->bursts().nodes[0];
    world.step(0.2f, 2); // every timer runs out
    EXPECT_EQ(node->getEmitter(), nullptr);

    game().emitBurst(core::vector3df(5, 6, 7), video::SColorf(0, 0.7f, 0), up, 0.025f, 0.1f, 0.1f);
    EXPECT_EQ(game().world->bursts().nodes[0], node); // same node
    EXPECT_EQ(node->getAffectors().size(), 2u);
    ASSERT_NE(node->getEmitter(), nullptr);
    EXPECT_EQ(node->getEmitter()->getMaxStartColor(), video::SColor(255, 0, 178, 0));
    EXPECT_EQ(node->getPosition(), core::vector3df(5, 6, 7));
}
