/*
 * Collects distinct colours as they are asked for and paints them as a grid of square swatches. A
 * colour's place in the list fixes its swatch, so write has to come after the last uv call that
 * adds a colour.
 */
#include "palette.h"

#include "asset_file.h"

#include <cstdio>

using namespace irr;

core::vector2df Palette::uv(const video::SColor& colour)
{
    size_t index = 0;
    while (index < colours.size() && colours[index] != colour)
        ++index;
    if (index == colours.size())
    {
        // The index already equals the old size, which is where the new colour lands.
        if (colours.size() < static_cast<size_t>(kSide * kSide))
            colours.push_back(colour);
        else
            index = colours.size() - 1;
    }
    // Index 5 is column 1, row 1, giving (0.375, 0.375).
    const float column = static_cast<float>(index % kSide);
    const float row = static_cast<float>(index / kSide);
    return core::vector2df((column + 0.5f) / kSide, (row + 0.5f) / kSide);
}

bool Palette::write(video::IVideoDriver* driver, const std::string& path) const
{
    const u32 size = kSide * kSwatch;
    video::IImage* image = driver->createImage(video::ECF_A8R8G8B8, core::dimension2du(size, size));
    if (!image)
    {
        std::printf("Cannot make the image for %s\n", path.c_str());
        return false;
    }
    for (u32 y = 0; y < size; ++y)
    {
        for (u32 x = 0; x < size; ++x)
        {
            // Pixel (20, 35) falls in column 1, row 2, so index 9; swatches without a colour stay
            // white.
            const size_t index = (y / kSwatch) * kSide + x / kSwatch;
            image->setPixel(x, y, index < colours.size() ? colours[index]
                                                         : video::SColor(255, 255, 255, 255));
        }
    }
    const bool written = writeImageFile(driver, image, path);
    image->drop();
    return written;
}
