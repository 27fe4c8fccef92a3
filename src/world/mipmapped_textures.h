#pragma once
// The world's mip-mapped textures, loaded before anything asks for them by
// name, each with its smaller levels made here: left to a software OpenGL
// (llvmpipe), the first texture that needs them compiles a shader to draw
// them, a tenth of a second of start-up before the menu's first frame.
#include <irrlicht.h>

#include <vector>

// The smaller levels of a 32-bit image of width x height texels, level after
// level down to 1x1, each texel the rounded mean of the 2x2 texels above it
// (of the one row or column left where a side has reached 1), as the
// renderer makes them: the bytes the engine's addTexture takes as mip-map data.
std::vector<irr::u8> mipLevels(const irr::u8* texels, irr::u32 width, irr::u32 height);

// Loads every mip-mapped texture the world and the menu draw with, under the
// name getTexture later finds it by. A file that cannot be read is left to
// getTexture, which says so as before.
void preloadMipmappedTextures(irr::video::IVideoDriver* driver, irr::io::IFileSystem* fs);
