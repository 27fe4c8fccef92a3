// The HUD and menu font, in the engine's bitmap-font image format.
//
// The engine reads such an image from its top-left pixel on: pixel (0, 0) has
// the colour that marks each character's upper-left corner, pixel (1, 0) the
// colour that marks its lower-right corner (one past the last column and row),
// pixel (2, 0) the background, made transparent on loading. Characters follow
// in reading order from code 32 on, one code after the other.
#include "font_face.h"
#include "generators.h"
#include "image_util.h"

#include <algorithm>

using namespace irr;

namespace
{
const int kPixelSize = 14;      // HUD text at 1024x768; lines come out 18 pixels high
const unsigned kFirstCode = 32; // the engine numbers characters from the space
const unsigned kLastCode = 255; // Latin-1
const unsigned kImageWidth = 512;

const video::SColor kUpperLeft(255, 255, 0, 0);
const video::SColor kLowerRight(255, 255, 255, 0);
const float kShadow = 0.6f; // shadow opacity under full ink

// A character's cell: the glyph drawn with its pen at `penX`, in `width` columns.
struct Cell
{
    FontFace::Glyph glyph;
    int penX = 0;
    int width = 0;
};

Cell makeCell(const FontFace& face, unsigned code, int spaceWidth)
{
    Cell cell;
    // Control codes 127..159 have no glyph; they keep a blank cell so later codes stay in place.
    const bool drawable = (code < 127 || code > 159) && face.glyph(code, cell.glyph);
    if (!drawable)
    {
        cell.glyph = FontFace::Glyph();
        cell.glyph.advance = spaceWidth;
    }
    // A glyph that reaches left of its pen widens the cell instead of being cut.
    const FontFace::Glyph& g = cell.glyph;
    cell.penX = g.left < 0 ? -g.left : 0;
    cell.width = std::max(std::max(g.advance, g.left + g.width) + cell.penX, 3);
    return cell;
}

// Draws a cell's glyph; ink stays inside the cell and off its marker row.
void drawCell(Mask& ink, const Cell& cell, const core::position2di& at, int ascent, int cellHeight)
{
    const FontFace::Glyph& g = cell.glyph;
    const int top = at.Y + 1 + ascent - g.top;
    for (int gy = 0; gy < g.rows; ++gy)
        for (int gx = 0; gx < g.width; ++gx)
        {
            const int px = at.X + cell.penX + g.left + gx;
            const int py = top + gy;
            if (px < at.X + cell.width && py > at.Y && py < at.Y + cellHeight)
                ink.raise(px, py, g.coverage[static_cast<size_t>(gy) * g.width + gx]);
        }
}

// White ink over a soft dark shadow one pixel down and right, so text stays
// readable over the bright sky; the text colour tints the ink, not the shadow.
// A shadow that falls out of its cell lands in the marker column or row,
// which the engine never draws.
video::SColor inkWithShadow(const Mask& ink, int x, int y)
{
    const float a = ink.at(x, y) / 255.f;
    const float s = kShadow * ink.at(x - 1, y - 1) / 255.f * (1.f - a);
    const float alpha = a + s;
    if (alpha <= 0.f)
        return video::SColor(0, 0, 0, 0);
    const u32 grey = imageutil::channel(255.f * a / alpha);
    return video::SColor(imageutil::channel(255.f * alpha), grey, grey, grey);
}

unsigned nextPowerOfTwo(unsigned v)
{
    unsigned p = 1;
    while (p < v)
        p *= 2;
    return p;
}

bool writeFont(const AssetContext& ctx, int pixelSize, const char* name)
{
    const FontFace face(kSansFont, pixelSize);
    if (!face.ok())
        return false;
    FontFace::Glyph space;
    face.glyph(' ', space);
    // One empty row above the ink holds the upper-left marker.
    const int cellHeight = 1 + face.ascent() + face.descent();

    std::vector<Cell> cells;
    for (unsigned code = kFirstCode; code <= kLastCode; ++code)
        cells.push_back(makeCell(face, code, space.advance));

    // Place the cells in rows; markers take one column and row between them.
    std::vector<core::position2di> places;
    int x = 0, y = 0;
    for (const Cell& cell : cells)
    {
        if (x + cell.width + 1 > static_cast<int>(kImageWidth))
        {
            x = 0;
            y += cellHeight + 1;
        }
        places.push_back(core::position2di(x, y));
        x += cell.width + 1;
    }
    const unsigned height = nextPowerOfTwo(static_cast<unsigned>(y + cellHeight + 1));

    Mask ink(static_cast<int>(kImageWidth), static_cast<int>(height));
    for (size_t i = 0; i < cells.size(); ++i)
        drawCell(ink, cells[i], places[i], face.ascent(), cellHeight);

    video::IImage* image = imageutil::makeImage(ctx, kImageWidth, height, true);
    if (image)
    {
        for (int py = 0; py < ink.height; ++py)
            for (int px = 0; px < ink.width; ++px)
                image->setPixel(static_cast<u32>(px), static_cast<u32>(py), inkWithShadow(ink, px, py));
        for (size_t i = 0; i < cells.size(); ++i)
        {
            const core::position2di& at = places[i];
            image->setPixel(at.X, at.Y, kUpperLeft);
            image->setPixel(at.X + cells[i].width, at.Y + cellHeight, kLowerRight);
        }
        // The format's key: the lower-right colour at (1, 0), the background at (2, 0).
        image->setPixel(1, 0, kLowerRight);
        image->setPixel(2, 0, video::SColor(0, 0, 0, 0));
    }
    return imageutil::saveImage(ctx, image, name);
}
} // namespace

bool generateFont(const AssetContext& ctx)
{
    bool written = writeFont(ctx, kPixelSize, asset::kFont);
    for (const asset::ScaledFont& font : asset::kScaledFonts)
        written = writeFont(ctx, font.pixelSize, font.file) && written;
    return written;
}
