#pragma once
// A small swatch texture for the asset meshes. The scene's strong ambient light
// (0.6 on every channel, white material ambient) drowns vertex colours, but a
// texture multiplies the lit result, so the parts keep their colours.
#include <irrlicht.h>

#include <string>
#include <vector>

class Palette
{
public:
    // Texture coordinates of the middle of the swatch of `colour`; a new
    // swatch is made for a colour not seen before (16 at most, then the last).
    irr::core::vector2df uv(const irr::video::SColor& colour);

    // Writes the 64 x 64 swatch image; false (after printing one line) on failure.
    bool write(irr::video::IVideoDriver* driver, const std::string& path) const;

    static const int kSide = 4;     // swatches per row and column
    static const int kSwatch = 16;  // pixels per swatch side

private:
    std::vector<irr::video::SColor> colours;
};
