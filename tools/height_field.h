#pragma once
// The shape of the game's ground, shared by the height map and the terrain
// colour image: heights in world units over the square 0..ground::kSize in x and z.
#include "world/ground.h"

#include <irrlicht.h>
#include <vector>

class HeightField
{
public:
    static const int kSize = ground::kMapPixels;                 // height map pixels per side
    static constexpr float kCellSize = ground::kCellSize;       // world units per pixel (terrain scale in x and z)
    static constexpr float kHeightScale = ground::kHeightScale; // world units per unit of pixel lightness

    // Samples the shape at every pixel and rounds each height to what the map can store.
    HeightField();

    // The designed height at a world point, before rounding.
    static float shape(float x, float z);

    // The stored height of the vertex i steps along x and j along z.
    float vertex(int i, int j) const { return heights[static_cast<size_t>(j) * kSize + i]; }

    // The height between vertices, bilinear; points outside the square are clamped to its edge.
    float at(float x, float z) const;

    // The pixel that stores a height. The engine reads a pixel's lightness
    // (the mean of its largest and smallest channel), so one channel a step
    // lower gives half steps: 0.15 world units instead of 0.3.
    static irr::video::SColor encode(float height);
    static float decode(const irr::video::SColor& pixel);

    // The engine reads the vertex at x = 2i, z = 2j from the pixel in column
    // 512 - i, row j (its x axis runs against the image's).
    static int columnOf(int i) { return kSize - 1 - i; }

private:
    std::vector<float> heights;
};
