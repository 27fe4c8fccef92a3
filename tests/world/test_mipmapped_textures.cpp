// The smaller levels the game makes for its textures: each texel the rounded
// mean of the 2x2 above it, down to 1x1, in the order the engine takes them.
// (That the world looks the same with them is ForestViewTest's.)
#include "world/mipmapped_textures.h"

#include <gtest/gtest.h>

#include <vector>

using irr::u8;

TEST(MipLevels, EachTexelIsTheMeanOfTheFourAboveIt)
{
    const struct
    {
        const char* what;
        irr::u32 width, height;
        std::vector<u8> texels;
        std::vector<u8> levels;
    } cases[] = {
        {"a single texel has no smaller level", 1, 1, {1, 2, 3, 4}, {}},
        {"2x2, each byte on its own, the mean rounded", 2, 2,
         {0, 10, 255, 1, 1, 10, 255, 1, 1, 10, 255, 2, 1, 11, 255, 2}, {1, 10, 255, 2}},
        {"4x1: the side of 1 stays 1", 4, 1,
         {0, 0, 0, 0, 4, 4, 4, 4, 8, 8, 8, 8, 255, 255, 255, 255},
         {2, 2, 2, 2, 132, 132, 132, 132, 67, 67, 67, 67}},
        {"1x2 down to 1x1", 1, 2, {100, 0, 0, 0, 201, 0, 0, 0}, {151, 0, 0, 0}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(mipLevels(c.texels.data(), c.width, c.height), c.levels);
    }
}

TEST(MipLevels, EveryLevelDownToOneTexelFollowsTheOneBefore)
{
    // 8x2: levels of 4x1, 2x1 and 1x1, 7 texels in all.
    std::vector<u8> texels(8 * 2 * 4);
    for (size_t i = 0; i < texels.size(); ++i)
        texels[i] = static_cast<u8>(i * 7);
    const std::vector<u8> levels = mipLevels(texels.data(), 8, 2);
    ASSERT_EQ(levels.size(), (4u + 2u + 1u) * 4u);
    const std::vector<u8> second = mipLevels(levels.data(), 4, 1);
    EXPECT_EQ(std::vector<u8>(levels.begin() + 16, levels.end()), second);
}
