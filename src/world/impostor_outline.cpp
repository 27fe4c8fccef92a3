// The impostor's outline: how far the quad's top corners may come in.
#include "impostor_outline.h"

#include <algorithm>
#include <cmath>

using namespace irr;

namespace
{
// The alpha test passes above one half; a hair less, so that rounding in the
// renderer's filtering never shows a point counted as clear here.
const float kShowsAbove = 0.5f - 1.0f / 255.0f;

// One mipmap level; texels repeat beyond the edges, as the texture wraps.
struct Level
{
    int width = 0;
    int height = 0;
    std::vector<float> alpha;

    float at(int x, int y) const
    {
        x = ((x % width) + width) % width;
        y = ((y % height) + height) % height;
        return alpha[static_cast<size_t>(y) * width + x];
    }

    // Bilinear, at texture coordinates u, v.
    float sample(float u, float v) const
    {
        const float x = u * width - 0.5f;
        const float y = v * height - 0.5f;
        const int x0 = static_cast<int>(std::floor(x));
        const int y0 = static_cast<int>(std::floor(y));
        const float fx = x - x0;
        const float fy = y - y0;
        const float top = at(x0, y0) * (1.0f - fx) + at(x0 + 1, y0) * fx;
        const float bottom = at(x0, y0 + 1) * (1.0f - fx) + at(x0 + 1, y0 + 1) * fx;
        return top * (1.0f - fy) + bottom * fy;
    }
};

// The next level: each texel the mean of the 2x2 above it.
Level halved(const Level& level)
{
    Level next;
    next.width = std::max(1, level.width / 2);
    next.height = std::max(1, level.height / 2);
    next.alpha.resize(static_cast<size_t>(next.width) * next.height);
    for (int y = 0; y < next.height; ++y)
        for (int x = 0; x < next.width; ++x)
        {
            const int x1 = std::min(2 * x + 1, level.width - 1);
            const int y1 = std::min(2 * y + 1, level.height - 1);
            next.alpha[static_cast<size_t>(y) * next.width + x] =
                0.25f * (level.at(2 * x, 2 * y) + level.at(x1, 2 * y) + level.at(2 * x, y1) + level.at(x1, y1));
        }
    return next;
}

// The top width share that holds a showing point at distance `across` (a share of
// the half width) from the middle and `down` (a share of the height) from the top.
float shareFor(float across, float down)
{
    across = std::min(across, 1.0f); // nothing beyond the image's sides is drawn
    if (across <= down)
        return 0.0f;
    if (down >= 1.0f)
        return 1.0f;
    return (across - down) / (1.0f - down);
}

// The share the outermost showing sample on one side of a row needs, scanning the
// row's samples from column `from` towards column `to` (its middle); 0 if none shows.
float shareForRowSide(const Level& level, float v, float down, int from, int to, float stepU)
{
    const int step = from <= to ? 1 : -1;
    for (int i = from; i != to + step; i += step)
        if (level.sample(i * stepU, v) > kShowsAbove)
            return shareFor(std::fabs(i * stepU - 0.5f) * 2.0f + 2.0f * stepU, down);
    return 0.0f;
}

// Widens share for every showing point of the level. The grid has a point on every
// texel centre and edge of the first level, so every level's bilinear surface is
// bilinear between neighbouring grid points: a point between them shows only where
// one of them does, and lies within one step of it.
float widenForLevel(const Level& level, int columns, int rows, float share)
{
    // A row of samples lies between two rows of texels and blends only them: where
    // neither has a texel that shows, no sample on it shows either.
    std::vector<bool> rowShows(level.height, false);
    for (int y = 0; y < level.height; ++y)
        for (int x = 0; x < level.width && !rowShows[y]; ++x)
            rowShows[y] = level.at(x, y) > kShowsAbove;

    const float stepU = 1.0f / columns;
    const float stepV = 1.0f / rows;
    for (int j = 0; j <= rows; ++j)
    {
        const float v = j * stepV;
        const int above = static_cast<int>(std::floor(v * level.height - 0.5f));
        if (!rowShows[(above % level.height + level.height) % level.height] &&
            !rowShows[((above + 1) % level.height + level.height) % level.height])
            continue;
        const float down = std::max(0.0f, v - stepV);
        // Only the outermost showing point on either side of the row matters.
        share = std::max(share, shareForRowSide(level, v, down, 0, columns / 2, stepU));
        share = std::max(share, shareForRowSide(level, v, down, columns, columns / 2, stepU));
    }
    return share;
}
} // namespace

float impostorTopWidth(const std::vector<float>& alpha, int width, int height)
{
    if (width <= 0 || height <= 0 || alpha.size() != static_cast<size_t>(width) * height)
        return 1.0f;
    Level level;
    level.width = width;
    level.height = height;
    level.alpha = alpha;
    float share = 0.0f;
    for (;;)
    {
        share = widenForLevel(level, 2 * width, 2 * height, share);
        if (share >= 1.0f || (level.width == 1 && level.height == 1))
            break;
        level = halved(level);
    }
    return std::min(share, 1.0f);
}

float impostorTopWidth(video::IVideoDriver* driver, const io::path& path)
{
    video::IImage* image = driver->createImageFromFile(path);
    if (!image)
        return 1.0f;
    const core::dimension2du size = image->getDimension();
    std::vector<float> alpha(static_cast<size_t>(size.Width) * size.Height);
    for (u32 y = 0; y < size.Height; ++y)
        for (u32 x = 0; x < size.Width; ++x)
            alpha[static_cast<size_t>(y) * size.Width + x] = image->getPixel(x, y).getAlpha() / 255.0f;
    image->drop();
    return impostorTopWidth(alpha, static_cast<int>(size.Width), static_cast<int>(size.Height));
}
