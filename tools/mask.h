#pragma once
// An 8-bit coverage image for drawing text: 0 empty, 255 fully covered.
#include <vector>

struct Mask
{
    int width = 0;
    int height = 0;
    std::vector<unsigned char> values;

    Mask(int w, int h) : width(w), height(h), values(static_cast<size_t>(w) * h, 0) {}

    // Coverage at a pixel; 0 outside the image.
    unsigned char at(int x, int y) const
    {
        return x < 0 || y < 0 || x >= width || y >= height ? 0 : values[static_cast<size_t>(y) * width + x];
    }

    // Raises a pixel's coverage: overlapping glyphs keep the larger value.
    void raise(int x, int y, unsigned char v)
    {
        if (x < 0 || y < 0 || x >= width || y >= height)
            return;
        unsigned char& cell = values[static_cast<size_t>(y) * width + x];
        if (v > cell)
            cell = v;
    }
};
