// The engine's copies of the textures' texels given back to the system, in a
// real OpenGL window (Mesa's software rasteriser under a private Xvfb): what
// the driver draws must not change, mip levels and render targets included,
// and the copies must really be gone.
#include "world/kept_texels.h"
#include "world/mipmapped_textures.h"
#include "screenshot.h"
#include "temp_dir.h"
#include "xvfb.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

using namespace irr;

namespace
{
const u32 kWidth = 640;
const u32 kHeight = 480;
const u32 kSide = 256; // the pattern's texture, with its mip levels

// Stripes of every colour and a gradient: a texture drawn wrong, from the
// wrong level or from zeros shows at once.
video::IImage* pattern(video::IVideoDriver* driver)
{
    video::IImage* image = driver->createImage(video::ECF_A8R8G8B8, core::dimension2du(kSide, kSide));
    for (u32 y = 0; y < kSide; ++y)
        for (u32 x = 0; x < kSide; ++x)
            image->setPixel(x, y, video::SColor(255, (x / 16) * 17, y, ((x + y) / 8 % 2) * 255));
    return image;
}

class KeptTexelsWindow : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(xvfb.running()) << "Xvfb did not start";
        setenv("DISPLAY", xvfb.display().c_str(), 1);
        device = createDevice(video::EDT_OPENGL, core::dimension2du(kWidth, kHeight), 32, false, false,
                              false, nullptr);
        ASSERT_NE(device, nullptr);
        device->getLogger()->setLogLevel(ELL_ERROR);
        driver = device->getVideoDriver();
        smgr = device->getSceneManager();
        video::IImage* texels = pattern(driver);
        std::vector<u8> levels = mipLevels(static_cast<const u8*>(texels->lock()), kSide, kSide);
        texels->unlock();
        texture = driver->addTexture("pattern", texels, levels.data());
        texels->drop();
        ASSERT_NE(texture, nullptr);
        target = driver->addRenderTargetTexture(core::dimension2du(128, 128), "target");
        ASSERT_NE(target, nullptr);
        // The far half of a ground plane shows the smaller levels.
        scene::IMesh* plane = smgr->getGeometryCreator()->createPlaneMesh(
            core::dimension2df(10, 10), core::dimension2du(20, 20), nullptr, core::dimension2df(10, 10));
        scene::IMeshSceneNode* ground = smgr->addMeshSceneNode(plane);
        plane->drop();
        ground->setMaterialTexture(0, texture);
        ground->setMaterialFlag(video::EMF_LIGHTING, false);
        smgr->addCameraSceneNode(nullptr, core::vector3df(0, 6, -60), core::vector3df(0, 0, 40));
    }

    void TearDown() override
    {
        if (device)
            device->drop();
    }

    // The scene, the texture drawn flat and the render target's picture,
    // filled once with the texture before the copies may go.
    std::vector<u32> screen(const std::string& name)
    {
        device->run();
        driver->beginScene(true, true, video::SColor(255, 40, 40, 40));
        smgr->drawAll();
        driver->draw2DImage(texture, core::recti(0, 0, 200, 200), core::recti(0, 0, kSide, kSide));
        driver->draw2DImage(target, core::position2di(440, 0));
        driver->endScene();
        const std::string file = screenshotIn(folder, xvfb.display(), name);
        std::vector<u32> pixels;
        video::IImage* image = file.empty() ? nullptr : driver->createImageFromFile(file.c_str());
        if (!image)
            return pixels;
        for (u32 y = 0; y < kHeight; ++y)
            for (u32 x = 0; x < kWidth; ++x)
                pixels.push_back(image->getPixel(x, y).color);
        image->drop();
        return pixels;
    }

    void fillTarget()
    {
        driver->beginScene(true, true, video::SColor(255, 0, 0, 0));
        driver->setRenderTarget(target, true, true, video::SColor(255, 0, 0, 255));
        driver->draw2DImage(texture, core::recti(0, 0, 128, 128), core::recti(0, 0, kSide, kSide));
        driver->setRenderTarget(nullptr, false, false);
        driver->endScene();
    }

    Xvfb xvfb{"640x480x24"};
    TempDir folder;
    IrrlichtDevice* device = nullptr;
    video::IVideoDriver* driver = nullptr;
    scene::ISceneManager* smgr = nullptr;
    video::ITexture* texture = nullptr;
    video::ITexture* target = nullptr;
};
} // namespace

// The same pixels after the copies went as before, while the engine's copy of
// the pattern now reads as zeros: its pages went back, the driver's did not.
TEST_F(KeptTexelsWindow, DrawingIsUnchangedAndTheCopyIsGone)
{
    fillTarget();
    const std::vector<u32> before = screen("before.png");
    ASSERT_EQ(before.size(), kWidth * kHeight);

    KeptTexels kept;
    kept.release(driver);

    const std::vector<u32> after = screen("after.png");
    ASSERT_EQ(after.size(), before.size());
    size_t differing = 0;
    for (size_t i = 0; i < before.size(); ++i)
        differing += before[i] != after[i];
    EXPECT_EQ(differing, 0u);

    const u32* copy = static_cast<const u32*>(texture->lock(video::ETLM_READ_ONLY));
    ASSERT_NE(copy, nullptr);
    // The first and last page may hold the allocator's notes and stay.
    size_t nonZero = 0;
    for (u32 i = 1024; i < kSide * kSide - 1024; ++i)
        nonZero += copy[i] != 0;
    texture->unlock();
    EXPECT_EQ(nonZero, 0u);
}
