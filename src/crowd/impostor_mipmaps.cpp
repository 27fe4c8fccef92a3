#include "impostor_mipmaps.h"

#include "files/asset_files.h"
#include "world/mipmapped_textures.h"

#include <cmath>

using namespace irr;

namespace
{
const u32 kBytes = 4;    // a texel of A8R8G8B8
const u32 kAlphaByte = 3; // its alpha, in memory order B, G, R, A
const u32 kPassing = 128; // the alpha test keeps alpha above one half

// The share of n texels whose alpha passes the test.
float passingShare(const u8* texels, size_t n)
{
    size_t passing = 0;
    for (size_t i = 0; i < n; ++i)
        passing += texels[i * kBytes + kAlphaByte] >= kPassing;
    return n == 0 ? 0.0f : static_cast<float>(passing) / static_cast<float>(n);
}

// Scales the level's alpha so that the share of passing texels is as near to
// `wanted` as the level's own alphas allow: the alpha that the wanted share of
// texels reaches becomes the test's half.
void keepCoverage(u8* texels, size_t n, float wanted)
{
    u32 histogram[256] = {};
    for (size_t i = 0; i < n; ++i)
        ++histogram[texels[i * kBytes + kAlphaByte]];
    const size_t wantedCount = static_cast<size_t>(std::lround(wanted * static_cast<float>(n)));
    size_t atOrAbove = 0;
    u32 reached = 255;
    for (int a = 255; a >= 1; --a)
    {
        atOrAbove += histogram[a];
        reached = static_cast<u32>(a);
        if (atOrAbove >= wantedCount)
            break;
    }
    if (wantedCount == 0 || reached >= kPassing)
        return; // as many pass already: averaging only ever thins a silhouette
    const float scale = static_cast<float>(kPassing) / static_cast<float>(reached);
    for (size_t i = 0; i < n; ++i)
    {
        u8& alpha = texels[i * kBytes + kAlphaByte];
        alpha = static_cast<u8>(core::min_(255.0f, std::floor(alpha * scale + 0.5f)));
    }
}
} // namespace

std::vector<u8> coverageKeepingMipLevels(const u8* texels, u32 width, u32 height)
{
    std::vector<u8> levels = mipLevels(texels, width, height);
    const float wanted = passingShare(texels, static_cast<size_t>(width) * height);
    u8* level = levels.data();
    for (u32 w = width, h = height; w > 1 || h > 1;)
    {
        w = w > 1 ? w / 2 : 1;
        h = h > 1 ? h / 2 : 1;
        const size_t n = static_cast<size_t>(w) * h;
        keepCoverage(level, n, wanted);
        level += n * kBytes;
    }
    return levels;
}

video::ITexture* loadImpostorAtlas(video::IVideoDriver* driver)
{
    if (!driver->getTextureCreationFlag(video::ETCF_CREATE_MIP_MAPS))
        return driver->getTexture(asset::kVumoFar);
    if (video::ITexture* known = driver->findTexture(asset::kVumoFar))
        return known;
    video::IImage* image = driver->createImageFromFile(asset::kVumoFar);
    if (!image)
        return driver->getTexture(asset::kVumoFar); // which says what it could not open
    const core::dimension2du size = image->getDimension();
    video::IImage* texels = driver->createImage(video::ECF_A8R8G8B8, size);
    image->copyTo(texels);
    image->drop();
    std::vector<u8> levels = coverageKeepingMipLevels(static_cast<const u8*>(texels->lock()), size.Width, size.Height);
    texels->unlock();
    video::ITexture* texture = driver->addTexture(asset::kVumoFar, texels, levels.data());
    texels->drop();
    return texture;
}
