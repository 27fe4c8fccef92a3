/*
 * Loads a fixed list of textures ahead of use and builds their smaller levels on the CPU. For each
 * file the preload converts the image to one four-byte format, has the level builder halve it
 * repeatedly down to 1x1, and hands image and levels to the driver together. Images whose sides
 * are not powers of two go in without levels.
 */
#include "mipmapped_textures.h"

#include "files/asset_files.h"

using namespace irr;

namespace
{
const char* const kMipmapped[] = {
    asset::kTerrainColour, asset::kTerrainDetail, asset::kWater,       asset::kPineImpostor,
    asset::kPineLeaf,      asset::kPineBark,      asset::kParticle,    asset::kGunTexture,
    asset::kVumoTexture,   asset::kTitle,         asset::kPlayButton,  asset::kExitButton,
    asset::kOptionsButton,
};
const u32 kBytes = 4; // a texel of A8R8G8B8

// One level half the size of the one given (a side of 1 stays 1).
void halve(const u8* from, u32 width, u32 height, u8* to)
{
    const u32 w = width > 1 ? width / 2 : 1, h = height > 1 ? height / 2 : 1;
    for (u32 y = 0; y < h; ++y)
    {
        // A side already at 1 reads its single row or column twice, so the divisor below stays 4.
        const u32 y0 = height > 1 ? 2 * y : 0, y1 = height > 1 ? 2 * y + 1 : 0;
        for (u32 x = 0; x < w; ++x)
        {
            const u32 x0 = width > 1 ? 2 * x : 0, x1 = width > 1 ? 2 * x + 1 : 0;
            for (u32 c = 0; c < kBytes; ++c)
            {
                const u32 sum = from[(y0 * width + x0) * kBytes + c] +
                                from[(y0 * width + x1) * kBytes + c] +
                                from[(y1 * width + x0) * kBytes + c] +
                                from[(y1 * width + x1) * kBytes + c];
                // Adding 2 rounds to nearest: bytes 1, 1, 1 and 0 sum to 3 and give 1, where plain
                // division would give 0.
                to[(y * w + x) * kBytes + c] = static_cast<u8>((sum + 2) / 4);
            }
        }
    }
}
} // namespace

std::vector<u8> mipLevels(const u8* texels, u32 width, u32 height)
{
    // The first level is not counted: a 4x2 image needs 2x1 and 1x1, so 8 + 4 = 12 bytes.
    size_t total = 0;
    for (u32 w = width, h = height; w > 1 || h > 1;)
    {
        w = w > 1 ? w / 2 : 1;
        h = h > 1 ? h / 2 : 1;
        total += static_cast<size_t>(w) * h * kBytes;
    }
    std::vector<u8> levels(total);
    const u8* from = texels;
    u8* to = levels.data();
    for (u32 w = width, h = height; w > 1 || h > 1;)
    {
        halve(from, w, h, to);
        w = w > 1 ? w / 2 : 1;
        h = h > 1 ? h / 2 : 1;
        // Each level is made from the one just written. The sides are already halved here, so the
        // step below skips exactly that level.
        from = to;
        to += static_cast<size_t>(w) * h * kBytes;
    }
    return levels;
}

void preloadMipmappedTextures(video::IVideoDriver* driver, io::IFileSystem* fs)
{
    if (!driver->getTextureCreationFlag(video::ETCF_CREATE_MIP_MAPS))
        return;
    for (const char* file : kMipmapped)
    {
        const io::path name = fs->getAbsolutePath(file);
        if (driver->findTexture(name))
            continue;
        video::IImage* image = driver->createImageFromFile(file);
        if (!image)
            continue;
        const core::dimension2du size = image->getDimension();
        // Only sides of powers of two keep their size in the driver; the
        // engine makes the levels of any other itself.
        const bool powersOfTwo = size == size.getOptimalSize(true, false, false);
        // The level builder reads four bytes a texel, so the file's own format must be converted
        // first.
        video::IImage* texels = driver->createImage(video::ECF_A8R8G8B8, size);
        image->copyTo(texels);
        image->drop();
        if (powersOfTwo)
        {
            std::vector<u8> levels =
                mipLevels(static_cast<const u8*>(texels->lock()), size.Width, size.Height);
            texels->unlock();
            driver->addTexture(name, texels, levels.data());
        }
        else
        {
            driver->addTexture(name, texels);
        }
        texels->drop();
    }
}
