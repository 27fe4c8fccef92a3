// The engine's mapping shaders left unmade, in a real OpenGL window (Mesa's
// software rasteriser under a private Xvfb): the driver no longer offers the
// assembly programs they are made from, the lit, fogged, detail-mapped and
// alpha-tested materials the world is drawn with still draw, and a player's
// own choice of Mesa extensions stays theirs.
#include "desktop/unused_shaders.h"
#include "screenshot.h"
#include "temp_dir.h"
#include "xvfb.h"

#include <gtest/gtest.h>

#include <irrlicht.h>

#include <cstdlib>
#include <string>

using namespace irr;

namespace
{
// A window of the game's kind; the environment as skipUnusedShaders left it.
IrrlichtDevice* openWindow(const Xvfb& xvfb)
{
    setenv("DISPLAY", xvfb.display().c_str(), 1);
    IrrlichtDevice* device =
        createDevice(video::EDT_OPENGL, core::dimension2du(320, 240), 32, false, true, false, nullptr);
    if (device)
        device->getLogger()->setLogLevel(ELL_ERROR);
    return device;
}

// The colour at the window's middle after drawing one quad in the material.
video::SColor drawnIn(IrrlichtDevice* device, const Xvfb& xvfb, video::E_MATERIAL_TYPE type)
{
    video::IVideoDriver* driver = device->getVideoDriver();
    video::IImage* paint = driver->createImage(video::ECF_A8R8G8B8, core::dimension2du(4, 4));
    paint->fill(video::SColor(255, 200, 120, 40));
    video::ITexture* texture = driver->addTexture("paint", paint);
    paint->drop();
    video::SMaterial material;
    material.MaterialType = type;
    material.Lighting = false;
    material.setTexture(0, texture);
    material.setTexture(1, texture);
    const video::S3DVertex2TCoords quad[4] = {
        video::S3DVertex2TCoords(-1, -1, 0, video::SColor(255, 255, 255, 255), 0, 1, 0, 1),
        video::S3DVertex2TCoords(1, -1, 0, video::SColor(255, 255, 255, 255), 1, 1, 1, 1),
        video::S3DVertex2TCoords(1, 1, 0, video::SColor(255, 255, 255, 255), 1, 0, 1, 0),
        video::S3DVertex2TCoords(-1, 1, 0, video::SColor(255, 255, 255, 255), 0, 0, 0, 0)};
    const u16 indices[6] = {0, 2, 1, 0, 3, 2};
    driver->beginScene(true, true, video::SColor(255, 0, 0, 255));
    driver->setTransform(video::ETS_PROJECTION, core::IdentityMatrix);
    driver->setTransform(video::ETS_VIEW, core::IdentityMatrix);
    driver->setTransform(video::ETS_WORLD, core::IdentityMatrix);
    driver->setMaterial(material);
    driver->drawVertexPrimitiveList(quad, 4, indices, 2, video::EVT_2TCOORDS);
    driver->endScene();
    driver->removeTexture(texture);
    // The driver's own screenshot reads the front buffer, which this X server leaves black.
    TempDir folder;
    const std::string file = screenshotIn(folder, xvfb.display(), "quad.png");
    video::IImage* shot = file.empty() ? nullptr : driver->createImageFromFile(file.c_str());
    if (!shot)
        return video::SColor(0);
    const video::SColor middle = shot->getPixel(160, 120);
    shot->drop();
    return middle;
}
} // namespace

TEST(UnusedShaders, TheDriverOffersNoAssemblyProgramsAndTheWorldsMaterialsStillDraw)
{
    unsetenv("MESA_EXTENSION_OVERRIDE");
    skipUnusedShaders();
    Xvfb xvfb("320x240x24");
    ASSERT_TRUE(xvfb.running());
    IrrlichtDevice* device = openWindow(xvfb);
    ASSERT_NE(device, nullptr);
    video::IVideoDriver* driver = device->getVideoDriver();
    EXPECT_FALSE(driver->queryFeature(video::EVDF_ARB_VERTEX_PROGRAM_1));
    EXPECT_FALSE(driver->queryFeature(video::EVDF_ARB_FRAGMENT_PROGRAM_1));
    for (video::E_MATERIAL_TYPE type : {video::EMT_SOLID, video::EMT_DETAIL_MAP,
                                        video::EMT_TRANSPARENT_ALPHA_CHANNEL_REF})
    {
        SCOPED_TRACE(type);
        const video::SColor c = drawnIn(device, xvfb, type);
        EXPECT_GT(c.getRed(), c.getBlue()) << "the quad did not draw";
    }
    device->drop();
    unsetenv("MESA_EXTENSION_OVERRIDE");
}

TEST(UnusedShaders, APlayersOwnMesaExtensionsStayTheirs)
{
    setenv("MESA_EXTENSION_OVERRIDE", "+GL_EXT_texture_compression_s3tc", 1);
    skipUnusedShaders();
    EXPECT_STREQ(std::getenv("MESA_EXTENSION_OVERRIDE"), "+GL_EXT_texture_compression_s3tc");
    unsetenv("MESA_EXTENSION_OVERRIDE");
}
