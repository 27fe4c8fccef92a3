// A far Vumo in a real OpenGL window (Mesa's software rasteriser under a
// private Xvfb), at the distances where the crowd switches from the model to
// the impostor: the low-detail model (data/vumo_low.x, a plain animated node
// lit as the world lights it) and the impostor drawn by CrowdImpostors at the
// same spot, heading and frame must cover the same pixels and show the same
// colour, so that the switch does not show.
#include "crowd/crowd_impostors.h"
#include "files/asset_files.h"
#include "screenshot.h"
#include "temp_dir.h"
#include "xvfb.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>

using namespace irr;

namespace
{
// The game's own window size and camera (the engine's default field of view).
const u32 kWidth = 1024;
const u32 kHeight = 768;
const video::SColor kBackground(255, 0, 255, 0); // no part of a Vumo is this green
const int kBackgroundDistance = 60;              // summed over red, green and blue

struct Picture
{
    core::recti box; // the pixels that are not background, inclusive
    u32 pixels = 0;
    float red = 0, green = 0, blue = 0; // their mean, 0 to 255
    std::vector<bool> covered;
};

Picture silhouetteOf(video::IImage* image)
{
    Picture p;
    p.box = core::recti(kWidth, kHeight, -1, -1);
    p.covered.assign(kWidth * kHeight, false);
    double r = 0, g = 0, b = 0;
    for (u32 y = 0; y < kHeight; ++y)
    {
        for (u32 x = 0; x < kWidth; ++x)
        {
            const video::SColor c = image->getPixel(x, y);
            const int distance = std::abs(int(c.getRed()) - int(kBackground.getRed())) +
                                 std::abs(int(c.getGreen()) - int(kBackground.getGreen())) +
                                 std::abs(int(c.getBlue()) - int(kBackground.getBlue()));
            if (distance <= kBackgroundDistance)
                continue;
            p.covered[y * kWidth + x] = true;
            ++p.pixels;
            r += c.getRed();
            g += c.getGreen();
            b += c.getBlue();
            p.box.UpperLeftCorner.X = std::min<s32>(p.box.UpperLeftCorner.X, x);
            p.box.UpperLeftCorner.Y = std::min<s32>(p.box.UpperLeftCorner.Y, y);
            p.box.LowerRightCorner.X = std::max<s32>(p.box.LowerRightCorner.X, x);
            p.box.LowerRightCorner.Y = std::max<s32>(p.box.LowerRightCorner.Y, y);
        }
    }
    if (p.pixels > 0)
    {
        p.red = static_cast<float>(r / p.pixels);
        p.green = static_cast<float>(g / p.pixels);
        p.blue = static_cast<float>(b / p.pixels);
    }
    return p;
}

// Shared pixels over the pixels of either picture.
float overlap(const Picture& a, const Picture& b)
{
    u32 both = 0, either = 0;
    for (size_t i = 0; i < a.covered.size(); ++i)
    {
        both += a.covered[i] && b.covered[i];
        either += a.covered[i] || b.covered[i];
    }
    return either == 0 ? 0.0f : static_cast<float>(both) / static_cast<float>(either);
}

class ImpostorView : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(xvfb.running()) << "Xvfb did not start";
        setenv("DISPLAY", xvfb.display().c_str(), 1);
        device = createDevice(video::EDT_OPENGL, core::dimension2du(kWidth, kHeight), 32, false, true,
                              false, nullptr);
        ASSERT_NE(device, nullptr);
        device->getLogger()->setLogLevel(ELL_ERROR);
        device->getTimer()->setTime(0);
        device->getTimer()->stop();
        driver = device->getVideoDriver();
        smgr = device->getSceneManager();
        // As World::addSkyAndLight lights the world.
        smgr->setAmbientLight(video::SColorf(0.6f, 0.6f, 0.6f, 0.6f));
        scene::ILightSceneNode* light =
            smgr->addLightSceneNode(nullptr, core::vector3df(0, 0, 0), video::SColorf(1, 1, 1, 1), 100.0f, -1);
        light->setPosition(core::vector3df(-100, 1000, -100));
        // And as World::applyDetail fogs it at high detail: the engine's own
        // fog would start at 50 units, on the impostor alone.
        driver->setFog(video::SColor(0, 240, 240, 245), video::EFT_FOG_LINEAR, 250.0f, 1000.0f, 0.0f, true, false);
        camera = smgr->addCameraSceneNode();
        camera->setNearValue(0.1f);
        scene::IAnimatedMesh* mesh = smgr->getMesh(asset::kVumoLowMesh);
        ASSERT_NE(mesh, nullptr);
        model = smgr->addAnimatedMeshSceneNode(mesh);
        ASSERT_NE(model, nullptr);
        model->setAnimationSpeed(0.0f);
        impostors = new CrowdImpostors(driver);
    }

    void TearDown() override
    {
        delete impostors;
        if (device)
            device->drop();
    }

    // The eye at the distance along the ground, at a player's eye height,
    // looking at the Vumo's middle.
    void standAt(const core::vector3df& feet, float bearingDegrees, float distance)
    {
        const float b = bearingDegrees * core::DEGTORAD;
        camera->setPosition(feet + core::vector3df(std::sin(b) * distance, 1.8f, std::cos(b) * distance));
        camera->setTarget(feet + core::vector3df(0.0f, 1.0f, 0.0f));
        camera->updateAbsolutePosition();
    }

    Picture drawModel(const core::vector3df& feet, float heading, float frame)
    {
        model->setVisible(true);
        model->setPosition(feet);
        model->setRotation(core::vector3df(0.0f, heading, 0.0f));
        model->setCurrentFrame(frame);
        return drawn(false);
    }

    Picture drawImpostor(const core::vector3df& feet, float heading, float frame)
    {
        model->setVisible(false);
        impostors->begin();
        impostors->add(feet, heading, frame);
        return drawn(true);
    }

    // Two frames (the second sees what the first prepared), then the screen.
    Picture drawn(bool withImpostors)
    {
        for (int i = 0; i < 2; ++i)
        {
            device->run();
            driver->beginScene(true, true, kBackground);
            smgr->drawAll();
            if (withImpostors)
                impostors->draw(driver, *camera);
            driver->endScene();
        }
        // The driver's own screenshot reads the front buffer, which this X server leaves black.
        const std::string file = folder.file("screen.png");
        Picture p;
        if (!screenshot(xvfb.display(), file))
            return p;
        video::IImage* image = driver->createImageFromFile(file.c_str());
        if (!image)
            return p;
        p = silhouetteOf(image);
        image->drop();
        return p;
    }

    Xvfb xvfb{"1024x768x24"};
    TempDir folder;
    IrrlichtDevice* device = nullptr;
    video::IVideoDriver* driver = nullptr;
    scene::ISceneManager* smgr = nullptr;
    scene::ICameraSceneNode* camera = nullptr;
    scene::IAnimatedMeshSceneNode* model = nullptr;
    CrowdImpostors* impostors = nullptr;
};
} // namespace

// Where the crowd switches (25 to 60 units by the detail level), the impostor
// covers the model's pixels to within a pixel at every edge, four in five of
// them in common, in the model's mean colour. An eye between two of the
// atlas's views, or a frame between two of its poses, sees the nearest: the
// Vumo turns or steps a little at the switch, within two pixels.
TEST_F(ImpostorView, FarVumoCoversTheModelsPixelsInItsColour)
{
    struct Case
    {
        float distance;
        float heading;
        float bearing; // of the eye from the feet
        float frame;
        bool inBetween; // the eye between two views or the frame between two poses
    };
    const Case cases[] = {
        {30.0f, 0.0f, 0.0f, 0.0f, false},    // face to face, standing
        {30.0f, 90.0f, 0.0f, 7.0f, false},   // its left side, mid-stride
        {25.0f, 160.0f, 340.0f, 3.0f, false}, // from behind, where low detail switches
        {40.0f, 200.0f, 65.0f, 13.0f, false}, // its left back quarter
        {40.0f, 200.0f, 85.0f, 13.0f, true},  // 20 degrees round from there
        {50.0f, 300.0f, 250.0f, 5.0f, false}, // its left front quarter
        {60.0f, 45.0f, 180.0f, 19.0f, false}, // its right back quarter, where high detail switches
        {45.0f, 130.0f, 130.0f, 10.0f, true}, // face to face, halfway between frames 9 and 11
    };
    const core::vector3df feet(512.0f, 20.0f, 480.0f);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.distance << " units, heading " << c.heading << ", eye at "
                                        << c.bearing << ", frame " << c.frame);
        standAt(feet, c.bearing, c.distance);
        const Picture near = drawModel(feet, c.heading, c.frame);
        const Picture far = drawImpostor(feet, c.heading, c.frame);
        ASSERT_GT(near.pixels, 30u) << "the model was not drawn";
        ASSERT_GT(far.pixels, 0u) << "the impostor was not drawn";

        const int edges = c.inBetween ? 2 : 1;
        EXPECT_NEAR(far.box.UpperLeftCorner.X, near.box.UpperLeftCorner.X, edges);
        EXPECT_NEAR(far.box.UpperLeftCorner.Y, near.box.UpperLeftCorner.Y, edges);
        EXPECT_NEAR(far.box.LowerRightCorner.X, near.box.LowerRightCorner.X, edges);
        EXPECT_NEAR(far.box.LowerRightCorner.Y, near.box.LowerRightCorner.Y, edges);
        EXPECT_GE(overlap(near, far), c.inBetween ? 0.6f : 0.8f);
        const float colour = c.inBetween ? 12.0f : 6.0f;
        EXPECT_NEAR(far.red, near.red, colour);
        EXPECT_NEAR(far.green, near.green, colour);
        EXPECT_NEAR(far.blue, near.blue, colour);
    }
}
