#pragma once
// A small software rasterizer for the forest images: the build has no window and
// no GPU, so the pine's impostor is drawn on the CPU, the way the engine would
// draw the near tree (textured triangles, alpha test at one half, depth test).
#include <irrlicht.h>

#include <string>
#include <vector>

// Colour channels and alpha in 0..1.
struct RasterColour
{
    float r, g, b, a;
};

// Per channel (alpha too) blend from a to b by t in 0..1.
RasterColour mixRaster(const RasterColour& a, const RasterColour& b, float t);

// An RGBA image sampled with wrap-around, as textures repeat on the GPU.
class RasterTexture
{
public:
    // Reads an image file through the engine; false when it cannot be read.
    bool load(irr::video::IVideoDriver* driver, const std::string& path);
    // Nearest texel at texture coordinates (u, v), wrapping both.
    RasterColour sample(float u, float v) const;

    int width = 0;
    int height = 0;
    std::vector<RasterColour> texels;
};

// One corner of a triangle: pixel position, depth, texture coordinates and a
// colour that multiplies the texel.
struct RasterVertex
{
    float x, y, z;
    float u, v;
    RasterColour colour;
};

// A colour and depth buffer; smaller depth is nearer.
class RasterTarget
{
public:
    RasterTarget(int width, int height);

    // Fills the triangle where the textured, tinted colour passes the alpha test and
    // is nearer than what is there. Either winding is drawn.
    void drawTriangle(const RasterVertex& a, const RasterVertex& b, const RasterVertex& c,
                      const RasterTexture& texture);

    // Averages factor x factor samples per pixel: alpha is the covered share, the colour
    // the mean of the covered samples; pixels that nothing covers take `fill` with alpha 0,
    // so filtering at the silhouette blends towards a matching colour, not black.
    std::vector<RasterColour> downsample(int factor, const RasterColour& fill) const;

    // Covers one sample with the colour, over whatever is there (no depth test):
    // for images painted sample by sample rather than drawn as triangles.
    void plot(int x, int y, const RasterColour& c);

    // The mean colour of every covered sample (black when nothing is covered).
    RasterColour coveredMean() const;

    int width;
    int height;
    std::vector<RasterColour> colour;
    std::vector<float> depth;
    std::vector<unsigned char> covered;
};

// Writes an RGBA picture (row by row from the top) as a 32-bit image; the file
// extension picks the format. Prints one line and returns false on failure.
bool writeRasterImage(irr::video::IVideoDriver* driver, const std::string& path, int width,
                      int height, const std::vector<RasterColour>& pixels);
