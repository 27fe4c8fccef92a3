#pragma once
// Irrlicht 1.8 keeps a copy of every texture's texels in memory after sending
// them to the driver, for lock() and for making mip levels again, neither of
// which the game asks for: 15 MB at the defaults, as much again as a software
// OpenGL holds itself. No call of the engine lets that copy go, but its pages
// can go back to the system: the copy then reads as zeros, which nothing
// reads, and the driver's own texels are untouched.
#include <irrlicht.h>

class KeptTexels
{
public:
    // Gives back the copies of the OpenGL driver's textures when it has made
    // or dropped one since the last call: cheap when it has not. Render
    // targets keep none; other drivers draw from theirs and are left alone.
    void release(irr::video::IVideoDriver* driver);

private:
    irr::u32 textureCount = 0; // the driver's textures at the last release
};
