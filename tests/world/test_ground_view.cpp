// The ground drawn the game's way, from its compact grid, is the engine's own
// drawing pixel for pixel, in a real OpenGL window (Mesa's software rasteriser
// under a private Xvfb): from a few camera poses, the same world is drawn
// once by the ground's node and once by the engine's terrain node with its
// full render buffer put back (every vertex as the grid gives it, which
// GroundGrid.EveryVertexIsTheEnginesToTheBit holds to the engine's own).
#include "game.h"
#include "input/input.h"
#include "player.h"
#include "scratch_folder.h"
#include "screenshot.h"
#include "world/ground.h"
#include "world/ground_node.h"
#include "xvfb.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

using namespace irr;

namespace
{
const u32 kWidth = 320;
const u32 kHeight = 240;

struct Pose
{
    const char* name;
    core::vector3df eye; // its height above the ground
    core::vector3df target;
};
// The menu's orbit, a player's eye on the hills, the whole land from high up
// (every level of detail at once) and from outside its edge.
const Pose kPoses[] = {
    {"orbit", {356, 40, 256}, {256, 20, 256}},
    {"eye", {600, 2, 420}, {680, 10, 470}},
    {"overview", {-150, 400, -150}, {512, 0, 512}},
    {"outside", {1100, 120, 300}, {900, 0, 400}},
};

class GroundViewTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(xvfb.running()) << "Xvfb did not start";
        ASSERT_TRUE(folder.ready());
        setenv("DISPLAY", xvfb.display().c_str(), 1);
        setenv("ALSOFT_DRIVERS", "null", 0);
        device = createDevice(video::EDT_OPENGL, core::dimension2du(kWidth, kHeight), 32, false,
                              true, false, &input);
        ASSERT_NE(device, nullptr);
        device->getLogger()->setLogLevel(ELL_ERROR);
        device->getTimer()->setTime(0); // the water's waves hold still
        device->getTimer()->stop();
        game = Game::create(device->getVideoDriver(), device->getSceneManager(), &input,
                            device->getGUIEnvironment(), device->getCursorControl(),
                            device->getFileSystem());
        game->settings.detail = static_cast<int>(Detail::High); // the detail texture on
        testing::internal::CaptureStdout();
        const bool ready = game->init(kWidth, kHeight, 0, 0, false);
        testing::internal::GetCapturedStdout();
        ASSERT_TRUE(ready);
        game->player->hide();
    }

    void TearDown() override
    {
        Game::destroy();
        if (device)
            device->drop();
    }

    // The engine's node draws its own vertices again, or leaves the ground to ours.
    void engineDraws(bool engine)
    {
        World& world = *game->world;
        auto* buffer = dynamic_cast<scene::IDynamicMeshBuffer*>(world.terrain()->getRenderBuffer());
        ASSERT_NE(buffer, nullptr);
        const GroundGrid& grid = world.groundGrid();
        buffer->getVertexBuffer().set_used(engine ? grid.vertexCount() : 0);
        auto* vertices = static_cast<video::S3DVertex2TCoords*>(buffer->getVertexBuffer().pointer());
        for (u32 i = 0; engine && i < grid.vertexCount(); ++i)
            vertices[i] = grid.vertex(i); // whole: the buffer's operator[] would drop the detail coordinates
        world.groundNode()->setVisible(!engine);
    }

    video::IImage* drawFrom(const Pose& pose)
    {
        scene::ICameraSceneNode* camera = game->world->camera();
        const float ground = game->world->groundHeight(pose.eye.X, pose.eye.Z);
        camera->setPosition(pose.eye + core::vector3df(0, ground, 0));
        camera->setTarget(pose.target);
        camera->updateAbsolutePosition();
        video::IVideoDriver* driver = device->getVideoDriver();
        for (int frame = 0; frame < 2; ++frame)
        {
            device->run();
            driver->beginScene(true, true, video::SColor(255, 0, 0, 0));
            device->getSceneManager()->drawAll();
            driver->endScene();
        }
        const std::string file = folder.file(std::string(pose.name) + ".png");
        if (!screenshot(xvfb.display(), file))
            return nullptr;
        return driver->createImageFromFile(file.c_str());
    }

    Xvfb xvfb{"320x240x24"};
    ScratchFolder folder{ScratchFolder::WorkInIt};
    Input input;
    IrrlichtDevice* device = nullptr;
    Game* game = nullptr;
};

// Pixels whose red, green or blue differ at all.
u32 differingPixels(video::IImage* a, video::IImage* b)
{
    u32 differing = 0;
    for (u32 y = 0; y < kHeight; ++y)
        for (u32 x = 0; x < kWidth; ++x)
            differing += (a->getPixel(x, y).color & 0xffffff) != (b->getPixel(x, y).color & 0xffffff);
    return differing;
}
} // namespace

TEST_F(GroundViewTest, OursIsTheEnginesPicturePixelForPixel)
{
    for (const Pose& pose : kPoses)
    {
        SCOPED_TRACE(pose.name);
        engineDraws(false);
        video::IImage* ours = drawFrom(pose);
        engineDraws(true);
        video::IImage* engines = drawFrom(pose);
        engineDraws(false);
        ASSERT_NE(ours, nullptr);
        ASSERT_NE(engines, nullptr);
        ASSERT_EQ(ours->getDimension(), engines->getDimension());
        EXPECT_EQ(differingPixels(ours, engines), 0u);
        // Not a picture of nothing: the ground fills a good part of each.
        game->world->groundNode()->setVisible(false);
        video::IImage* bare = drawFrom(pose);
        game->world->groundNode()->setVisible(true);
        ASSERT_NE(bare, nullptr);
        EXPECT_GT(differingPixels(ours, bare), kWidth * kHeight / 10);
        ours->drop();
        engines->drop();
        bare->drop();
    }
}
