// Planting the forest on our terrain: the progress line, where trees stand, what
// they are given, repeatability, a terrain without dry land; and the forest
// images the asset tool makes.
#include "files/asset_files.h"
#include "files/design_reader.h"
#include "game_world.h"
#include "null_device.h"
#include "scene/CBillboardGroupSceneNode.h"
#include "scene/CForestCellSceneNode.h"
#include "scene/CNearFirstSceneNode.h"
#include "scene/CTreeDetailCache.h"
#include "scene/CTreeGenerator.h"
#include "scene/CTreeSceneNode.h"
#include "temp_dir.h"
#include "tree_design.h"
#include "world/forest.h"
#include "world/ground.h"
#include "world/memory_gauge.h"
#include "world/node_ids.h"
#include "world/random.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

using namespace irr;
using scene::CTreeSceneNode;

namespace
{
// The forest alone, with what planting needs: our terrain at the game's scale and the pine design.
class ForestTest : public ::testing::Test
{
protected:
    ForestTest()
    {
        useTerrain(asset::kHeightMap);
        generator = new scene::CTreeGenerator(nd.smgr);
        loadDesign(generator, nd.fs, asset::kTreeDesign);
        resetGameRandom();
    }
    ~ForestTest() override { generator->drop(); }

    void useTerrain(const char* heightMap)
    {
        if (terrain)
            terrain->remove();
        terrain = nd.smgr->addTerrainSceneNode(heightMap, 0, 1);
        ASSERT_NE(terrain, nullptr) << heightMap;
        terrain->setScale(ground::terrainScale());
    }

    // A terrain from a height map of one grey, `side` pixels square, written in `folder`.
    void useLevelTerrain(const TempDir& folder, u32 side, u32 grey)
    {
        video::IImage* map = nd.driver->createImage(video::ECF_R8G8B8, core::dimension2du(side, side));
        map->fill(video::SColor(255, grey, grey, grey));
        const std::string path = folder.file("terrain.bmp");
        const bool written = nd.driver->writeImageToFile(map, path.c_str());
        map->drop();
        ASSERT_TRUE(written);
        useTerrain(path.c_str());
    }

    // Plants and returns what it printed.
    std::string plant(int count, int* planted = nullptr)
    {
        testing::internal::CaptureStdout();
        const int n = forest.plant(generator, count, GroundHeights(terrain));
        if (planted)
            *planted = n;
        return testing::internal::GetCapturedStdout();
    }

    std::vector<CTreeSceneNode*> trees() const
    {
        return forest.trees();
    }

    NullDevice nd;
    Forest forest{nd.driver, nd.smgr};
    scene::ITerrainSceneNode* terrain = nullptr;
    scene::CTreeGenerator* generator = nullptr;
};

// The engine names a texture by its resolved path.
bool endsWith(const std::string& text, const std::string& tail)
{
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

std::vector<int> percentages(const std::string& output)
{
    std::vector<int> values;
    std::istringstream in(output);
    std::string token;
    while (in >> token)
        if (!token.empty() && token.back() == '%')
            values.push_back(std::stoi(token.substr(0, token.size() - 1)));
    return values;
}
} // namespace

// Each percentage once, rising from 0, whatever spots are rejected on the way.
// Where the sequence stands decides which spots are rejected: 11 values in, a
// forest of 20 has its first spot and the one right after 30 % rejected; a
// forest of 60 has one rejected right after 90 %.
TEST_F(ForestTest, ProgressShowsEachPercentageOnceRisingFromZero)
{
    struct Case
    {
        int count;
        int drawnBefore; // values taken from the random sequence before planting
        std::vector<int> expected;
    };
    std::vector<int> twenties, sevens = {0, 14, 28, 42, 57, 71, 85};
    for (int p = 0; p < 100; p += 5)
        twenties.push_back(p);
    const Case cases[] = {{20, 0, twenties}, {20, 11, twenties}, {60, 0, twenties},
                          {7, 0, sevens}, {1, 0, {0}}};
    size_t planted = 0;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.count << " trees, " << c.drawnBefore << " drawn before");
        resetGameRandom();
        for (int i = 0; i < c.drawnBefore; ++i)
            gameRand();
        int n = 0;
        const std::string output = plant(c.count, &n);
        EXPECT_EQ(n, c.count);
        EXPECT_EQ(percentages(output), c.expected) << output;
        EXPECT_EQ(output.find('\n'), std::string::npos);
        planted += static_cast<size_t>(n);
    }
    EXPECT_EQ(trees().size(), planted);
}

// The default forest's line, as the game has always meant it to read.
TEST_F(ForestTest, ThousandTreesReadZeroToNinetyFivePercent)
{
    // Only the progress rule matters here; an empty design keeps the thousand trees cheap.
    generator->drop();
    generator = new scene::CTreeGenerator(nd.smgr);
    EXPECT_EQ(plant(1000), "0% 5% 10% 15% 20% 25% 30% 35% 40% 45% 50% 55% 60% 65% 70% 75% 80% "
                           "85% 90% 95% ");
}

TEST_F(ForestTest, NoTreesPrintNothing)
{
    int planted = -1;
    EXPECT_EQ(plant(0, &planted), "");
    EXPECT_EQ(planted, 0);
    EXPECT_TRUE(trees().empty());
}

TEST_F(ForestTest, TreesStandSunkOnDryLandInsideTheSquare)
{
    plant(60);
    const std::vector<CTreeSceneNode*> forest = trees();
    ASSERT_EQ(forest.size(), 60u);
    for (CTreeSceneNode* tree : forest)
    {
        const core::vector3df p = tree->getPosition();
        SCOPED_TRACE(testing::Message() << p.X << ", " << p.Y << ", " << p.Z);
        EXPECT_GE(p.X, 0.0f);
        EXPECT_LE(p.X, 1014.0f);
        EXPECT_GE(p.Z, 0.0f);
        EXPECT_LE(p.Z, 1014.0f);
        const float ground = terrain->getHeight(p.X, p.Z);
        EXPECT_GT(ground, 2.5f);
        EXPECT_FLOAT_EQ(p.Y, ground - 0.5f);
    }
}

TEST_F(ForestTest, TreesGetBarkLeavesAndDistances)
{
    plant(1);
    ASSERT_EQ(trees().size(), 1u);
    CTreeSceneNode* tree = trees().front();
    tree->updateAbsolutePosition();
    EXPECT_EQ(tree->getID(), kPropNodeId); // out of the shot ray's reach

    const video::SMaterial& bark = tree->getMaterial(0);
    EXPECT_TRUE(bark.Lighting);
    ASSERT_NE(bark.getTexture(0), nullptr);
    EXPECT_TRUE(endsWith(bark.getTexture(0)->getName().getPath().c_str(), "data/pinebark.png"));

    scene::CBillboardGroupSceneNode* leaves = tree->getLeafNode();
    ASSERT_NE(leaves, nullptr);
    EXPECT_GT(leaves->getBillboardCount(), 0u);
    const video::SMaterial& needles = leaves->getMaterial(0);
    EXPECT_EQ(needles.MaterialType, video::EMT_TRANSPARENT_ALPHA_CHANNEL_REF);
    ASSERT_NE(needles.getTexture(0), nullptr);
    EXPECT_TRUE(endsWith(needles.getTexture(0)->getName().getPath().c_str(), "data/pineleaf.png"));
    EXPECT_TRUE(needles.TextureLayer[0].BilinearFilter);
    EXPECT_TRUE(needles.TextureLayer[0].AnisotropicFilter);

    // setDistances(20, 80): low detail between R + 20 and R + 80, the impostor beyond.
    const core::aabbox3df& box = tree->getBoundingBox();
    const float r = (box.MaxEdge - box.MinEdge).getLength() * 0.5f;
    const core::vector3df centre = box.getCenter() + tree->getPosition();
    scene::ICameraSceneNode* camera = nd.smgr->addCameraSceneNode();
    struct Case
    {
        float beyondEdge;
        bool lowDetail;
        bool impostor;
    };
    const Case cases[] = {{10.0f, false, false}, {50.0f, true, false}, {100.0f, false, true}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.beyondEdge);
        camera->setPosition(centre + core::vector3df(r + c.beyondEdge, 0, 0));
        camera->updateAbsolutePosition();
        tree->OnRegisterSceneNode();
        const u32 drawn = tree->getDrawnMeshBuffer()->getVertexCount();
        EXPECT_EQ(drawn == 4, c.impostor);
        EXPECT_EQ(drawn < tree->getVertexCount() && drawn != 4, c.lowDetail);
        EXPECT_EQ(leaves->isVisible(), !c.impostor);
    }
}

// The trees, their leaves and the far cells' impostors are all drawn through the
// forest's queue, nearest first: standing in a pine's crown, that pine comes first
// and a far cell's batch of impostors last.
TEST_F(ForestTest, ForestIsDrawnNearestFirst)
{
    plant(300);
    CTreeSceneNode* standIn = trees().front();
    standIn->updateAbsolutePosition();
    const core::vector3df eye = standIn->getWorldCentre();
    scene::ICameraSceneNode* camera = nd.smgr->addCameraSceneNode(
        0, eye, core::vector3df(512.0f, eye.Y, 512.0f));
    camera->updateAbsolutePosition();
    // The trees within reach grow a few a frame, nearest first; the last frame grew none.
    int frames = 0;
    do
    {
        nd.driver->beginScene(true, true, video::SColor(0));
        nd.smgr->drawAll();
        nd.driver->endScene();
        ++frames;
    } while (forest.detailCache()->getRequestCount() > 0 && frames < 1000);
    ASSERT_TRUE(standIn->hasDetail());

    const scene::CNearFirstSceneNode* queue = forest.drawQueue();
    ASSERT_NE(queue, nullptr);
    ASSERT_GT(queue->getQueuedCount(), 2u);
    std::vector<scene::ISceneNode*> firstTwo = {queue->getQueuedNode(0), queue->getQueuedNode(1)};
    EXPECT_NE(std::find(firstTwo.begin(), firstTwo.end(), standIn), firstTwo.end());
    EXPECT_NE(std::find(firstTwo.begin(), firstTwo.end(), standIn->getLeafNode()), firstTwo.end());
    EXPECT_EQ(queue->getQueuedNode(queue->getQueuedCount() - 1)->getType(), scene::ESNT_FOREST_CELL);
}

// Trees coming within reach grow their meshes and leaves a tree a frame, the
// nearest first, and show their impostors until then: no frame grows them all.
TEST_F(ForestTest, TreesWithinReachGrowOneAFrameNearestFirst)
{
    plant(1000);
    scene::ICameraSceneNode* camera = nd.smgr->addCameraSceneNode(
        0, core::vector3df(512.0f, 40.0f, 512.0f), core::vector3df(700.0f, 20.0f, 600.0f));
    camera->updateAbsolutePosition();
    auto frame = [&] {
        nd.driver->beginScene(true, true, video::SColor(0));
        nd.smgr->drawAll();
        nd.driver->endScene();
    };
    auto grown = [&] {
        std::vector<CTreeSceneNode*> held;
        for (CTreeSceneNode* tree : trees())
            if (tree->hasDetail())
                held.push_back(tree);
        return held;
    };

    frame();
    const u32 asked = forest.detailCache()->getRequestCount();
    ASSERT_GT(asked, 3u);
    EXPECT_TRUE(grown().empty());
    // Meanwhile every tree in the view draws its impostor, near or not.
    for (u32 i = 0; i < forest.drawQueue()->getQueuedCount(); ++i)
    {
        scene::ISceneNode* node = forest.drawQueue()->getQueuedNode(i);
        if (node->getType() == scene::ESNT_TREE)
            EXPECT_EQ(static_cast<CTreeSceneNode*>(node)->getDrawnMeshBuffer()->getVertexCount(), 4u);
    }

    std::vector<CTreeSceneNode*> order;
    for (u32 f = 0; f < asked + 5 && forest.detailCache()->getRequestCount() > 0; ++f)
    {
        frame();
        const std::vector<CTreeSceneNode*> now = grown();
        ASSERT_EQ(now.size(), order.size() + 1) << "frame " << f;
        for (CTreeSceneNode* tree : now)
            if (std::find(order.begin(), order.end(), tree) == order.end())
                order.push_back(tree);
    }
    EXPECT_EQ(forest.detailCache()->getRequestCount(), 0u);
    EXPECT_EQ(order.size(), asked);
    // Nearest first: the camera stood still, so each grew no nearer than the one before.
    for (size_t i = 1; i < order.size(); ++i)
        EXPECT_LE(order[i - 1]->getCameraDistanceSQ(), order[i]->getCameraDistanceSQ()) << i;
}

TEST_F(ForestTest, TwoRunsPlantTheSameForest)
{
    struct Tree
    {
        core::vector3df position;
        u32 vertices;
        u32 leaves;
        bool operator==(const Tree& o) const
        {
            return position == o.position && vertices == o.vertices && leaves == o.leaves;
        }
    };
    std::vector<Tree> runs[2];
    for (std::vector<Tree>& run : runs)
    {
        resetGameRandom();
        plant(25);
        for (CTreeSceneNode* tree : trees())
        {
            run.push_back({tree->getPosition(), tree->getVertexCount(), tree->getLeafNode()->getBillboardCount()});
            tree->remove();
        }
    }
    ASSERT_EQ(runs[0].size(), 25u);
    EXPECT_TRUE(runs[0] == runs[1]);
    // Different seeds grow different trees.
    bool varied = false;
    for (const Tree& tree : runs[0])
        varied = varied || tree.vertices != runs[0][0].vertices || tree.leaves != runs[0][0].leaves;
    EXPECT_TRUE(varied);
}

TEST_F(ForestTest, TerrainWithoutDryLandGivesUpWithOneLine)
{
    TempDir folder;
    useLevelTerrain(folder, 33, 0);
    ASSERT_FALSE(HasFatalFailure());

    int planted = -1;
    const std::string output = plant(3, &planted);
    EXPECT_EQ(planted, 0);
    EXPECT_TRUE(trees().empty());
    EXPECT_NE(output.find("\nPlanted only 0 of 3 trees"), std::string::npos) << output;
    EXPECT_EQ(output.back(), '\n');

    // No terrain at all (its height map failed to load): say so, plant nothing.
    terrain->remove();
    terrain = nullptr;
    EXPECT_NE(plant(3, &planted).find("No trees planted"), std::string::npos);
    EXPECT_EQ(planted, 0);
}

// A height map of one pixel: no ground anywhere. Planting gives up after a
// bounded number of spots with one line, and no progress entry at all.
TEST_F(ForestTest, OnePixelHeightMapPlantsNothingAndSaysSoInOneLine)
{
    TempDir folder;
    useLevelTerrain(folder, 1, 255);
    ASSERT_FALSE(HasFatalFailure());

    for (int count : {1000, 20, 1})
    {
        SCOPED_TRACE(count);
        int planted = -1;
        const std::string output = plant(count, &planted);
        EXPECT_EQ(planted, 0);
        EXPECT_TRUE(trees().empty());
        EXPECT_EQ(output, "\nPlanted only 0 of " + std::to_string(count) +
                              " trees: too little ground above the water.\n");
    }
}

// A system with this much memory available, whatever the forest takes.
template <long long Bytes>
long long availableMemory()
{
    return Bytes;
}

struct Announcement
{
    int lines = 0; // "Planting" lines
    int planting = -1, of = -1;
    double gigabytes = -1;
};

Announcement announcement(const std::string& output)
{
    Announcement found;
    std::istringstream in(output);
    std::string line;
    while (std::getline(in, line))
    {
        if (line.compare(0, 9, "Planting ") != 0)
            continue;
        ++found.lines;
        char tail = 0;
        std::sscanf(line.c_str(), "Planting %d of %d trees: the forest would need about %lf GB%c",
                    &found.planting, &found.of, &found.gigabytes, &tail);
        EXPECT_EQ(tail, 0) << line; // nothing after "GB"
    }
    return found;
}

// Real pines against a small, fixed report of the system's memory: the forest
// stops where it would eat into the memory the game keeps free, says so in one
// line, and the progress still rises once through each percentage.
TEST_F(ForestTest, ForestThatWouldNotFitPlantsWhatFitsAndSaysSo)
{
    struct Case
    {
        const char* name;
        MemorySource source;
        int count;
        int fewest, most; // trees planted
    };
    const Case cases[] = {
        {"room for a hundred pines or so", availableMemory<kForestReserve + (24ll << 20)>, 400, 50, 399},
        {"no room at all", availableMemory<kForestReserve - 1>, 400, 1, 1},
        {"plenty of room", availableMemory<1ll << 40>, 60, 60, 60},
        {"nothing known", availableMemory<-1>, 60, 60, 60},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        for (CTreeSceneNode* tree : trees())
            tree->remove();
        int planted = -1;
        testing::internal::CaptureStdout();
        planted = forest.plant(generator, c.count, GroundHeights(terrain), c.source);
        const std::string output = testing::internal::GetCapturedStdout();
        EXPECT_GE(planted, c.fewest) << output;
        EXPECT_LE(planted, c.most) << output;
        EXPECT_EQ(trees().size(), static_cast<size_t>(planted));

        const Announcement said = announcement(output);
        if (planted == c.count)
        {
            EXPECT_EQ(said.lines, 0) << output;
            continue;
        }
        EXPECT_EQ(said.lines, 1) << output;
        EXPECT_EQ(said.planting, planted);
        EXPECT_EQ(said.of, c.count);
        // A pine takes a few hundred kilobytes, its first one a little more.
        EXPECT_GT(said.gigabytes, 0.0) << output;
        EXPECT_LT(said.gigabytes, 2.0) << output;
        const std::vector<int> shown = percentages(output);
        ASSERT_FALSE(shown.empty());
        EXPECT_EQ(shown.front(), 0);
        for (size_t i = 1; i < shown.size(); ++i)
            EXPECT_GT(shown[i], shown[i - 1]) << output;
    }
}

// A legal but heavy design (every number in the pine made 1000000000) grows
// trees of several megabytes: the forest stops within a few of them.
TEST_F(ForestTest, HeavyDesignStopsWithinItsMemory)
{
    const std::string pine = readFile("data/pine.xml");
    ASSERT_FALSE(pine.empty());
    std::string heavy;
    for (size_t i = 0; i < pine.size();)
    {
        const bool number = std::isdigit(static_cast<unsigned char>(pine[i])) != 0;
        if (!number || (i > 0 && std::isalpha(static_cast<unsigned char>(pine[i - 1]))))
        {
            heavy += pine[i++];
            continue;
        }
        while (i < pine.size() && (std::isdigit(static_cast<unsigned char>(pine[i])) || pine[i] == '.'))
            ++i;
        heavy += "1000000000";
    }
    generator->drop();
    generator = new scene::CTreeGenerator(nd.smgr);
    loadTreeDesign(nd.fs, generator, heavy);

    testing::internal::CaptureStdout();
    const int planted =
        forest.plant(generator, 1000, GroundHeights(terrain), availableMemory<kForestReserve + (48ll << 20)>);
    const std::string output = testing::internal::GetCapturedStdout();
    EXPECT_GE(planted, 2) << output;
    EXPECT_LE(planted, 40) << output;
    const Announcement said = announcement(output);
    EXPECT_EQ(said.lines, 1) << output;
    EXPECT_EQ(said.planting, planted);
    EXPECT_GT(said.gigabytes, 2.0) << output; // a thousand trees of megabytes each
}

// The whole world with no trees: "Generating 0 Trees:" and "Done." meet on one line.
TEST(ForestWorld, NoTreesLineReadsGeneratingZeroTreesDone)
{
    testing::internal::CaptureStdout();
    {
        GameWorld world;
        EXPECT_TRUE(world.ready);
    }
    const std::string output = testing::internal::GetCapturedStdout();
    EXPECT_NE(output.find("Generating 0 Trees:Done.\n"), std::string::npos) << output;
}

// The far impostor: transparent around the tree, the trunk standing on the bottom edge in
// the middle (the quad stands on the tree base), the crown reaching the top, and green.
TEST(ForestImages, ImpostorFramesTheTreeLikeTheQuad)
{
    NullDevice nd;
    video::IImage* image = nd.driver->createImageFromFile("data/pinebill.png");
    ASSERT_NE(image, nullptr);
    const core::dimension2du size = image->getDimension();
    const u32 w = size.Width, h = size.Height;

    EXPECT_EQ(image->getPixel(0, 0).getAlpha(), 0u);
    EXPECT_EQ(image->getPixel(w - 1, 0).getAlpha(), 0u);
    EXPECT_EQ(image->getPixel(0, h - 1).getAlpha(), 0u);

    u32 minX = w, maxX = 0, minY = h, maxY = 0;
    double red = 0, green = 0, blue = 0;
    u32 opaque = 0;
    for (u32 y = 0; y < h; ++y)
    {
        for (u32 x = 0; x < w; ++x)
        {
            const video::SColor c = image->getPixel(x, y);
            if (c.getAlpha() <= 127)
                continue;
            minX = core::min_(minX, x);
            maxX = core::max_(maxX, x);
            minY = core::min_(minY, y);
            maxY = core::max_(maxY, y);
            red += c.getRed();
            green += c.getGreen();
            blue += c.getBlue();
            ++opaque;
        }
    }
    image->drop();
    ASSERT_GT(opaque, w * h / 10);
    EXPECT_GE(maxY, h - 2);      // stands on the base
    EXPECT_LE(minY, h / 20);     // as tall as the box
    EXPECT_NEAR((minX + maxX) / 2.0, w / 2.0, w / 10.0); // centred on the trunk
    EXPECT_GT(green, red);
    EXPECT_GT(green, blue);
}

TEST(ForestImages, NeedlesHaveAlphaAndBarkTiles)
{
    NullDevice nd;
    video::IImage* leaf = nd.driver->createImageFromFile("data/pineleaf.png");
    ASSERT_NE(leaf, nullptr);
    const core::dimension2du size = leaf->getDimension();
    EXPECT_EQ(leaf->getPixel(0, 0).getAlpha(), 0u);
    EXPECT_GT(leaf->getPixel(size.Width / 2, size.Height / 2).getAlpha(), 127u);
    leaf->drop();

    // Across the wrap, the bark changes no more than between neighbouring rows or columns inside.
    video::IImage* bark = nd.driver->createImageFromFile("data/pinebark.png");
    ASSERT_NE(bark, nullptr);
    const u32 w = bark->getDimension().Width, h = bark->getDimension().Height;
    auto step = [&](u32 x0, u32 y0, u32 x1, u32 y1, u32 n, bool alongX) {
        double sum = 0;
        for (u32 k = 0; k < n; ++k)
        {
            const video::SColor a = alongX ? bark->getPixel(k, y0) : bark->getPixel(x0, k);
            const video::SColor b = alongX ? bark->getPixel(k, y1) : bark->getPixel(x1, k);
            sum += std::abs(static_cast<int>(a.getLuminance()) - static_cast<int>(b.getLuminance()));
        }
        return sum / n;
    };
    double rows = 0, columns = 0;
    for (u32 y = 0; y + 1 < h; ++y)
        rows += step(0, y, 0, y + 1, w, true) / (h - 1);
    for (u32 x = 0; x + 1 < w; ++x)
        columns += step(x, 0, x + 1, 0, h, false) / (w - 1);
    EXPECT_LT(step(0, h - 1, 0, 0, w, true), 2.0 * rows);
    EXPECT_LT(step(w - 1, 0, 0, 0, h, false), 2.0 * columns);
    bark->drop();
}
