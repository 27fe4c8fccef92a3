// The game's icon for the desktop menu: a pine against an evening sky inside a
// round badge, under a red sight. Each size of the hicolor theme is drawn on
// its own from the shapes, not scaled down, so the small ones stay sharp.
#include "generators.h"
#include "image_util.h"

#include <algorithm>
#include <cmath>
#include <string>

using namespace irr;
using imageutil::mix;
using imageutil::smoothstep;

namespace
{
// The sizes a hicolor theme looks for; the installed icons take these names.
const unsigned kIconSizes[] = {16, 22, 24, 32, 48, 64, 128, 256};
const int kSubSamples = 4; // per side of a pixel

// Colours with alpha as 0..1 floats, premultiplied, so layers and samples add up.
struct Paint
{
    float r = 0, g = 0, b = 0, a = 0;
};

Paint opaque(float r, float g, float b) { return {r / 255.f, g / 255.f, b / 255.f, 1.f}; }

Paint blend(const Paint& from, const Paint& to, float t)
{
    return {mix(from.r, to.r, t), mix(from.g, to.g, t), mix(from.b, to.b, t), mix(from.a, to.a, t)};
}

// `top` laid over `under` where `cover` (0 or 1 at a sub-sample) says so.
Paint over(const Paint& under, const Paint& top, bool cover)
{
    if (!cover)
        return under;
    const float keep = 1.f - top.a;
    return {top.r + under.r * keep, top.g + under.g * keep, top.b + under.b * keep, top.a + under.a * keep};
}

const Paint kZenith = opaque(44, 78, 140);
const Paint kDusk = opaque(236, 168, 104);
const Paint kHill = opaque(38, 66, 44);
const Paint kPine = opaque(22, 58, 36);
const Paint kPineLit = opaque(40, 92, 52);
const Paint kTrunk = opaque(84, 52, 30);
const Paint kRim = opaque(24, 30, 40);
const Paint kSight = opaque(226, 40, 30);
const Paint kSightEdge = opaque(250, 236, 220);

const float kBadge = 0.47f; // radius of the round badge, in icon widths
const float kHorizon = 0.74f;

// Inside a triangle with its apex at (cx, top) and its base at y = bottom.
bool inTier(float x, float y, float cx, float top, float bottom, float halfWidth)
{
    if (y < top || y > bottom)
        return false;
    return std::fabs(x - cx) <= halfWidth * (y - top) / (bottom - top);
}

// Half-widths of the strokes, in icon widths: the sight's red, its light edge
// and the badge's rim. On small icons they shrink to about a pixel and the
// edge goes, or the sight would cover the pine.
struct Strokes
{
    float sight, edge, rim;
};

Strokes strokesFor(unsigned size)
{
    const float pixel = 1.f / size;
    const float sight = std::max(0.012f, 0.5f * pixel);
    return {sight, size >= 32 ? sight * 1.8f : sight, std::max(0.02f, pixel)};
}

// The icon's colour at point (x, y), both 0..1 from the top-left corner.
Paint sample(float x, float y, const Strokes& line)
{
    const float dx = x - 0.5f, dy = y - 0.5f;
    const float r = std::sqrt(dx * dx + dy * dy);
    if (r > kBadge)
        return Paint();

    // Sky from deep blue at the top to the evening glow, then the hill.
    Paint c = blend(kZenith, kDusk, smoothstep(0.05f, kHorizon, y));
    const float hill = kHorizon + 0.05f * std::cos((x - 0.2f) * 5.f);
    c = over(c, kHill, y > hill);

    // The pine: a trunk and three tiers, the left side of each catching the light.
    c = over(c, kTrunk, std::fabs(x - 0.5f) < 0.03f && y > 0.66f && y < 0.84f);
    for (int tier = 0; tier < 3; ++tier)
    {
        const float top = 0.14f + tier * 0.15f;
        const float halfWidth = 0.13f + tier * 0.06f;
        if (inTier(x, y, 0.5f, top, top + 0.26f, halfWidth))
            c = over(c, x < 0.5f - 0.02f ? kPineLit : kPine, true);
    }

    // The sight: a ring and four ticks that stop short of the middle, with a
    // light edge so they show on the dark pine as well as on the sky.
    const float ring = 0.27f;
    const float tickIn = 0.09f, tickOut = 0.38f;
    auto onSight = [&](float width) {
        const bool onRing = std::fabs(r - ring) < width;
        const bool onTick = (std::fabs(dx) < width && std::fabs(dy) > tickIn && std::fabs(dy) < tickOut) ||
                            (std::fabs(dy) < width && std::fabs(dx) > tickIn && std::fabs(dx) < tickOut);
        return onRing || onTick;
    };
    c = over(c, kSightEdge, onSight(line.edge));
    c = over(c, kSight, onSight(line.sight));

    return over(c, kRim, r > kBadge - line.rim);
}

bool writeIcon(const AssetContext& ctx, unsigned size)
{
    const std::string name = "icon-" + std::to_string(size) + ".png";
    video::IImage* image = imageutil::makeImage(ctx, size, size, true);
    if (image)
    {
        const float pixel = 1.f / size;
        const Strokes line = strokesFor(size);
        const float samples = kSubSamples * kSubSamples;
        for (unsigned py = 0; py < size; ++py)
            for (unsigned px = 0; px < size; ++px)
            {
                Paint sum;
                for (int sy = 0; sy < kSubSamples; ++sy)
                    for (int sx = 0; sx < kSubSamples; ++sx)
                    {
                        const Paint p = sample((px + (sx + 0.5f) / kSubSamples) * pixel,
                                               (py + (sy + 0.5f) / kSubSamples) * pixel, line);
                        sum = {sum.r + p.r, sum.g + p.g, sum.b + p.b, sum.a + p.a};
                    }
                const float alpha = sum.a / samples;
                // Back from premultiplied: a pixel's colour is its covered part's colour.
                const float unmix = sum.a > 0.f ? 255.f / sum.a : 0.f;
                image->setPixel(px, py, video::SColor(imageutil::channel(alpha * 255.f),
                                                      imageutil::channel(sum.r * unmix),
                                                      imageutil::channel(sum.g * unmix),
                                                      imageutil::channel(sum.b * unmix)));
            }
    }
    return imageutil::saveImage(ctx, image, name.c_str());
}
} // namespace

bool generateIcons(const AssetContext& ctx)
{
    bool ok = true;
    for (unsigned size : kIconSizes)
        ok = writeIcon(ctx, size) && ok;
    return ok;
}
