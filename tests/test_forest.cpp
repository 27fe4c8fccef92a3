// Planting the forest on our terrain: the progress line, where trees stand, what
// they are given, repeatability, a terrain without dry land; and the forest
// images the asset tool makes.
#include "CBillboardGroupSceneNode.h"
#include "CTreeGenerator.h"
#include "CTreeSceneNode.h"
#include "asset_files.h"
#include "design_reader.h"
#include "game.h"
#include "game_world.h"
#include "ground.h"
#include "input.h"
#include "node_ids.h"
#include "null_device.h"
#include "random.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

using namespace irr;
using scene::CTreeSceneNode;

namespace
{
// A game with only what planting needs: our terrain at the game's scale and the pine design.
class ForestTest : public ::testing::Test
{
protected:
    // The order matters: useTerrain reads game->terrain, so the game must exist first, and the
    // generator needs its design before any tree is grown.
    ForestTest()
    {
        game = Game::create(nd.driver, nd.smgr, &input, nd.gui, nd.cursor, nd.fs);
        useTerrain(asset::kHeightMap);
        generator = new scene::CTreeGenerator(nd.smgr);
        loadDesign(generator, nd.fs, asset::kTreeDesign);
        // Rewinds the random sequence last, so each test starts planting from the same point
        // whatever ran before it.
        resetGameRandom();
    }
    // The body runs before the members are destroyed, so the device in nd is still alive while the
    // generator and the game let go of it.
    ~ForestTest() override
    {
        // Gives up the reference that came with new. A test that swaps the generator must leave a
        // live one here.
        generator->drop();
        Game::destroy();
    }

    // Returns void because the fatal ASSERT needs it. A failure leaves only this function, and its
    // caller carries on.
    void useTerrain(const char* heightMap)
    {
        // A second call replaces the terrain; without the removal the old node would stay in the
        // scene beside the new one.
        if (game->terrain)
            game->terrain->remove();
        game->terrain = nd.smgr->addTerrainSceneNode(heightMap, 0, 1);
        ASSERT_NE(game->terrain, nullptr) << heightMap;
        game->terrain->setScale(ground::terrainScale());
    }

    // Plants and returns what it printed.
    std::string plant(int count, int* planted = nullptr)
    {
        // Capturing must start before planting and is ended by GetCapturedStdout below. The text
        // is the return value, so the count goes out through the optional pointer.
        testing::internal::CaptureStdout();
        const int n = game->plantForest(generator, count);
        if (planted)
            *planted = n;
        return testing::internal::GetCapturedStdout();
    }

    // Looks at direct children of the root only. The result is a separate list of pointers, so a
    // caller can remove trees while walking it without upsetting the engine's own child list.
    std::vector<CTreeSceneNode*> trees() const
    {
        std::vector<CTreeSceneNode*> found;
        for (scene::ISceneNode* node : nd.smgr->getRootSceneNode()->getChildren())
            if (node->getType() == scene::ESNT_TREE)
                found.push_back(static_cast<CTreeSceneNode*>(node));
        return found;
    }

    NullDevice nd;
    Input input;
    Game* game = nullptr;
    scene::CTreeGenerator* generator = nullptr;
};

// The engine names a texture by its resolved path.
bool endsWith(const std::string& text, const std::string& tail)
{
    // The size test comes first because the unsigned subtraction would wrap around for a text
    // shorter than the tail.
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

// Splits the output at white space and keeps the tokens that end in a percent sign, sign included:
// "-5% 0% 14%" gives -5, 0, 14. Other words are skipped, but a token ending in % must start with a
// number or stoi throws.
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

// A rejected spot retries the same tree and repeats the last percentage (or -5 before the first).
TEST_F(ForestTest, SmallForestsPrintAPercentageForEveryTree)
{
    // Each round plants into the same scene, so the trees of earlier rounds are still standing.
    for (int count : {20, 7, 1})
    {
        SCOPED_TRACE(count);
        int planted = 0;
        const std::string output = plant(count, &planted);
        EXPECT_EQ(planted, count);

        // Collapses runs of equal neighbours, since retries repeat a percentage: 0, 0, 14, 14, 28
        // becomes 0, 14, 28. With at most 20 trees no two trees share a value, so nothing real is
        // lost.
        std::vector<int> distinct;
        for (int value : percentages(output))
            if (distinct.empty() || distinct.back() != value)
                distinct.push_back(value);
        // Drops the negative value that shows up when the very first spot was rejected.
        if (!distinct.empty() && distinct.front() < 0)
            distinct.erase(distinct.begin());
        // Integer division as in the progress line: 7 trees give 0, 14, 28, 42, 57, 71, 85, and a
        // single tree gives just 0. 100 is never expected.
        std::vector<int> expected;
        for (int i = 0; i < count; ++i)
            expected.push_back(100 * i / count);
        EXPECT_EQ(distinct, expected) << output;
    }
    // 20 + 7 + 1 trees from the three rounds.
    EXPECT_EQ(trees().size(), 28u);
}

TEST_F(ForestTest, ThousandTreesPrintEveryFivePercent)
{
    // Only the progress rule matters here; an empty design keeps the thousand trees cheap.
    generator->drop();
    // The fixture's destructor drops this one in place of the first.
    generator = new scene::CTreeGenerator(nd.smgr);
    const std::string output = plant(1000);
    std::vector<int> distinct;
    for (int value : percentages(output))
        if (distinct.empty() || distinct.back() != value)
            distinct.push_back(value);
    // Twenty values, 0 to 95, so one new value for every fifty trees.
    std::vector<int> expected;
    for (int p = 0; p < 100; p += 5)
        expected.push_back(p);
    EXPECT_EQ(distinct, expected);
    // The progress stays on one line; whoever called the planting writes what ends it.
    EXPECT_EQ(output.find('\n'), std::string::npos);
}

TEST_F(ForestTest, NoTreesPrintNothing)
{
    // Starts at -1 so that a 0 afterwards can only have come from plantForest.
    int planted = -1;
    EXPECT_EQ(plant(0, &planted), "");
    EXPECT_EQ(planted, 0);
    EXPECT_TRUE(trees().empty());
}

TEST_F(ForestTest, TreesStandSunkOnDryLandInsideTheSquare)
{
    plant(60);
    // The size is asserted before the loop, as an empty list would pass every check inside it.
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
        // Asks the terrain for the height under the tree's own spot, so the check holds for any
        // random position. Ground at 3.0 is dry, being above 2.5, and puts the tree at 2.5.
        const float ground = game->terrain->getHeight(p.X, p.Z);
        EXPECT_GT(ground, 2.5f);
        EXPECT_FLOAT_EQ(p.Y, ground - 0.5f);
    }
}

TEST_F(ForestTest, TreesGetBarkLeavesAndDistances)
{
    plant(1);
    ASSERT_EQ(trees().size(), 1u);
    CTreeSceneNode* tree = trees().front();
    // No frame is drawn in this test, so the absolute position has to be brought up to date by
    // hand.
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
    // Half the box's diagonal, the radius of the sphere around it. The distances count from the
    // edge of this sphere, not from the trunk.
    const float r = (box.MaxEdge - box.MinEdge).getLength() * 0.5f;
    // The box is in the tree's own space, so the tree's position is added to reach the world.
    const core::vector3df centre = box.getCenter() + tree->getPosition();
    scene::ICameraSceneNode* camera = nd.smgr->addCameraSceneNode();
    struct Case
    {
        float beyondEdge;
        bool lowDetail;
        bool impostor;
    };
    // One distance on each side of the two limits and one between: 10 is short of 20, 50 lies
    // between 20 and 80, and 100 is past 80.
    const Case cases[] = {{10.0f, false, false}, {50.0f, true, false}, {100.0f, false, true}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.beyondEdge);
        // Moves along x only, so the camera is exactly r + beyondEdge from the centre.
        camera->setPosition(centre + core::vector3df(r + c.beyondEdge, 0, 0));
        camera->updateAbsolutePosition();
        // Stands in for the scene manager's call during a frame; the drawn mesh and the leaves'
        // visibility are read only after it.
        tree->OnRegisterSceneNode();
        const u32 drawn = tree->getDrawnMeshBuffer()->getVertexCount();
        // The impostor is a single quad, so four vertices tell it apart from both tree meshes. Low
        // detail is then fewer vertices than the full mesh but not four, and at full detail both
        // tests are false.
        EXPECT_EQ(drawn == 4, c.impostor);
        EXPECT_EQ(drawn < tree->getVertexCount() && drawn != 4, c.lowDetail);
        EXPECT_EQ(leaves->isVisible(), !c.impostor);
    }
}

TEST_F(ForestTest, TwoRunsPlantTheSameForest)
{
    // Keeps plain values, because the nodes themselves are removed before the runs are compared.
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
        // Rewinding before each run is what makes the second one draw the same numbers as the
        // first.
        resetGameRandom();
        plant(25);
        for (CTreeSceneNode* tree : trees())
        {
            run.push_back({tree->getPosition(), tree->getVertexCount(), tree->getLeafNode()->getBillboardCount()});
            // Clears the scene for the next run; otherwise the second list would hold 50 trees and
            // never match.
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
    // The side is a power of two plus one (32 + 1), the size the engine's terrain expects. Black
    // pixels give height 0 everywhere, below the 2.5 a tree needs.
    video::IImage* flat = nd.driver->createImage(video::ECF_R8G8B8, core::dimension2du(33, 33));
    flat->fill(video::SColor(255, 0, 0, 0));
    const std::string path = folder.file("flat.bmp");
    ASSERT_TRUE(nd.driver->writeImageToFile(flat, path.c_str()));
    flat->drop();
    useTerrain(path.c_str());

    int planted = -1;
    const std::string output = plant(3, &planted);
    EXPECT_EQ(planted, 0);
    EXPECT_TRUE(trees().empty());
    // The leading line break ends the progress line first, so the message stands on a line of its
    // own.
    EXPECT_NE(output.find("\nPlanted only 0 of 3 trees"), std::string::npos) << output;
    EXPECT_EQ(output.back(), '\n');

    // No terrain at all (its height map failed to load): say so, plant nothing.
    game->terrain->remove();
    // remove() has taken the node out of the scene, so the pointer must not be used again; null is
    // how planting learns there is no terrain.
    game->terrain = nullptr;
    EXPECT_NE(plant(3, &planted).find("No trees planted"), std::string::npos);
    EXPECT_EQ(planted, 0);
}

// The whole world with no trees: "Generating 0 Trees:" and "Done." meet on one line.
TEST(ForestWorld, NoTreesLineReadsGeneratingZeroTreesDone)
{
    // Capturing spans the world's whole life: the inner block destroys it before the text is read.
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

    // The minimums start too high and the maximums at 0, so the first opaque pixel sets all four.
    u32 minX = w, maxX = 0, minY = h, maxY = 0;
    double red = 0, green = 0, blue = 0;
    u32 opaque = 0;
    for (u32 y = 0; y < h; ++y)
    {
        for (u32 x = 0; x < w; ++x)
        {
            const video::SColor c = image->getPixel(x, y);
            // Counts a pixel only when its alpha is in the upper half, the same cut the
            // alpha-reference material makes when drawing.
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
    // Fatal, because with no opaque pixel the bounds below would still hold their starting values.
    ASSERT_GT(opaque, w * h / 10);
    // Rows count downwards, so h - 1 is the bottom one; one empty row is allowed.
    EXPECT_GE(maxY, h - 2);      // stands on the base
    EXPECT_LE(minY, h / 20);     // as tall as the box
    // In an image 100 wide the middle of the opaque part must lie between 40 and 60.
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
    // Mean brightness difference between two lines of n pixels. With alongX it compares rows y0
    // and y1 and ignores x0 and x1; without it, columns x0 and x1, ignoring the rows.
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
    // Averages over the h - 1 pairs of neighbouring rows; the columns below go the same way with w
    // - 1 pairs.
    for (u32 y = 0; y + 1 < h; ++y)
        rows += step(0, y, 0, y + 1, w, true) / (h - 1);
    for (u32 x = 0; x + 1 < w; ++x)
        columns += step(x, 0, x + 1, 0, h, false) / (w - 1);
    // The last row meets the first when the texture repeats. If rows inside differ by 6 on
    // average, the seam must stay under 12.
    EXPECT_LT(step(0, h - 1, 0, 0, w, true), 2.0 * rows);
    EXPECT_LT(step(w - 1, 0, 0, 0, h, false), 2.0 * columns);
    bark->drop();
}
