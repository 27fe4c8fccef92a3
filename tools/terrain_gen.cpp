// The ground: the height map and the two images the terrain is painted with.
#include "generators.h"
#include "height_field.h"
#include "image_util.h"
#include "noise.h"

#include <cmath>

using namespace irr;
using imageutil::mixColor;
using imageutil::smoothstep;

namespace
{
// The colour image spans the whole terrain once, a texel for each cell of the
// height map (2 units): each the mean of the ground's colour at four points a
// unit apart, so the grain finer than a cell is averaged, not lost to
// aliasing. Up close the detail image roughens it; twice as many texels a side
// would cost the driver 4 MB more for a difference a player does not see.
const unsigned kColourSize = static_cast<unsigned>(ground::kSize) / 2;
const unsigned kSamplesPerSide = 2;
const unsigned kDetailSize = 256;  // the detail image repeats 100 times across the terrain
const int kJpegQuality = 90;

const video::SColor kLakeBed(255, 96, 88, 62);
const video::SColor kSand(255, 184, 168, 120);
const video::SColor kDarkGrass(255, 56, 90, 32);
const video::SColor kLightGrass(255, 98, 130, 48);
const video::SColor kDryGrass(255, 124, 124, 72);
const video::SColor kRock(255, 120, 112, 100);

// Grass, sand or rock by height and slope (rise per unit).
video::SColor groundColour(float x, float z, float h, float slope)
{
    const float patch = noise::fbm2(x / 48.f, z / 48.f, 3, 61u);
    video::SColor c = mixColor(kDarkGrass, kLightGrass, smoothstep(0.3f, 0.7f, patch));
    c = mixColor(c, kDryGrass, smoothstep(28.f, 42.f, h + 8.f * patch));
    c = mixColor(c, kRock, smoothstep(0.45f, 0.9f, slope) * 0.8f);
    c = mixColor(c, kSand, 1.f - smoothstep(2.f, 3.2f, h));
    return mixColor(c, kLakeBed, 1.f - smoothstep(0.3f, ground::kWaterLevel, h));
}

// Light from high up in the north-west, where the scene's light stands.
float sunlight(float dx, float dz)
{
    const float lx = -0.4f, ly = 0.82f, lz = -0.4f;
    const float len = std::sqrt(dx * dx + 1.f + dz * dz);
    const float ndotl = (-dx * lx + ly - dz * lz) / len;
    return 0.5f + 0.55f * (ndotl > 0.f ? ndotl : 0.f);
}
// The ground's colour lit by the sun at a point of the terrain.
video::SColor litColour(const HeightField& field, float x, float z)
{
    const float h = field.at(x, z);
    const float dx = (field.at(x + 2.f, z) - field.at(x - 2.f, z)) / 4.f;
    const float dz = (field.at(x, z + 2.f) - field.at(x, z - 2.f)) / 4.f;
    const float grain = 0.9f + 0.2f * noise::value2(x / 3.f, z / 3.f, 71u);
    const video::SColor c = groundColour(x, z, h, std::sqrt(dx * dx + dz * dz));
    return imageutil::shade(c, sunlight(dx, dz) * grain);
}

// A texel of the colour image: the mean of its samples, rounded. The terrain
// maps the image like the height map: u runs against x, v along z.
video::SColor texelColour(const HeightField& field, unsigned px, unsigned py)
{
    const float unitsPerTexel = ground::kSize / kColourSize;
    const float step = unitsPerTexel / kSamplesPerSide;
    unsigned red = 0, green = 0, blue = 0;
    for (unsigned sy = 0; sy < kSamplesPerSide; ++sy)
        for (unsigned sx = 0; sx < kSamplesPerSide; ++sx)
        {
            const float z = py * unitsPerTexel + (sy + 0.5f) * step;
            const float x = ground::kSize - (px * unitsPerTexel + (sx + 0.5f) * step);
            const video::SColor c = litColour(field, x, z);
            red += c.getRed();
            green += c.getGreen();
            blue += c.getBlue();
        }
    const unsigned n = kSamplesPerSide * kSamplesPerSide;
    return video::SColor(255, (red + n / 2) / n, (green + n / 2) / n, (blue + n / 2) / n);
}
} // namespace

bool generateTerrain(const AssetContext& ctx)
{
    const HeightField field;
    video::IImage* image = imageutil::makeImage(ctx, HeightField::kSize, HeightField::kSize, false);
    if (image)
    {
        for (int j = 0; j < HeightField::kSize; ++j)
            for (int i = 0; i < HeightField::kSize; ++i)
                image->setPixel(HeightField::columnOf(i), j, HeightField::encode(field.vertex(i, j)));
    }
    return imageutil::saveImage(ctx, image, asset::kHeightMap);
}

bool generateTerrainTextures(const AssetContext& ctx)
{
    const HeightField field;
    video::IImage* colour = imageutil::makeImage(ctx, kColourSize, kColourSize, false);
    if (colour)
    {
        for (unsigned py = 0; py < kColourSize; ++py)
            for (unsigned px = 0; px < kColourSize; ++px)
                colour->setPixel(px, py, texelColour(field, px, py));
    }
    bool ok = imageutil::saveImage(ctx, colour, asset::kTerrainColour, kJpegQuality);

    // The detail map is added around mid grey, so it only roughens the colour
    // image; it wraps so its 100 repeats show no seams.
    video::IImage* detail = imageutil::makeImage(ctx, kDetailSize, kDetailSize, false);
    if (detail)
    {
        const int period = 16;
        const float scale = static_cast<float>(period) / kDetailSize;
        for (unsigned y = 0; y < kDetailSize; ++y)
            for (unsigned x = 0; x < kDetailSize; ++x)
            {
                const float clumps = noise::fbm2(x * scale, y * scale, 4, 83u, period);
                const float grain = noise::hash2(static_cast<int>(x), static_cast<int>(y), 89u);
                const u32 v = imageutil::channel(128.f + 90.f * (clumps - 0.5f) + 24.f * (grain - 0.5f));
                detail->setPixel(x, y, video::SColor(255, v, v, v));
            }
    }
    ok = imageutil::saveImage(ctx, detail, asset::kTerrainDetail, kJpegQuality) && ok;
    return ok;
}
