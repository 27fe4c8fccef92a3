// The impostor's outline: the top corners come in only as far as the image is
// clear beside the crown, at every mipmap level.
#include "files/asset_files.h"
#include "null_device.h"
#include "world/impostor_outline.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

namespace
{
const int kSide = 32;

std::vector<float> image(const std::function<bool(int x, int y)>& opaque)
{
    std::vector<float> alpha(kSide * kSide, 0.0f);
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x)
            alpha[y * kSide + x] = opaque(x, y) ? 1.0f : 0.0f;
    return alpha;
}
} // namespace

TEST(ImpostorOutline, TopCornersComeInOnlyAsFarAsTheImageIsClear)
{
    struct Case
    {
        const char* name;
        std::function<bool(int, int)> opaque;
        float least, most;
    };
    const float half = kSide / 2.0f;
    const Case cases[] = {
        {"clear", [](int, int) { return false; }, 0.0f, 0.0f},
        {"opaque", [](int, int) { return true; }, 1.0f, 1.0f},
        // One opaque texel in a top corner keeps the rectangle.
        {"top corner", [](int x, int y) { return x == 0 && y == 0; }, 1.0f, 1.0f},
        // A cone from the tip: narrow at the top, yet wide enough for the blur of the
        // small mipmaps. (Its bottom rows are clear: the texture repeats, and a solid
        // bottom row bleeds into the top edge.)
        {"cone", [=](int x, int y) { return y < kSide - 2 && std::fabs(x + 0.5f - half) < (y + 0.5f) * 0.3f; },
         0.01f, 0.4f},
        {"cone down to the bottom corners", [=](int x, int y) { return std::fabs(x + 0.5f - half) < (y + 0.5f) * 0.5f; },
         1.0f, 1.0f},
        // So solid that in the 2x2 mipmap each lower texel passes the test alone: that
        // small image is drawn as a block as wide as the quad.
        {"wide cone", [=](int x, int y) { return y < kSide - 2 && std::fabs(x + 0.5f - half) < (y + 0.5f) * 0.4f; },
         1.0f, 1.0f},
        // A trunk two texels wide in the middle, all the way up.
        {"trunk", [=](int x, int) { return std::fabs(x + 0.5f - half) < 1.0f; }, 2.0f / kSide, 0.35f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const float share = impostorTopWidth(image(c.opaque), kSide, kSide);
        EXPECT_GE(share, c.least);
        EXPECT_LE(share, c.most);
    }
}

TEST(ImpostorOutline, UnreadableImageKeepsTheRectangle)
{
    NullDevice nd;
    EXPECT_EQ(impostorTopWidth(nd.driver, "data/no-such-impostor.png"), 1.0f);
    EXPECT_EQ(impostorTopWidth(std::vector<float>(3, 1.0f), 2, 2), 1.0f); // too few values
}

// The pine's own image narrows to its tip: the quad loses much of its top.
TEST(ImpostorOutline, PineImageNarrowsToItsTip)
{
    NullDevice nd;
    const float share = impostorTopWidth(nd.driver, asset::kPineImpostor);
    EXPECT_GT(share, 0.05f);
    EXPECT_LT(share, 0.3f);
}
