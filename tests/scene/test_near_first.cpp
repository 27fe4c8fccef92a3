// The near-first queue: what is queued is drawn nearest first, ahead of the
// engine's textured solid nodes, and what blends is left to the engine.
#include "null_device.h"
#include "scene/CNearFirstSceneNode.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace irr;
using scene::CNearFirstSceneNode;

namespace
{
// A box that notes when it is drawn, queued when given a queue, else registered as usual.
class RecordingNode : public scene::ISceneNode
{
public:
    RecordingNode(scene::ISceneManager* smgr, std::vector<std::string>& drawn, const char* name,
                  const core::aabbox3df& box, CNearFirstSceneNode* queue)
        : ISceneNode(smgr->getRootSceneNode(), smgr), drawn(drawn), name(name), box(box), queue(queue)
    {
        setAutomaticCulling(scene::EAC_OFF);
    }

    void OnRegisterSceneNode() override
    {
        if (queue)
            queue->queue(this, getTransformedBoundingBox());
        else
            SceneManager->registerNodeForRendering(this, scene::ESNRP_AUTOMATIC);
    }
    void render() override { drawn.push_back(name); }
    const core::aabbox3df& getBoundingBox() const override { return box; }
    u32 getMaterialCount() const override { return 1; }
    video::SMaterial& getMaterial(u32) override { return material; }

    video::SMaterial material;

private:
    std::vector<std::string>& drawn;
    std::string name;
    core::aabbox3df box;
    CNearFirstSceneNode* queue;
};

// A material that blends; the null driver has none of the engine's own.
class BlendingRenderer : public video::IMaterialRenderer
{
public:
    bool isTransparent() const override { return true; }
};

class NearFirstTest : public ::testing::Test
{
protected:
    NearFirstTest()
    {
        // Added first, so every node after it queues within its registration.
        queue = new CNearFirstSceneNode(nd.smgr->getRootSceneNode(), nd.smgr);
        queue->drop(); // the scene root keeps it
        camera = nd.smgr->addCameraSceneNode(0, core::vector3df(0, 0, 0), core::vector3df(0, 0, 100));
    }

    // A unit box whose nearest point lies `distance` ahead of the camera (0: around it).
    RecordingNode* add(const char* name, float distance, bool queued = true)
    {
        const core::vector3df corner(-0.5f, -0.5f, distance > 0.0f ? distance : -0.5f);
        RecordingNode* node = new RecordingNode(nd.smgr, drawn, name,
                                                core::aabbox3df(corner, corner + core::vector3df(1, 1, 1)),
                                                queued ? queue : nullptr);
        node->drop(); // the scene root keeps it
        return node;
    }

    void frame()
    {
        drawn.clear();
        nd.driver->beginScene(true, true, video::SColor(0));
        nd.smgr->drawAll();
        nd.driver->endScene();
    }

    NullDevice nd;
    CNearFirstSceneNode* queue;
    scene::ICameraSceneNode* camera;
    std::vector<std::string> drawn;
};
} // namespace

// Whatever order the nodes queue in, the nearest box is drawn first; two at the
// same distance keep the order they queued in, so a frame draws as the one before.
TEST_F(NearFirstTest, DrawsNearestFirstWhateverTheOrderQueued)
{
    add("far", 300.0f);
    add("tie-first", 40.0f);
    add("around the camera", 0.0f);
    add("tie-second", 40.0f);
    add("near", 5.0f);
    const std::vector<std::string> expected = {"around the camera", "near", "tie-first", "tie-second", "far"};
    for (int f = 0; f < 2; ++f)
    {
        SCOPED_TRACE(f);
        frame();
        EXPECT_EQ(drawn, expected);
        EXPECT_EQ(queue->getQueuedCount(), expected.size()); // emptied for each frame
    }
}

// Queued nodes come before the engine's textured solid nodes, whose pixels behind
// them are then not shaded; a node that blends is drawn by the engine after all
// that is solid, as if it had not been queued.
TEST_F(NearFirstTest, GoesBeforeTexturedSolidsAndLeavesBlendingToTheEngine)
{
    video::ITexture* texture = nd.driver->addTexture(core::dimension2du(4, 4), "ground");
    BlendingRenderer* blending = new BlendingRenderer;
    const s32 blendingType = nd.driver->addMaterialRenderer(blending, "blending");
    blending->drop(); // the driver keeps it
    ASSERT_GE(blendingType, 0);
    RecordingNode* blended = add("blended glass", 1.0f);
    blended->material.MaterialType = static_cast<video::E_MATERIAL_TYPE>(blendingType);
    RecordingNode* ground = add("textured ground", 50.0f, false);
    ground->material.setTexture(0, texture);
    RecordingNode* needles = add("alpha-tested needles", 20.0f);
    needles->material.MaterialType = video::EMT_TRANSPARENT_ALPHA_CHANNEL_REF;
    needles->material.setTexture(0, texture);

    frame();
    EXPECT_EQ(drawn, (std::vector<std::string>{"alpha-tested needles", "textured ground", "blended glass"}));
    EXPECT_EQ(queue->getQueuedCount(), 1u);
}

// A hidden queue draws nothing, and what queued to it in an earlier frame is gone.
TEST_F(NearFirstTest, HiddenQueueDrawsNothing)
{
    add("tree", 10.0f);
    frame();
    queue->setVisible(false);
    frame();
    EXPECT_TRUE(drawn.empty());
    EXPECT_EQ(queue->getQueuedCount(), 0u);
}
