// Reading tree designs: the element rules of the loader, value ranges, the number
// list reader, and the draw rule that resolves ranges.
#include <gtest/gtest.h>

#include <functional>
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

typedef CTreeGenerator::SBranch Branch;

// Gives every test its own generator, built on the scene manager of a null device. Loading
// accumulates in that generator, so a test that calls load twice sees the effect of both
// documents.
class TreeLoaderTest : public ::testing::Test
{
protected:
    TreeLoaderTest() : generator(new CTreeGenerator(null.smgr)) {}
    // drop() gives back the reference that new created. It runs in the destructor body, while the
    // device member is still alive.
    ~TreeLoaderTest() override { generator->drop(); }

    void load(const std::string& xml) { loadTreeDesign(null.fs, generator, xml); }

    // Copies the branch pointers in list order so that checks can index them; the Irrlicht list
    // offers only iteration. The generator still owns the branches, so the pointers are valid no
    // longer than it is.
    std::vector<Branch*> branches() const
    {
        std::vector<Branch*> out;
        for (auto it = generator->Branches.begin(); it != generator->Branches.end(); ++it)
            out.push_back(*it);
        return out;
    }

    // Must stay declared before generator: members are initialised in declaration order, and the
    // constructor reads null.smgr to build the generator.
    NullDevice null;
    CTreeGenerator* generator;
};

struct LoaderCase
{
    const char* name;
    const char* xml;
    // Returns void because the ASSERT_ macros leave the enclosing function with a plain return. A
    // failed ASSERT_ therefore ends the check before it can index a branch that isn't there.
    std::function<void(CTreeGenerator&, const std::vector<Branch*>&)> check;
};

const LoaderCase kLoaderCases[] = {
    {"NoRootMakesTheFirstBranchWithoutIdTheTrunk",
     "<d><branch id='4'></branch><branch><length value='3'/></branch><branch></branch></d>",
     [](CTreeGenerator& g, const std::vector<Branch*>& b) {
         ASSERT_EQ(b.size(), 3u);
         EXPECT_EQ(g.RootIdRef, -1);
         // Both b[1] and b[2] lack an id and so match -1; the lookup settles on the earlier one.
         // b[0] has id 4 and is passed over.
         EXPECT_EQ(g.getBranchWithId(g.RootIdRef), b[1]);
         EXPECT_EQ(g.Levels, 4);
     }},
    {"RootWithoutRefSelectsZero", "<d><root/><branch id='0'></branch></d>",
     [](CTreeGenerator& g, const std::vector<Branch*>&) {
         // A root element without ref selects 0, unlike a document with no root element, which
         // leaves -1.
         EXPECT_EQ(g.RootIdRef, 0);
         EXPECT_EQ(g.Levels, 4);
     }},
    {"LaterRootOverridesButKeepsLevelsUnlessGiven",
     "<d><root ref='1' levels='2'/><root ref='2'/></d>",
     [](CTreeGenerator& g, const std::vector<Branch*>&) {
         EXPECT_EQ(g.RootIdRef, 2);
         // The second root gives no levels, so the 2 from the first one stays rather than going
         // back to the default 4.
         EXPECT_EQ(g.Levels, 2);
     }},
    {"RootInsideABranchIsIgnored",
     "<d><root ref='1'/><branch id='1'><root ref='5' levels='9'/></branch></d>",
     [](CTreeGenerator& g, const std::vector<Branch*>& b) {
         EXPECT_EQ(g.RootIdRef, 1);
         // 4 is the default, which shows that the nested root's levels='9' was dropped along with
         // its ref='5'.
         EXPECT_EQ(g.Levels, 4);
         EXPECT_EQ(b.size(), 1u);
     }},
    {"DuplicateIdsResolveToTheFirst",
     "<d><branch id='3'><length value='1'/></branch><branch id='3'><length value='2'/></branch></d>",
     [](CTreeGenerator& g, const std::vector<Branch*>& b) {
         ASSERT_EQ(b.size(), 2u);
         EXPECT_EQ(g.getBranchWithId(3), b[0]);
         EXPECT_EQ(g.getBranchWithId(3)->Length.Min, 1.0f);
         EXPECT_EQ(g.getBranchWithId(7), nullptr);
     }},
    {"RangeElements",
     "<d><branch id='1'><length value=''/><radius min='2'/><radiusEnd max='0.25' value='0.75'/>"
     "</branch><branch id='2'><length value='abc'/><radius min='1' max='3'/></branch></d>",
     [](CTreeGenerator&, const std::vector<Branch*>& b) {
         ASSERT_EQ(b.size(), 2u);
         // Present but empty is a fixed 0.
         EXPECT_TRUE(b[0]->Length.IsValue);
         EXPECT_EQ(b[0]->Length.Min, 0.0f);
         // Only "min": a range down to 0.
         EXPECT_FALSE(b[0]->Radius.IsValue);
         EXPECT_EQ(b[0]->Radius.Min, 2.0f);
         EXPECT_EQ(b[0]->Radius.Max, 0.0f);
         // "value" wins over "min" and "max".
         EXPECT_TRUE(b[0]->RadiusEnd.IsValue);
         EXPECT_EQ(b[0]->RadiusEnd.Min, 0.75f);
         // Text that isn't a number reads as 0 and still counts as a fixed value, just like the
         // empty string above.
         EXPECT_TRUE(b[1]->Length.IsValue);
         EXPECT_EQ(b[1]->Length.Min, 0.0f);
         EXPECT_FALSE(b[1]->Radius.IsValue);
         EXPECT_EQ(b[1]->Radius.Max, 3.0f);
     }},
    {"ContainerAttributesAndDefaults",
     "<d><branch id='1'><child ref='3' level='-2'><count min='1' max='4'/></child><child></child>"
     "<leaf level='1'><red value='7'/></leaf></branch></d>",
     [](CTreeGenerator&, const std::vector<Branch*>& b) {
         ASSERT_EQ(b.size(), 1u);
         ASSERT_EQ(b[0]->Children.size(), 2u);
         const CTreeGenerator::SBranchChild& first = *b[0]->Children.begin();
         EXPECT_EQ(first.Ref, 3);
         // The level attribute sets a single fixed value, whereas the nested count element with
         // min and max gives a range.
         EXPECT_TRUE(first.RelativeLevel.IsValue);
         EXPECT_EQ(first.RelativeLevel.Min, -2);
         EXPECT_FALSE(first.Count.IsValue);
         EXPECT_EQ(first.Count.Max, 4);
         // The second child has neither attributes nor elements, so these checks pin the defaults:
         // no reference, one level down, and a position range that ends at 1.
         const CTreeGenerator::SBranchChild& second = *b[0]->Children.getLast();
         EXPECT_EQ(second.Ref, -1);
         EXPECT_EQ(second.RelativeLevel.Min, -1);
         EXPECT_FALSE(second.Position.IsValue);
         EXPECT_EQ(second.Position.Max, 1.0f);
         ASSERT_EQ(b[0]->Leaves.size(), 1u);
         EXPECT_TRUE(b[0]->Leaves.begin()->LevelRange.IsValue);
         EXPECT_EQ(b[0]->Leaves.begin()->LevelRange.Min, 1);
         EXPECT_EQ(b[0]->Leaves.begin()->Red.Min, 7);
     }},
    {"MisplacedElementsAreIgnored",
     "<d><branch id='1'><child ref='2'><length value='3'/><width value='9'/></child>"
     "<width value='9'/><pitch value='9'/><branch id='2'><length value='7'/></branch></branch>"
     "<length value='8'/><leaf><width value='2'/></leaf></d>",
     [](CTreeGenerator&, const std::vector<Branch*>& b) {
         // The inner branch start tag is refused, so its length lands on the open branch.
         ASSERT_EQ(b.size(), 1u);
         EXPECT_EQ(b[0]->Id, 1);
         // Of the three length elements, 3 sits inside a child and 8 comes after the branch has
         // closed, so neither applies. Only the 7 is read while branch 1 is the open element.
         EXPECT_EQ(b[0]->Length.Min, 7.0f);
         ASSERT_EQ(b[0]->Children.size(), 1u);
         // The pitch stands directly in the branch, after the child has closed, so the child keeps
         // its default 0.
         EXPECT_EQ(b[0]->Children.begin()->Pitch.Min, 0.0f);
         EXPECT_TRUE(b[0]->Leaves.empty());
     }},
    {"SelfClosingChildStaysOpenAcrossItsBranch",
     "<d><branch id='1'><child ref='5'/><pitch value='30'/><leaf></leaf><length value='4'/>"
     "</branch><branch id='2'><count value='3'/></child></branch></d>",
     [](CTreeGenerator&, const std::vector<Branch*>& b) {
         ASSERT_EQ(b.size(), 2u);
         // A child is attached by its end tag, and a self-closing element brings none. Branch 1
         // therefore ends without the child, and its leaf and length are refused while that child
         // is open, leaving Length at the default 10.
         EXPECT_TRUE(b[0]->Children.empty());
         EXPECT_TRUE(b[0]->Leaves.empty());
         EXPECT_EQ(b[0]->Length.Min, 10.0f);
         // The child is still open when branch 2 starts, takes the count there, and is attached to
         // branch 2 by the </child> inside it. It carries pitch 30 from the first branch and count
         // 3 from the second.
         ASSERT_EQ(b[1]->Children.size(), 1u);
         const CTreeGenerator::SBranchChild& child = *b[1]->Children.begin();
         EXPECT_EQ(child.Ref, 5);
         EXPECT_EQ(child.Pitch.Min, 30.0f);
         EXPECT_EQ(child.Count.Min, 3);
     }},
    {"SelfClosingLeafRefusesLaterBranches",
     "<d><branch id='1'><leaf/><width value='3'/></branch>"
     "<branch id='2'><length value='5'/></branch><branch id='3'></leaf></branch></d>",
     [](CTreeGenerator&, const std::vector<Branch*>& b) {
         // An open leaf blocks new branch start tags, which an open child does not. Branches 2 and
         // 3 are refused, and when </leaf> finally comes no branch is open to receive the leaf.
         ASSERT_EQ(b.size(), 1u);
         EXPECT_EQ(b[0]->Id, 1);
         EXPECT_TRUE(b[0]->Leaves.empty());
         EXPECT_EQ(b[0]->Length.Min, 10.0f);
     }},
    {"UnterminatedBranchIsDiscarded",
     "<d><branch id='1'></branch><branch id='2'><child ref='1'></child><leaf></leaf>",
     [](CTreeGenerator& g, const std::vector<Branch*>& b) {
         // A branch joins the list at its end tag. The input stops before that for branch 2, so it
         // is lost together with its finished child and leaf.
         ASSERT_EQ(b.size(), 1u);
         EXPECT_EQ(b[0]->Id, 1);
         EXPECT_EQ(g.getBranchWithId(2), nullptr);
     }},
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// LoaderCase. It makes a failure show the XML instead of the raw bytes of the struct.
void PrintTo(const LoaderCase& c, std::ostream* os) { *os << c.xml; }

class TreeLoaderCases : public TreeLoaderTest, public ::testing::WithParamInterface<LoaderCase>
{
};

TEST_P(TreeLoaderCases, LoadsAsTheRulesSay)
{
    load(GetParam().xml);
    GetParam().check(*generator, branches());
}

INSTANTIATE_TEST_SUITE_P(Designs, TreeLoaderCases, ::testing::ValuesIn(kLoaderCases),
                         [](const ::testing::TestParamInfo<LoaderCase>& info) {
                             // Becomes part of the test name, so each name in the table must be
                             // unique and free of spaces and punctuation.
                             return std::string(info.param.name);
                         });

struct AxisCase
{
    // A complete axis element, which the test places inside a leaf that has a proper end tag;
    // without that tag the leaf would not be stored.
    const char* element;
    core::vector3df axis;
};

void PrintTo(const AxisCase& c, std::ostream* os) { *os << c.element; }

class TreeLeafAxis : public TreeLoaderTest, public ::testing::WithParamInterface<AxisCase>
{
};

TEST_P(TreeLeafAxis, IsReadAsANormalisedList)
{
    load(std::string("<d><branch><leaf>") + GetParam().element + "</leaf></branch></d>");
    ASSERT_EQ(generator->Branches.size(), 1u);
    const Branch* branch = *generator->Branches.begin();
    ASSERT_EQ(branch->Leaves.size(), 1u);
    const CTreeGenerator::SBranchLeaf& leaf = *branch->Leaves.begin();
    // Holds for every case, including an empty or absent value: the presence of the element sets
    // the flag, not its content.
    EXPECT_TRUE(leaf.HasAxis);
    EXPECT_NEAR(leaf.Axis.X, GetParam().axis.X, 1e-6f);
    EXPECT_NEAR(leaf.Axis.Y, GetParam().axis.Y, 1e-6f);
    EXPECT_NEAR(leaf.Axis.Z, GetParam().axis.Z, 1e-6f);
}

// Components left out read as 0, and the vector is then scaled to length 1. For '3;0;4' the length
// is 5, giving 0.6, 0, 0.8; for '1 2' it is the square root of 5. A zero vector stays zero.
INSTANTIATE_TEST_SUITE_P(Values, TreeLeafAxis, ::testing::Values(
    AxisCase{"<axis value='0 1 0'/>", core::vector3df(0, 1, 0)},
    AxisCase{"<axis value='0,2,0'/>", core::vector3df(0, 1, 0)},
    AxisCase{"<axis value='3;0;4'/>", core::vector3df(0.6f, 0, 0.8f)},
    AxisCase{"<axis value='0 0 0'/>", core::vector3df(0, 0, 0)},
    AxisCase{"<axis value=''/>", core::vector3df(0, 0, 0)},
    AxisCase{"<axis/>", core::vector3df(0, 0, 0)},
    AxisCase{"<axis value='1 2'/>", core::vector3df(1, 2, 0) / std::sqrt(5.0f)},
    // Too short to have a direction: kept as read.
    AxisCase{"<axis value=' \t0.0001 ,, 0 ; 0'/>", core::vector3df(0.0001f, 0, 0)}));

TEST_F(TreeLoaderTest, SecondDocumentAppendsAndResetsTheTrunk)
{
    load("<d><root ref='1' levels='3'/><branch id='1'></branch></d>");
    load("<d><branch id='2'></branch></d>");
    // Three rules meet here: branches add up across documents, the trunk reference starts again at
    // -1 for each document, and Levels keeps its value until a root sets it.
    EXPECT_EQ(generator->Branches.size(), 2u);
    EXPECT_EQ(generator->RootIdRef, -1);
    EXPECT_EQ(generator->Levels, 3);
}

TEST_F(TreeLoaderTest, NullReaderChangesNothing)
{
    load("<d><root ref='1' levels='3'/><branch id='1'></branch></d>");
    generator->loadFromXML(nullptr);
    EXPECT_EQ(generator->Branches.size(), 1u);
    // Still 1 and not -1, so a null reader returns before the reset that a real document without a
    // root would cause.
    EXPECT_EQ(generator->RootIdRef, 1);
    EXPECT_EQ(generator->Levels, 3);
}

TEST_F(TreeLoaderTest, MissingFileLeavesTheGeneratorEmpty)
{
    EXPECT_FALSE(loadDesign(generator, null.fs, "data/no-such-design.xml"));
    EXPECT_TRUE(generator->Branches.empty());
    EXPECT_EQ(generator->RootIdRef, -1);
}

// parseFloat moves the pointer it is given, so repeated calls walk through the list. In "abc 4"
// the first call yields 0 and passes the word, and the second yields 4.
TEST(TreeParseFloat, ReadsSeparatedNumbersAndZeroForTheRest)
{
    struct Case
    {
        const wchar_t* text;
        std::vector<float> values; // read with as many calls, the last ones past the end
    };
    const Case cases[] = {
        {L"  12.5, -3", {12.5f, -3.0f, 0.0f, 0.0f}},
        {L"abc 4", {0.0f, 4.0f, 0.0f}},
        {L"", {0.0f, 0.0f}},
        {L"1;2,3\t4", {1.0f, 2.0f, 3.0f, 4.0f, 0.0f}},
        {L",,;  7e1", {70.0f, 0.0f}},
    };
    for (const Case& c : cases)
    {
        const wchar_t* p = c.text;
        for (size_t i = 0; i < c.values.size(); ++i)
            EXPECT_FLOAT_EQ(parseFloat(p), c.values[i]) << "call " << i;
        // The extra calls past the last number must leave the pointer on the terminator, never
        // beyond it.
        EXPECT_EQ(*p, L'\0');
    }
}

TEST(TreeParseFloat, StopsOnTheSeparatorAfterTheNumber)
{
    const wchar_t* text = L" 5 ,6";
    const wchar_t* p = text;
    EXPECT_FLOAT_EQ(parseFloat(p), 5.0f);
    // Index 2 is the space right after the 5. The separator is left for the next call to skip.
    EXPECT_EQ(p, text + 2);
}

// How often each integer comes out of a range over many consecutive counter values.
std::vector<int> drawHistogram(const SValueRange<s32>& range, int low, int high, int draws)
{
    // One slot for each integer from low to high, both included; slot 0 stands for low.
    std::vector<int> counts(high - low + 1, 0);
    for (int n = 0; n < draws; ++n)
    {
        const s32 value = drawRange(range, n);
        EXPECT_GE(value, low);
        EXPECT_LE(value, high);
        // EXPECT_ failures don't stop the loop, so this guard keeps a stray value from indexing
        // outside the vector.
        if (value >= low && value <= high)
            ++counts[value - low];
    }
    return counts;
}

TEST(TreeDrawRule, NegativeIntegerRangeTruncatesTowardZero)
{
    // The window runs up to 0, one above the range, because draws near -1 can come out as 0. Slots
    // 0, 1 and 2 stand for -2, -1 and 0.
    const std::vector<int> counts = drawHistogram(SValueRange<s32>(-2, -1), -2, 0, 20000);
    EXPECT_EQ(counts[0], 0);
    EXPECT_GT(counts[1], 0);
    EXPECT_GT(counts[2], 0);
}

TEST(TreeDrawRule, IntegerRangeEndsGetHalfAShare)
{
    const std::vector<int> counts = drawHistogram(SValueRange<s32>(0, 2), 0, 2, 30000);
    // Expected 7500, 15000, 7500.
    EXPECT_NEAR(counts[0], 7500, 600);
    // Shares follow from rounding a number spread evenly over 0 to 2: the middle value collects a
    // stretch of width 1, each end only 0.5. That is a half and two quarters of 30000 draws.
    EXPECT_NEAR(counts[1], 15000, 600);
    EXPECT_NEAR(counts[2], 7500, 600);
}

TEST(TreeDrawRule, FloatRangesStayBetweenTheirEndsInEitherOrder)
{
    const SValueRange<f32> ranges[] = {SValueRange<f32>(1.0f, 5.0f), SValueRange<f32>(5.0f, 1.0f)};
    for (const SValueRange<f32>& range : ranges)
    {
        // Both start outside the range on the wrong side, so the first draw replaces them.
        float lowest = 10.0f, highest = -10.0f;
        for (s32 n = -5000; n < 5000; ++n)
        {
            const float v = drawRange(range, n);
            lowest = core::min_(lowest, v);
            highest = core::max_(highest, v);
        }
        EXPECT_GE(lowest, 1.0f);
        EXPECT_LE(highest, 5.0f);
        // Staying inside is not enough: the draws must also come close to both ends, or a rule
        // that used only part of the range would pass.
        EXPECT_LT(lowest, 1.1f);
        EXPECT_GT(highest, 4.9f);
    }
    // A fixed value comes back exactly, whatever the counter, hence the comparison without
    // tolerance.
    EXPECT_EQ(drawRange(SValueRange<f32>(2.5f), 12345), 2.5f);
    EXPECT_EQ(drawRange(SValueRange<s32>(-7), 12345), -7);
}

TEST(TreeDrawRule, NoiseStaysInItsIntervalAcrossTheWholeCounter)
{
    // Includes both ends of the 32-bit range, where the hash arithmetic wraps. The smallest is
    // written as a subtraction because 2147483648 doesn't fit an int.
    const s32 counters[] = {0, 1, -1, 2147483647, -2147483647 - 1, 123456789, -98765};
    for (s32 n : counters)
    {
        const double noise = hashNoise(n);
        // The lower end is excluded and the upper included, as fits 1 - h / 1073741824 with h from
        // 0 to 2147483647: h = 0 gives exactly 1, and the largest h stays just above -1.
        EXPECT_GT(noise, -1.0) << n;
        EXPECT_LE(noise, 1.0) << n;
    }
    // 0 hashes to the constant term alone.
    EXPECT_DOUBLE_EQ(hashNoise(0), 1.0 - 1376312589.0 / 1073741824.0);
}

} // namespace
