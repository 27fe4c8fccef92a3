/*
 * Draws textured triangles or single samples into a CPU buffer and turns the result into an image
 * file. RasterTexture supplies texels, and RasterTarget keeps colour, depth and a covered flag for
 * each sample in parallel arrays indexed by y * width + x. Both drawing paths set the covered
 * flag, which downsample and coveredMean use to tell painted samples from background. Drawing is
 * usually done at a multiple of the final size, then reduced by downsample and saved by
 * writeRasterImage.
 */
#include "pine_raster.h"

#include "asset_file.h"
#include "image_util.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

using namespace irr;

namespace
{
// The engine's alpha-tested materials keep fragments whose alpha is above one half.
const float kAlphaRef = 0.5f;

float toUnit(u32 channel)
{
    return static_cast<float>(channel) / 255.0f;
}

// Clamps before rounding, so values outside 0..1 cannot wrap round to a wrong channel: 1.2 gives
// 255, and 0.5 gives 128.
u32 toChannel(float v)
{
    return static_cast<u32>(std::lround(std::min(1.0f, std::max(0.0f, v)) * 255.0f));
}

int wrap(int i, int n)
{
    // The remainder takes the sign of i in C++, so -1 with n = 4 gives -1 and is moved up to 3.
    const int m = i % n;
    return m < 0 ? m + n : m;
}

// Twice the signed area of the triangle (a, b, p).
float edge(float ax, float ay, float bx, float by, float px, float py)
{
    return (bx - ax) * (py - ay) - (by - ay) * (px - ax);
}
} // namespace

RasterColour mixRaster(const RasterColour& a, const RasterColour& b, float t)
{
    using imageutil::mix;
    return {mix(a.r, b.r, t), mix(a.g, b.g, t), mix(a.b, b.b, t), mix(a.a, b.a, t)};
}

bool RasterTexture::load(video::IVideoDriver* driver, const std::string& path)
{
    video::IImage* image = driver->createImageFromFile(path.c_str());
    if (!image)
        return false;
    width = static_cast<int>(image->getDimension().Width);
    height = static_cast<int>(image->getDimension().Height);
    texels.resize(static_cast<size_t>(width) * height);
    for (int y = 0; y < height; ++y)
    {
        for (int x = 0; x < width; ++x)
        {
            const video::SColor c = image->getPixel(x, y);
            texels[static_cast<size_t>(y) * width + x] = {toUnit(c.getRed()), toUnit(c.getGreen()),
                                                          toUnit(c.getBlue()), toUnit(c.getAlpha())};
        }
    }
    // The texels are copied by now, so the reference from createImageFromFile can be released.
    image->drop();
    return width > 0 && height > 0;
}

// Needs a texture that loaded with a size above zero, since wrap divides by it. Floor rather than
// a plain cast keeps negative coordinates right: with width 4, u = -0.25 gives texel 3, and u = 1
// gives texel 0.
RasterColour RasterTexture::sample(float u, float v) const
{
    const int x = wrap(static_cast<int>(std::floor(u * width)), width);
    const int y = wrap(static_cast<int>(std::floor(v * height)), height);
    return texels[static_cast<size_t>(y) * width + x];
}

// Depth starts at the largest float, so the first fragment on a sample passes unless its depth is
// that large.
RasterTarget::RasterTarget(int width, int height)
    : width(width), height(height), colour(static_cast<size_t>(width) * height, RasterColour{0, 0, 0, 0}),
      depth(static_cast<size_t>(width) * height, std::numeric_limits<float>::max()),
      covered(static_cast<size_t>(width) * height, 0)
{
}

void RasterTarget::drawTriangle(const RasterVertex& a, const RasterVertex& b, const RasterVertex& c,
                                const RasterTexture& texture)
{
    const float area = edge(a.x, a.y, b.x, b.y, c.x, c.y);
    // A triangle seen edge on or collapsed to a line has no area to divide by, and covers nothing.
    if (std::fabs(area) < 1e-12f)
        return;

    // The bounding box is rounded outwards and clipped to the target, so triangles partly outside
    // stay within the arrays; one wholly outside leaves an empty loop.
    const int x0 = std::max(0, static_cast<int>(std::floor(std::min({a.x, b.x, c.x}))));
    const int x1 = std::min(width - 1, static_cast<int>(std::ceil(std::max({a.x, b.x, c.x}))));
    const int y0 = std::max(0, static_cast<int>(std::floor(std::min({a.y, b.y, c.y}))));
    const int y1 = std::min(height - 1, static_cast<int>(std::ceil(std::max({a.y, b.y, c.y}))));

    for (int y = y0; y <= y1; ++y)
    {
        const float py = y + 0.5f;
        for (int x = x0; x <= x1; ++x)
        {
            const float px = x + 0.5f;
            // Barycentric weights; dividing by the signed area accepts either winding.
            const float wa = edge(b.x, b.y, c.x, c.y, px, py) / area;
            // For corners (0,0), (4,0), (0,4) the area term is 16; the sample centre (0.5, 0.5)
            // gets wa = 0.75, wb = 0.125 and wc = 0.125.
            const float wb = edge(c.x, c.y, a.x, a.y, px, py) / area;
            const float wc = 1.0f - wa - wb;
            if (wa < 0.0f || wb < 0.0f || wc < 0.0f)
                continue;

            const size_t i = static_cast<size_t>(y) * width + x;
            // Depth, texture coordinates and tint are all interpolated linearly across the image,
            // with no perspective correction.
            const float z = wa * a.z + wb * b.z + wc * c.z;
            // At equal depth the triangle drawn first stays.
            if (z >= depth[i])
                continue;

            const RasterColour t = texture.sample(wa * a.u + wb * b.u + wc * c.u, wa * a.v + wb * b.v + wc * c.v);
            const float alpha = t.a * (wa * a.colour.a + wb * b.colour.a + wc * c.colour.a);
            // Tested before the depth is stored, so the cut-out parts of a texture do not hide
            // what lies behind them. An alpha of exactly 0.5 is rejected.
            if (alpha <= kAlphaRef)
                continue;

            depth[i] = z;
            covered[i] = 1;
            // What passes is stored as fully opaque; soft edges come later from the coverage
            // counted in downsample.
            colour[i] = {t.r * (wa * a.colour.r + wb * b.colour.r + wc * c.colour.r),
                         t.g * (wa * a.colour.g + wb * b.colour.g + wc * c.colour.g),
                         t.b * (wa * a.colour.b + wb * b.colour.b + wc * c.colour.b), 1.0f};
        }
    }
}

// The caller must keep x and y inside the target, as nothing is clipped here. The depth is left as
// it was, so a triangle drawn later is not held back by a plotted sample.
void RasterTarget::plot(int x, int y, const RasterColour& c)
{
    const size_t i = static_cast<size_t>(y) * width + x;
    colour[i] = c;
    covered[i] = 1;
}

std::vector<RasterColour> RasterTarget::downsample(int factor, const RasterColour& fill) const
{
    // The factor must be at least 1. Samples beyond the last whole block are ignored: a width of
    // 10 with factor 4 gives 2 pixels.
    const int w = width / factor;
    const int h = height / factor;
    std::vector<RasterColour> out(static_cast<size_t>(w) * h);
    for (int y = 0; y < h; ++y)
    {
        for (int x = 0; x < w; ++x)
        {
            RasterColour sum{0, 0, 0, 0};
            int count = 0;
            for (int sy = 0; sy < factor; ++sy)
            {
                for (int sx = 0; sx < factor; ++sx)
                {
                    const size_t i = static_cast<size_t>(y * factor + sy) * width + x * factor + sx;
                    if (!covered[i])
                        continue;
                    sum.r += colour[i].r;
                    sum.g += colour[i].g;
                    sum.b += colour[i].b;
                    ++count;
                }
            }
            RasterColour& pixel = out[static_cast<size_t>(y) * w + x];
            if (count == 0)
            {
                pixel = {fill.r, fill.g, fill.b, 0.0f};
                continue;
            }
            // Colour is divided by the covered count alone, so the background does not darken
            // edges. With factor 4 and 5 covered samples, alpha is 5 / 16 = 0.3125.
            pixel = {sum.r / count, sum.g / count, sum.b / count,
                     static_cast<float>(count) / static_cast<float>(factor * factor)};
        }
    }
    return out;
}

RasterColour RasterTarget::coveredMean() const
{
    // Doubles keep the sums accurate over the many samples of a large target.
    double r = 0, g = 0, b = 0;
    size_t count = 0;
    for (size_t i = 0; i < colour.size(); ++i)
    {
        if (!covered[i])
            continue;
        r += colour[i].r;
        g += colour[i].g;
        b += colour[i].b;
        ++count;
    }
    if (count == 0)
        return {0, 0, 0, 0};
    return {static_cast<float>(r / count), static_cast<float>(g / count), static_cast<float>(b / count), 1.0f};
}

// Expects at least width * height pixels.
bool writeRasterImage(video::IVideoDriver* driver, const std::string& path, int width, int height,
                      const std::vector<RasterColour>& pixels)
{
    video::IImage* image = driver->createImage(video::ECF_A8R8G8B8,
                                               core::dimension2du(static_cast<u32>(width), static_cast<u32>(height)));
    if (!image)
    {
        std::printf("Could not create the image for %s\n", path.c_str());
        return false;
    }
    for (int y = 0; y < height; ++y)
    {
        for (int x = 0; x < width; ++x)
        {
            const RasterColour& c = pixels[static_cast<size_t>(y) * width + x];
            // SColor takes alpha first, unlike RasterColour, which holds it last.
            image->setPixel(x, y, video::SColor(toChannel(c.a), toChannel(c.r), toChannel(c.g), toChannel(c.b)));
        }
    }
    const bool written = writeImageFile(driver, image, path);
    image->drop();
    return written;
}
