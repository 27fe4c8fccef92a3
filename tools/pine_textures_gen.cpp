// The pine's bark and needle textures. Both are drawn bright enough to survive
// the game's tinting: the bark is lit by an ambient of 0.6, and the needles are
// multiplied by each leaf's green vertex colour.
#include "generators.h"
#include "image_util.h"
#include "noise.h"
#include "pine_raster.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

using namespace irr;
using imageutil::smoothstep;

namespace
{
// Bark: 128 pixels around the branch, 256 along it. A trunk is about 2.5 units round and
// 20 long, so plates that are wider than tall here stand upright on the tree.
const int kBarkWidth = 128;
const int kBarkHeight = 256;
const int kPlateColumns = 5;
const int kPlateRows = 12;
const RasterColour kPlateColour = {0.62f, 0.42f, 0.30f, 1.0f};
const RasterColour kFissureColour = {0.20f, 0.14f, 0.11f, 1.0f};

// Needles: a tuft seen end on, dense in the middle so it stays solid in small mipmaps.
const int kLeafSize = 128;
const int kLeafSamples = 4; // per pixel and axis
// Many needles in a small tuft: the renderer pays for every pixel of a leaf
// quad, covered or not, so the quads are kept small and the texture full.
const int kNeedles = 240;

// Sideways sway of the furrows; whole waves across and along the texture, so it tiles.
float furrowSway(float x, float y)
{
    const float tx = x / kBarkWidth * (2.0f * core::PI);
    const float ty = y / kBarkHeight * (2.0f * core::PI);
    return 3.0f * std::sin(2.0f * ty + tx + 1.3f) + 1.5f * std::sin(5.0f * ty - 2.0f * tx + 0.4f)
        + 4.0f * (noise::tiled2(x / 16.0f, y / 16.0f, 8, 11u) - 0.5f);
}

// Where the k-th plate of a column ends (pixels along the texture); some ends are missing,
// which joins two plates into a long one.
bool plateEnd(int column, int k, float& position)
{
    const int wrapped = ((k % kPlateRows) + kPlateRows) % kPlateRows;
    const float rowHeight = static_cast<float>(kBarkHeight) / kPlateRows;
    const std::uint32_t c = static_cast<std::uint32_t>(column);
    const std::uint32_t w = static_cast<std::uint32_t>(wrapped);
    position = (k + 0.7f * (noise::hashPair(c, w + 300u) - 0.5f)) * rowHeight;
    return noise::hashPair(c, w + 600u) > 0.3f;
}

// One bark texel: plates in swaying columns, dark fissures between them.
RasterColour barkTexel(int x, int y)
{
    const float columnWidth = static_cast<float>(kBarkWidth) / kPlateColumns;
    const float rowHeight = static_cast<float>(kBarkHeight) / kPlateRows;

    const float shifted = x + furrowSway(static_cast<float>(x), static_cast<float>(y));
    const float columnPos = shifted / columnWidth;
    const int column = ((static_cast<int>(std::floor(columnPos)) % kPlateColumns) + kPlateColumns) % kPlateColumns;
    const float u = columnPos - std::floor(columnPos);

    // The nearest plate ends above and below, and the plate's own number.
    const float along = y + noise::hashPair(static_cast<std::uint32_t>(column), 3u) * kBarkHeight;
    const int k0 = static_cast<int>(std::floor(along / rowHeight));
    float toEnd = rowHeight * 3.0f;
    int plateId = 0;
    for (int k = k0 - 3; k <= k0 + 3; ++k)
    {
        float end = 0.0f;
        if (!plateEnd(column, k, end))
            continue;
        toEnd = std::min(toEnd, std::fabs(along - end));
        if (end <= along)
            plateId = ((k % kPlateRows) + kPlateRows) % kPlateRows;
    }

    // The side furrows are deep and wide, the cracks across the plates fine.
    const float toSide = std::min(u, 1.0f - u) * columnWidth;
    const float width = 1.5f + 2.5f * noise::tiled2(x / 8.0f, y / 8.0f, 16, 5u);
    const float plate = std::min(smoothstep(0.5f, width, toSide), 0.3f + 0.7f * smoothstep(0.3f, 1.8f, toEnd));

    const float plateShade = 0.8f + 0.3f * noise::hashPair(static_cast<std::uint32_t>(column), static_cast<std::uint32_t>(plateId) + 100u);
    const float mottle = 0.8f + 0.35f * noise::tiled2(x / 4.0f, y / 4.0f, 32, 9u);
    const float grain = 0.92f + 0.16f * noise::hashPair(static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y) + 5000u);
    // Plates are lighter in the middle where they stand proud of the furrows.
    const float relief = 0.8f + 0.2f * std::sin(u * core::PI);

    const RasterColour c = mixRaster(kFissureColour, kPlateColour, plate);
    const float s = (plate * plateShade * relief * mottle + (1.0f - plate)) * grain;
    return {std::min(1.0f, c.r * s), std::min(1.0f, c.g * s), std::min(1.0f, c.b * s), 1.0f};
}

bool writeBark(const AssetContext& ctx)
{
    std::vector<RasterColour> pixels(static_cast<size_t>(kBarkWidth) * kBarkHeight);
    for (int y = 0; y < kBarkHeight; ++y)
        for (int x = 0; x < kBarkWidth; ++x)
            pixels[static_cast<size_t>(y) * kBarkWidth + x] = barkTexel(x, y);
    return writeRasterImage(ctx.driver, ctx.path(asset::kPineBark), kBarkWidth, kBarkHeight, pixels);
}

struct Needle
{
    float x0, y0, x1, y1;   // base and tip, pixels
    float width0, width1;   // full width at base and tip
    RasterColour colour;
};

Needle makeNeedle(int i)
{
    const float centre = kLeafSize * 0.5f;
    const std::uint32_t n = static_cast<std::uint32_t>(i);
    const float angle = noise::hashPair(n, 1u) * (2.0f * core::PI);
    const float start = 1.0f + 7.0f * noise::hashPair(n, 2u);
    const float length = kLeafSize * (0.26f + 0.2f * noise::hashPair(n, 3u));
    // Needles curve a little: the tip is turned off the base direction.
    const float bend = (noise::hashPair(n, 4u) - 0.5f) * 0.25f;
    const float light = 0.8f + 0.2f * noise::hashPair(n, 5u);

    Needle needle;
    needle.x0 = centre + std::cos(angle) * start;
    needle.y0 = centre + std::sin(angle) * start;
    needle.x1 = centre + std::cos(angle + bend) * (start + length);
    needle.y1 = centre + std::sin(angle + bend) * (start + length);
    needle.width0 = 2.2f;
    needle.width1 = 0.7f;
    needle.colour = {0.86f * light, 0.97f * light, 0.80f * light, 1.0f};
    return needle;
}

// How much of the needle's width covers the point (1 inside, 0 outside), and where along it.
bool needleCovers(const Needle& needle, float px, float py, float& along)
{
    const float dx = needle.x1 - needle.x0;
    const float dy = needle.y1 - needle.y0;
    const float lengthSQ = dx * dx + dy * dy;
    along = std::min(1.0f, std::max(0.0f, ((px - needle.x0) * dx + (py - needle.y0) * dy) / lengthSQ));
    const float cx = needle.x0 + dx * along - px;
    const float cy = needle.y0 + dy * along - py;
    const float halfWidth = 0.5f * (needle.width0 + (needle.width1 - needle.width0) * along);
    return cx * cx + cy * cy <= halfWidth * halfWidth;
}

bool writeNeedles(const AssetContext& ctx)
{
    RasterTarget target(kLeafSize * kLeafSamples, kLeafSize * kLeafSamples);
    const int last = target.width - 1;
    for (int i = 0; i < kNeedles; ++i)
    {
        const Needle needle = makeNeedle(i);
        const float reach = std::max(needle.width0, needle.width1);
        const int x0 = std::max(0, static_cast<int>((std::min(needle.x0, needle.x1) - reach) * kLeafSamples));
        const int x1 = std::min(last, static_cast<int>((std::max(needle.x0, needle.x1) + reach) * kLeafSamples));
        const int y0 = std::max(0, static_cast<int>((std::min(needle.y0, needle.y1) - reach) * kLeafSamples));
        const int y1 = std::min(last, static_cast<int>((std::max(needle.y0, needle.y1) + reach) * kLeafSamples));
        for (int y = y0; y <= y1; ++y)
        {
            for (int x = x0; x <= x1; ++x)
            {
                float along = 0.0f;
                if (!needleCovers(needle, (x + 0.5f) / kLeafSamples, (y + 0.5f) / kLeafSamples, along))
                    continue;
                // Later needles lie on top; each is darker where it meets the twig.
                const float shade = 0.7f + 0.3f * along;
                target.plot(x, y, {needle.colour.r * shade, needle.colour.g * shade, needle.colour.b * shade, 1.0f});
            }
        }
    }
    // Uncovered texels take the mean needle colour so filtering at the edges
    // does not darken the tuft.
    const RasterColour fill = {0.78f, 0.88f, 0.72f, 0.0f};
    return writeRasterImage(ctx.driver, ctx.path(asset::kPineLeaf), kLeafSize, kLeafSize,
                            target.downsample(kLeafSamples, fill));
}
} // namespace

bool generatePineTextures(const AssetContext& ctx)
{
    return writeBark(ctx) && writeNeedles(ctx);
}
