// The crowd's poses and its one node on the null driver, with the real
// meshes: each pose is skinned once for every clone that shows it, as the
// engine itself skins that frame; the node draws a Vumo by its distance (the
// detailed model, the low one, the far crowd) and leaves out the unseen.
#include "crowd/crowd_node.h"
#include "crowd/vumo_poses.h"
#include "crowd_world.h"
#include "files/asset_files.h"
#include "manager.h"
#include "settings/settings.h"
#include "vumo.h"
#include "world/random.h"

#include <gtest/gtest.h>

#include <vector>

using namespace irr;

namespace
{
const float kGroundHeight = 5.0f;

struct CrowdNodeTest : ::testing::Test
{
    void SetUp() override
    {
        resetGameRandom();
        world.placeCamera(eye);
        world.world.camera()->setTarget(eye + core::vector3df(0, 0, 100)); // looking along +z
        world.world.camera()->updateAbsolutePosition();
    }

    VumoManager& crowd() { return world.world.crowd(); }
    // A Vumo that stands still on the ground `ahead` units before the eye and `aside` to its right.
    Vumo* standAt(float ahead, float aside = 0.0f)
    {
        crowd().add(core::vector3df(eye.X + aside, kGroundHeight, eye.Z + ahead), 0);
        Vumo* vumo = crowd().vumos().back();
        vumo->wanderTarget = vumo->position;
        vumo->wanderTime = 1000.0f;
        return vumo;
    }
    void useDetail(Detail level)
    {
        Settings settings;
        settings.detail = static_cast<int>(level);
        world.world.applyDetail(settings);
    }
    const CrowdNode::Counts& draw()
    {
        world.nd.smgr->drawAll();
        return crowd().node()->drawn();
    }
    // The positions of a mesh's vertices, buffer after buffer.
    static std::vector<core::vector3df> positions(const scene::IMesh* mesh)
    {
        std::vector<core::vector3df> out;
        for (u32 b = 0; b < mesh->getMeshBufferCount(); ++b)
            for (u32 v = 0; v < mesh->getMeshBuffer(b)->getVertexCount(); ++v)
                out.push_back(mesh->getMeshBuffer(b)->getPosition(v));
        return out;
    }

    const core::vector3df eye{300.0f, kGroundHeight + 2.0f, 300.0f};
    CrowdWorld world{kGroundHeight};
};

TEST_F(CrowdNodeTest, EachVumoIsDrawnByItsDistanceAndOnlyWhenInView)
{
    struct Case
    {
        Detail level;
        float ahead, aside;
        bool alive;
        int high, low, far;
    } cases[] = {
        {Detail::High, 5.0f, 0.0f, true, 1, 0, 0},
        {Detail::High, 9.7f, 0.0f, true, 1, 0, 0},   // the detailed model within ten units of the eye
        {Detail::High, 10.5f, 0.0f, true, 0, 1, 0},
        {Detail::High, 59.0f, 0.0f, true, 0, 1, 0},  // models up to the level's reach
        {Detail::High, 62.0f, 0.0f, true, 0, 0, 1},  // the far crowd beyond it
        {Detail::Medium, 39.0f, 0.0f, true, 0, 1, 0},
        {Detail::Medium, 42.0f, 0.0f, true, 0, 0, 1},
        {Detail::Low, 24.0f, 0.0f, true, 0, 1, 0},
        {Detail::Low, 27.0f, 0.0f, true, 0, 0, 1},
        {Detail::Low, 400.0f, 0.0f, true, 0, 0, 1},
        {Detail::High, -5.0f, 0.0f, true, 0, 0, 0},  // behind the eye
        {Detail::High, 20.0f, 40.0f, true, 0, 0, 0}, // off to the side, out of the view
        {Detail::Low, 300.0f, -400.0f, true, 0, 0, 0},
        {Detail::High, 5.0f, 0.0f, false, 0, 0, 0},  // the dead
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << detailName(c.level) << " " << c.ahead << "," << c.aside);
        crowd().clear();
        useDetail(c.level);
        Vumo* vumo = standAt(c.ahead, c.aside);
        if (!c.alive)
            vumo->die();
        const CrowdNode::Counts drawn = draw();
        EXPECT_EQ(static_cast<int>(drawn.high), c.high);
        EXPECT_EQ(static_cast<int>(drawn.low), c.low);
        EXPECT_EQ(static_cast<int>(drawn.far), c.far);
    }
}

// Every clone in the same pose draws the same buffers: a crowd of a hundred
// standing, then walking in step, skins one pose of each model, then one more.
TEST_F(CrowdNodeTest, APoseIsSkinnedOnceForEveryCloneThatShowsIt)
{
    for (int i = 0; i < 50; ++i)
    {
        standAt(4.0f + 0.1f * static_cast<float>(i), -2.5f + 0.1f * static_cast<float>(i)); // high
        standAt(30.0f, -12.0f + 0.5f * static_cast<float>(i));                            // low
    }
    VumoPoses& poses = *crowd().poses();
    const u32 before = poses.skinnings();
    for (int frame = 0; frame < 3; ++frame)
    {
        const CrowdNode::Counts& drawn = draw();
        ASSERT_EQ(drawn.high, 50u);
        ASSERT_EQ(drawn.low, 50u);
    }
    EXPECT_EQ(poses.skinnings() - before, 2u);
    for (Vumo* vumo : crowd().vumos())
    {
        vumo->setAnimation(Vumo::Walk, false);
        vumo->clipTime = 1.0f; // all at frame 11, the blend long done
    }
    draw();
    draw();
    EXPECT_EQ(poses.skinnings() - before, 4u);
    // The buffers stay on the card: they never change.
    const scene::SMesh* pose = poses.pose(VumoPoses::High, VumoPose::of(11.0f, 0.0f, 1.0f));
    ASSERT_NE(pose, nullptr);
    for (u32 b = 0; b < pose->getMeshBufferCount(); ++b)
        EXPECT_EQ(pose->getMeshBuffer(b)->getHardwareMappingHint_Vertex(), scene::EHM_STATIC);
}

// A pose is the engine's own skinning of that frame, whatever was skinned
// before it (the engine skips a frame it animated last, and a blend leaves
// the skeleton between two frames).
TEST_F(CrowdNodeTest, APoseIsTheEnginesOwnSkinningOfItsFrame)
{
    const char* const files[2] = {asset::kVumoMesh, asset::kVumoLowMesh};
    const int frames[] = {5, 12, 0};
    for (int model = 0; model < 2; ++model)
    {
        SCOPED_TRACE(files[model]);
        scene::IAnimatedMesh* mesh = world.nd.smgr->getMesh(files[model]);
        ASSERT_NE(mesh, nullptr);
        std::vector<std::vector<core::vector3df>> expected;
        for (int frame : frames)
            expected.push_back(positions(mesh->getMesh(frame)));
        VumoPoses poses(world.nd.smgr);
        const VumoPoses::Model which = static_cast<VumoPoses::Model>(model);
        // A blend first, towards the frame asked for next, then back from it.
        const scene::SMesh* blend = poses.pose(which, VumoPose::of(5.0f, 12.0f, 0.5f));
        for (size_t k = 0; k < 3; ++k)
        {
            SCOPED_TRACE(frames[k]);
            const std::vector<core::vector3df> got =
                positions(poses.pose(which, VumoPose::of(static_cast<float>(frames[k]), 0.0f, 1.0f)));
            ASSERT_EQ(got.size(), expected[k].size());
            float worst = 0.0f;
            for (size_t v = 0; v < got.size(); ++v)
                worst = std::max(worst, got[v].getDistanceFrom(expected[k][v]));
            EXPECT_LT(worst, 1e-4f);
        }
        // The blend is neither end, and lies between them.
        const std::vector<core::vector3df> half = positions(blend);
        ASSERT_EQ(half.size(), expected[0].size());
        float fromFive = 0.0f, fromTwelve = 0.0f, offMiddle = 0.0f;
        for (size_t v = 0; v < half.size(); ++v)
        {
            fromFive = std::max(fromFive, half[v].getDistanceFrom(expected[0][v]));
            fromTwelve = std::max(fromTwelve, half[v].getDistanceFrom(expected[1][v]));
            offMiddle = std::max(offMiddle, half[v].getDistanceFrom((expected[0][v] + expected[1][v]) * 0.5f));
        }
        EXPECT_GT(fromFive, 0.01f);
        EXPECT_GT(fromTwelve, 0.01f);
        EXPECT_LT(offMiddle, 0.5f * std::min(fromFive, fromTwelve) + 0.02f);
        EXPECT_EQ(poses.skinnings(), 4u); // each once, the blend once
    }
}

// A Vumo's pose follows its own clip: the walk's frame, and in the quarter
// steps of a change of clip the blend from the frame shown before.
TEST_F(CrowdNodeTest, APoseIsTheNearestOfTheClipsFrameAndBlend)
{
    struct Case
    {
        float frame, from, weight;
        int poseFrame, poseFrom, step;
    } cases[] = {
        {7.6f, 0.0f, 1.0f, 7, 7, 4},  // a frame alone, whatever it came from
        {0.0f, 13.2f, 0.1f, 13, 13, 4}, // none of the way yet: the frame before
        {0.0f, 13.2f, 0.3f, 0, 13, 1},
        {3.0f, 0.0f, 0.99f, 3, 0, 3},
        {4.0f, 4.0f, 0.5f, 4, 4, 4},  // a blend to the same frame is the frame
        {25.0f, -3.0f, 0.6f, 21, 0, 2}, // out of range: the clip's ends
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.frame << " from " << c.from << " at " << c.weight);
        const VumoPose pose = VumoPose::of(c.frame, c.from, c.weight);
        EXPECT_EQ(pose.frame, c.poseFrame);
        EXPECT_EQ(pose.fromFrame, c.poseFrom);
        EXPECT_EQ(pose.blendStep, c.step);
    }
}

// Tools and tests may run without the meshes: the crowd still walks, is
// culled and counted, and draws nothing.
TEST_F(CrowdNodeTest, WithoutTheMeshesTheCrowdDrawsNothingAndGoesOn)
{
    ASSERT_EQ(unlink(world.folder.file("data").c_str()), 0);
    world.nd.smgr->getMeshCache()->clear();
    standAt(5.0f);
    standAt(30.0f);
    crowd().update(0.1f);
    const CrowdNode::Counts& drawn = draw();
    EXPECT_EQ(drawn.high, 1u);
    EXPECT_EQ(drawn.low, 1u);
    EXPECT_EQ(crowd().poses()->skinnings(), 0u);
}
} // namespace
