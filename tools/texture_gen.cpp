// Small tiled and sprite images: the water surface and the particle dot.
#include "generators.h"
#include "image_util.h"
#include "noise.h"

#include <cmath>

using namespace irr;
using imageutil::mixColor;
using imageutil::smoothstep;

namespace
{
const unsigned kWaterSize = 256;   // repeated 20 times across the water plane
const unsigned kParticleSize = 64;

const video::SColor kDeepWater(255, 28, 70, 96);
const video::SColor kShallowWater(255, 58, 112, 132);
const video::SColor kGlint(255, 190, 218, 226);
} // namespace

bool generateWater(const AssetContext& ctx)
{
    video::IImage* image = imageutil::makeImage(ctx, kWaterSize, kWaterSize, false);
    if (image)
    {
        // Whole noise periods across the image, so the repeats join seamlessly.
        const int period = 8;
        const float scale = static_cast<float>(period) / kWaterSize;
        for (unsigned y = 0; y < kWaterSize; ++y)
            for (unsigned x = 0; x < kWaterSize; ++x)
            {
                const float fx = x * scale, fy = y * scale;
                const float swell = noise::fbm2(fx, fy, 4, 151u, period);
                // Ripples: thin bright lines where a second noise crosses its middle.
                const float ripple = noise::fbm2(fx * 2.f, fy * 2.f, 3, 157u, period * 2);
                const float line = 1.f - smoothstep(0.f, 0.07f, std::fabs(ripple - 0.5f));
                video::SColor c = mixColor(kDeepWater, kShallowWater, smoothstep(0.3f, 0.7f, swell));
                image->setPixel(x, y, mixColor(c, kGlint, 0.3f * line));
            }
    }
    return imageutil::saveImage(ctx, image, asset::kWater);
}

bool generateParticle(const AssetContext& ctx)
{
    video::IImage* image = imageutil::makeImage(ctx, kParticleSize, kParticleSize, true);
    if (image)
    {
        // White, so the particle's own colour shows; the alpha falls smoothly
        // from the middle to nothing at the edge of the circle.
        const float centre = kParticleSize * 0.5f;
        for (unsigned y = 0; y < kParticleSize; ++y)
            for (unsigned x = 0; x < kParticleSize; ++x)
            {
                const float dx = (x + 0.5f - centre) / centre;
                const float dy = (y + 0.5f - centre) / centre;
                const float r = std::sqrt(dx * dx + dy * dy);
                const float edge = 1.f - smoothstep(0.f, 1.f, r);
                const float alpha = 255.f * edge * edge;
                image->setPixel(x, y, video::SColor(imageutil::channel(alpha), 255, 255, 255));
            }
    }
    return imageutil::saveImage(ctx, image, asset::kParticle);
}
