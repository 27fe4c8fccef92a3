// The leaf billboard group: box growth, near and far aiming, roll, axis quads,
// shading, the shared material and the 16-bit index limit.
#include "null_device.h"
#include "scene/CBillboardGroupSceneNode.h"

#include <gtest/gtest.h>

using namespace irr;
using scene::CBillboardGroupSceneNode;

namespace
{
// Opens up the vertex array, which the engine only ever reads through render.
class ProbeGroup : public CBillboardGroupSceneNode
{
public:
    explicit ProbeGroup(scene::ISceneManager* smgr)
        : CBillboardGroupSceneNode(smgr->getRootSceneNode(), smgr, -1)
    {
    }
    const core::vector3df& corner(u32 i) const { return MeshBuffer.Vertices[i].Pos; }
    video::SColor colour(u32 i) const { return MeshBuffer.Vertices[i].Color; }
    u32 vertexCount() const { return MeshBuffer.Vertices.size(); }
    u32 indexCount() const { return MeshBuffer.Indices.size(); }
    u16 index(u32 i) const { return MeshBuffer.Indices[i]; }
    f32 radius() const { return Radius; }

    core::array<core::vector3df> corners() const
    {
        core::array<core::vector3df> all;
        for (u32 i = 0; i < vertexCount(); ++i)
            all.push_back(corner(i));
        return all;
    }
};

class BillboardGroupTest : public ::testing::Test
{
protected:
    BillboardGroupTest() : group(new ProbeGroup(nd.smgr)) {}
    ~BillboardGroupTest() override { group->drop(); }

    // A camera whose transformation is current, as after the engine's animation pass.
    scene::ICameraSceneNode* cameraAt(const core::vector3df& position,
                                      const core::vector3df& rotation = core::vector3df())
    {
        if (!camera)
            camera = nd.smgr->addCameraSceneNode(0, position);
        moveCamera(position, rotation);
        return camera;
    }
    void moveCamera(const core::vector3df& position, const core::vector3df& rotation = core::vector3df())
    {
        camera->setPosition(position);
        camera->setRotation(rotation);
        camera->updateAbsolutePosition();
    }

    NullDevice nd;
    ProbeGroup* group;
    scene::ICameraSceneNode* camera = nullptr;
};

void expectNear(const core::vector3df& actual, const core::vector3df& expected, const char* what)
{
    EXPECT_NEAR(actual.X, expected.X, 1e-4f) << what;
    EXPECT_NEAR(actual.Y, expected.Y, 1e-4f) << what;
    EXPECT_NEAR(actual.Z, expected.Z, 1e-4f) << what;
}

bool sameCorners(const core::array<core::vector3df>& a, const core::array<core::vector3df>& b)
{
    if (a.size() != b.size())
        return false;
    for (u32 i = 0; i < a.size(); ++i)
        if (a[i] != b[i])
            return false;
    return true;
}
} // namespace

TEST_F(BillboardGroupTest, BoxGrowsFromTheDefaultCubeByTheLargerSide)
{
    group->addBillboard(core::vector3df(10, 0, 0), core::dimension2df(2, 1));

    const core::aabbox3df& box = group->getBoundingBox();
    EXPECT_EQ(box.MinEdge, core::vector3df(-1, -2, -2));
    EXPECT_EQ(box.MaxEdge, core::vector3df(12, 2, 2));
    EXPECT_FLOAT_EQ(group->radius(), core::vector3df(13, 4, 4).getLength() * 0.5f);
}

TEST_F(BillboardGroupTest, QuadsStayDegenerateWithoutACamera)
{
    group->addBillboard(core::vector3df(3, 4, 5), core::dimension2df(2, 2));
    group->updateBillboards();
    for (u32 i = 0; i < 4; ++i)
        EXPECT_EQ(group->corner(i), core::vector3df(3, 4, 5));
    // Winding b, b+1, b+2, b+2, b+3, b.
    const u16 expected[] = {0, 1, 2, 2, 3, 0};
    ASSERT_EQ(group->indexCount(), 6u);
    for (u32 i = 0; i < 6; ++i)
        EXPECT_EQ(group->index(i), expected[i]);
}

// A camera looking along +z sees H to the right and V up: vertex 0 is the top-left corner.
TEST_F(BillboardGroupTest, NearQuadsFaceTheCameraAndRollTurnsThem)
{
    struct Case
    {
        f32 roll;
        core::vector3df topLeft, topRight, bottomRight, bottomLeft;
    };
    // A 2 x 4 quad at node position (5, 0, 0), seen from 10 units in front.
    const Case cases[] = {
        {0.0f, {4, 2, 0}, {6, 2, 0}, {6, -2, 0}, {4, -2, 0}},
        {90.0f, {3, -1, 0}, {3, 1, 0}, {7, 1, 0}, {7, -1, 0}},    // H' = V, V' = -H
        {180.0f, {6, -2, 0}, {4, -2, 0}, {4, 2, 0}, {6, 2, 0}},   // upside down
    };
    group->setPosition(core::vector3df(5, 0, 0));
    group->updateAbsolutePosition();
    for (const Case& c : cases)
        group->addBillboard(core::vector3df(0, 0, 0), core::dimension2df(2, 4), c.roll);
    cameraAt(core::vector3df(5, 0, -10));

    group->updateBillboards();

    for (u32 i = 0; i < 3; ++i)
    {
        SCOPED_TRACE(cases[i].roll);
        expectNear(group->corner(4 * i), cases[i].topLeft, "top-left");
        expectNear(group->corner(4 * i + 1), cases[i].topRight, "top-right");
        expectNear(group->corner(4 * i + 2), cases[i].bottomRight, "bottom-right");
        expectNear(group->corner(4 * i + 3), cases[i].bottomLeft, "bottom-left");
    }
}

TEST_F(BillboardGroupTest, AxisQuadTurnsOnlyAboutItsAxis)
{
    group->addBillboardWithAxis(core::vector3df(0, 0, 0), core::dimension2df(2, 4),
                                core::vector3df(0, 1, 0));

    // From the side the quad stands along the axis.
    cameraAt(core::vector3df(0, 0, -10));
    group->updateBillboards();
    expectNear(group->corner(0), core::vector3df(-1, 2, 0), "side top-left");
    expectNear(group->corner(2), core::vector3df(1, -2, 0), "side bottom-right");

    // Seen along its axis it collapses to zero width.
    moveCamera(core::vector3df(0, 10, 0));
    group->updateBillboards();
    EXPECT_EQ(group->corner(0), group->corner(1));
    EXPECT_EQ(group->corner(3), group->corner(2));
}

// Far groups share one orientation: two quads side by side get the same H direction.
TEST_F(BillboardGroupTest, SharedFacingStartsExactlyAtRadiusPlus256)
{
    group->addBillboard(core::vector3df(-0.5f, 0, 0), core::dimension2df(1, 1));
    group->addBillboard(core::vector3df(0.5f, 0, 0), core::dimension2df(1, 1));
    const core::vector3df centre = group->getBoundingBox().getCenter();
    const f32 farDistance = group->radius() + 256.0f;

    struct Case
    {
        f32 distance;
        bool shared;
    };
    const Case cases[] = {{farDistance, true}, {farDistance - 0.01f, false}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.distance);
        // Near, the two quads see slightly different view directions.
        cameraAt(centre + core::vector3df(0, 0, -c.distance), core::vector3df());
        group->updateBillboards();
        const core::vector3df h0 = group->corner(1) - group->corner(0);
        const core::vector3df h1 = group->corner(5) - group->corner(4);
        EXPECT_EQ((h0 - h1).getLength() < 1e-5f, c.shared);
        EXPECT_GT(h0.getLength(), 0.5f);
    }
}

// Near, the quads turn again once the camera has moved 3 % of its distance from the
// group (under two degrees of turn, which changes no leaf's look): 50 units away, 1.4
// units keep them, 1.6 re-aim them; so does a turn of the camera's up axis by as much.
TEST_F(BillboardGroupTest, NearGroupRebuildsOnceTheViewTurnedNoticeably)
{
    // At 50 units, 1.5 units of move turn the view by 3 %; a roll of the camera by
    // 1.72 degrees turns its up axis by as much.
    struct Case
    {
        f32 move;
        f32 roll; // degrees
        bool rebuilt;
    };
    const Case cases[] = {{1.4f, 0.0f, false}, {1.6f, 0.0f, true}, {0.0f, 1.6f, false},
                          {0.0f, 1.8f, true}, {1.0f, 1.0f, false}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "move " << c.move << " roll " << c.roll);
        ProbeGroup* near = new ProbeGroup(nd.smgr);
        near->addBillboard(core::vector3df(0, 0, 0), core::dimension2df(2, 2));
        near->addBillboard(core::vector3df(1, 0, 0), core::dimension2df(1, 1));
        const core::vector3df centre = near->getBoundingBox().getCenter();
        cameraAt(centre + core::vector3df(0, 0, -50));
        near->updateBillboards();
        const core::array<core::vector3df> before = near->corners();

        moveCamera(centre + core::vector3df(c.move, 0, -50), core::vector3df(0, 0, c.roll));
        near->updateBillboards();
        EXPECT_EQ(!sameCorners(before, near->corners()), c.rebuilt);
        // A billboard added since is placed at the next rebuild, however little the camera moved.
        near->addBillboard(core::vector3df(0, 1, 0), core::dimension2df(1, 1));
        near->updateBillboards();
        EXPECT_NE(near->corners()[8], near->corners()[10]);
        near->remove();
        near->drop();
    }
}

// Walking at a group, or nodding at it, turns its leaves only as far as they stand off the
// line to its centre, so the quads are kept longer than when walking past it or rolling;
// but whenever they are kept, each still faces the camera within the turn a move across
// the view allows, and lies where a fresh aim would put it.
TEST_F(BillboardGroupTest, KeptQuadsFaceTheCameraWhicheverWayItMovedOrTurned)
{
    struct Case
    {
        core::vector3df move;
        core::vector3df rotation; // degrees
        bool rebuilt;
    };
    // Leaves within some 5 units of the centre, seen from 50 units straight ahead.
    const Case cases[] = {
        {{0.0f, 0.0f, 3.0f}, {}, false},   // straight at it, twice what re-aims a move across
        {{0.0f, 0.0f, -3.0f}, {}, false},  // straight away
        {{1.2f, 0.0f, 1.2f}, {}, false},   // aslant
        {{1.6f, 0.0f, 0.0f}, {}, true},    // across
        {{0.0f, 1.6f, 0.0f}, {}, true},    // across, upwards
        {{0.0f, 0.0f, 12.0f}, {}, true},   // so far at it that the outer leaves' view turned
        {{0.0f, 0.0f, 46.0f}, {}, true},   // into the crown
        {{}, {3.0f, 0.0f, 0.0f}, false},   // a nod: the up axis tips along the view
        {{}, {0.0f, 0.0f, 3.0f}, true},    // a roll: it tips across
    };
    const core::vector3df leaves[] = {{0, 0, 0}, {2, 2, 0}, {-2, 1, 2}, {1, -2, -2}, {-2, -2, 2}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "move " << c.move.X << " " << c.move.Y << " " << c.move.Z
                                        << " turn " << c.rotation.X << " " << c.rotation.Z);
        ProbeGroup* crown = new ProbeGroup(nd.smgr);
        ProbeGroup* fresh = new ProbeGroup(nd.smgr);
        for (u32 i = 0; i < 5; ++i)
        {
            crown->addBillboard(leaves[i], core::dimension2df(1, 1), 25.0f * i);
            fresh->addBillboard(leaves[i], core::dimension2df(1, 1), 25.0f * i);
        }
        const core::vector3df centre = crown->getBoundingBox().getCenter();
        cameraAt(centre + core::vector3df(0, 0, -50));
        crown->updateBillboards();
        const core::array<core::vector3df> before = crown->corners();

        const core::vector3df eye = centre + core::vector3df(0, 0, -50) + c.move;
        moveCamera(eye, c.rotation);
        crown->updateBillboards();
        fresh->updateBillboards();
        const core::array<core::vector3df> after = crown->corners();
        EXPECT_EQ(!sameCorners(before, after), c.rebuilt);

        const f32 distance = eye.getDistanceFrom(centre);
        for (u32 i = 0; i < 5; ++i)
        {
            const core::vector3df* q = &after[4 * i];
            const core::vector3df facing = (q[1] - q[0]).crossProduct(q[3] - q[0]).normalize();
            const core::vector3df view = (eye - leaves[i]).normalize();
            EXPECT_LE(facing.crossProduct(view).getLength(),
                      0.03f * distance / eye.getDistanceFrom(leaves[i]) + 1e-4f) << "leaf " << i;
            for (u32 k = 0; k < 4; ++k)
                EXPECT_LE(q[k].getDistanceFrom(fresh->corner(4 * i + k)), 0.03f) << "leaf " << i;
        }
        fresh->remove();
        fresh->drop();
        crown->remove();
        crown->drop();
    }
}

TEST_F(BillboardGroupTest, FarGroupRebuildsOnlyAfterTheCameraMovedSqrt1000)
{
    struct Case
    {
        f32 move;
        bool rebuilt;
    };
    const Case cases[] = {{30.0f, false}, {32.0f, true}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.move);
        ProbeGroup* far = new ProbeGroup(nd.smgr);
        far->addBillboard(core::vector3df(0, 5, 0), core::dimension2df(2, 2));
        far->addBillboard(core::vector3df(3, 0, 1), core::dimension2df(1, 1));
        cameraAt(core::vector3df(0, 0, -400));
        far->updateBillboards();
        const core::array<core::vector3df> before = far->corners();

        moveCamera(core::vector3df(c.move, 0, -400));
        far->updateBillboards();
        EXPECT_EQ(!sameCorners(before, far->corners()), c.rebuilt);
        far->remove();
        far->drop();
    }
}

TEST_F(BillboardGroupTest, ShadingDarkensTheLitSideAndKeepsAlpha)
{
    const video::SColor colour(200, 100, 50, 25);
    group->addBillboard(core::vector3df(0, 5, 0), core::dimension2df(1, 1), 0.0f, colour);
    group->addBillboard(core::vector3df(0, -5, 0), core::dimension2df(1, 1), 0.0f, colour);
    group->addBillboard(core::vector3df(5, 0, 0), core::dimension2df(1, 1), 0.0f, colour);

    group->applyVertexShadows(core::vector3df(0, -1, 0), 1.0f, 0.5f);

    const video::SColor expected[] = {colour, video::SColor(200, 0, 0, 0), video::SColor(200, 50, 25, 12)};
    for (u32 i = 0; i < 12; ++i)
        EXPECT_EQ(group->colour(i).color, expected[i / 4].color) << "vertex " << i;

    group->resetVertexShadows();
    for (u32 i = 0; i < 12; ++i)
        EXPECT_EQ(group->colour(i).color, colour.color) << "vertex " << i;
}

TEST_F(BillboardGroupTest, OneSharedMaterialWithoutLighting)
{
    EXPECT_EQ(group->getMaterialCount(), 1u);
    EXPECT_EQ(&group->getMaterial(5), &group->getMaterial(0));
    EXPECT_FALSE(group->getMaterial(0).Lighting);
}

TEST_F(BillboardGroupTest, FullGroupRefusesFurtherBillboards)
{
    for (u32 i = 0; i < CBillboardGroupSceneNode::MaxBillboards; ++i)
        group->addBillboard(core::vector3df(0, 0, 0), core::dimension2df(1, 1));
    group->addBillboard(core::vector3df(0, 0, 0), core::dimension2df(1, 1));
    group->addBillboardWithAxis(core::vector3df(0, 0, 0), core::dimension2df(1, 1),
                                core::vector3df(0, 1, 0));

    EXPECT_EQ(group->getBillboardCount(), 16384u);
    EXPECT_EQ(group->vertexCount(), 65536u);
    EXPECT_EQ(group->index(group->indexCount() - 2), 65535);
}

TEST_F(BillboardGroupTest, RegistersOnlyWhenVisible)
{
    group->addBillboard(core::vector3df(0, 0, 0), core::dimension2df(1, 1));
    cameraAt(core::vector3df(0, 0, -10));
    group->setVisible(false);
    nd.driver->beginScene();
    nd.smgr->drawAll();
    nd.driver->endScene();
    // Hidden: drawAll never rendered the group, so its quad is still degenerate.
    EXPECT_EQ(group->corner(0), group->corner(2));

    group->setVisible(true);
    nd.driver->beginScene();
    nd.smgr->drawAll();
    nd.driver->endScene();
    EXPECT_NE(group->corner(0), group->corner(2));
}

// The group tests its own box against the view's planes: out of view it is neither
// registered nor re-aimed, even where the engine's coarser box test would let it
// through (beside the camera); a group set to no culling is always drawn.
TEST_F(BillboardGroupTest, GroupOutOfViewIsNotReaimed)
{
    struct Case
    {
        const char* what;
        core::vector3df eye, target;
        scene::E_CULLING_TYPE culling;
        bool drawn;
    };
    const Case cases[] = {
        {"ahead", {0, 0, -10}, {0, 0, 100}, scene::EAC_BOX, true},
        {"beside", {0, 0, -10}, {100, 0, -10}, scene::EAC_BOX, false},
        {"behind", {0, 0, -10}, {0, 0, -100}, scene::EAC_BOX, false},
        {"beside, not culled", {0, 0, -10}, {100, 0, -10}, scene::EAC_OFF, true},
        // The box's corner just reaches past the edge of the view.
        {"by a corner", {0, 0, -10}, {-9, 0, 0}, scene::EAC_BOX, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        ProbeGroup* probe = new ProbeGroup(nd.smgr);
        probe->addBillboard(core::vector3df(0, 0, 0), core::dimension2df(1, 1));
        probe->setAutomaticCulling(c.culling);
        cameraAt(c.eye)->setTarget(c.target);
        nd.driver->beginScene();
        nd.smgr->drawAll();
        nd.driver->endScene();
        // Only a rendered group has its quad placed.
        EXPECT_EQ(probe->corner(0) != probe->corner(2), c.drawn);
        probe->remove();
        probe->drop();
    }
}
