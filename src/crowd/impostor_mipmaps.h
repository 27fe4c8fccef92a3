#pragma once
// The far Vumo's atlas as a texture whose smaller levels keep the silhouette's
// size: averaged down, the alpha of a Vumo a few texels wide falls below the
// alpha test's half at its arms and legs, and a far Vumo would thin out and
// lose pixels against its model at the switch.
#include <irrlicht.h>

#include <vector>

// The levels below a 32-bit image of width x height texels (as mipLevels
// makes them), each level's alpha scaled so that as large a share of its
// texels passes the alpha test as of the image's own.
std::vector<irr::u8> coverageKeepingMipLevels(const irr::u8* texels, irr::u32 width, irr::u32 height);

// The atlas (asset::kVumoFar) through the driver, with those levels when the
// driver makes mip maps; null when it cannot be read.
irr::video::ITexture* loadImpostorAtlas(irr::video::IVideoDriver* driver);
