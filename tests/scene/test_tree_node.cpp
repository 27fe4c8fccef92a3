// The tree node: which representation is drawn at which distance, leaf
// visibility, the impostor quad, mesh references and the empty tree.
#include "files/design_reader.h"
#include "null_device.h"
#include "scene/CBillboardGroupSceneNode.h"
#include "scene/CTreeDetailCache.h"
#include "scene/CTreeGenerator.h"
#include "scene/CTreeSceneNode.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

using namespace irr;
using scene::CTreeSceneNode;
using scene::STreeMesh;

namespace
{
// Opens up what only the renderer sees.
class ProbeTree : public CTreeSceneNode
{
public:
    ProbeTree(scene::ISceneManager* smgr, const core::vector3df& position = core::vector3df(),
              const core::vector3df& scale = core::vector3df(1, 1, 1))
        : CTreeSceneNode(smgr->getRootSceneNode(), smgr, -1, position, core::vector3df(), scale)
    {
    }
    f32 radius() const { return Radius; }
    const core::vector3df& impostorCorner(u32 i) const { return BillboardMeshBuffer.Vertices[i].Pos; }
    const scene::IMeshBuffer* impostor() const { return &BillboardMeshBuffer; }
};

// Counts what the engine asks it to draw.
class CountingTree : public ProbeTree
{
public:
    using ProbeTree::ProbeTree;
    void render() override
    {
        ++renders;
        ProbeTree::render();
    }
    int renders = 0;
};

// A mesh record with a few vertices and a chosen box; the box is all the node measures.
STreeMesh* makeMesh(u32 vertices, const core::aabbox3df& box, u32 leaves)
{
    STreeMesh* mesh = new STreeMesh();
    mesh->MeshBuffer = new scene::CMeshBuffer<video::S3DVertex>();
    for (u32 i = 0; i < vertices; ++i)
        mesh->MeshBuffer->Vertices.push_back(video::S3DVertex());
    mesh->MeshBuffer->BoundingBox = box;
    for (u32 i = 0; i < leaves; ++i)
    {
        scene::STreeLeaf leaf;
        leaf.Position.set(0, 5, 0);
        leaf.Color = video::SColor(255, 40, 90, 30);
        leaf.Axis.set(0, i % 2, 0);
        leaf.HasAxis = i % 2 == 1;
        leaf.Size.set(2, 2);
        leaf.Roll = 0;
        mesh->Leaves.push_back(leaf);
    }
    return mesh;
}

// The box centre lies on the y axis, so a camera on the x axis through it is at an exact distance.
const core::aabbox3df kTreeBox(-2, -1, -2, 2, 9, 2);

class TreeNodeTest : public ::testing::Test
{
protected:
    TreeNodeTest()
        : high(makeMesh(30, kTreeBox, 4)), low(makeMesh(10, kTreeBox, 0)),
          texture(nd.driver->addTexture(core::dimension2du(4, 4), "impostor"))
    {
    }
    ~TreeNodeTest() override
    {
        high->drop();
        low->drop();
    }

    scene::ICameraSceneNode* cameraAt(const core::vector3df& position)
    {
        if (!camera)
            camera = nd.smgr->addCameraSceneNode(0, position);
        camera->setPosition(position);
        camera->updateAbsolutePosition();
        return camera;
    }

    NullDevice nd;
    STreeMesh* high;
    STreeMesh* low;
    video::ITexture* texture;
    scene::ICameraSceneNode* camera = nullptr;
};
} // namespace

// Ranges count from the tree's edge, the box centre being at (0, 4, 0); equality counts as near.
TEST_F(TreeNodeTest, DistanceChoosesMeshImpostorAndLeaves)
{
    enum Drawn { High, Low, Impostor };
    enum Reach { Centre, Mid, PastMid, Far, PastFar };
    struct Case
    {
        Reach reach;
        bool withTexture;
        bool withLow;
        Drawn drawn;
        bool leaves;
    };
    const Case cases[] = {
        {Centre, true, true, High, true},
        {Mid, true, true, High, true},
        {PastMid, true, true, Low, true},
        {Far, true, true, Low, true},
        {PastFar, true, true, Impostor, false},
        {PastMid, false, true, Low, true},
        {PastFar, false, true, Low, false},
        {PastMid, true, false, High, true},
        {PastFar, false, false, High, false},
        {PastFar, true, false, Impostor, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "reach " << c.reach << " texture " << c.withTexture
                                        << " low " << c.withLow);
        ProbeTree* tree = new ProbeTree(nd.smgr);
        tree->setup(high, c.withLow ? low : nullptr, c.withTexture ? texture : nullptr);
        tree->setDistances(20, 80);
        const f32 r = tree->radius();
        const f32 distances[] = {0.0f, r + 20.0f, r + 20.0f + 0.01f, r + 80.0f, r + 80.0f + 0.01f};
        cameraAt(core::vector3df(distances[c.reach], 4, 0));

        tree->OnRegisterSceneNode();

        const scene::IMeshBuffer* expected[] = {high->MeshBuffer, low->MeshBuffer, tree->impostor()};
        EXPECT_EQ(tree->getDrawnMeshBuffer(), expected[c.drawn]);
        ASSERT_NE(tree->getLeafNode(), nullptr);
        EXPECT_EQ(tree->getLeafNode()->isVisible(), c.leaves);
        tree->remove();
        tree->drop();
    }
}

TEST_F(TreeNodeTest, WithoutACameraTheFullTreeIsDrawn)
{
    ProbeTree* tree = new ProbeTree(nd.smgr, core::vector3df(5000, 0, 0));
    tree->setup(high, low, texture);
    tree->setDistances(20, 80);
    tree->OnRegisterSceneNode();
    EXPECT_EQ(tree->getDrawnMeshBuffer(), high->MeshBuffer);
    EXPECT_TRUE(tree->getLeafNode()->isVisible());
    tree->drop();
}

// A tree draws itself only when what it draws reaches into the view, tested against
// the view's planes; its leaves test their own box, so needles reaching into the view
// past the branches are drawn even when the branches are not.
TEST_F(TreeNodeTest, OnlyWhatReachesIntoTheViewIsDrawn)
{
    struct Case
    {
        const char* what;
        core::vector3df eye, target;
        bool branches, leaves;
    };
    const Case cases[] = {
        {"looking at it", {0, 4, -30}, {0, 4, 0}, true, true},
        // Within the frustum's bounding box, which is all the engine tests, but beside the view.
        {"beside", {0, 4, -30}, {-100, 4, -30}, false, false},
        // Branches behind the camera, the needle tuft at x = 6 ahead of it.
        {"needles only", {4, 4, 0}, {100, 4, 0}, false, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        high->Leaves[0].Position.set(6, 4, 0);
        CountingTree* tree = new CountingTree(nd.smgr);
        tree->setup(high, low, texture);
        tree->setDistances(20, 80);
        cameraAt(c.eye)->setTarget(c.target);
        nd.driver->beginScene();
        nd.smgr->drawAll();
        nd.driver->endScene();
        EXPECT_EQ(tree->renders > 0, c.branches);
        // The test meshes have no triangles: whatever was drawn came from the leaves.
        EXPECT_EQ(nd.driver->getPrimitiveCountDrawn() > 0, c.leaves);
        tree->remove();
        tree->drop();
    }
}

// However the impostor is turned, its quad lies within the bounds the tree is culled by.
TEST_F(TreeNodeTest, DrawnBoundsHoldTheImpostorFromEverySide)
{
    ProbeTree* tree = new ProbeTree(nd.smgr, core::vector3df(10, 0, 20), core::vector3df(2, 3, 2));
    tree->setup(high, low, texture);
    tree->setDistances(20, 80);
    for (int degrees = 0; degrees < 360; degrees += 15)
    {
        SCOPED_TRACE(degrees);
        const f32 a = degrees * core::DEGTORAD;
        cameraAt(core::vector3df(10 + 300 * std::cos(a), 40, 20 + 300 * std::sin(a)));
        tree->OnRegisterSceneNode();
        ASSERT_EQ(tree->getDrawnMeshBuffer(), tree->impostor());
        tree->updateBillboard();
        core::aabbox3df bounds = tree->getDrawnBounds();
        bounds.MinEdge -= core::vector3df(1e-4f, 1e-4f, 1e-4f);
        bounds.MaxEdge += core::vector3df(1e-4f, 1e-4f, 1e-4f);
        for (u32 i = 0; i < 4; ++i)
            EXPECT_TRUE(bounds.isPointInside(tree->impostorCorner(i))) << i;
    }
    tree->remove();
    tree->drop();
}

// Node at (10, 0, 20) scaled (2, 3, 2), camera straight in front along +z: the quad stands on
// the base, 10 x 3 high, half as wide as |(4, 4)| x |(2, 0, 2)| x 0.71428573, h to the viewer's left.
// It turns again once the eye moved across by 4 % of its distance, near or far.
TEST_F(TreeNodeTest, ImpostorStandsOnTheBaseAndTurnsOnceTheEyeMovedAFewDegrees)
{
    ProbeTree* tree = new ProbeTree(nd.smgr, core::vector3df(10, 0, 20), core::vector3df(2, 3, 2));
    tree->setup(high, low, texture);
    tree->setDistances(20, 80);
    cameraAt(core::vector3df(10, 0, -180));
    tree->OnRegisterSceneNode();
    ASSERT_EQ(tree->getDrawnMeshBuffer(), tree->impostor());
    tree->render();

    const f32 half = 16.0f * 0.71428573f * 0.5f;
    const core::vector3df expected[] = {
        {10 + half, 0, 20}, {10 + half, 30, 20}, {10 - half, 30, 20}, {10 - half, 0, 20}};
    for (u32 i = 0; i < 4; ++i)
    {
        EXPECT_NEAR(tree->impostorCorner(i).X, expected[i].X, 1e-4f) << i;
        EXPECT_NEAR(tree->impostorCorner(i).Y, expected[i].Y, 1e-4f) << i;
        EXPECT_NEAR(tree->impostorCorner(i).Z, expected[i].Z, 1e-4f) << i;
    }

    struct Case
    {
        f32 distance; // in front of the base
        f32 move;     // across
        bool reaimed;
    };
    // 4 % of sqrt(200^2 + 7^2) is 8.0, of sqrt(800^2 + 31^2) 32.0.
    const Case cases[] = {{200.0f, 7.0f, false}, {200.0f, 9.0f, true}, {800.0f, 31.0f, false},
                          {800.0f, 33.0f, true}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.move << " at " << c.distance);
        cameraAt(core::vector3df(10, 0, 20 - c.distance));
        tree->OnRegisterSceneNode();
        tree->render(); // re-aims only if the last case moved far enough
        cameraAt(core::vector3df(10, 0, 20 - c.distance));
        tree->OnRegisterSceneNode();
        tree->render(); // aimed here now whatever came before
        const core::vector3df before = tree->impostorCorner(0);

        cameraAt(core::vector3df(10 + c.move, 0, 20 - c.distance));
        tree->OnRegisterSceneNode();
        tree->render();
        EXPECT_EQ(tree->impostorCorner(0) != before, c.reaimed);
    }
    tree->remove();
    tree->drop();
}

// A narrowed impostor brings its top corners in and takes the middle of the image's
// top edge with them: every point of the image keeps its place on the quad.
TEST_F(TreeNodeTest, NarrowedImpostorKeepsTheImageInPlace)
{
    ProbeTree* tree = new ProbeTree(nd.smgr, core::vector3df(10, 0, 20), core::vector3df(2, 3, 2));
    tree->setup(high, low, texture);
    tree->setDistances(20, 80);
    tree->setImpostorTopWidth(0.25f);
    cameraAt(core::vector3df(10, 0, -180));
    tree->OnRegisterSceneNode();
    tree->render();

    const f32 half = 16.0f * 0.71428573f * 0.5f;
    const video::S3DVertex* quad = static_cast<const video::S3DVertex*>(tree->impostor()->getVertices());
    // Corners 0 and 3 stand on the ground, 1 and 2 at the top.
    EXPECT_NEAR(quad[3].Pos.X - quad[0].Pos.X, -2.0f * half, 1e-4f);
    EXPECT_NEAR(quad[2].Pos.X - quad[1].Pos.X, -0.5f * half, 1e-4f);
    EXPECT_NEAR(quad[1].Pos.X + quad[2].Pos.X, 20.0f, 1e-4f); // still about the trunk
    // The top edge, a quarter as wide, holds the middle quarter of the image's top.
    EXPECT_EQ(quad[1].TCoords, core::vector2df(0.375f, 0.0f));
    EXPECT_EQ(quad[2].TCoords, core::vector2df(0.625f, 0.0f));
    EXPECT_EQ(quad[0].TCoords, core::vector2df(0.0f, 1.0f));
    EXPECT_EQ(quad[3].TCoords, core::vector2df(1.0f, 1.0f));
    tree->remove();
    tree->drop();
}

TEST_F(TreeNodeTest, HoldsTheMeshBuffersNotTheRecords)
{
    ProbeTree* tree = new ProbeTree(nd.smgr);
    scene::IMeshBuffer* highBuffer = high->MeshBuffer;
    highBuffer->grab();
    tree->setup(high, low, texture);
    EXPECT_EQ(highBuffer->getReferenceCount(), 3); // record, node and ours
    high->drop();
    high = makeMesh(12, kTreeBox, 0);
    EXPECT_EQ(highBuffer->getReferenceCount(), 2);

    // A second setup lets go of the old buffer and the old leaves.
    tree->setup(high, low, texture);
    EXPECT_EQ(highBuffer->getReferenceCount(), 1);
    EXPECT_EQ(tree->getLeafNode(), nullptr);
    EXPECT_TRUE(tree->getChildren().empty());
    EXPECT_EQ(tree->getVertexCount(), 12u);
    highBuffer->drop();

    const s32 before = low->MeshBuffer->getReferenceCount();
    tree->remove();
    tree->drop();
    EXPECT_EQ(low->MeshBuffer->getReferenceCount(), before - 1);
}

TEST_F(TreeNodeTest, LeavesBecomeOneChildGroupInTreeSpace)
{
    ProbeTree* tree = new ProbeTree(nd.smgr);
    tree->setup(high, low, texture);
    scene::CBillboardGroupSceneNode* leaves = tree->getLeafNode();
    ASSERT_NE(leaves, nullptr);
    EXPECT_EQ(leaves->getParent(), tree);
    EXPECT_EQ(leaves->getBillboardCount(), high->Leaves.size());
    EXPECT_EQ(leaves->getReferenceCount(), 1); // only the children list
    core::array<scene::ISceneNode*> groups; // tools find the leaves by type
    nd.smgr->getSceneNodesFromType(scene::ESNT_BILLBOARD_GROUP, groups, tree);
    ASSERT_EQ(groups.size(), 1u);
    EXPECT_EQ(groups[0], leaves);
    EXPECT_EQ(&tree->getMaterial(3), &tree->getMaterial(0));
    EXPECT_EQ(tree->getMaterialCount(), 1u);
    tree->remove();
    tree->drop();
}

// Registered, drawn or measured before setup, the node is an empty tree.
TEST_F(TreeNodeTest, EmptyTreeBeforeSetup)
{
    ProbeTree* tree = new ProbeTree(nd.smgr);
    cameraAt(core::vector3df(3000, 0, 0));
    EXPECT_EQ(tree->getVertexCount(), 0u);
    EXPECT_EQ(tree->getLeafNode(), nullptr);
    EXPECT_FALSE(tree->getBoundingBox().isEmpty());
    tree->OnRegisterSceneNode();
    tree->render();
    EXPECT_EQ(tree->getDrawnMeshBuffer(), nullptr);

    tree->setup(static_cast<scene::CTreeGenerator*>(nullptr), 7, texture);
    tree->OnRegisterSceneNode();
    tree->render();
    EXPECT_EQ(tree->getVertexCount(), 0u);
    tree->remove();
    tree->drop();
}

// A small design: a trunk with three leafy boughs.
TEST_F(TreeNodeTest, SetupGrowsBothModelsFromOneSeed)
{
    scene::CTreeGenerator* generator = new scene::CTreeGenerator(nd.smgr);
    auto* trunk = new scene::CTreeGenerator::SBranch();
    trunk->Id = 1;
    scene::CTreeGenerator::SBranchChild bough;
    bough.Ref = 2;
    bough.Count = scene::SValueRange<s32>(3);
    trunk->Children.push_back(bough);
    auto* boughType = new scene::CTreeGenerator::SBranch();
    boughType->Id = 2;
    boughType->Leaves.push_back(scene::CTreeGenerator::SBranchLeaf());
    generator->addBranch(trunk);
    generator->addBranch(boughType);
    generator->setRootIdRef(1);

    ProbeTree* tree = new ProbeTree(nd.smgr);
    tree->setup(generator, 42, texture);
    tree->setDistances(20, 80);

    STreeMesh* near = generator->generateTree(8, 42, true, 0);
    STreeMesh* far = generator->generateTree(4, 42, false, 1);
    EXPECT_EQ(tree->getVertexCount(), near->MeshBuffer->getVertexCount());
    ASSERT_NE(tree->getLeafNode(), nullptr);
    EXPECT_EQ(tree->getLeafNode()->getBillboardCount(), near->Leaves.size());

    // Between the middle and the far range: the low-detail model.
    cameraAt(tree->getBoundingBox().getCenter() + core::vector3df(tree->radius() + 50.0f, 0, 0));
    tree->OnRegisterSceneNode();
    ASSERT_NE(tree->getDrawnMeshBuffer(), nullptr);
    EXPECT_EQ(tree->getDrawnMeshBuffer()->getVertexCount(), far->MeshBuffer->getVertexCount());
    EXPECT_LT(far->MeshBuffer->getVertexCount(), near->MeshBuffer->getVertexCount());

    near->drop();
    far->drop();
    tree->remove();
    tree->drop();
    generator->drop();
}

// Pines from the game's own design, planted as the game plants them: each is first
// needed as an impostor with the camera at 95 units, inside the 100 units the
// quad waits for before it turns again. The quad must stand on the tree's base,
// as tall as its mesh, from that first frame and after every setup.
TEST_F(TreeNodeTest, APineFirstDrawnAsAnImpostorStandsOnItsBase)
{
    scene::CTreeGenerator* generator = new scene::CTreeGenerator(nd.smgr);
    io::IXMLReader* reader = createDesignReader(nd.fs, "data/pine.xml");
    ASSERT_NE(reader, nullptr);
    generator->loadFromXML(reader);
    reader->drop();

    const core::vector3df base(300, 12, 700);
    ProbeTree* tree = new ProbeTree(nd.smgr, base);
    tree->updateAbsolutePosition();
    cameraAt(base + core::vector3df(-95, 0, 0));
    for (s32 seed : {1234, 987, 5})
    {
        SCOPED_TRACE(seed);
        tree->setup(generator, seed, texture); // a new pine in the same spot
        tree->setDistances(20, 80);
        tree->OnRegisterSceneNode();
        ASSERT_EQ(tree->getDrawnMeshBuffer(), tree->impostor()) << "radius " << tree->radius();
        tree->render();

        const core::aabbox3df& box = tree->getBoundingBox();
        const f32 height = box.MaxEdge.Y - box.MinEdge.Y;
        const core::vector3df foot = (tree->impostorCorner(0) + tree->impostorCorner(3)) * 0.5f;
        EXPECT_LT(foot.getDistanceFrom(base), 1e-3f);
        for (u32 top : {1u, 2u})
            EXPECT_NEAR(tree->impostorCorner(top).Y, base.Y + height, 1e-3f) << top;
        // Facing the camera: its width runs across the view, along z here.
        EXPECT_GT(tree->impostorCorner(0).getDistanceFrom(tree->impostorCorner(3)), height * 0.2f);
        EXPECT_NEAR(tree->impostorCorner(0).X, base.X, 1e-3f);
    }
    tree->remove();
    tree->drop();
    generator->drop();
}

namespace
{
// Pines of the game's design that grow their detail only near the camera.
class PineDetailTest : public TreeNodeTest
{
protected:
    PineDetailTest() : generator(new scene::CTreeGenerator(nd.smgr))
    {
        io::IXMLReader* reader = createDesignReader(nd.fs, "data/pine.xml");
        generator->loadFromXML(reader);
        reader->drop();
    }
    ~PineDetailTest() override { generator->drop(); }

    ProbeTree* pine(s32 seed, const core::vector3df& at, scene::CTreeDetailCache* cache = nullptr)
    {
        ProbeTree* tree = new ProbeTree(nd.smgr, at);
        tree->updateAbsolutePosition();
        tree->setup(generator, seed, texture, cache);
        tree->setDistances(20, 80);
        tree->drop(); // the scene root keeps it
        return tree;
    }

    // Stands the camera the distance beyond the tree's far range from its centre, then registers it.
    void cameraBeyondFarRange(ProbeTree* tree, f32 beyond)
    {
        const core::vector3df centre = tree->getBoundingBox().getCenter() + tree->getPosition();
        cameraAt(centre + core::vector3df(tree->radius() + 80.0f + beyond, 0, 0));
        tree->OnRegisterSceneNode();
    }

    static bool sameBytes(const void* a, const void* b, size_t size) { return std::memcmp(a, b, size) == 0; }

    scene::CTreeGenerator* generator;
};
} // namespace

// Far away a pine holds only its measure; near, it grows exactly the meshes and leaves
// the generator makes for its seed; gone well away, it lets them go; back, it grows the same.
TEST_F(PineDetailTest, DetailGrowsNearIsLetGoFarAndComesBackTheSame)
{
    const s32 seed = 4242;
    STreeMesh* near = generator->generateTree(8, seed, true, 0);
    ProbeTree* tree = pine(seed, core::vector3df(300, 10, 300));
    EXPECT_FALSE(tree->hasDetail());
    EXPECT_TRUE(tree->getChildren().empty());
    EXPECT_TRUE(sameBytes(&tree->getBoundingBox(), &near->MeshBuffer->getBoundingBox(), sizeof(core::aabbox3df)));
    EXPECT_EQ(tree->getVertexCount(), near->MeshBuffer->getVertexCount());

    struct Step
    {
        f32 beyond; // units beyond the far range
        bool detail;
    };
    // Grown within 20 units beyond the far range, kept up to 60, let go past that.
    const Step steps[] = {{200, false}, {61, false}, {19, true}, {59, true}, {61, false}, {5, true}};
    for (const Step& step : steps)
    {
        SCOPED_TRACE(step.beyond);
        cameraBeyondFarRange(tree, step.beyond);
        EXPECT_EQ(tree->hasDetail(), step.detail);
        EXPECT_EQ(tree->getChildren().size(), step.detail ? 1u : 0u);
    }

    cameraBeyondFarRange(tree, -80.0f - tree->radius()); // at the centre: the high-detail mesh
    const scene::IMeshBuffer* drawn = tree->getDrawnMeshBuffer();
    ASSERT_NE(drawn, nullptr);
    ASSERT_EQ(drawn->getVertexCount(), near->MeshBuffer->getVertexCount());
    EXPECT_TRUE(sameBytes(drawn->getVertices(), near->MeshBuffer->getVertices(),
                          drawn->getVertexCount() * sizeof(video::S3DVertex)));
    ASSERT_EQ(drawn->getIndexCount(), near->MeshBuffer->getIndexCount());
    EXPECT_TRUE(sameBytes(drawn->getIndices(), near->MeshBuffer->getIndices(), drawn->getIndexCount() * sizeof(u16)));
    EXPECT_EQ(tree->getLeafNode()->getBillboardCount(), near->Leaves.size());
    near->drop();
    tree->remove();
}

// The leaf material and id given before the leaves exist reach every group grown.
TEST_F(PineDetailTest, LeafMaterialAndIdOutliveTheGroups)
{
    ProbeTree* tree = pine(77, core::vector3df(500, 10, 500));
    tree->setID(2);
    tree->getLeafMaterial().MaterialType = video::EMT_TRANSPARENT_ALPHA_CHANNEL_REF;
    tree->getLeafMaterial().setTexture(0, texture);
    for (int round = 0; round < 2; ++round)
    {
        SCOPED_TRACE(round);
        cameraBeyondFarRange(tree, 0.0f);
        scene::CBillboardGroupSceneNode* leaves = tree->getLeafNode();
        ASSERT_NE(leaves, nullptr);
        EXPECT_EQ(leaves->getID(), 2);
        EXPECT_EQ(leaves->getMaterial(0).MaterialType, video::EMT_TRANSPARENT_ALPHA_CHANNEL_REF);
        EXPECT_EQ(leaves->getMaterial(0).getTexture(0), texture);
        EXPECT_FALSE(leaves->getMaterial(0).Lighting);
        cameraBeyondFarRange(tree, 500.0f);
        EXPECT_FALSE(tree->hasDetail());
    }
    tree->remove();
}

// More trees near the camera than the cache holds: never more than its capacity hold
// detail, the tree being drawn always does, and the farthest of the others lets it go.
TEST_F(PineDetailTest, CacheHoldsNoMoreThanItsCapacity)
{
    scene::CTreeDetailCache* cache = new scene::CTreeDetailCache(2);
    ProbeTree* trees[3];
    for (int i = 0; i < 3; ++i)
        trees[i] = pine(10 + i, core::vector3df(100.0f + 10.0f * i, 10, 100), cache);
    cache->drop(); // the trees hold it
    cameraAt(core::vector3df(90, 14, 100)); // nearest to tree 0, farthest from tree 2
    for (int pass = 0; pass < 2; ++pass)
        for (ProbeTree* tree : trees)
        {
            tree->OnRegisterSceneNode();
            EXPECT_TRUE(tree->hasDetail());
            EXPECT_LE(cache->getTreeCount(), 2u);
            u32 holding = 0;
            for (ProbeTree* other : trees)
                holding += other->hasDetail() ? 1 : 0;
            EXPECT_EQ(holding, cache->getTreeCount());
        }
    // The last pass ended on tree 2, which took the detail of tree 1 (farther than tree 0).
    EXPECT_TRUE(trees[0]->hasDetail());
    EXPECT_FALSE(trees[1]->hasDetail());
    EXPECT_TRUE(trees[1]->getChildren().empty());
    for (ProbeTree* tree : trees)
        tree->remove();
}
