// The forest as a player sees it, in a real OpenGL window (Mesa's software
// rasteriser under a private Xvfb): the default world from fixed camera poses
// among the trees (20, 60 and 150 units from one pine, so the full tree, the
// low-detail tree and the impostor) and from the menu orbit, at the detail level
// high (what auto picks on a hardware renderer). Each picture must
// match the reference kept in tests/support/forest_views within the tolerance
// below; the references show the forest as it was before its detail was built
// on demand, so how the forest is kept and drawn may change, its look may not.
//
// SKARROW_WRITE_FOREST_VIEWS=FOLDER writes the pictures there instead of
// comparing them (how the references were made).
#include "game.h"
#include "manager.h"
#include "vumo.h"
#include "input/input.h"
#include "player.h"
#include "scene/CTreeDetailCache.h"
#include "scene/CTreeSceneNode.h"
#include "scratch_folder.h"
#include "window_session.h"
#include "world/forest.h"
#include "world/random.h"
#include "xvfb.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

using namespace irr;

namespace
{
// Small pictures keep the references small; the forest still covers most of them.
const u32 kWidth = 320;
const u32 kHeight = 240;
const int kTrees = 1000; // the game's default forest
const float kStep = 1.0f / 60.0f;

// A pixel differs when its red, green and blue differ by more than this in sum;
// rasterising the same triangles in another order may move an edge by a pixel.
const int kPixelTolerance = 48;
// At most this share of the pixels may differ.
const double kDifferingShare = 0.01;

const std::string kReferences = std::string(SKARROW_SOURCE_DIR) + "/tests/support/forest_views/";

// The pine the poses look at: the one nearest to this spot on the terrain.
const core::vector3df kSpot(600.0f, 0.0f, 420.0f);

struct Pose
{
    const char* name;
    float distance; // from the pine's base, along the ground
};
const Pose kPoses[] = {{"near20", 20.0f}, {"mid60", 60.0f}, {"far150", 150.0f}};

struct Comparison
{
    bool sameSize = false;
    double differingShare = 1.0;
};

Comparison compareImages(video::IImage* picture, video::IImage* reference)
{
    Comparison result;
    if (!picture || !reference || picture->getDimension() != reference->getDimension())
        return result;
    result.sameSize = true;
    const core::dimension2du size = picture->getDimension();
    u32 differing = 0;
    for (u32 y = 0; y < size.Height; ++y)
        for (u32 x = 0; x < size.Width; ++x)
        {
            const video::SColor p = picture->getPixel(x, y), q = reference->getPixel(x, y);
            const int delta = std::abs(int(p.getRed()) - int(q.getRed())) +
                              std::abs(int(p.getGreen()) - int(q.getGreen())) +
                              std::abs(int(p.getBlue()) - int(q.getBlue()));
            if (delta > kPixelTolerance)
                ++differing;
        }
    result.differingShare = static_cast<double>(differing) / (size.Width * size.Height);
    return result;
}

class ForestViewTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(xvfb.running()) << "Xvfb did not start";
        ASSERT_TRUE(folder.ready());
        setenv("DISPLAY", xvfb.display().c_str(), 1);
        setenv("ALSOFT_DRIVERS", "null", 0); // no sound needed
        device = createDevice(video::EDT_OPENGL, core::dimension2du(kWidth, kHeight), 32, false,
                              true, false, &input);
        ASSERT_NE(device, nullptr);
        device->getLogger()->setLogLevel(ELL_ERROR);
        // Water waves follow the clock: a stopped clock draws the same water every time.
        device->getTimer()->setTime(0);
        device->getTimer()->stop();
        game = Game::create(device->getVideoDriver(), device->getSceneManager(), &input,
                            device->getGUIEnvironment(), device->getCursorControl(),
                            device->getFileSystem());
        resetGameRandom(); // the same forest whichever test runs first
        game->settings.detail = static_cast<int>(Detail::High); // what the references show
        testing::internal::CaptureStdout(); // the progress line
        const bool ready = game->init(kWidth, kHeight, 0, kTrees, false);
        testing::internal::GetCapturedStdout();
        ASSERT_TRUE(ready);
    }

    void TearDown() override
    {
        Game::destroy();
        if (device)
            device->drop();
    }

    // The base of the pine nearest to the spot.
    core::vector3df pineNear(const core::vector3df& spot)
    {
        core::vector3df best;
        float bestDistance = 1e9f;
        for (scene::ISceneNode* node : game->world->forest().trees())
        {
            core::vector3df p = node->getPosition();
            const float d = core::vector2df(p.X - spot.X, p.Z - spot.Z).getLength();
            if (d < bestDistance)
            {
                bestDistance = d;
                best = p;
            }
        }
        return best;
    }

    // Stands at eye height the distance west of the pine, looking at its middle.
    void lookAtPine(const core::vector3df& base, float distance)
    {
        core::vector3df eye(base.X - distance, 0.0f, base.Z);
        eye.Y = game->world->groundHeight(eye.X, eye.Z) + 2.0f;
        game->world->camera()->setPosition(eye);
        game->world->camera()->setTarget(base + core::vector3df(0.0f, 6.0f, 0.0f));
        game->world->camera()->updateAbsolutePosition();
    }

    // Frames until every tree within reach has grown its detail (a few grow a
    // frame, nearest first, the others meanwhile show their impostors).
    template <typename DrawFrame> void growForest(DrawFrame drawFrame)
    {
        for (int frame = 0; frame < 1000; ++frame)
        {
            drawFrame();
            if (game->world->forest().detailCache()->getRequestCount() == 0)
                return;
        }
        ADD_FAILURE() << "the forest kept growing";
    }

    // The scene alone, twice once the forest has grown: the second frame sees
    // whatever the first one prepared.
    video::IImage* drawScene()
    {
        video::IVideoDriver* driver = device->getVideoDriver();
        growForest([&] {
            device->run();
            driver->beginScene(true, true, video::SColor(255, 0, 0, 0));
            device->getSceneManager()->drawAll();
            driver->endScene();
        });
        for (int frame = 0; frame < 2; ++frame)
        {
            device->run();
            driver->beginScene(true, true, video::SColor(255, 0, 0, 0));
            device->getSceneManager()->drawAll();
            driver->endScene();
        }
        return grabScreen();
    }

    // The menu draws its world into a picture a few times a second only:
    // the forest grows in frames of the scene alone, then the menu shows it.
    video::IImage* drawMenu()
    {
        video::IVideoDriver* driver = device->getVideoDriver();
        growForest([&] {
            device->run();
            driver->beginScene(true, true, video::SColor(255, 0, 0, 0));
            device->getSceneManager()->drawAll();
            driver->endScene();
        });
        for (int frame = 0; frame < 2; ++frame)
        {
            device->run();
            game->draw();
        }
        return grabScreen();
    }

    // The screen is as large as the window, so it shows the window alone. (The
    // driver's own screenshot reads the front buffer, which this X server leaves black.)
    video::IImage* grabScreen()
    {
        const std::string file = folder.file("screen.png");
        if (!screenshot(xvfb.display(), file))
            return nullptr;
        return device->getVideoDriver()->createImageFromFile(file.c_str());
    }

    // Writes the picture as a new reference, or compares it with its reference.
    void check(const std::string& name, video::IImage* picture,
               double differingShare = kDifferingShare)
    {
        ASSERT_NE(picture, nullptr) << name;
        video::IVideoDriver* driver = device->getVideoDriver();
        if (const char* out = std::getenv("SKARROW_WRITE_FOREST_VIEWS"))
        {
            const std::string file = std::string(out) + "/" + name + ".png";
            EXPECT_TRUE(driver->writeImageToFile(picture, file.c_str())) << file;
            picture->drop();
            return;
        }
        const std::string reference = kReferences + name + ".png";
        video::IImage* expected = driver->createImageFromFile(reference.c_str());
        const Comparison c = compareImages(picture, expected);
        EXPECT_TRUE(c.sameSize) << reference;
        std::printf("%s: %.1f %% of the pixels differ from the reference\n", name.c_str(),
                    c.differingShare * 100);
        EXPECT_LE(c.differingShare, differingShare) << name;
        if (c.differingShare > differingShare)
            driver->writeImageToFile(picture, folder.file(name + ".png").c_str());
        if (expected)
            expected->drop();
        picture->drop();
    }

    Xvfb xvfb{"320x240x24"};
    ScratchFolder folder{ScratchFolder::WorkInIt};
    Input input;
    IrrlichtDevice* device = nullptr;
    Game* game = nullptr;
};
} // namespace

TEST_F(ForestViewTest, PinesLookTheSameNearMiddleAndFar)
{
    game->player->hide(); // the gun would cover the view
    const core::vector3df base = pineNear(kSpot);
    for (const Pose& pose : kPoses)
    {
        SCOPED_TRACE(pose.name);
        lookAtPine(base, pose.distance);
        check(pose.name, drawScene());
    }
}

// Two Vumos standing before the pine of the near pose, as a player walking up
// to the crowd sees them: one within ten units (the detailed model), turned
// three quarters towards the camera, and one beyond (the low model) side on.
// Both stand still in their idle pose, so the picture does not follow a clock.
TEST_F(ForestViewTest, NearVumosLookTheSame)
{
    game->player->hide();
    const core::vector3df base = pineNear(kSpot);
    lookAtPine(base, 20.0f);
    struct Stand
    {
        float ahead;    // units east of the camera
        float aside;    // units north of the line of sight
        float heading;  // degrees about y
    };
    const Stand stands[] = {{5.0f, 0.5f, 240.0f}, {14.0f, -3.0f, 90.0f}};
    const core::vector3df eye = game->world->camera()->getPosition();
    VumoManager& crowd = game->world->crowd();
    for (const Stand& stand : stands)
    {
        core::vector3df feet(eye.X + stand.ahead, 0.0f, eye.Z + stand.aside);
        feet.Y = game->world->groundHeight(feet.X, feet.Z);
        crowd.add(feet, 0);
        Vumo* vumo = crowd.vumos().back();
        vumo->rotation.Y = stand.heading;
        vumo->wanderTarget = feet;
        vumo->wanderTime = 1000.0f; // no decision: it stays where it stands
        vumo->update(kStep);        // takes the model its distance asks for
    }
    check("vumos_near", drawScene());
}

// The crowd's node draws a Vumo from its state alone: the picture changes
// only inside the screen box of its hit box where it stands, turned as it
// is, and fills a good part of it, for the detailed model and the low one.
TEST_F(ForestViewTest, AVumoIsDrawnWhereItsStateStands)
{
    game->player->hide();
    const core::vector3df base = pineNear(kSpot);
    lookAtPine(base, 20.0f);
    const core::vector3df eye = game->world->camera()->getPosition();
    video::IImage* empty = drawScene();
    ASSERT_NE(empty, nullptr);
    struct Stand
    {
        float ahead, aside, heading;
    } stands[] = {{6.0f, -1.5f, 30.0f}, {16.0f, 2.0f, 300.0f}};
    VumoManager& crowd = game->world->crowd();
    scene::ISceneCollisionManager* view = device->getSceneManager()->getSceneCollisionManager();
    for (const Stand& stand : stands)
    {
        SCOPED_TRACE(stand.ahead);
        crowd.clear();
        core::vector3df feet(eye.X + stand.ahead, 0.0f, eye.Z + stand.aside);
        feet.Y = game->world->groundHeight(feet.X, feet.Z);
        crowd.add(feet, 0);
        Vumo* vumo = crowd.vumos().back();
        vumo->rotation.Y = stand.heading;
        video::IImage* picture = drawScene();
        ASSERT_NE(picture, nullptr);
        // The hit box's corners on the screen, where the Vumo stands and faces.
        core::matrix4 place;
        place.setRotationDegrees(vumo->rotation);
        place.setTranslation(vumo->position);
        core::vector3df corners[8];
        Vumo::hitBox().getEdges(corners);
        core::rect<s32> box(kWidth, kHeight, 0, 0);
        for (core::vector3df corner : corners)
        {
            place.transformVect(corner);
            const core::position2di at = view->getScreenCoordinatesFrom3DPosition(corner);
            box.addInternalPoint(at);
        }
        box.UpperLeftCorner -= core::position2di(2, 2); // an edge's pixel
        box.LowerRightCorner += core::position2di(2, 2);
        u32 inside = 0, outside = 0;
        for (u32 y = 0; y < kHeight; ++y)
            for (u32 x = 0; x < kWidth; ++x)
            {
                const video::SColor p = picture->getPixel(x, y), q = empty->getPixel(x, y);
                const int delta = std::abs(int(p.getRed()) - int(q.getRed())) +
                                  std::abs(int(p.getGreen()) - int(q.getGreen())) +
                                  std::abs(int(p.getBlue()) - int(q.getBlue()));
                if (delta <= kPixelTolerance)
                    continue;
                ++(box.isPointInside(core::position2di(x, y)) ? inside : outside);
            }
        EXPECT_EQ(outside, 0u);
        EXPECT_GT(inside, static_cast<u32>(box.getArea()) / 10) << "the box is mostly empty";
        picture->drop();
    }
    empty->drop();
}

// The menu as it shows ten seconds after start: the camera on its orbit, the
// forest beyond the title and the buttons. Its world is drawn at half the
// window's size and stretched (MenuBackdrop): the edges of trunks and needles
// soften against the reference, drawn at the full size, by 4 to 5 % of the
// pixels; a forest moved, lost or turned over differs by far more.
TEST_F(ForestViewTest, MenuOrbitLooksTheSame)
{
    const double kHalfSizeShare = 0.07;
    for (int frame = 0; frame < 600; ++frame)
        game->update(kStep);
    check("menu", drawMenu(), kHalfSizeShare);
}
