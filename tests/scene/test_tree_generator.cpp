// Tree mesh generation: cylinders, ring sizes, child placement, gravity, leaves,
// determinism of the draws and the limits of one mesh buffer.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "files/design_reader.h"
#include "null_device.h"
#include "scene/CTreeGenerator.h"
#include "tree_design.h"

using namespace irr;
using namespace irr::scene;

namespace
{

// Lets unique_ptr hold a reference-counted mesh: at the end of its scope the one reference taken
// over from the generator is given back with drop(), where the default deleter would call delete
// and pass over the count.
struct Dropper
{
    void operator()(IReferenceCounted* object) const { object->drop(); }
};
using TreePtr = std::unique_ptr<STreeMesh, Dropper>;

// Absolute tolerance, not relative to the size compared. Checks on points and lengths further out
// on a tree pass 1e-3 instead.
const float kEps = 1e-4f;

// Holds an engine without a display and one generator. The device is declared before the generator
// because members are built in that order and the generator's constructor takes the device's scene
// manager. The generator is a plain pointer, since some tests drop it and put a fresh one in its
// place; the destructor drops whichever is there last.
class TreeGeneratorTest : public ::testing::Test
{
protected:
    TreeGeneratorTest() : generator(new CTreeGenerator(null.smgr)) {}
    ~TreeGeneratorTest() override { generator->drop(); }

    void load(const std::string& xml) { loadTreeDesign(null.fs, generator, xml); }

    // Returns void because ASSERT_TRUE leaves the function it stands in with a bare return. On a
    // failed load it ends this helper, and the calling test carries on with the failure recorded.
    void loadPine()
    {
        ASSERT_TRUE(loadDesign(generator, null.fs, SKARROW_SOURCE_DIR "/data/pine.xml"));
    }

    // Takes over the reference that generateTree returns, so a test must not drop the mesh again.
    // A cutoff of 0 keeps the geometry of all levels; 1 leaves out the branches of level 1, the
    // finest.
    TreePtr grow(s32 segments, s32 seed, bool leaves, s32 cutoff)
    {
        return TreePtr(generator->generateTree(segments, seed, leaves, cutoff));
    }

    NullDevice null;
    CTreeGenerator* generator;
};

// Compares axis by axis, so a failure names the component that is off and by how much.
void expectNear(const core::vector3df& actual, const core::vector3df& expected, float eps = kEps)
{
    EXPECT_NEAR(actual.X, expected.X, eps);
    EXPECT_NEAR(actual.Y, expected.Y, eps);
    EXPECT_NEAR(actual.Z, expected.Z, eps);
}

// The sizes are compared first so that one index is valid in both arrays. Two empty meshes count
// as the same, which is why a test relying on this should also check that something was grown.
bool sameVertices(const STreeMesh& a, const STreeMesh& b)
{
    const auto& va = a.MeshBuffer->Vertices;
    const auto& vb = b.MeshBuffer->Vertices;
    if (va.size() != vb.size())
        return false;
    for (u32 i = 0; i < va.size(); ++i)
        if (!(va[i].Pos == vb[i].Pos) || !(va[i].Normal == vb[i].Normal) ||
            !(va[i].TCoords == vb[i].TCoords) || va[i].Color != vb[i].Color)
            return false;
    return true;
}

bool sameIndices(const STreeMesh& a, const STreeMesh& b)
{
    const auto& ia = a.MeshBuffer->Indices;
    const auto& ib = b.MeshBuffer->Indices;
    if (ia.size() != ib.size())
        return false;
    for (u32 i = 0; i < ia.size(); ++i)
        if (ia[i] != ib[i])
            return false;
    return true;
}

// Compares leaf by leaf in the order they were made, so the same leaves in another order count as
// different.
bool sameLeaves(const STreeMesh& a, const STreeMesh& b)
{
    if (a.Leaves.size() != b.Leaves.size())
        return false;
    for (u32 i = 0; i < a.Leaves.size(); ++i)
    {
        const STreeLeaf& x = a.Leaves[i];
        const STreeLeaf& y = b.Leaves[i];
        if (!(x.Position == y.Position) || x.Color != y.Color || !(x.Axis == y.Axis) ||
            x.HasAxis != y.HasAxis || !(x.Size == y.Size) || x.Roll != y.Roll)
            return false;
    }
    return true;
}

// Heading of a direction around the up axis, in degrees 0..360.
float headingDegrees(const core::vector3df& d)
{
    // Zero points along +Z and the angle grows towards +X: (1, 0, 0) gives 90. atan2 returns -180
    // to 180, so the negative half is moved up by a full turn: (-1, 0, 0) gives -90 and becomes
    // 270.
    float a = std::atan2(d.X, d.Z) * core::RADTODEG;
    return a < 0.0f ? a + 360.0f : a;
}

// A cone: one branch type at the finest level.
const char* kCone =
    "<tree><root ref='0' levels='1'/>"
    "<branch id='0'><length value='10'/><radius value='2'/><radiusEnd value='0.5'/></branch>"
    "</tree>";

TEST_F(TreeGeneratorTest, SingleConeHasSeamNormalsUvsAndGrowsTheDefaultBox)
{
    load(kCone);
    TreePtr tree = grow(8, 1, true, 0);
    const auto& vertices = tree->MeshBuffer->Vertices;
    const auto& indices = tree->MeshBuffer->Indices;

    // Each of the two rings has 8 + 1 vertices, the extra one closing the seam, so 2 * 9 = 18. The
    // side is 8 quads of two triangles, 8 * 6 = 48 indices; there are no end caps.
    ASSERT_EQ(vertices.size(), 18u);
    ASSERT_EQ(indices.size(), 48u);
    // Leaves were asked for, but the design describes none.
    EXPECT_TRUE(tree->Leaves.empty());

    // Runs to 8 inclusive to take in the seam vertex. The ring starts on +X and turns towards +Z;
    // the tip ring follows the base ring, so vertex 9 + i stands above vertex i.
    for (int i = 0; i <= 8; ++i)
    {
        const float theta = i * core::PI * 2.0f / 8.0f;
        const video::S3DVertex& base = vertices[i];
        const video::S3DVertex& tip = vertices[9 + i];
        expectNear(base.Pos, core::vector3df(2.0f * std::cos(theta), 0.0f, 2.0f * std::sin(theta)));
        // The design's radiusEnd of 0.5 has no effect here, because levels='1' makes the trunk
        // itself the finest level.
        expectNear(tip.Pos, core::vector3df(0.0f, 10.0f, 0.0f)); // the finest level ends in a point
        // The normals point straight out from the axis and are not tilted by the cone's slope. The
        // tip vertices share one point yet stay separate, as each carries its own normal and U.
        expectNear(base.Normal, core::vector3df(std::cos(theta), 0.0f, std::sin(theta)));
        expectNear(tip.Normal, base.Normal);
        EXPECT_NEAR(base.TCoords.X, i / 8.0f, kEps);
        EXPECT_NEAR(tip.TCoords.X, i / 8.0f, kEps);
        EXPECT_EQ(base.TCoords.Y, 0.0f);
        EXPECT_EQ(tip.TCoords.Y, 1.0f);
        EXPECT_EQ(base.Color, video::SColor(0xFFFFFFFF));
    }
    // The seam vertex lies on vertex 0 but closes the texture at U 1.
    expectNear(vertices[8].Pos, vertices[0].Pos);

    // Quad i is the triangles (base i, tip i, base i+1) and (tip i, tip i+1, base i+1). The last
    // quad, i = 7, ends on the seam vertices 8 and 17 instead of going back to 0 and 9; otherwise
    // the texture would run backwards from U 7/8 to 0 across it.
    const u16 firstQuad[] = {0, 9, 1, 9, 10, 1};
    const u16 lastQuad[] = {7, 16, 8, 16, 17, 8};
    for (int i = 0; i < 6; ++i)
    {
        EXPECT_EQ(indices[i], firstQuad[i]);
        EXPECT_EQ(indices[42 + i], lastQuad[i]);
    }

    // The box starts as the engine's default cube and only grows.
    const core::aabbox3df& box = tree->MeshBuffer->BoundingBox;
    // The lower Y is -1 although the cone starts at Y 0: that edge is left over from the default
    // cube, which reaches from -1 to 1 on each axis.
    expectNear(box.MinEdge, core::vector3df(-2.0f, -1.0f, -2.0f));
    expectNear(box.MaxEdge, core::vector3df(2.0f, 10.0f, 2.0f));
}

// A branch type that grows one copy of itself per level: one cylinder per level.
const char* kChain =
    "<tree><root ref='0'/>"
    "<branch id='0'><child ref='0'><count value='1'/></child></branch>"
    "</tree>";

// A requested ring size and the sizes expected at each level of the chain. The request may be too
// small or negative, since the generator has to cope with that too.
struct RingCase
{
    s32 radialSegments;
    std::vector<int> segmentsPerLevel; // trunk first
};

// GoogleTest finds this by argument lookup and prints it in place of the raw bytes of the case.
void PrintTo(const RingCase& c, std::ostream* os) { *os << c.radialSegments << " segments"; }

// Adds GetParam() to the tree fixture, so that load() and grow() can be used in a parameterised
// test.
class TreeRingSizes : public TreeGeneratorTest, public ::testing::WithParamInterface<RingCase>
{
};

TEST_P(TreeRingSizes, RingsShrinkWithTheLevel)
{
    load(kChain);
    // The chain's root names no level count, so the default of 4 applies: cylinder 0 is the trunk
    // at level 4 and cylinder 3 the finest at level 1.
    TreePtr tree = grow(GetParam().radialSegments, 3, false, 0);
    const std::vector<TreeCylinder> cylinders = treeCylinders(*tree->MeshBuffer);
    ASSERT_EQ(cylinders.size(), GetParam().segmentsPerLevel.size());
    u32 vertices = 0;
    for (size_t i = 0; i < cylinders.size(); ++i)
    {
        EXPECT_EQ(cylinders[i].segments, GetParam().segmentsPerLevel[i]) << "level " << 4 - i;
        // Counts the seam vertex of both rings. For 8 segments the sum is 2 * (9 + 7 + 6 + 5) =
        // 54, and matching it shows that the buffer holds no vertices besides the cylinders'.
        vertices += 2 * (cylinders[i].segments + 1);
    }
    EXPECT_EQ(tree->MeshBuffer->Vertices.size(), vertices);
}

// A ring never falls below the three sides that enclose a volume: starting from 4 it reaches 3 at
// the second level and stays there.
INSTANTIATE_TEST_SUITE_P(Levels, TreeRingSizes, ::testing::Values(
    RingCase{8, {8, 6, 5, 4}},
    RingCase{4, {4, 3, 3, 3}},
    RingCase{16, {16, 12, 9, 6}},
    RingCase{2, {3, 3, 3, 3}},   // too few to close a ring: treated as 3
    RingCase{-5, {3, 3, 3, 3}}));

TEST_F(TreeGeneratorTest, PineIsDeterministicPerSeedAndDiffersBetweenSeeds)
{
    loadPine();
    TreePtr a = grow(8, 42, true, 0);
    TreePtr b = grow(8, 42, true, 0);
    TreePtr c = grow(8, 43, true, 0);

    // Without these two checks a generator that grew nothing would pass the comparisons below, as
    // empty meshes compare equal.
    ASSERT_GT(a->MeshBuffer->Vertices.size(), 0u);
    ASSERT_GT(a->Leaves.size(), 0u);
    EXPECT_TRUE(sameVertices(*a, *b));
    EXPECT_TRUE(sameIndices(*a, *b));
    EXPECT_TRUE(sameLeaves(*a, *b));
    EXPECT_FALSE(sameVertices(*a, *c));
    EXPECT_FALSE(sameLeaves(*a, *c));
}

// A tree that switches models with distance must not seem to move its branches. So neither the
// ring size nor the cutoff may change what is drawn from the seed for the branches that both
// models keep.
TEST_F(TreeGeneratorTest, FarModelSharesEveryBranchFrameOfTheNearModel)
{
    loadPine();
    for (s32 seed : {1, 977, 123456})
    {
        TreePtr nearTree = grow(8, seed, true, 0);
        TreePtr farTree = grow(4, seed, false, 1);
        EXPECT_TRUE(farTree->Leaves.empty());

        // The far model leaves out the level-1 branches, which are the ones ending in a point.
        std::vector<TreeCylinder> coarseNear;
        // Leaves out the level-1 branches by their tip radius of 0. The order is kept, so the
        // remaining cylinders can be paired by index with the far model's, which are made in the
        // same order.
        for (const TreeCylinder& c : treeCylinders(*nearTree->MeshBuffer))
            if (c.tipRadius > kEps)
                coarseNear.push_back(c);
        const std::vector<TreeCylinder> far = treeCylinders(*farTree->MeshBuffer);

        ASSERT_EQ(far.size(), coarseNear.size()) << "seed " << seed;
        // More than the trunk has to be left to compare, or the test would say nothing about child
        // placement.
        ASSERT_GT(far.size(), 1u);
        for (size_t i = 0; i < far.size(); ++i)
        {
            SCOPED_TRACE(i);
            expectNear(far[i].baseCentre, coarseNear[i].baseCentre, 1e-3f);
            expectNear(far[i].axis(), coarseNear[i].axis(), 1e-3f);
            EXPECT_NEAR(far[i].length(), coarseNear[i].length(), 1e-3f);
            EXPECT_NEAR(far[i].baseRadius, coarseNear[i].baseRadius, 1e-4f);
            EXPECT_NEAR(far[i].tipRadius, coarseNear[i].tipRadius, 1e-4f);
        }
    }
}

// A trunk with three level-1 twigs, each carrying two leaves at its tip.
const char* kTwigsWithLeaves =
    "<tree><root ref='0' levels='2'/>"
    "<branch id='0'><length value='10'/><radius value='1'/>"
    "  <child ref='1'><count value='3'/><pitch value='60'/></child></branch>"
    "<branch id='1'><length value='4'/>"
    "  <leaf><count value='2'/><width min='1' max='2'/><green min='100' max='200'/></leaf>"
    "</branch></tree>";

TEST_F(TreeGeneratorTest, CutoffLevelOneDropsTwigGeometryButKeepsTheirLeaves)
{
    load(kTwigsWithLeaves);
    TreePtr full = grow(8, 5, true, 0);
    TreePtr cut = grow(8, 5, true, 1);

    // Cylinder 0 is the trunk and 1 to 3 are the twigs. Leaf i belongs to cylinder 1 + i / 2:
    // leaves 0 and 1 to the first twig, 4 and 5 to the third. The tips come from the full tree
    // because the cut one has no twigs to measure.
    const std::vector<TreeCylinder> fullCylinders = treeCylinders(*full->MeshBuffer);
    ASSERT_EQ(fullCylinders.size(), 4u);
    EXPECT_EQ(treeCylinders(*cut->MeshBuffer).size(), 1u);
    ASSERT_EQ(cut->Leaves.size(), 6u);
    // Width and green are ranges, so equal leaves show that a twig without geometry still makes
    // the draws it would make with geometry. Skipping them would change the leaves that follow.
    EXPECT_TRUE(sameLeaves(*full, *cut));

    // Each leaf sits at the tip of its twig (position 1), the twigs in order.
    for (u32 i = 0; i < cut->Leaves.size(); ++i)
        expectNear(cut->Leaves[i].Position, fullCylinders[1 + i / 2].tipCentre, 1e-3f);
}

// The design draws its leaves' width and green from ranges. Turning leaves off must not disturb
// the values drawn for the branches, or a tree would change shape with its foliage.
TEST_F(TreeGeneratorTest, WithoutLeavesTheBranchesStayTheSame)
{
    load(kTwigsWithLeaves);
    TreePtr withLeaves = grow(8, 5, true, 0);
    TreePtr bare = grow(8, 5, false, 0);
    EXPECT_TRUE(bare->Leaves.empty());
    EXPECT_TRUE(sameVertices(*withLeaves, *bare));
}

// Three level twigs at half the trunk's height, a third of a turn apart. Only the heading of the
// first one is left to the seed.
const char* kWhorl =
    "<tree><root ref='0' levels='2'/>"
    "<branch id='0'><length value='10'/><radius value='1'/><radiusEnd value='0.5'/>"
    "  <child ref='1'><count value='3'/><position value='0.5'/><orientation value='120'/>"
    "    <pitch value='90'/></child></branch>"
    "<branch id='1'><length value='4'/><radius value='1'/></branch></tree>";

TEST_F(TreeGeneratorTest, FixedWhorlSpacesChildrenEvenlyFromASeededStart)
{
    load(kWhorl);
    float firstHeading[2] = {};
    const s32 seeds[2] = {1, 2};
    for (int s = 0; s < 2; ++s)
    {
        TreePtr tree = grow(8, seeds[s], false, 0);
        const std::vector<TreeCylinder> c = treeCylinders(*tree->MeshBuffer);
        ASSERT_EQ(c.size(), 4u);
        for (int i = 1; i <= 3; ++i)
        {
            // Position 0.5 on a trunk of length 10 puts the base of each twig at Y 5, and the
            // pitch of 90 turns it level.
            expectNear(c[i].baseCentre, core::vector3df(0.0f, 5.0f, 0.0f), 1e-3f);
            EXPECT_NEAR(c[i].axis().Y, 0.0f, 1e-4f);
            EXPECT_NEAR(c[i].length(), 4.0f * 0.6f, 1e-3f); // the default length scale
            // Radius factor halfway between base (1) and tip (0.5).
            EXPECT_NEAR(c[i].baseRadius, 0.75f, 1e-4f);
        }
        // Cylinder 0 is the trunk, so the steps are taken from 1 to 2 and from 2 to 3. Adding 360
        // before fmod keeps the result positive: from 300 to 60 gives 60 - 300 + 360 = 120, and
        // from 100 to 220 gives 480, which wraps to 120.
        for (int i = 1; i < 3; ++i)
        {
            const float step = std::fmod(headingDegrees(c[i + 1].axis()) -
                                         headingDegrees(c[i].axis()) + 360.0f, 360.0f);
            EXPECT_NEAR(step, 120.0f, 0.01f);
        }
        firstHeading[s] = headingDegrees(c[1].axis());
    }
    // The orientation sets the step between siblings and not the first heading; if it did, every
    // whorl in a forest would face the same way.
    EXPECT_GT(std::fabs(firstHeading[0] - firstHeading[1]), 1.0f);
}

// One tilt and bend, kept as text because they are pasted into the design's XML, with the vertical
// part expected of the child's unit direction.
struct GravityCase
{
    const char* pitch;    // the child's tilt from the upright parent, before the bend
    const char* gravity;
    float directionY;     // upward part of the child's direction after the bend
};

void PrintTo(const GravityCase& c, std::ostream* os)
{
    *os << "pitch " << c.pitch << ", gravity " << c.gravity;
}

class TreeGravity : public TreeGeneratorTest, public ::testing::WithParamInterface<GravityCase>
{
};

TEST_P(TreeGravity, BendsAChildInItsVerticalPlane)
{
    const std::string xml = std::string(
        "<tree><root ref='0' levels='2'/><branch id='0'>"
        "<child ref='1'><count value='1'/><pitch value='") + GetParam().pitch +
        "'/><orientation value='0'/><gravity value='" + GetParam().gravity + "'/></child></branch>"
        "<branch id='1'></branch></tree>";
    load(xml);
    // The seed turns the child to another heading, and the bend must come out the same whichever
    // way it faces.
    for (s32 seed : {7, 8, 9})
    {
        TreePtr tree = grow(8, seed, false, 0);
        const std::vector<TreeCylinder> c = treeCylinders(*tree->MeshBuffer);
        ASSERT_EQ(c.size(), 2u);
        const core::vector3df d = c[1].axis();
        EXPECT_NEAR(d.Y, GetParam().directionY, 1e-3f);
        // Near the vertical the check below would magnify rounding: a Y of 0.9999 instead of 1
        // already gives a flat length of about 0.014, far above the tolerance.
        if (GetParam().directionY > -0.999f && GetParam().directionY < 0.999f)
        {
            // The heading is kept: only the vertical angle changes.
            const core::vector3df flat(d.X, 0.0f, d.Z);
            EXPECT_NEAR(flat.getLength(), std::sqrt(1.0f - d.Y * d.Y), 1e-3f);
        }
    }
}

// The angle from upright moves by the gravity's share of what is left to straight down, or to
// straight up when negative. Pitch 45 with 0.5 gives 45 + 0.5 * 135 = 112.5 degrees; pitch 135
// with -0.5 gives 135 - 0.5 * 135 = 67.5. The expected value is the cosine of that angle.
INSTANTIATE_TEST_SUITE_P(Values, TreeGravity, ::testing::Values(
    GravityCase{"90", "1", -1.0f},
    GravityCase{"90", "-1", 1.0f},
    GravityCase{"90", "0.5", -std::sqrt(0.5f)},
    GravityCase{"90", "-0.5", std::sqrt(0.5f)},
    GravityCase{"90", "0", 0.0f},
    // Tilted children: the bend is a fraction of the way still to go, down or up.
    GravityCase{"45", "1", -1.0f},
    GravityCase{"135", "-1", 1.0f},
    GravityCase{"45", "0.5", std::cos(112.5f * core::DEGTORAD)},
    GravityCase{"135", "-0.5", std::cos(67.5f * core::DEGTORAD)}));

// The same child field written once as a fixed value and once as a range of zero width. Both mean
// the same value, so a difference further on in the tree comes from the number of draws taken.
struct DrawShiftCase
{
    const char* fixedElement;
    const char* rangeElement; // the same value, written as a range
    bool shiftsLaterDraws;
};

void PrintTo(const DrawShiftCase& c, std::ostream* os) { *os << c.rangeElement; }

class TreeDrawShift : public TreeGeneratorTest, public ::testing::WithParamInterface<DrawShiftCase>
{
protected:
    // Grows a trunk with two child descriptions of two children each. The first carries the
    // element under test; the second has ranged length and pitch, so its children reveal how many
    // draws were taken before them.
    TreePtr growWith(const char* element)
    {
        // A new generator starts with no earlier design loaded. The old one is dropped here
        // because the fixture's destructor releases just the one the pointer holds at the end.
        CTreeGenerator* fresh = new CTreeGenerator(null.smgr);
        generator->drop();
        generator = fresh;
        load(std::string("<tree><root ref='0' levels='2'/><branch id='0'>"
                         "<child ref='1'><count value='2'/><pitch value='40'/>") + element +
             "</child><child ref='1'><count value='2'/><lengthScale min='0.2' max='0.9'/>"
             "<pitch min='10' max='80'/></child></branch>"
             "<branch id='1'><length min='2' max='6'/></branch></tree>");
        return grow(8, 11, false, 0);
    }
};

TEST_P(TreeDrawShift, OnlyAFixedPositionSavesADraw)
{
    TreePtr fixedTree = growWith(GetParam().fixedElement);
    TreePtr rangeTree = growWith(GetParam().rangeElement);
    const std::vector<TreeCylinder> a = treeCylinders(*fixedTree->MeshBuffer);
    const std::vector<TreeCylinder> b = treeCylinders(*rangeTree->MeshBuffer);
    // The trunk, two children of the first description at 1 and 2, and two of the second at 3 and
    // 4.
    ASSERT_EQ(a.size(), 5u);
    ASSERT_EQ(b.size(), 5u);
    // The first description's own children are the same either way.
    for (int i = 1; i <= 2; ++i)
        expectNear(a[i].baseCentre, b[i].baseCentre, 1e-4f);
    // The later description draws from where the counter stands.
    const bool same = std::fabs(a[3].length() - b[3].length()) < 1e-4f &&
                      std::fabs(a[4].length() - b[4].length()) < 1e-4f;
    // The lengths of cylinders 3 and 4 come from ranged values, so they agree only if both trees
    // reached the second description with the draws at the same point.
    EXPECT_EQ(same, !GetParam().shiftsLaterDraws);
}

// A fixed position takes no draw while a position range takes one, even a range of zero width. The
// other fields use up their draw either way, so changing one between the two forms leaves the rest
// of the tree alone. Those rows fix the position on both sides to vary one field at a time.
INSTANTIATE_TEST_SUITE_P(Fields, TreeDrawShift, ::testing::Values(
    DrawShiftCase{"<position value='0.5'/>", "<position min='0.5' max='0.5'/>", true},
    DrawShiftCase{"<position value='0.5'/><pitch value='30'/>",
                  "<position value='0.5'/><pitch min='30' max='30'/>", false},
    DrawShiftCase{"<position value='0.5'/><gravity value='0.2'/>",
                  "<position value='0.5'/><gravity min='0.2' max='0.2'/>", false},
    DrawShiftCase{"<position value='0.5'/><orientation value='90'/>",
                  "<position value='0.5'/><orientation min='90' max='90'/>", false},
    DrawShiftCase{"<position value='0.5'/><radiusScale value='0.5'/>",
                  "<position value='0.5'/><radiusScale min='0.5' max='0.5'/>", false}));

TEST_F(TreeGeneratorTest, LeafColourChannelsWrapToEightBitsAndAxisLeavesShiftAlongTheAxis)
{
    load("<tree><root ref='0' levels='1'/><branch id='0'><length value='10'/>"
         "<leaf><red value='256'/><green value='-1'/><blue value='300'/><alpha value='511'/>"
         "<width value='2'/><height value='4'/><scale value='0.5'/><position value='0.5'/>"
         "<roll value='33'/><anchor value='1'/><axis value='0 0 1'/></leaf>"
         "<leaf><position value='0.5'/><anchor value='1'/></leaf>"
         "</branch></tree>");
    TreePtr tree = grow(8, 1, true, 0);
    ASSERT_EQ(tree->Leaves.size(), 2u);

    const STreeLeaf& axisLeaf = tree->Leaves[0];
    // SColor takes alpha first. Each channel keeps its low eight bits: alpha 511 becomes 255, red
    // 256 becomes 0, green -1 becomes 255 and blue 300 becomes 44.
    EXPECT_EQ(axisLeaf.Color, video::SColor(255, 0, 255, 44));
    EXPECT_TRUE(axisLeaf.HasAxis);
    expectNear(axisLeaf.Axis, core::vector3df(0, 0, 1));
    // Half the scaled height along the axis, from the attachment point.
    expectNear(axisLeaf.Position, core::vector3df(0, 5, 1));
    // The scale of 0.5 applies to both sides: width 2 becomes 1 and height 4 becomes 2. Half of
    // that height is the shift of 1 along Z checked above.
    EXPECT_FLOAT_EQ(axisLeaf.Size.Width, 1.0f);
    EXPECT_FLOAT_EQ(axisLeaf.Size.Height, 2.0f);
    EXPECT_FLOAT_EQ(axisLeaf.Roll, 33.0f);

    const STreeLeaf& plainLeaf = tree->Leaves[1];
    EXPECT_FALSE(plainLeaf.HasAxis);
    expectNear(plainLeaf.Axis, core::vector3df(0, 0, 0));
    expectNear(plainLeaf.Position, core::vector3df(0, 5, 0)); // anchor without axis: no shift
    EXPECT_EQ(plainLeaf.Color, video::SColor(0xFFFFFFFF));
}

// The red channel marks the owner: 2 for a twig's leaf, 1 for the trunk's. A branch adds its
// leaves after its children are grown, and that order is part of the result, since leaves are
// compared and digested in sequence.
TEST_F(TreeGeneratorTest, LeavesComeAfterThoseOfTheirDescendants)
{
    load("<tree><root ref='0' levels='2'/>"
         "<branch id='0'><length value='10'/><child ref='1'><count value='2'/></child>"
         "<leaf><position value='0'/><red value='1'/></leaf></branch>"
         "<branch id='1'><leaf><red value='2'/></leaf></branch></tree>");
    TreePtr tree = grow(8, 1, true, 0);
    ASSERT_EQ(tree->Leaves.size(), 3u);
    EXPECT_EQ(tree->Leaves[0].Color.getRed(), 2u);
    EXPECT_EQ(tree->Leaves[1].Color.getRed(), 2u);
    EXPECT_EQ(tree->Leaves[2].Color.getRed(), 1u);
}

TEST_F(TreeGeneratorTest, MissingTrunkOrNoLevelsGiveAnEmptyMeshWithTheDefaultBox)
{
    // A root that refers to a branch type that does not exist, a root with no levels to grow, and
    // a design with no root at all.
    const char* designs[] = {
        "<tree><root ref='5'/><branch id='0'></branch></tree>",
        "<tree><root ref='0' levels='0'/><branch id='0'></branch></tree>",
        "<tree/>",
    };
    for (const char* xml : designs)
    {
        SCOPED_TRACE(xml);
        CTreeGenerator* fresh = new CTreeGenerator(null.smgr);
        generator->drop();
        generator = fresh;
        load(xml);
        TreePtr tree = grow(8, 1, true, 0);
        // Callers get a usable, empty buffer and not a null pointer, so they need no special case
        // for a design that grows nothing.
        ASSERT_NE(tree->MeshBuffer, nullptr);
        EXPECT_EQ(tree->MeshBuffer->Vertices.size(), 0u);
        EXPECT_EQ(tree->MeshBuffer->Indices.size(), 0u);
        EXPECT_TRUE(tree->Leaves.empty());
        expectNear(tree->MeshBuffer->BoundingBox.MinEdge, core::vector3df(-1, -1, -1));
        expectNear(tree->MeshBuffer->BoundingBox.MaxEdge, core::vector3df(1, 1, 1));
    }
}

// The child refers to its own branch type, so only a falling level ends the recursion. The level
// attribute counts as a change to the parent's level: read as an absolute level, 3 would lie below
// the trunk's default of 4 and would be grown.
TEST_F(TreeGeneratorTest, ChildThatDoesNotLowerTheLevelIsNotGrown)
{
    for (const char* level : {"0", "1", "3"})
    {
        SCOPED_TRACE(level);
        CTreeGenerator* fresh = new CTreeGenerator(null.smgr);
        generator->drop();
        generator = fresh;
        load(std::string("<tree><root ref='0'/><branch id='0'><child ref='0' level='") + level +
             "'><count value='2'/></child><leaf></leaf></branch></tree>");
        TreePtr tree = grow(8, 1, true, 0);
        EXPECT_EQ(treeCylinders(*tree->MeshBuffer).size(), 1u);
        EXPECT_EQ(tree->Leaves.size(), 1u);
    }
}

TEST_F(TreeGeneratorTest, OversizedDesignStopsBranchGeometryAtTheIndexLimit)
{
    // 7000 twigs of 12 vertices would need 84,018 vertices; 16-bit indices reach 65,536.
    load("<tree><root ref='0' levels='2'/>"
         "<branch id='0'><child ref='1'><count value='7000'/></child></branch>"
         "<branch id='1'><leaf></leaf></branch></tree>");
    TreePtr tree = grow(8, 1, true, 0);
    const auto& vertices = tree->MeshBuffer->Vertices;
    const auto& indices = tree->MeshBuffer->Indices;

    // After the trunk's 18 vertices there is room for (65536 - 18) / 12 = 5459 whole twigs, which
    // makes 65,526 vertices. The 10 places left are too few for another twig, and none is started.
    // Each twig has 5 quads, hence 30 indices.
    EXPECT_EQ(vertices.size(), 18u + 12u * ((65536u - 18u) / 12u));
    EXPECT_EQ(indices.size(), 48u + 30u * ((65536u - 18u) / 12u));
    u32 highest = 0;
    for (u32 i = 0; i < indices.size(); ++i)
        highest = core::max_(highest, static_cast<u32>(indices[i]));
    // The last vertex is number 65,525, which still fits in 16 bits; the highest index reaching it
    // shows that the indices did not wrap.
    EXPECT_EQ(highest, vertices.size() - 1);
    // Every cylinder that was made is whole: each indexes its own two rings.
    const std::vector<TreeCylinder> cylinders = treeCylinders(*tree->MeshBuffer);
    ASSERT_EQ(cylinders.size(), 1u + (65536u - 18u) / 12u);
    for (size_t i = 1; i < cylinders.size(); ++i)
        ASSERT_EQ(cylinders[i].segments, 5);
    // The leaves of twigs without geometry are still made.
    EXPECT_EQ(tree->Leaves.size(), 7000u);
}

// The measure a far tree keeps (its box sizes its impostor and its reach) must be
// the grown mesh's to the bit, whatever the segments and the cut-off, including a
// design whose branches run into the 16-bit index limit and a ring too fine to keep
// its turns.
TEST_F(TreeGeneratorTest, MeasureMatchesTheGrownMeshToTheBit)
{
    struct Case
    {
        const char* design; // null: the pine
        s32 segments;
        s32 cutoff;
    };
    const char* oversized = "<tree><root ref='0' levels='2'/>"
                            "<branch id='0'><child ref='1'><count value='7000'/></child></branch>"
                            "<branch id='1'><leaf></leaf></branch></tree>";
    const Case cases[] = {{nullptr, 8, 0}, {nullptr, 4, 1}, {nullptr, 3, 2}, {nullptr, 200, 0},
                          {oversized, 8, 0}, {oversized, 100, 0}};
    for (const Case& c : cases)
    {
        if (c.design)
            load(c.design);
        else
            loadPine();
        for (s32 seed : {1, 77, 123457})
        {
            SCOPED_TRACE(testing::Message() << (c.design ? "oversized" : "pine") << " segments "
                                            << c.segments << " cutoff " << c.cutoff << " seed " << seed);
            // Starts inside out, with bounds that no tree has, so a measure that left the box
            // untouched could not match the mesh.
            core::aabbox3df box(1e9f, 1e9f, 1e9f, -1e9f, -1e9f, -1e9f);
            const u32 vertices = generator->measureTree(c.segments, seed, c.cutoff, box);
            // Leaves are grown here although measureTree is not told about them: they are kept
            // apart from the mesh buffer and must not count in its box or its vertices.
            TreePtr tree = grow(c.segments, seed, true, c.cutoff);
            EXPECT_EQ(vertices, tree->MeshBuffer->getVertexCount());
            // Compares bits and not values, so a last-place rounding difference fails, and so does
            // 0.0 against -0.0. This works because the box is six floats with no padding between
            // them.
            EXPECT_EQ(0, std::memcmp(&box, &tree->MeshBuffer->getBoundingBox(), sizeof box));
        }
    }
}

} // namespace

namespace
{
// FNV-1a over the bytes of a grown tree: its vertices, indices, box and leaves, field by field.
struct Digest
{
    // The pinned digests below depend on this start value and on the multiplier; changing either
    // one changes them all.
    unsigned long long value = 1469598103934665603ull;
    void add(const void* data, size_t size)
    {
        const unsigned char* bytes = static_cast<const unsigned char*>(data);
        for (size_t i = 0; i < size; ++i)
            value = (value ^ bytes[i]) * 1099511628211ull;
    }
    // Hashes the object's raw bytes, so it suits types without padding, whose bytes would be
    // indeterminate.
    template <class T>
    void add(const T& item)
    {
        add(&item, sizeof item);
    }
};

// Fields are added one at a time to keep padding, such as that after a leaf's HasAxis flag, out of
// the digest. The order of fields and of sections is part of the value, so rearranging these lines
// would invalidate the pinned numbers.
unsigned long long digestOf(const STreeMesh& tree)
{
    Digest d;
    const auto& vertices = tree.MeshBuffer->Vertices;
    for (u32 i = 0; i < vertices.size(); ++i)
    {
        const video::S3DVertex& v = vertices[i];
        d.add(v.Pos);
        d.add(v.Normal);
        d.add(v.Color.color);
        d.add(v.TCoords);
    }
    const auto& indices = tree.MeshBuffer->Indices;
    for (u32 i = 0; i < indices.size(); ++i)
        d.add(indices[i]);
    d.add(tree.MeshBuffer->getBoundingBox());
    for (u32 i = 0; i < tree.Leaves.size(); ++i)
    {
        const STreeLeaf& leaf = tree.Leaves[i];
        d.add(leaf.Position);
        d.add(leaf.Color.color);
        d.add(leaf.Axis);
        d.add(leaf.HasAxis);
        d.add(leaf.Size);
        d.add(leaf.Roll);
    }
    return d.value;
}
} // namespace

// The pines of a forest are grown again whenever the camera comes back to them, and
// every speed-up of the generator must grow the very same bytes that these digests pin.
TEST_F(TreeGeneratorTest, PinesGrowTheSameBytesAsEver)
{
    // high is the digest of the near model, with 8 segments, leaves and no cutoff; low is that of
    // the far model, with 4 segments, no leaves and cutoff 1.
    struct Case
    {
        s32 seed;
        unsigned long long high, low;
    };
    // Besides ordinary seeds there is a negative one and the largest 32-bit signed one, where a
    // change in how the seed is widened or overflows would show first.
    const Case cases[] = {
        {1, 17588955022019062694ull, 14368762175915468018ull},
        {77, 14772046340234346755ull, 3823541315562552225ull},
        {123457, 17861631136322430092ull, 6792409342024795452ull},
        {-5, 16334328120382755123ull, 11262050903119021009ull},
        {2147483647, 12940440192636264567ull, 2512319136762954650ull},
    };
    // The digests belong to this design as much as to the generator: editing the pine's file
    // changes them too.
    loadPine();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.seed);
        // The grown tree is a temporary that lives until the end of the whole statement, so the
        // digest still reads a valid mesh.
        EXPECT_EQ(digestOf(*grow(8, c.seed, true, 0)), c.high);
        EXPECT_EQ(digestOf(*grow(4, c.seed, false, 1)), c.low);
    }
}

// A tree grows both its models in one walk of its branches; each must be the very
// model its own walk would grow, also where one of them runs into the 16-bit limit.
TEST_F(TreeGeneratorTest, PairGrowsTheSameTwoModelsAsTwoWalks)
{
    struct Case
    {
        const char* design; // null: the pine
        s32 segments, cutoff, twinSegments, twinCutoff;
        bool leaves;
    };
    const char* oversized = "<tree><root ref='0' levels='2'/>"
                            "<branch id='0'><child ref='1'><count value='7000'/></child></branch>"
                            "<branch id='1'><leaf></leaf></branch></tree>";
    // The twin need not be the coarser model: the third row gives it more segments and a lower
    // cutoff. In the last row the tree at 4 segments needs 10 + 7000 * 8 = 56,010 vertices and
    // fits, while the twin at 100 runs out of indices, so each model must keep its own limit and
    // not stop the other.
    const Case cases[] = {{nullptr, 8, 0, 4, 1, true},   {nullptr, 8, 0, 4, 1, false},
                          {nullptr, 3, 2, 12, 0, true},  {oversized, 8, 0, 4, 1, true},
                          {oversized, 4, 0, 100, 0, true}};
    for (const Case& c : cases)
    {
        if (c.design)
            load(c.design);
        else
            loadPine();
        for (s32 seed : {1, 77, -5})
        {
            SCOPED_TRACE(testing::Message() << (c.design ? "oversized" : "pine") << " segments "
                                            << c.segments << "/" << c.twinSegments << " seed " << seed);
            STreeMesh* tree = nullptr;
            STreeMesh* twin = nullptr;
            // The seed comes first here, unlike in generateTree. Both pointers are set by the
            // call, and each mesh carries a reference of its own that the two TreePtrs below give
            // back.
            generator->generateTreePair(seed, c.segments, c.leaves, c.cutoff, c.twinSegments,
                                        c.twinCutoff, tree, twin);
            TreePtr keptTree(tree), keptTwin(twin);
            EXPECT_EQ(digestOf(*tree), digestOf(*grow(c.segments, seed, c.leaves, c.cutoff)));
            // Grown without leaves whatever the case asks for: the leaves flag concerns the first
            // model, and the twin carries none.
            EXPECT_EQ(digestOf(*twin), digestOf(*grow(c.twinSegments, seed, false, c.twinCutoff)));
        }
    }
}
