/*
 * Loads a font through FreeType at one pixel size and turns characters into 8-bit coverage to
 * measure or draw into a mask. The constructor leaves either a sized face or a null one; with a
 * null face the metrics are 0 and nothing is drawn. Measuring and drawing fetch glyphs the same
 * way, so they skip the same characters and agree on the pen's advance.
 */
#include "font_face.h"

#include "files/asset_files.h"

#include <cstdio>

const char* const kSansFont = asset::kSansFontFile;
const char* const kSansBoldFont = asset::kSansBoldFontFile;

FontFace::FontFace(const char* file, int pixelSize)
{
    if (FT_Init_FreeType(&library) != 0)
    {
        library = nullptr;
        std::printf("Could not start FreeType for %s\n", file);
        return;
    }
    if (FT_New_Face(library, file, 0, &face) != 0)
    {
        face = nullptr;
        std::printf("Could not open the font %s (package fonts-dejavu-core)\n", file);
        return;
    }
    if (FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixelSize)) != 0)
    {
        FT_Done_Face(face);
        face = nullptr;
        std::printf("Could not size the font %s to %d pixels\n", file, pixelSize);
    }
}

FontFace::~FontFace()
{
    // The face goes first, because FT_Done_FreeType also destroys the faces its library still
    // holds.
    if (face)
        FT_Done_Face(face);
    if (library)
        FT_Done_FreeType(library);
}

// Size metrics are 26.6 fixed point.
int FontFace::ascent() const { return face ? static_cast<int>((face->size->metrics.ascender + 63) >> 6) : 0; }

// The descender is negative below the baseline, so it is negated and then rounded up: -211 gives
// (211 + 63) >> 6 = 4 pixels.
int FontFace::descent() const { return face ? static_cast<int>((-face->size->metrics.descender + 63) >> 6) : 0; }

bool FontFace::glyph(unsigned long code, Glyph& out) const
{
    out = Glyph();
    if (!face)
        return false;
    const FT_UInt index = FT_Get_Char_Index(face, code);
    if (index == 0 || FT_Load_Glyph(face, index, FT_LOAD_RENDER | FT_LOAD_TARGET_LIGHT) != 0)
        return false;
    const FT_GlyphSlot slot = face->glyph;
    const FT_Bitmap& bitmap = slot->bitmap;
    // A blank character such as the space has no rows and passes, so its advance still counts.
    if (bitmap.pixel_mode != FT_PIXEL_MODE_GRAY && bitmap.rows > 0)
        return false;
    out.left = slot->bitmap_left;
    out.top = slot->bitmap_top;
    out.advance = static_cast<int>((slot->advance.x + 32) >> 6);
    out.width = static_cast<int>(bitmap.width);
    out.rows = static_cast<int>(bitmap.rows);
    out.coverage.resize(static_cast<size_t>(out.width) * out.rows);
    // Source rows lie pitch bytes apart, which can exceed the width; coverage is packed without
    // padding.
    for (int y = 0; y < out.rows; ++y)
        for (int x = 0; x < out.width; ++x)
            out.coverage[static_cast<size_t>(y) * out.width + x] = bitmap.buffer[y * bitmap.pitch + x];
    return true;
}

int FontFace::textWidth(const char* text) const
{
    int width = 0;
    Glyph g;
    // Without the cast, Latin-1 bytes above 127 would go negative where char is signed.
    for (const char* c = text; *c; ++c)
        if (glyph(static_cast<unsigned char>(*c), g))
            width += g.advance;
    return width;
}

void FontFace::draw(Mask& mask, int x, int baseline, const char* text) const
{
    Glyph g;
    for (const char* c = text; *c; ++c)
    {
        if (!glyph(static_cast<unsigned char>(*c), g))
            continue;
        for (int gy = 0; gy < g.rows; ++gy)
            for (int gx = 0; gx < g.width; ++gx)
                mask.raise(x + g.left + gx, baseline - g.top + gy, g.coverage[static_cast<size_t>(gy) * g.width + gx]);
        x += g.advance;
    }
}
