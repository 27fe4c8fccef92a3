// The far crowd's impostors on the null driver: the atlas the asset tool made
// (data/vumo_far.png), the cell each Vumo is shown by, and a buffer that is
// refilled every frame without taking memory once it has room.
#include "crowd/crowd_impostors.h"
#include "crowd/impostor_atlas.h"
#include "crowd/impostor_mipmaps.h"
#include "files/asset_files.h"
#include "null_device.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <new>
#include <unistd.h>

using namespace irr;

// Every allocation of the process counts, the engine's arrays' too.
namespace
{
std::atomic<long> gAllocations{0};
}

void* operator new(std::size_t size)
{
    ++gAllocations;
    if (void* p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}

void operator delete(void* p) noexcept
{
    std::free(p);
}

void operator delete(void* p, std::size_t) noexcept
{
    std::free(p);
}

namespace
{
using namespace impostorAtlas;

const u8 kOpaque = 128; // the alpha test keeps what is above one half

// The rows and columns of one cell that hold the silhouette.
struct Extent
{
    int top = kCellHeight, bottom = -1, left = kCellWidth, right = -1;
    bool clearBorder = true; // nothing in the kPad texels along the cell's edges
};

Extent extentOf(video::IImage* atlas, int view, int pose)
{
    Extent e;
    for (int y = 0; y < kCellHeight; ++y)
    {
        for (int x = 0; x < kCellWidth; ++x)
        {
            const u32 alpha = atlas->getPixel(pose * kCellWidth + x, view * kCellHeight + y).getAlpha();
            const bool border = x < kPad || y < kPad || x >= kCellWidth - kPad || y >= kCellHeight - kPad;
            if (border && alpha != 0)
                e.clearBorder = false;
            if (alpha < kOpaque)
                continue;
            e.top = std::min(e.top, y);
            e.bottom = std::max(e.bottom, y);
            e.left = std::min(e.left, x);
            e.right = std::max(e.right, x);
        }
    }
    return e;
}

class VumoFarAtlas : public ::testing::Test
{
protected:
    void SetUp() override
    {
        atlas = null.driver->createImageFromFile(asset::kVumoFar);
        ASSERT_NE(atlas, nullptr) << asset::kVumoFar;
        ASSERT_EQ(atlas->getDimension(), core::dimension2du(kSize, kSize));
        ASSERT_EQ(atlas->getColorFormat(), video::ECF_A8R8G8B8);
    }

    void TearDown() override
    {
        if (atlas)
            atlas->drop();
    }

    NullDevice null;
    video::IImage* atlas = nullptr;
};
} // namespace

// Each cell stands the Vumo on the ground line the quad puts at its feet, two
// units tall, on the cell's middle, inside a clear border; and the walk is
// posed, not the idle figure eleven times.
TEST_F(VumoFarAtlas, EveryCellStandsTheVumoOnItsFeetInsideAClearBorder)
{
    const float scale = pixelsPerUnit();
    const float groundRow = quadShape().top * scale; // pixels down from the cell's top
    const int middle = kCellWidth / 2;
    for (int view = 0; view < kViews; ++view)
    {
        for (int pose = 0; pose < kPoses; ++pose)
        {
            SCOPED_TRACE(testing::Message() << "view " << view << ", pose " << pose);
            const Extent e = extentOf(atlas, view, pose);
            ASSERT_GE(e.bottom, 0) << "empty cell";
            EXPECT_TRUE(e.clearBorder);
            // The soles: the lowest row that is mostly covered ends within a pixel of the ground.
            EXPECT_NEAR(e.bottom + 1.0f, groundRow, 1.0f);
            // The cap's top: 2 units up when standing, the walk's hips drop 0.09 at most.
            const float height = (groundRow - e.top) / scale;
            EXPECT_GT(height, 1.85f);
            EXPECT_LT(height, 2.05f);
            EXPECT_LT(e.left, middle);
            EXPECT_GT(e.right, middle);
        }
    }
    // From the side (view 2) the stride shows: the walk's widest pose is far
    // wider than the Vumo standing.
    int widestWalk = 0;
    for (int pose = 1; pose < kPoses; ++pose)
    {
        const Extent e = extentOf(atlas, 2, pose);
        widestWalk = std::max(widestWalk, e.right - e.left);
    }
    const Extent idle = extentOf(atlas, 2, 0);
    EXPECT_GT(widestWalk, (idle.right - idle.left) * 3 / 2);
}

// A Vumo's heading against where the eye stands picks the row, its frame the
// column: the eye straight ahead sees row 0, on its right (+x when it faces
// +z) row 2, behind it row 4, whatever turns the heading took.
TEST(CrowdImpostorCells, ViewFromTheEyesSideAndPoseFromTheFrame)
{
    struct Case
    {
        float heading;
        float bearing; // degrees round y from +z at which the eye stands from the feet
        float frame;
        int view;
        int pose;
    };
    const Case cases[] = {
        {0.0f, 0.0f, 0.0f, 0, 0},      // face to face, idle
        {0.0f, 90.0f, 0.4f, 2, 0},     // its right side; still the idle frame
        {90.0f, 90.0f, 1.0f, 0, 1},    // turned to the eye; the walk's first frame
        {90.0f, -90.0f, 7.0f, 4, 4},   // its back
        {-90.0f, 0.0f, 19.0f, 2, 10},  // facing -x, the eye at +z is on its right
        {350.0f, 30.0f, 20.0f, 1, 1},  // across 0 degrees; the last frame before the loop is the first
        {0.0f, 22.0f, 21.0f, 0, 1},    // just under half a step round; frame 21 is frame 1
        {0.0f, 23.0f, 2.9f, 1, 2},     // just over it; nearest frame 3
        {720.0f, -45.0f, 6.0f, 7, 4},  // two whole turns; halfway between 5 and 7
        {-1080.0f, 180.0f, 22.0f, 4, 2}, // frame 22 carries the walk on: frame 2, halfway to 3
    };
    const core::vector3df feet(300.0f, 12.0f, -40.0f);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "heading " << c.heading << ", bearing " << c.bearing << ", frame "
                                        << c.frame);
        const float b = c.bearing * core::DEGTORAD;
        const core::vector3df eye = feet + core::vector3df(std::sin(b), 0.3f, std::cos(b)) * 40.0f;
        EXPECT_EQ(viewFor(feet, c.heading, eye), c.view);
        EXPECT_EQ(poseFor(c.frame), c.pose);
    }
    // Values no Vumo reaches still pick a cell of the atlas.
    const float odd[] = {std::nanf(""), INFINITY, -INFINITY, 3e9f, -3e9f};
    for (float value : odd)
    {
        SCOPED_TRACE(value);
        const int view = viewFor(feet, value, feet + core::vector3df(0.0f, 0.0f, 10.0f));
        EXPECT_GE(view, 0);
        EXPECT_LT(view, kViews);
        const int pose = poseFor(value);
        EXPECT_GE(pose, 0);
        EXPECT_LT(pose, kPoses);
    }
    // The cells tile the atlas from its top left corner, rows of views, columns of poses.
    const core::rectf cell = cellCoords(2, 4);
    EXPECT_FLOAT_EQ(cell.UpperLeftCorner.X * kSize, 4.0f * kCellWidth);
    EXPECT_FLOAT_EQ(cell.UpperLeftCorner.Y * kSize, 2.0f * kCellHeight);
    EXPECT_FLOAT_EQ(cell.LowerRightCorner.X * kSize, 5.0f * kCellWidth);
    EXPECT_FLOAT_EQ(cell.LowerRightCorner.Y * kSize, 3.0f * kCellHeight);
    EXPECT_LE(cellCoords(kViews - 1, kPoses - 1).LowerRightCorner.X, 1.0f);
    EXPECT_LE(cellCoords(kViews - 1, kPoses - 1).LowerRightCorner.Y, 1.0f);
}

namespace
{
class CrowdImpostorBuffer : public ::testing::Test
{
protected:
    void SetUp() override
    {
        camera = null.smgr->addCameraSceneNode(nullptr, core::vector3df(500.0f, 20.0f, 500.0f));
        camera->updateAbsolutePosition();
    }

    // One frame of n far Vumos in a ring round the camera, walking; the triangles the driver drew.
    u32 frame(CrowdImpostors& impostors, u32 n, long* allocations = nullptr)
    {
        null.driver->beginScene(true, true, video::SColor(0));
        const long before = gAllocations;
        impostors.begin();
        for (u32 i = 0; i < n; ++i)
        {
            const float a = static_cast<float>(i) * 0.37f;
            const core::vector3df feet(500.0f + 40.0f * std::sin(a), 18.0f, 500.0f + 40.0f * std::cos(a));
            impostors.add(feet, static_cast<float>(i * 13 % 360), 1.0f + static_cast<float>(i % 21));
        }
        impostors.draw(null.driver, *camera);
        if (allocations)
            *allocations = gAllocations - before;
        null.driver->endScene();
        return null.driver->getPrimitiveCountDrawn(0);
    }

    NullDevice null;
    scene::ICameraSceneNode* camera = nullptr;
};
} // namespace

// Once the buffer has held the largest crowd, frames of any crowd up to that
// take no memory, and each draws two triangles a Vumo in its one call.
TEST_F(CrowdImpostorBuffer, RefilledWithoutGrowingOnceWarm)
{
    CrowdImpostors impostors(null.driver);
    EXPECT_EQ(frame(impostors, 1000), 2000u);
    EXPECT_EQ(impostors.count(), 1000u);
    const u32 crowds[] = {1000, 1, 0, 600, 999, 1000};
    for (u32 n : crowds)
    {
        SCOPED_TRACE(testing::Message() << n << " Vumos");
        long allocations = -1;
        EXPECT_EQ(frame(impostors, n, &allocations), 2 * n);
        EXPECT_EQ(impostors.count(), n);
        EXPECT_EQ(allocations, 0);
    }
    // A larger crowd makes room once (the count sees it), then is warm again.
    long allocations = -1;
    EXPECT_EQ(frame(impostors, 1500, &allocations), 3000u);
    EXPECT_GT(allocations, 0);
    EXPECT_EQ(frame(impostors, 1500, &allocations), 3000u);
    EXPECT_EQ(allocations, 0);
}

// Sixteen-bit indices reach 16384 quads: the Vumos beyond are left out, not
// drawn with indices that wrapped round onto the first ones.
TEST_F(CrowdImpostorBuffer, CrowdBeyondTheIndicesReachIsCutAtIt)
{
    CrowdImpostors impostors(null.driver);
    EXPECT_EQ(frame(impostors, 16385), 2u * 16384u);
    EXPECT_EQ(impostors.count(), 16384u);
}

// Without the atlas nothing is drawn and nothing breaks; the list still counts.
TEST_F(CrowdImpostorBuffer, MissingAtlasDrawsNothing)
{
    TempDir empty;
    char previous[4096];
    ASSERT_NE(getcwd(previous, sizeof previous), nullptr);
    ASSERT_EQ(chdir(empty.path().c_str()), 0);
    {
        CrowdImpostors impostors(null.driver);
        EXPECT_EQ(frame(impostors, 50), 0u);
        EXPECT_EQ(impostors.count(), 50u);
    }
    ASSERT_EQ(chdir(previous), 0);
}

// Averaged down, the atlas's thin arms and legs fall under the alpha test's
// half and a far Vumo thins out; the levels the texture is given keep the
// share of the atlas that passes, down to where a cell is a few texels.
TEST_F(VumoFarAtlas, SmallerLevelsKeepTheSilhouettesCoverage)
{
    const u32 side = kSize;
    const u8* texels = static_cast<const u8*>(atlas->lock());
    const std::vector<u8> levels = coverageKeepingMipLevels(texels, side, side);
    auto passing = [](const u8* level, u32 texelCount) {
        u32 n = 0;
        for (u32 i = 0; i < texelCount; ++i)
            n += level[4 * i + 3] >= kOpaque;
        return static_cast<float>(n) / static_cast<float>(texelCount);
    };
    const float full = passing(texels, side * side);
    atlas->unlock();
    ASSERT_GT(full, 0.05f);
    size_t offset = 0;
    // Down to 32 x 32, where a cell is under three texels wide.
    for (u32 s = side / 2; s >= 32; s /= 2)
    {
        SCOPED_TRACE(testing::Message() << s << " x " << s);
        EXPECT_NEAR(passing(levels.data() + offset, s * s), full, full * 0.1f);
        offset += static_cast<size_t>(s) * s * 4;
    }
}
