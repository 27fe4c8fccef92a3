// The forest cell: culled as a whole, far trees drawn as one batch, near trees
// registered one by one, and the detail of trees it no longer shows let go first.
#include "files/design_reader.h"
#include "null_device.h"
#include "scene/CBillboardGroupSceneNode.h"
#include "scene/CForestCellSceneNode.h"
#include "scene/CTreeDetailCache.h"
#include "scene/CTreeGenerator.h"
#include "scene/CTreeSceneNode.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

using namespace irr;
using scene::CForestCellSceneNode;
using scene::CTreeSceneNode;

namespace
{
// Real pines of the game's design in cells of their own.
class ForestCellTest : public ::testing::Test
{
protected:
    ForestCellTest()
        : generator(new scene::CTreeGenerator(nd.smgr)),
          texture(nd.driver->addTexture(core::dimension2du(4, 4), "impostor"))
    {
        io::IXMLReader* reader = createDesignReader(nd.fs, "data/pine.xml");
        generator->loadFromXML(reader);
        reader->drop();
        camera = nd.smgr->addCameraSceneNode();
    }
    ~ForestCellTest() override { generator->drop(); }

    // A cell holding a pine at each spot, as the game plants them.
    CForestCellSceneNode* cell(const std::vector<core::vector3df>& spots,
                               scene::CTreeDetailCache* cache = nullptr)
    {
        CForestCellSceneNode* cell = new CForestCellSceneNode(nd.smgr->getRootSceneNode(), nd.smgr);
        cell->drop(); // the scene root keeps it
        s32 seed = 100;
        for (const core::vector3df& spot : spots)
        {
            CTreeSceneNode* tree = new CTreeSceneNode(cell, nd.smgr, -1);
            tree->setup(generator, seed++, texture, cache);
            tree->setDistances(20, 80);
            tree->setPosition(spot);
            tree->drop(); // the cell keeps it
        }
        return cell;
    }

    static std::vector<CTreeSceneNode*> trees(CForestCellSceneNode* cell)
    {
        std::vector<CTreeSceneNode*> found;
        for (scene::ISceneNode* node : cell->getChildren())
            found.push_back(static_cast<CTreeSceneNode*>(node));
        return found;
    }

    // One frame seen from the eye towards the target.
    void frameFrom(const core::vector3df& eye, const core::vector3df& target)
    {
        camera->setPosition(eye);
        camera->setTarget(target);
        camera->updateAbsolutePosition();
        nd.driver->beginScene(true, true, video::SColor(0));
        nd.smgr->drawAll();
        nd.driver->endScene();
    }

    NullDevice nd;
    scene::CTreeGenerator* generator;
    video::ITexture* texture;
    scene::ICameraSceneNode* camera;
};
} // namespace

// Far and in view the cell draws its trees' impostors itself and leaves the trees
// alone; near, each tree measures the camera and grows its detail; out of view,
// nothing of the cell is visited.
TEST_F(ForestCellTest, FarCellDrawsOneBatchNearCellItsTreesUnseenCellNothing)
{
    const core::vector3df middle(300, 10, 300);
    struct Case
    {
        const char* name;
        core::vector3df eye;    // from the middle
        core::vector3df target; // from the middle
        bool batch;
        bool treesVisited;
    };
    const Case cases[] = {
        {"far, in view", {400, 4, 0}, {0, 4, 0}, true, false},
        {"near, in view", {30, 4, 0}, {0, 4, 0}, false, true},
        {"near, behind the camera", {30, 4, 0}, {100, 4, 0}, false, false},
        {"far, behind the camera", {400, 4, 0}, {500, 4, 0}, false, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        CForestCellSceneNode* forest = cell({middle, middle + core::vector3df(0, 0, 8),
                                             middle + core::vector3df(-6, 0, -5)});
        frameFrom(middle + c.eye, middle + c.target);
        EXPECT_EQ(forest->drawsBatch(), c.batch);
        for (CTreeSceneNode* tree : trees(forest))
        {
            EXPECT_EQ(tree->getCameraDistanceSQ() > 0.0, c.treesVisited);
            EXPECT_EQ(tree->hasDetail(), c.treesVisited);
        }
        forest->remove();
    }
}

// Trees that grew detail and are then left behind the camera must give it up before
// the trees now in view do: a tree drawn in this frame that lost its leaves would
// leave the scene a leaf group it had already let go.
TEST_F(ForestCellTest, TreesLeftBehindGiveUpTheirDetailFirst)
{
    scene::CTreeDetailCache* cache = new scene::CTreeDetailCache(2);
    CForestCellSceneNode* behind =
        cell({core::vector3df(100, 10, 100), core::vector3df(100, 10, 108)}, cache);
    CForestCellSceneNode* ahead =
        cell({core::vector3df(100, 10, 260), core::vector3df(108, 10, 262)}, cache);
    cache->drop(); // the trees hold it

    frameFrom(core::vector3df(85, 14, 104), core::vector3df(100, 14, 104));
    for (CTreeSceneNode* tree : trees(behind))
        EXPECT_TRUE(tree->hasDetail());
    for (CTreeSceneNode* tree : trees(ahead))
        EXPECT_FALSE(tree->hasDetail());

    frameFrom(core::vector3df(104, 14, 225), core::vector3df(104, 14, 300));
    for (CTreeSceneNode* tree : trees(ahead))
        EXPECT_TRUE(tree->hasDetail());
    for (CTreeSceneNode* tree : trees(behind))
        EXPECT_FALSE(tree->hasDetail());
    EXPECT_LE(cache->getTreeCount(), 2u);
    behind->remove();
    ahead->remove();
}

// The needles reach past the branches: a cell whose trees' branches are all out of
// view still draws the needles that reach into it. Seen from just past the branches'
// box, looking away from the tree, only needles can be in view.
TEST_F(ForestCellTest, NeedlesReachingPastTheBranchesAreDrawn)
{
    const core::vector3df middle(300, 10, 300);
    CForestCellSceneNode* forest = cell({middle});
    CTreeSceneNode* pine = trees(forest)[0];
    frameFrom(middle + core::vector3df(30, 4, 0), middle); // grows the detail
    ASSERT_NE(pine->getLeafNode(), nullptr);
    const core::aabbox3df branches = pine->getTransformedBoundingBox();
    const core::aabbox3df needles = pine->getLeafNode()->getTransformedBoundingBox();
    ASSERT_GT(needles.MaxEdge.X, branches.MaxEdge.X + 0.1f);

    camera->setNearValue(0.01f);
    const core::vector3df eye(branches.MaxEdge.X + 0.05f, needles.getCenter().Y, needles.getCenter().Z);
    frameFrom(eye, eye + core::vector3df(100, 0, 0)); // the cell takes in the needles
    frameFrom(eye, eye + core::vector3df(100, 0, 0));
    EXPECT_GT(nd.driver->getPrimitiveCountDrawn(), 0u);
}

// The cell batches its impostors from exactly where each of its trees would draw its
// own impostor: at the impostor distance from a tree's centre the tree still draws its
// mesh (equality counts as near), a hundredth beyond it the cell takes over.
TEST_F(ForestCellTest, BatchBeginsWhereTheTreesOwnImpostorsWould)
{
    struct Case
    {
        float beyond;
        bool batch;
    };
    const Case cases[] = {{0.0f, false}, {0.01f, true}, {-0.01f, false}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.beyond);
        CForestCellSceneNode* forest = cell({{300, 10, 300}});
        CTreeSceneNode* pine = trees(forest)[0];
        frameFrom({600, 14, 300}, {300, 14, 300}); // settles the cell
        const core::vector3df centre = pine->getWorldCentre();
        const core::vector3df eye = centre + core::vector3df(pine->getImpostorDistance() + c.beyond, 0, 0);
        frameFrom(eye, centre);
        EXPECT_EQ(forest->drawsBatch(), c.batch);
        if (!c.batch)
            EXPECT_NE(pine->getDrawnMeshBuffer(), &pine->getImpostorMeshBuffer());
        forest->remove();
    }
}

// Narrowing the trees' impostors after the cell built its batch reaches the batch:
// its quads take the narrowed corners with the image's texture coordinates, never
// the narrowed corners with the whole image squeezed into them.
TEST_F(ForestCellTest, BatchFollowsTheTreesNarrowedImpostors)
{
    const core::vector3df middle(300, 10, 300);
    CForestCellSceneNode* forest = cell({middle, middle + core::vector3df(0, 0, 8)});
    const core::vector3df eye = middle + core::vector3df(400, 4, 0);
    frameFrom(eye, middle);
    ASSERT_TRUE(forest->drawsBatch());

    for (CTreeSceneNode* tree : trees(forest))
        tree->setImpostorTopWidth(0.25f);
    frameFrom(eye, middle);
    ASSERT_TRUE(forest->drawsBatch());
    const scene::CMeshBuffer<video::S3DVertex>& batch = forest->getBatchMeshBuffer();
    ASSERT_EQ(batch.getVertexCount(), 8u);
    for (u32 t = 0; t < 2; ++t)
    {
        SCOPED_TRACE(t);
        const video::S3DVertex* quad = &batch.Vertices[4 * t];
        video::S3DVertex aimed[4];
        trees(forest)[t]->aimImpostor(eye, aimed);
        for (u32 k = 0; k < 4; ++k)
        {
            EXPECT_EQ(quad[k].Pos, aimed[k].Pos) << k;
            EXPECT_EQ(quad[k].TCoords, trees(forest)[t]->getImpostorMeshBuffer().Vertices[k].TCoords) << k;
        }
        EXPECT_EQ(quad[1].TCoords.X, 0.375f);
    }
}

// However the eye goes round far trees, walking past them or flying the menu's
// circle, every impostor drawn faces it within a few degrees, whether the cell
// batches them or each tree draws its own: a quad turned away shows as a sliver,
// and its narrowed top as a leaning spike.
TEST_F(ForestCellTest, ImpostorsFaceTheEyeWhereverItGoes)
{
    const core::vector3df middle(300, 10, 300);
    const float sinLimit = std::sin(5.0f * core::DEGTORAD);
    struct Path
    {
        const char* name;
        bool circle; // round the trees at 150 units, else past them at 150 units
        bool batched;
    };
    const Path paths[] = {
        {"walking past a batched cell", false, true},
        {"circling a batched cell", true, true},
        {"walking past trees drawing their own impostors", false, false},
        {"circling trees drawing their own impostors", true, false},
    };
    for (const Path& p : paths)
    {
        SCOPED_TRACE(p.name);
        CForestCellSceneNode* forest =
            cell({middle, middle + core::vector3df(0, 0, 8), middle + core::vector3df(6, 0, -5)});
        if (!p.batched)
            nd.smgr->addEmptySceneNode(forest); // not a tree: the cell batches nothing
        float worst = 0.0f;
        int drawn = 0;
        for (int step = 0; step <= 300; ++step)
        {
            const float t = step / 300.0f;
            const float angle = 2.0f * core::PI * t;
            const core::vector3df eye =
                p.circle ? middle + core::vector3df(150.0f * std::cos(angle), 4, 150.0f * std::sin(angle))
                         : middle + core::vector3df(150.0f, 4, 300.0f * t - 150.0f);
            frameFrom(eye, middle);
            ASSERT_EQ(forest->drawsBatch(), p.batched);
            for (u32 t = 0; t < 3; ++t)
            {
                CTreeSceneNode* tree = trees(forest)[t];
                const video::S3DVertex* quad = p.batched ? &forest->getBatchMeshBuffer().Vertices[4 * t]
                                                         : tree->getImpostorMeshBuffer().Vertices.const_pointer();
                if (!p.batched && tree->getDrawnMeshBuffer() != &tree->getImpostorMeshBuffer())
                    continue;
                core::vector3df across = quad[3].Pos - quad[0].Pos;
                core::vector3df toEye = eye - (quad[0].Pos + quad[3].Pos) * 0.5f;
                toEye.Y = 0.0f;
                across.normalize();
                toEye.normalize();
                worst = std::max(worst, std::fabs(across.dotProduct(toEye)));
                ++drawn;
            }
        }
        EXPECT_GT(drawn, 300) << "the impostors were not drawn";
        EXPECT_LE(worst, sinLimit) << "an impostor faced " << std::asin(worst) * core::RADTODEG
                                   << " degrees away";
        forest->remove();
    }
}
