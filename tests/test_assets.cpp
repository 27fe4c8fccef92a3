// The generated assets: the tool's repeatability, and the images read back
// through the engine the way the game reads them.
#include "files/asset_files.h"
#include "generators.h"
#include "height_field.h"
#include "null_device.h"
#include "temp_dir.h"
#include "window_session.h"
#include "world/ground.h"
#include "world/world.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

using namespace irr;

namespace
{
// ---------------------------------------------------------------------------
// Helpers

uint64_t checksum(const std::string& bytes)
{
    uint64_t h = 1469598103934665603ull; // FNV-1a
    for (unsigned char c : bytes)
    {
        // Reading the bytes as unsigned keeps values above 127 from sign-extending and flipping
        // the upper bits of the 64-bit hash.
        h ^= c;
        // The product wraps modulo 2^64, which is defined for unsigned integers and is how this
        // hash is meant to run.
        h *= 1099511628211ull;
    }
    return h;
}

// Maps each file's name, without its folder, to the checksum of its contents, so that the maps of
// two different folders can be compared key by key.
std::map<std::string, uint64_t> checksumsOf(const std::string& dir)
{
    std::map<std::string, uint64_t> sums;
    for (const auto& entry : std::filesystem::directory_iterator(dir))
        sums[entry.path().filename().string()] = checksum(readFile(entry.path().string()));
    return sums;
}

// The tool's exit status when run into a folder holding the committed tree design.
int runTool(const TempDir& dir)
{
    // The copy throws if the file is already in the folder, so each run needs a fresh TempDir.
    std::filesystem::copy_file(SKARROW_SOURCE_DIR "/data/pine.xml", dir.file("pine.xml"));
    const std::string command =
        std::string(SKARROW_BINARY_DIR "/tools/skarrow-assets ") + dir.path() + " >/dev/null 2>&1";
    // std::system returns a wait status, not the exit code: the code has to be unpacked, and -1
    // stands for any end other than a normal exit.
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Owns one reference to an engine image and drops it at the end of its scope. It takes over the
// reference that the creating call returned, without a grab of its own. The image may be null, but
// width, height and at use it unchecked, so a test asserts on image first.
struct ImageRef
{
    video::IImage* image;
    explicit ImageRef(video::IImage* i) : image(i) {}
    ~ImageRef()
    {
        if (image)
            image->drop();
    }
    // A copy would drop the same reference a second time.
    ImageRef(const ImageRef&) = delete;
    ImageRef& operator=(const ImageRef&) = delete;
    u32 width() const { return image->getDimension().Width; }
    u32 height() const { return image->getDimension().Height; }
    video::SColor at(u32 x, u32 y) const { return image->getPixel(x, y); }
};

// Sums the absolute differences of the four channels, giving 0 to 1020. The channels are unsigned,
// so they become int before the subtraction; otherwise 17 - 20 would wrap. For example, (10, 20,
// 30) against (12, 17, 30) with equal alpha gives 2 + 3 + 0 + 0 = 5.
int colourDistance(const video::SColor& a, const video::SColor& b)
{
    return std::abs(static_cast<int>(a.getRed()) - static_cast<int>(b.getRed())) +
           std::abs(static_cast<int>(a.getGreen()) - static_cast<int>(b.getGreen())) +
           std::abs(static_cast<int>(a.getBlue()) - static_cast<int>(b.getBlue())) +
           std::abs(static_cast<int>(a.getAlpha()) - static_cast<int>(b.getAlpha()));
}

// ---------------------------------------------------------------------------
// The whole tool, run twice

TEST(AssetTool, TwoRunsWriteEveryFileWithTheSameBytes)
{
    TempDir first, second;
    ASSERT_EQ(runTool(first), 0);
    ASSERT_EQ(runTool(second), 0);
    const auto a = checksumsOf(first.path());
    const auto b = checksumsOf(second.path());

    const char* expected[] = {
        "terrain.bmp", "terrain-tex.jpg", "terrain-detail.jpg", "sky_bk.png", "sky_ft.png", "sky_rt.png",
        "sky_lt.png",  "sky_dn.png",      "sky_up.png",         "water.png",  "particle.png", "fontlucida.png",
        "font10.png",  "font21.png",      "font42.png",
        "title.png",   "play.png",        "exit.png",           "options.png",          "coach_gun.x", "vumo.x",    "vumo_low.x",
        "vumo_far.png", "fire.wav",    "music.ogg",       "pinebark.png",       "pineleaf.png", "pinebill.png",
        "step1.wav",   "step2.wav",       "step3.wav",          "step4.wav",    "vumo_death.wav",
        "head_shot.wav", "ground_hit.wav", "forest.wav", "confirm_kill.wav", "confirm_head.wav",
    };
    for (const char* name : expected)
    {
        EXPECT_EQ(a.count(name), 1u) << name << " was not written";
        EXPECT_FALSE(readFile(first.file(name)).empty()) << name << " is empty";
    }
    ASSERT_EQ(a.size(), b.size());
    for (const auto& [name, sum] : a)
    {
        ASSERT_EQ(b.count(name), 1u) << name << " only in the first run";
        EXPECT_EQ(sum, b.at(name)) << name << " differs between two runs";
    }
}

// ---------------------------------------------------------------------------
// This area's images, generated once into a folder of their own

struct Generated : ::testing::Test
{
    // GoogleTest calls this once for each suite built on the fixture, so the tests of one suite
    // share a folder while another suite generates its own. The device used here is a local one
    // that ends with the function; the tests read the files through their own.
    static void SetUpTestSuite()
    {
        dir = std::make_unique<TempDir>();
        NullDevice nd;
        AssetContext ctx;
        ctx.device = nd.device;
        ctx.driver = nd.driver;
        ctx.dir = dir->path();
        // The chain stops at the first generator that fails. The result is kept because each
        // test's SetUp asserts on it.
        allWritten = generateTerrain(ctx) && generateTerrainTextures(ctx) && generateSky(ctx) &&
                     generateWater(ctx) && generateParticle(ctx) && generateFont(ctx) && generateMenuImages(ctx);
    }
    static void TearDownTestSuite() { dir.reset(); }

    // A fatal failure here keeps the test's body from running on files that were not written.
    void SetUp() override { ASSERT_TRUE(allWritten); }

    // Gives back a wrapper even when the image could not be read: the failure is recorded here,
    // but the test goes on until it asserts on the image itself.
    std::unique_ptr<ImageRef> load(const char* name)
    {
        auto ref = std::make_unique<ImageRef>(nd.driver->createImageFromFile(dir->file(name).c_str()));
        EXPECT_NE(ref->image, nullptr) << name;
        return ref;
    }

    // Each test gets a device of its own. As a member of the base class it is destroyed after the
    // members of derived fixtures, so images held there, such as the sky's faces, are dropped
    // while the device still exists.
    NullDevice nd;
    static std::unique_ptr<TempDir> dir;
    static bool allWritten;
};
std::unique_ptr<TempDir> Generated::dir;
bool Generated::allWritten = false;

// ---------------------------------------------------------------------------
// The terrain, loaded as the game loads it

struct Terrain : Generated
{
    void SetUp() override
    {
        Generated::SetUp();
        // The last argument, a smoothing factor of 0, leaves the heights as the file stores them.
        // The scene manager owns the node, so the fixture keeps a plain pointer and does not drop
        // it.
        terrain = nd.smgr->addTerrainSceneNode(dir->file("terrain.bmp").c_str(), 0, 1, core::vector3df(0, 0, 0),
                                               core::vector3df(0, 0, 0), core::vector3df(1, 1, 1),
                                               video::SColor(255, 255, 255, 255), 5, scene::ETPS_17, 0);
        ASSERT_NE(terrain, nullptr);
        // The node is created at scale 1 and gets the game's scale here, so the world coordinates
        // in the tests hold only after this call.
        terrain->setScale(ground::terrainScale());
    }
    // Shares its name with the namespace used in SetUp. Both work in this struct because a name in
    // front of :: is looked up among namespaces and types, not functions.
    float ground(float x, float z) const { return terrain->getHeight(x, z); }

    scene::ITerrainSceneNode* terrain = nullptr;
};

TEST_F(Terrain, CoversTheSquareFrom0To1024)
{
    const core::aabbox3df& box = terrain->getBoundingBox();
    EXPECT_NEAR(box.MinEdge.X, 0.f, 0.01f);
    EXPECT_NEAR(box.MinEdge.Z, 0.f, 0.01f);
    EXPECT_NEAR(box.MaxEdge.X, 1024.f, 0.01f);
    EXPECT_NEAR(box.MaxEdge.Z, 1024.f, 0.01f);
    EXPECT_GT(ground(1023.f, 1023.f), 0.f);
}

TEST_F(Terrain, CrowdStripAndMenuPointStandOnDryLand)
{
    // Starts far above any real height, so the first sample replaces it.
    float lowest = 1e9f;
    for (float z = 110.f; z <= 130.f; z += 1.f)
        for (float x = 90.f; x <= 710.f; x += 1.f)
            lowest = std::min(lowest, ground(x, z));
    EXPECT_GT(lowest, 2.5f) << "the crowd's drop strip dips to " << lowest;
    EXPECT_GT(ground(256.f, 256.f), 2.5f);
}

TEST_F(Terrain, MostlyDryLandWithHillsValleysAndAFewLakes)
{
    const int n = 257; // every 4 units
    std::vector<float> h(static_cast<size_t>(n) * n);
    int dry = 0;
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i)
        {
            // The samples are stored row by row: the one at column i and row j sits at j * n + i.
            // The flood fill below turns an index back into i and j the same way.
            h[static_cast<size_t>(j) * n + i] = ground(i * 4.f, j * 4.f);
            dry += h[static_cast<size_t>(j) * n + i] > 2.5f;
        }
    // With 257 samples a side there are 66049 in all, so more than 49536 of them must lie above
    // 2.5.
    EXPECT_GT(dry, n * n * 3 / 4) << "too little dry land";

    // The heights are sorted in a copy, because the search for lakes needs h in its place on the
    // map.
    std::vector<float> sorted = h;
    std::sort(sorted.begin(), sorted.end());
    const float median = sorted[sorted.size() / 2];
    // Compares percentiles with the median rather than the extremes, so a single peak or pit
    // cannot pass for hills or valleys: the top 5% must rise more than 15 units above the median,
    // and the lowest 15% must lie more than 4 below it.
    EXPECT_GT(sorted[sorted.size() * 95 / 100] - median, 15.f) << "no real hills";
    EXPECT_LT(sorted[sorted.size() * 15 / 100], median - 4.f) << "no valleys";

    // Lakes: connected areas of ground under the water at height 1.
    std::vector<int> label(h.size(), 0);
    std::vector<int> lakeSizes;
    for (size_t start = 0; start < h.size(); ++start)
    {
        // The label also marks a sample as visited, so a lake that was already counted is not
        // started again from another of its samples.
        if (h[start] >= 1.f || label[start])
            continue;
        int size = 0;
        std::vector<size_t> open{start};
        // Samples are labelled when they are pushed, not when they are popped. Otherwise two
        // neighbours could push the same one and the lake's size would count it twice.
        label[start] = 1;
        while (!open.empty())
        {
            const size_t k = open.back();
            open.pop_back();
            ++size;
            const int i = static_cast<int>(k % n), j = static_cast<int>(k / n);
            // Four neighbours only: two pools that touch at a corner count as separate lakes.
            const int di[] = {1, -1, 0, 0}, dj[] = {0, 0, 1, -1};
            for (int d = 0; d < 4; ++d)
            {
                const int a = i + di[d], b = j + dj[d];
                // For a neighbour off the map this index may wrap to a huge value. That does no
                // harm, since the condition below tests a and b before it uses m.
                const size_t m = static_cast<size_t>(b) * n + a;
                if (a >= 0 && b >= 0 && a < n && b < n && !label[m] && h[m] < 1.f)
                {
                    label[m] = 1;
                    open.push_back(m);
                }
            }
        }
        // Each sample stands for a square of 4 by 4 units, so 50 of them make 800. Smaller puddles
        // are left out of the count.
        if (size >= 50) // at least 800 square units of open water
            lakeSizes.push_back(size);
    }
    EXPECT_GE(lakeSizes.size(), 3u) << "a few lakes";
}

// The engine reads a pixel's lightness; the height map stores half steps in it
// and mirrors x. A small ramp map proves both against the engine itself.
TEST_F(Terrain, EngineReadsTheStoredHalfStepsWhereTheyWereMeant)
{
    const int size = 17;
    video::IImage* image = nd.driver->createImage(video::ECF_R8G8B8, core::dimension2du(size, size));
    // The slopes differ along i and j, so swapped axes would show, and the single spike shows a
    // mirrored x. At vertex (5, 2) the height is 0.15 * 11 + 60 = 61.65, and the loop below writes
    // it to pixel x = 16 - 5 = 11.
    const auto designed = [](int i, int j) { return 0.15f * (i + 3 * j) + (i == 5 && j == 2 ? 60.f : 0.f); };
    for (int j = 0; j < size; ++j)
        for (int i = 0; i < size; ++i)
            image->setPixel(size - 1 - i, j, HeightField::encode(designed(i, j)));
    ASSERT_TRUE(nd.driver->writeImageToFile(image, dir->file("ramp.bmp").c_str()));
    image->drop();
    scene::ITerrainSceneNode* ramp = nd.smgr->addTerrainSceneNode(
        dir->file("ramp.bmp").c_str(), 0, -1, core::vector3df(0, 0, 0), core::vector3df(0, 0, 0),
        core::vector3df(1, 1, 1), video::SColor(255, 255, 255, 255), 5, scene::ETPS_17, 0);
    ASSERT_NE(ramp, nullptr);
    ramp->setScale(ground::terrainScale());
    // Vertices lie 2 units apart. The loops stop one short of the far edge, so each point tested
    // is the near corner of a whole terrain cell.
    for (int j = 0; j < size - 1; ++j)
        for (int i = 0; i < size - 1; ++i)
            ASSERT_NEAR(ramp->getHeight(2.f * i, 2.f * j), designed(i, j), 0.01f) << "vertex " << i << "," << j;
}

// The colour image is painted from the same heights the engine reports.
TEST_F(Terrain, ColourImageFollowsTheHeights)
{
    // The field is compared with the engine's terrain first, so a failure further down points at
    // the painting and not at the heights.
    const HeightField field;
    for (int j = 0; j < HeightField::kSize; j += 7)
        for (int i = 0; i < HeightField::kSize; i += 7)
            ASSERT_NEAR(field.vertex(i, j), ground(2.f * i, 2.f * j), 0.01f);

    auto colour = load("terrain-tex.jpg");
    ASSERT_TRUE(colour->image);
    int lakeSamples = 0, lakeMatches = 0, grassSamples = 0, grassMatches = 0;
    for (float z = 8.f; z < 1024.f; z += 8.f)
        for (float x = 8.f; x < 1024.f; x += 8.f)
        {
            // The terrain maps u against x and v along z.
            const video::SColor c = colour->at(static_cast<u32>((1.f - x / 1024.f) * colour->width()),
                                               static_cast<u32>(z / 1024.f * colour->height()));
            const float h = ground(x, z);
            // Only clear cases are counted: below 0.5 the ground is well under the water, and from
            // 5 to 20 it is low dry land. Shores and higher hills belong to neither group.
            if (h < 0.5f)
            {
                ++lakeSamples;
                // A lake bed must not look green. The margin of 4 leaves room for small colour
                // errors from the JPEG compression.
                lakeMatches += c.getGreen() <= c.getRed() + 4;
            }
            else if (h > 5.f && h < 20.f)
            {
                ++grassSamples;
                grassMatches += c.getGreen() > c.getRed() && c.getGreen() > c.getBlue();
            }
        }
    // The grid has 127 by 127 points. These minimums keep the shares below from resting on a
    // handful of samples.
    ASSERT_GT(lakeSamples, 100);
    ASSERT_GT(grassSamples, 1000);
    EXPECT_GT(lakeMatches, lakeSamples * 9 / 10) << "lake beds are not under the lakes";
    EXPECT_GT(grassMatches, grassSamples * 8 / 10) << "low dry ground is not grass";
}

// ---------------------------------------------------------------------------
// Tiled images: the terrain's detail map and the water

struct TiledImage
{
    const char* file;
    bool aroundMidGrey; // the detail map is added signed: its mean must stay near 128
};

// GoogleTest finds this overload by the argument's type and shows the file name in its output
// instead of the struct's raw bytes.
void PrintTo(const TiledImage& image, std::ostream* out) { *out << image.file; }

// Generated is already a test class, so only the parameter interface is added. TestWithParam would
// bring in a second Test base.
class Tiled : public Generated, public ::testing::WithParamInterface<TiledImage>
{
};

// Mean colour step across the wrap compared with the mean step inside.
TEST_P(Tiled, RepeatsWithoutASeam)
{
    auto img = load(GetParam().file);
    ASSERT_TRUE(img->image);
    const u32 w = img->width(), h = img->height();
    double inside = 0, acrossX = 0, acrossY = 0;
    for (u32 k = 0; k < h; ++k)
    {
        // The reference is the step between two neighbouring columns in the middle of the image,
        // taken over all rows.
        inside += colourDistance(img->at(w / 2, k), img->at(w / 2 + 1, k));
        acrossX += colourDistance(img->at(w - 1, k), img->at(0, k));
    }
    for (u32 k = 0; k < w; ++k)
        acrossY += colourDistance(img->at(k, h - 1), img->at(k, 0));
    // These are sums, so the limit divided by h says that the mean step across the wrap must stay
    // below twice the mean inside step plus 2. With h = 256 and an inside sum of 1280, a mean of
    // 5, the limit is 3072, a mean of 12. The added 2 keeps very smooth images from failing on
    // tiny steps.
    EXPECT_LT(acrossX, 2.0 * inside + 2.0 * h);
    EXPECT_LT(acrossY, 2.0 * inside + 2.0 * w);

    if (GetParam().aroundMidGrey)
    {
        double sum = 0;
        for (u32 y = 0; y < h; ++y)
            for (u32 x = 0; x < w; ++x)
                sum += img->at(x, y).getRed();
        EXPECT_NEAR(sum / (w * h), 128.0, 10.0);
    }
}

INSTANTIATE_TEST_SUITE_P(Images, Tiled,
                         ::testing::Values(TiledImage{"terrain-detail.jpg", true}, TiledImage{"water.png", false}));

// ---------------------------------------------------------------------------
// The sky box

// Where the engine's sky box shows each image (found by rendering marked
// images): the axis the face looks along, then for u and v (0 at the left and
// top edge) the axis that grows with them and its sign.
struct SkyFace
{
    const char* file;
    int axis;
    float sign;
    int uAxis;
    float uSign;
    int vAxis;
    float vSign;
};

// Axes are 0 for x, 1 for y and 2 for z. The first row reads: sky_lt.png is seen looking along +x,
// its u grows towards -z and its v towards -y, so its top left corner lies at +y and +z. The order
// of the rows matters, since the tests below use the same index for their images.
const SkyFace kSky[] = {
    {"sky_lt.png", 0, 1.f, 2, -1.f, 1, -1.f}, {"sky_rt.png", 0, -1.f, 2, 1.f, 1, -1.f},
    {"sky_bk.png", 2, 1.f, 0, 1.f, 1, -1.f},  {"sky_ft.png", 2, -1.f, 0, -1.f, 1, -1.f},
    {"sky_up.png", 1, 1.f, 2, -1.f, 0, 1.f},  {"sky_dn.png", 1, -1.f, 2, -1.f, 0, -1.f},
};

struct Sky : Generated
{
    void SetUp() override
    {
        Generated::SetUp();
        // Loaded in the table's order, so faces[f] belongs to kSky[f].
        for (const SkyFace& face : kSky)
            faces.push_back(load(face.file));
    }

    // The colour seen in a direction.
    video::SColor look(const float d[3]) const
    {
        int best = 0;
        for (int f = 0; f < 6; ++f)
            if (d[kSky[f].axis] * kSky[f].sign > d[kSky[best].axis] * kSky[best].sign)
                best = f;
        const SkyFace& face = kSky[best];
        const float major = std::fabs(d[face.axis]);
        const float u = 0.5f * (1.f + face.uSign * d[face.uAxis] / major);
        const float v = 0.5f * (1.f + face.vSign * d[face.vAxis] / major);
        const ImageRef& img = *faces[best];
        const u32 x = std::min(static_cast<u32>(u * img.width()), img.width() - 1);
        return texel(img, x, static_cast<u32>(v * img.width()));
    }

    // A face's texel at row y of its square: a side's image ends at the
    // horizon on a row of fog, which the world's sky box shows below it.
    static video::SColor texel(const ImageRef& img, u32 x, u32 y)
    {
        return img.at(x, std::min(y, img.height() - 1));
    }

    // The direction of a point of a face, u and v in face widths.
    static void direction(const SkyFace& face, float u, float v, float d[3])
    {
        // The inverse of look: u = 0.3 and v = 0.525 on sky_lt.png give (1, -0.05, 0.4) again.
        // Values outside 0 to 1 are allowed and lead past the face's edge, which the seam test
        // relies on. The result is not normalised.
        d[face.axis] = face.sign;
        d[face.uAxis] = face.uSign * (2.f * u - 1.f);
        d[face.vAxis] = face.vSign * (2.f * v - 1.f);
    }

    std::vector<std::unique_ptr<ImageRef>> faces;
};

// Every border pixel matches the pixel just across the cube's edge.
TEST_F(Sky, FacesMeetWithoutSeams)
{
    for (int f = 0; f < 6; ++f)
    {
        const ImageRef& img = *faces[f];
        ASSERT_TRUE(img.image);
        const u32 n = img.width();
        ASSERT_TRUE(img.height() == n || img.height() * 2 == n) << kSky[f].file;
        const float outside = -0.5f / n, last = 1.f + 0.5f / n;
        for (int edge = 0; edge < 4; ++edge)
        {
            double total = 0;
            for (u32 k = 0; k < n; ++k)
            {
                const float along = (k + 0.5f) / n;
                const float u = edge == 0 ? outside : edge == 1 ? last : along;
                const float v = edge == 2 ? outside : edge == 3 ? last : along;
                const u32 x = edge == 0 ? 0 : edge == 1 ? n - 1 : k;
                const u32 y = edge == 2 ? 0 : edge == 3 ? n - 1 : k;
                float d[3];
                direction(kSky[f], u, v, d);
                total += colourDistance(texel(img, x, y), look(d));
            }
            EXPECT_LT(total / n, 8.0) << kSky[f].file << " edge " << edge;
        }
    }
}

// Below the horizon the sky is the fog's colour, so the world's far edge fades
// into it; overhead it is blue.
TEST_F(Sky, FogBelowTheHorizonBlueOverhead)
{
    // The low direction drops only 0.05 for each unit along x, so it tests the sky just under the
    // horizon.
    const float down[3] = {0.3f, -1.f, 0.2f}, low[3] = {1.f, -0.05f, 0.4f}, up[3] = {0.f, 1.f, 0.f};
    EXPECT_LE(colourDistance(look(down), video::SColor(255, 240, 240, 245)), 3);
    EXPECT_LE(colourDistance(look(low), video::SColor(255, 240, 240, 245)), 3);
    const video::SColor zenith = look(up);
    EXPECT_GT(zenith.getBlue(), zenith.getRed() + 40);
}

// The table above, checked against the engine: each face gets an image whose
// pixels encode their own position, and the software renderer shows what lies
// in a direction at the middle of the window.
TEST(SkyBox, EngineShowsEachImageWhereTheTableSays)
{
    // The software renderer draws into a real window, unlike the null driver of the other tests,
    // so it needs a display.
    Xvfb xvfb("320x240x24");
    ASSERT_TRUE(xvfb.running());
    // Has to come before createDevice, which connects to the display named in the environment.
    setenv("DISPLAY", xvfb.display().c_str(), 1);
    IrrlichtDevice* device = createDevice(video::EDT_BURNINGSVIDEO, core::dimension2du(64, 64));
    ASSERT_NE(device, nullptr);
    device->getLogger()->setLogLevel(ELL_ERROR);
    video::IVideoDriver* driver = device->getVideoDriver();
    scene::ISceneManager* smgr = device->getSceneManager();
    // Smaller mip levels would average neighbouring pixels and blur the positions encoded in them.
    driver->setTextureCreationFlag(video::ETCF_CREATE_MIP_MAPS, false);

    // With 256 pixels a side, each x and y fits exactly into one 8-bit channel.
    const u32 n = 256;
    video::ITexture* marked[6];
    for (int f = 0; f < 6; ++f)
    {
        video::IImage* image = driver->createImage(video::ECF_A8R8G8B8, core::dimension2du(n, n));
        // Red holds x, green holds y, and blue names the face: 20, 60, 100, 140, 180 or 220.
        for (u32 y = 0; y < n; ++y)
            for (u32 x = 0; x < n; ++x)
                image->setPixel(x, y, video::SColor(255, x, y, 20 + 40 * f));
        marked[f] = driver->addTexture(kSky[f].file, image);
        image->drop();
    }
    // The game's argument order: top, bottom, left, right, front, back.
    smgr->addSkyBoxSceneNode(marked[4], marked[5], marked[0], marked[1], marked[3], marked[2]);
    scene::ICameraSceneNode* camera = smgr->addCameraSceneNode(0, core::vector3df(0, 0, 0));
    // A narrow view makes the pixel in the middle cover only a small part of the face.
    camera->setFOV(0.3f);

    // The points lie off the centre, so a flipped axis shows: a u of 0.3 seen as 0.7 is about 102
    // pixels away, far beyond the tolerance of 6. Points with different u and v also reveal
    // swapped axes.
    const float points[][2] = {{0.3f, 0.3f}, {0.75f, 0.3f}, {0.3f, 0.8f}, {0.7f, 0.65f}};
    for (int f = 0; f < 6; ++f)
        for (const auto& p : points)
        {
            float d[3];
            Sky::direction(kSky[f], p[0], p[1], d);
            // The up vector must not be parallel to the view. The top and bottom faces are seen
            // mostly along y, so z serves as up for them.
            camera->setUpVector(kSky[f].axis == 1 ? core::vector3df(0, 0, 1) : core::vector3df(0, 1, 0));
            camera->setTarget(core::vector3df(d[0], d[1], d[2]));
            driver->beginScene(true, true, video::SColor(255, 0, 0, 0));
            smgr->drawAll();
            driver->endScene();
            video::IImage* shot = driver->createScreenShot();
            ASSERT_NE(shot, nullptr);
            const video::SColor seen = shot->getPixel(32, 32);
            shot->drop();
            // Blue is constant over a face and must match exactly, while red and green change from
            // pixel to pixel and get some room for the renderer's sampling.
            EXPECT_EQ(seen.getBlue(), 20u + 40u * f) << kSky[f].file << " is not where the table puts it";
            EXPECT_NEAR(seen.getRed(), p[0] * n, 6.0) << kSky[f].file << " u at " << p[0] << "," << p[1];
            EXPECT_NEAR(seen.getGreen(), p[1] * n, 6.0) << kSky[f].file << " v at " << p[0] << "," << p[1];
        }
    device->drop();
}

// The world's own sky box, as the game builds it from these images, in a real
// OpenGL window: each side shows its image above the horizon and the fog below
// it, where the table and the full face put them.
// Its own name: a test process that opens OpenGL itself stays out of the sanitized run.
struct SkyWindow : Sky
{
};

TEST_F(SkyWindow, TheWorldsSkyShowsEachSideAboveTheHorizonAndFogBelowIt)
{
    Xvfb xvfb("320x240x24");
    ASSERT_TRUE(xvfb.running());
    setenv("DISPLAY", xvfb.display().c_str(), 1);
    IrrlichtDevice* device = createDevice(video::EDT_OPENGL, core::dimension2du(64, 64), 32);
    ASSERT_NE(device, nullptr);
    device->getLogger()->setLogLevel(ELL_ERROR);
    video::IVideoDriver* driver = device->getVideoDriver();
    scene::ISceneManager* smgr = device->getSceneManager();
    {
        World world(driver, smgr, device->getFileSystem());
        world.addSkyAndLight();
        scene::ICameraSceneNode* camera = smgr->addCameraSceneNode(0, core::vector3df(0, 0, 0));
        camera->setFOV(0.1f);
        video::ITexture* picture = driver->addRenderTargetTexture(core::dimension2du(64, 64), "sky");
        ASSERT_NE(picture, nullptr);
        // Above the horizon, near it on both sides, and well below it.
        const float points[][2] = {{0.5f, 0.2f}, {0.3f, 0.46f}, {0.7f, 0.54f}, {0.4f, 0.8f}};
        for (int f = 0; f < 6; ++f)
        {
            if (kSky[f].axis == 1)
                continue; // the top and the bottom are whole faces
            for (const auto& p : points)
            {
                float d[3];
                direction(kSky[f], p[0], p[1], d);
                camera->setTarget(core::vector3df(d[0], d[1], d[2]));
                driver->beginScene(true, true, video::SColor(255, 255, 0, 255));
                driver->setRenderTarget(picture, true, true, video::SColor(255, 255, 0, 255));
                smgr->drawAll();
                driver->setRenderTarget(nullptr, false, false);
                driver->endScene();
                const video::SColor* texels =
                    static_cast<const video::SColor*>(picture->lock(video::ETLM_READ_ONLY));
                ASSERT_NE(texels, nullptr);
                const video::SColor seen = texels[32 * 64 + 32];
                picture->unlock();
                EXPECT_LE(colourDistance(seen, look(d)), 12)
                    << kSky[f].file << " at " << p[0] << "," << p[1];
            }
        }
    }
    device->drop();
}

// ---------------------------------------------------------------------------
// The font, as the GUI environment loads it

struct Font : Generated
{
    void SetUp() override
    {
        Generated::SetUp();
        font = nd.gui->getFont(dir->file("fontlucida.png").c_str());
        ASSERT_NE(font, nullptr);
        // The engine's built-in font is a bitmap font too and would pass the type check below, so
        // it is ruled out by its pointer.
        ASSERT_NE(font, nd.gui->getBuiltInFont());
        // The tests cast the font to IGUIFontBitmap without a check of their own and rely on this
        // assertion.
        ASSERT_EQ(font->getType(), gui::EGFT_BITMAP);
    }
    core::dimension2du size(const wchar_t* text) const { return font->getDimension(text); }

    gui::IGUIFont* font = nullptr;
};

TEST_F(Font, EveryCharacterHasAGlyphWithInk)
{
    gui::IGUISpriteBank* bank = static_cast<gui::IGUIFontBitmap*>(font)->getSpriteBank();
    const core::array<core::rect<s32>>& places = bank->getPositions();
    ASSERT_EQ(places.size(), 224u) << "codes 32 to 255";
    auto img = load("fontlucida.png");
    ASSERT_TRUE(img->image);
    // The printable ASCII characters without the space, which has no ink. A glyph's index is its
    // code less 32, so 'A', code 65, is at 33.
    for (wchar_t c = 33; c < 127; ++c)
    {
        const core::rect<s32>& r = places[static_cast<u32>(c - 32)];
        int ink = 0;
        // The first row of a glyph's rectangle is skipped because the engine's font format keeps a
        // corner marker there, which must not count as ink.
        for (s32 y = r.UpperLeftCorner.Y + 1; y < r.LowerRightCorner.Y; ++y)
            for (s32 x = r.UpperLeftCorner.X; x < r.LowerRightCorner.X; ++x)
                ink += img->at(static_cast<u32>(x), static_cast<u32>(y)).getAlpha() > 128;
        EXPECT_GT(ink, 0) << "no ink for '" << static_cast<char>(c) << "'";
        EXPECT_EQ(static_cast<u32>(r.getHeight()), size(L"A").Height) << static_cast<char>(c);
    }
}

TEST_F(Font, ReadableAtHudSizeAndFitsTheLayout)
{
    const u32 height = size(L"Kills 12").Height;
    EXPECT_GE(height, 14u);
    EXPECT_LE(height, 24u) << "taller than the HUD bar leaves room for";
    EXPECT_GT(size(L"W").Width, size(L"i").Width);
    EXPECT_GE(size(L"i").Width, 2u);

    // HUD fields start 100 and 130 pixels apart; the score columns 60 apart.
    struct Fit
    {
        const wchar_t* text;
        u32 room;
    };
    const Fit fits[] = {{L"Kills 999", 100}, {L"Accuracy 100.0", 130}, {L"Highscores", 260},
                        {L"Kills", 60},      {L"Time", 60},            {L"59:59", 60}};
    for (const Fit& fit : fits)
    {
        EXPECT_LT(size(fit.text).Width, fit.room) << core::stringc(fit.text).c_str();
        // The lower bound catches text that is far too narrow, from tiny or missing glyphs: in a
        // room of 100 pixels the width must lie between 21 and 99.
        EXPECT_GT(size(fit.text).Width, fit.room / 5) << core::stringc(fit.text).c_str();
    }
}

// The interface drawn larger or smaller uses the same face at other sizes:
// each a whole font to the engine, as tall and as wide as the 1024x768 font
// times its scale, so the HUD's fields still fit their scaled room.
TEST_F(Font, EveryOtherSizeIsTheSameFaceInProportion)
{
    const core::dimension2du reference = size(L"Accuracy 100.0");
    for (const asset::ScaledFont& scaled : asset::kScaledFonts)
    {
        SCOPED_TRACE(scaled.file);
        // The table's paths begin with data/, but the test's folder holds the files directly, so
        // that prefix is cut off.
        const std::string name = std::string(scaled.file).substr(std::string("data/").size());
        gui::IGUIFont* other = nd.gui->getFont(dir->file(name.c_str()).c_str());
        ASSERT_NE(other, nullptr);
        ASSERT_NE(other, nd.gui->getBuiltInFont());
        ASSERT_EQ(other->getType(), gui::EGFT_BITMAP);
        EXPECT_EQ(static_cast<gui::IGUIFontBitmap*>(other)->getSpriteBank()->getPositions().size(),
                  224u);
        const core::dimension2du d = other->getDimension(L"Accuracy 100.0");
        // Heights are whole pixels, so one pixel is allowed on top of the tenth. With a reference
        // height of 20 and a scale of 0.5, the height must be 10, give or take 2.
        EXPECT_NEAR(d.Height, reference.Height * scaled.scale, 1.0 + 0.1 * reference.Height * scaled.scale);
        EXPECT_NEAR(d.Width, reference.Width * scaled.scale, 0.1 * reference.Width * scaled.scale);
        EXPECT_LT(d.Width, 130 * scaled.scale) << "wider than its field in the HUD";
    }
}

// ---------------------------------------------------------------------------
// The menu images

class ButtonImage : public Generated, public ::testing::WithParamInterface<const char*>
{
};

TEST_P(ButtonImage, HasANormalAndAHoveredFrameWithACaption)
{
    auto img = load(GetParam());
    ASSERT_TRUE(img->image);
    const u32 w = img->width(), h = img->height();
    ASSERT_EQ(h % 2, 0u) << "two frames of equal height";
    // The upper half is the normal frame and the lower half the hovered one. An image of 256 by
    // 256, for example, holds two frames of 256 by 128.
    const u32 frame = h / 2;
    // The button's rectangle on screen is twice as wide as high.
    EXPECT_NEAR(static_cast<double>(w) / frame, 2.0, 0.2);

    double change = 0;
    for (u32 y = 0; y < frame; ++y)
        for (u32 x = 0; x < w; ++x)
            change += colourDistance(img->at(x, y), img->at(x, y + frame));
    // The mean is taken over the whole frame, so a change confined to a few pixels is not enough.
    EXPECT_GT(change / (w * frame), 20.0) << "hovering shows no change";

    for (u32 top : {0u, frame})
    {
        // Rounded, transparent corners; an opaque face; a light caption across the middle.
        EXPECT_EQ(img->at(0, top).getAlpha(), 0u);
        // Two opposite corners are tested in each frame, so the lower frame must have its own
        // rounding and not just share the image's.
        EXPECT_EQ(img->at(w - 1, top + frame - 1).getAlpha(), 0u);
        int caption = 0;
        // Looks along one row at half the frame's height, over the middle half of its width, and
        // counts pixels that are nearly white and nearly opaque.
        for (u32 x = w / 4; x < w * 3 / 4; ++x)
        {
            const video::SColor c = img->at(x, top + frame / 2);
            caption += c.getAlpha() > 200 && c.getRed() > 220 && c.getGreen() > 220 && c.getBlue() > 220;
        }
        EXPECT_GT(caption, 10) << "no caption in the frame at " << top;
    }
}

INSTANTIATE_TEST_SUITE_P(Menu, ButtonImage, ::testing::Values("play.png", "exit.png", "options.png"));

TEST_F(Generated, TitleFillsTheDrawnAreaOnATransparentGround)
{
    auto img = load("title.png");
    ASSERT_TRUE(img->image);
    ASSERT_GE(img->width(), 512u);
    ASSERT_GE(img->height(), 256u);
    int ink = 0;
    // Starting values from the opposite ends let the first inked pixel set both bounds.
    u32 left = 512, right = 0;
    for (u32 y = 0; y < 256; ++y)
        for (u32 x = 0; x < 512; ++x)
            if (img->at(x, y).getAlpha() > 128)
            {
                ++ink;
                left = std::min(left, x);
                right = std::max(right, x);
            }
    EXPECT_EQ(img->at(0, 0).getAlpha(), 0u);
    EXPECT_EQ(img->at(511, 255).getAlpha(), 0u);
    // At least a tenth of the area, more than 13107 pixels, must be inked. This also covers an
    // empty title, for which right - left below would wrap to a huge number and pass.
    EXPECT_GT(ink, 512 * 256 / 10);
    EXPECT_GT(right - left, 380u) << "the title is lost in its area";
}

// ---------------------------------------------------------------------------
// The particle dot

TEST_F(Generated, ParticleIsASoftWhiteDot)
{
    auto img = load("particle.png");
    ASSERT_TRUE(img->image);
    // The format must carry alpha, since the dot's shape is held in that channel alone.
    ASSERT_EQ(img->image->getColorFormat(), video::ECF_A8R8G8B8);
    const u32 n = img->width(), c = n / 2;
    // The middle is nearly opaque, while a corner and the middle of the top edge are fully clear,
    // so the dot is not cut off by the square it is drawn on.
    EXPECT_GT(img->at(c, c).getAlpha(), 200u);
    EXPECT_EQ(img->at(0, 0).getAlpha(), 0u);
    EXPECT_EQ(img->at(c, 0).getAlpha(), 0u);
    // Soft: the alpha falls step by step towards the rim, with no hard edge.
    for (u32 x = c; x + 1 < n; ++x)
    {
        // Walks the middle row from the centre to the right edge. Alpha may stay level or fall, by
        // less than 40 a pixel.
        const int a = static_cast<int>(img->at(x, c).getAlpha());
        const int next = static_cast<int>(img->at(x + 1, c).getAlpha());
        EXPECT_LE(next, a);
        EXPECT_LT(a - next, 40);
    }
    const video::SColor mid = img->at(c, c);
    // Full white leaves the emitter's colour unchanged when the two are multiplied; any tint here
    // would shift every burst.
    EXPECT_EQ(mid.getRed() + mid.getGreen() + mid.getBlue(), 3u * 255u) << "the particle's colour comes from the emitter";
}
} // namespace
