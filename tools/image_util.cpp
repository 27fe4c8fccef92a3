/*
 * Creates, blends and saves the images that the generators draw. An image from makeImage ends its
 * life in saveImage, which also takes the null of a failed creation, so a caller need only skip
 * its drawing. The colour functions work in floats and turn each result back into a byte through
 * channel.
 */
#include "image_util.h"

#include "asset_file.h"

#include <cmath>
#include <cstdio>

using namespace irr;

namespace imageutil
{
video::IImage* makeImage(const AssetContext& ctx, unsigned width, unsigned height, bool alpha)
{
    video::IImage* image = ctx.driver->createImage(alpha ? video::ECF_A8R8G8B8 : video::ECF_R8G8B8,
                                                   core::dimension2du(width, height));
    if (image)
        image->fill(video::SColor(0, 0, 0, 0));
    return image;
}

bool saveImage(const AssetContext& ctx, video::IImage* image, const char* name, int quality)
{
    const std::string file = ctx.path(name);
    if (!image)
    {
        std::printf("Could not create the image for %s\n", file.c_str());
        return false;
    }
    const bool written = writeImageFile(ctx.driver, image, file, static_cast<u32>(quality));
    // Dropped even when the write failed, so the caller must not touch the image afterwards.
    image->drop();
    return written;
}

float clamp01(float v) { return v < 0.f ? 0.f : (v > 1.f ? 1.f : v); }

float smoothstep(float edge0, float edge1, float x)
{
    // The edges must differ, or this divides by zero. With edges 0 and 140, x = 35 gives t = 0.25
    // and a result of about 0.16.
    const float t = clamp01((x - edge0) / (edge1 - edge0));
    return t * t * (3.f - 2.f * t);
}

float mix(float a, float b, float t) { return a + (b - a) * t; }

u32 channel(float v)
{
    // Both range checks come before the cast, because converting a negative float to unsigned is
    // undefined.
    if (v <= 0.f)
        return 0;
    if (v >= 255.f)
        return 255;
    return static_cast<u32>(v + 0.5f);
}

video::SColor mixColor(const video::SColor& a, const video::SColor& b, float t)
{
    return video::SColor(channel(mix(static_cast<float>(a.getAlpha()), static_cast<float>(b.getAlpha()), t)),
                         channel(mix(static_cast<float>(a.getRed()), static_cast<float>(b.getRed()), t)),
                         channel(mix(static_cast<float>(a.getGreen()), static_cast<float>(b.getGreen()), t)),
                         channel(mix(static_cast<float>(a.getBlue()), static_cast<float>(b.getBlue()), t)));
}

video::SColor shade(const video::SColor& c, float factor)
{
    return video::SColor(c.getAlpha(), channel(c.getRed() * factor), channel(c.getGreen() * factor),
                         channel(c.getBlue() * factor));
}

void paintOver(video::IImage* image, int x, int y, const video::SColor& colour, float coverage)
{
    const float top = clamp01(coverage) * colour.getAlpha() / 255.f;
    // Leaving here also keeps alpha above zero for the division in blend.
    if (top <= 0.f)
        return;
    const video::SColor under = image->getPixel(static_cast<u32>(x), static_cast<u32>(y));
    // The old pixel counts only as far as the new layer lets it through: half coverage of an
    // opaque colour over an opaque pixel gives 0.5 and 0.5, a plain average.
    const float below = under.getAlpha() / 255.f * (1.f - top);
    const float alpha = top + below;
    const auto blend = [&](u32 a, u32 b) { return channel((a * top + b * below) / alpha); };
    image->setPixel(static_cast<u32>(x), static_cast<u32>(y),
                    video::SColor(channel(alpha * 255.f), blend(colour.getRed(), under.getRed()),
                                  blend(colour.getGreen(), under.getGreen()),
                                  blend(colour.getBlue(), under.getBlue())));
}
} // namespace imageutil
