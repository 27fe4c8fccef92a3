/*
 * Turns a TrueType face at one pixel size into white glyph textures, and lays out and draws text
 * from them. Opening a font renders the glyphs with FreeType, packs them into page images, uploads
 * those as textures and records where each glyph lies; FreeType is let go before the font is
 * handed out. Measuring and drawing then read only that glyph table and the line height. Drawing
 * collects positions and source rectangles in one pair of lists per page, refilled by each draw,
 * and sends each used page to the driver as one batch.
 */
#include "text_font.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstdio>
#include <vector>

using namespace irr;

namespace
{
const int kPageSide = 1024;
const int kPadding = 1; // between glyphs, so that no neighbour bleeds in

// The characters every font holds: Latin with its extensions and
// punctuation, Greek, Cyrillic, and the replacement character.
const struct
{
    wchar_t first, last;
} kRanges[] = {
    {0x20, 0x7E},     {0xA0, 0x24F},    {0x370, 0x3FF},   {0x400, 0x52F},
    {0x1E00, 0x1EFF}, {0x2010, 0x203A}, {0x20AC, 0x20AC}, {0x2190, 0x2193},
    {0x2212, 0x2212}, {0xFFFD, 0xFFFD},
};

// One rendered glyph before it is placed on a page.
struct Rendered
{
    wchar_t code;
    int left, top, advance, width, rows;
    // One byte of opacity per pixel, row by row, with no gap between rows.
    std::vector<unsigned char> coverage;
};

// The FreeType library and face, let go however the font's making ends.
struct Face
{
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    ~Face()
    {
        // The face goes first: closing the library also destroys its faces, so the other order
        // would free the face twice.
        if (face)
            FT_Done_Face(face);
        if (library)
            FT_Done_FreeType(library);
    }
};

bool renderAll(FT_Face face, int ascent, std::vector<Rendered>& out)
{
    for (const auto& range : kRanges)
        for (wchar_t code = range.first; code <= range.last; ++code)
        {
            const FT_UInt index = FT_Get_Char_Index(face, static_cast<FT_ULong>(code));
            // Index 0 is the face's own missing-glyph shape. It is kept only under U+FFFD, so that
            // a face without that character still has something to show for unknown ones.
            if (index == 0 && code != 0xFFFD)
                continue;
            if (FT_Load_Glyph(face, index, FT_LOAD_RENDER | FT_LOAD_TARGET_LIGHT) != 0)
                continue;
            const FT_GlyphSlot slot = face->glyph;
            Rendered glyph;
            glyph.code = code;
            glyph.left = slot->bitmap_left;
            // FreeType measures the bitmap's top upwards from the baseline; here it becomes a
            // distance down from the line's top. With an ascent of 13 and a bitmap top of 10, the
            // glyph starts 3 pixels down.
            glyph.top = ascent - slot->bitmap_top;
            // Advances come in 64ths of a pixel and are rounded to the nearest whole one: 500
            // becomes 532 >> 6 = 8.
            glyph.advance = static_cast<int>((slot->advance.x + 32) >> 6);
            glyph.width = static_cast<int>(slot->bitmap.width);
            glyph.rows = static_cast<int>(slot->bitmap.rows);
            // The pixels are copied out because the next FT_Load_Glyph overwrites the slot. The
            // slot's rows are pitch bytes apart, which may be more than the width.
            glyph.coverage.resize(static_cast<size_t>(glyph.width) * glyph.rows);
            for (int y = 0; y < glyph.rows; ++y)
                for (int x = 0; x < glyph.width; ++x)
                    glyph.coverage[static_cast<size_t>(y) * glyph.width + x] =
                        slot->bitmap.buffer[y * slot->bitmap.pitch + x];
            out.push_back(std::move(glyph));
        }
    return !out.empty();
}
} // namespace

TextFont::TextFont(video::IVideoDriver* driver, int pixelSize) : driver(driver), size(pixelSize)
{
    // The font keeps its own reference to the driver, since the destructor still needs it to
    // remove the pages.
    driver->grab();
}

TextFont::~TextFont()
{
    for (u32 i = 0; i < pages.size(); ++i)
    {
        // Two references end here: the driver's, by removing the texture from its list, and the
        // font's own, taken in open().
        driver->removeTexture(pages[i]);
        pages[i]->drop();
    }
    driver->drop();
}

TextFont* TextFont::open(video::IVideoDriver* driver, const char* file, int pixelSize)
{
    Face face;
    // The tests run in order and stop at the first failure; whatever was opened by then is freed
    // by face on return. Sizes below 1 are refused before the cast to unsigned.
    if (pixelSize < 1 || FT_Init_FreeType(&face.library) != 0 ||
        FT_New_Face(face.library, file, 0, &face.face) != 0 ||
        FT_Set_Pixel_Sizes(face.face, 0, static_cast<FT_UInt>(pixelSize)) != 0)
        return nullptr;
    const FT_Size_Metrics& metrics = face.face->size->metrics;
    // Ascent and descent are each rounded up to whole pixels, so that the line holds them
    // entirely: 928 64ths, or 14.5 pixels, gives 15.
    const int ascent = static_cast<int>((metrics.ascender + 63) >> 6);
    const int descent = static_cast<int>((-metrics.descender + 63) >> 6);
    std::vector<Rendered> rendered;
    if (!renderAll(face.face, ascent, rendered))
        return nullptr;

    TextFont* font = new TextFont(driver, pixelSize);
    font->line = ascent + descent;
    // Shelves of glyphs, row by row, a new page when one is full.
    std::vector<video::IImage*> images;
    // Starting at the right edge makes the first glyph take the new-row branch and then, with no
    // image yet, the new-page branch, which sets all three to 0.
    int x = kPageSide, y = 0, shelf = 0;
    const core::dimension2d<u32> side(kPageSide, kPageSide);
    for (const Rendered& glyph : rendered)
    {
        if (x + glyph.width + kPadding > kPageSide)
        {
            x = 0;
            y += shelf + kPadding;
            shelf = 0;
        }
        if (images.empty() || y + glyph.rows > kPageSide)
        {
            video::IImage* image = driver->createImage(video::ECF_A8R8G8B8, side);
            // Transparent but white, like the glyphs' own pixels: only alpha varies over a page,
            // so the colour given when drawing tints the text evenly.
            image->fill(video::SColor(0, 255, 255, 255));
            images.push_back(image);
            x = 0;
            y = 0;
            shelf = 0;
        }
        video::IImage* image = images.back();
        for (int row = 0; row < glyph.rows; ++row)
            for (int column = 0; column < glyph.width; ++column)
                image->setPixel(x + column, y + row,
                                video::SColor(glyph.coverage[static_cast<size_t>(row) * glyph.width + column],
                                              255, 255, 255));
        Glyph placed;
        placed.page = static_cast<int>(images.size()) - 1;
        placed.source = core::rect<s32>(x, y, x + glyph.width, y + glyph.rows);
        placed.left = glyph.left;
        placed.top = glyph.top;
        placed.advance = glyph.advance;
        font->glyphs[glyph.code] = placed;
        x += glyph.width + kPadding;
        // The row is as high as its tallest glyph; the next row starts below that.
        shelf = glyph.rows > shelf ? glyph.rows : shelf;
    }

    // The last page only as high as its glyphs reach, in whole powers of
    // two: one face at one size often fills a quarter of a page, and the
    // driver keeps every texel of a page for the game's life.
    if (!images.empty())
    {
        // Glyphs reaching down to row 300 give a height of 512; beyond 512 the page stays whole.
        // Cropping cuts only from the bottom, so the source rectangles already recorded remain
        // right.
        u32 height = 1;
        while (height < static_cast<u32>(y + shelf) && height < kPageSide)
            height *= 2;
        if (height < kPageSide)
        {
            video::IImage* cropped =
                driver->createImage(video::ECF_A8R8G8B8, core::dimension2d<u32>(kPageSide, height));
            images.back()->copyTo(cropped, core::position2d<s32>(0, 0),
                                  core::rect<s32>(0, 0, kPageSide, static_cast<s32>(height)));
            images.back()->drop();
            images.back() = cropped;
        }
    }

    // Exact pixels: no mipmaps, no reduced colours.
    const bool mipMaps = driver->getTextureCreationFlag(video::ETCF_CREATE_MIP_MAPS);
    const bool deep = driver->getTextureCreationFlag(video::ETCF_ALWAYS_32_BIT);
    // These flags belong to the driver and affect every texture made while they are set, so the
    // old values are put back after the loop.
    driver->setTextureCreationFlag(video::ETCF_CREATE_MIP_MAPS, false);
    driver->setTextureCreationFlag(video::ETCF_ALWAYS_32_BIT, true);
    static int made = 0; // texture names only need to differ
    for (size_t page = 0; page < images.size(); ++page)
    {
        char name[64];
        std::snprintf(name, sizeof name, "#text-font-%d-%d-%zu", ++made, pixelSize, page);
        video::ITexture* texture = driver->addTexture(name, images[page]);
        images[page]->drop();
        // addTexture leaves its reference with the driver; this one is the font's, given back in
        // the destructor.
        if (texture)
            texture->grab();
        font->pages.push_back(texture);
    }
    driver->setTextureCreationFlag(video::ETCF_CREATE_MIP_MAPS, mipMaps);
    driver->setTextureCreationFlag(video::ETCF_ALWAYS_32_BIT, deep);
    for (u32 page = 0; page < font->pages.size(); ++page)
        if (!font->pages[page])
        {
            font->pages.erase(page, font->pages.size() - page);
            font->drop();
            return nullptr;
        }
    font->positions.resize(font->pages.size());
    font->sources.resize(font->pages.size());
    const auto replacement = font->glyphs.find(0xFFFD);
    const auto question = font->glyphs.find(L'?');
    // A pointer into the map stays valid as long as its entry does, and no entry is added or
    // removed after this point.
    font->missing = replacement != font->glyphs.end() ? &replacement->second
                    : question != font->glyphs.end()  ? &question->second
                                                      : nullptr;
    return font;
}

const TextFont::Glyph* TextFont::glyphOf(wchar_t c) const
{
    const auto found = glyphs.find(c);
    return found != glyphs.end() ? &found->second : missing;
}

int TextFont::advanceOf(wchar_t c) const
{
    const Glyph* glyph = glyphOf(c);
    return (glyph ? glyph->advance : 0) + extraAdvance;
}

bool TextFont::covers(const wchar_t* text) const
{
    for (; *text; ++text)
        if (*text != L'\n' && *text != L'\r' && glyphs.find(*text) == glyphs.end())
            return false;
    return true;
}

core::dimension2d<u32> TextFont::getDimension(const wchar_t* text) const
{
    int widest = 0, width = 0, lines = 1;
    for (; text && *text; ++text)
    {
        if (*text == L'\n')
        {
            widest = width > widest ? width : widest;
            width = 0;
            ++lines;
            continue;
        }
        if (*text != L'\r')
            width += advanceOf(*text);
    }
    widest = width > widest ? width : widest;
    // Extra line spacing counts only between lines: three lines of 19 with 2 extra make 3 * 21 - 2
    // = 61. A null or empty text is 0 wide and one line high.
    return core::dimension2d<u32>(static_cast<u32>(widest),
                                  static_cast<u32>(lines * (line + extraLine) - extraLine));
}

s32 TextFont::getCharacterFromPos(const wchar_t* text, s32 x) const
{
    s32 pen = 0;
    for (s32 i = 0; text[i]; ++i)
    {
        pen += advanceOf(text[i]);
        // The first character whose right edge reaches x: with advances of 8, x = 10 gives index
        // 1. Past the text's end the answer is -1.
        if (pen >= x)
            return i;
    }
    return -1;
}

void TextFont::setInvisibleCharacters(const wchar_t* characters)
{
    invisible = characters;
}

void TextFont::draw(const core::stringw& text, const core::rect<s32>& position, video::SColor colour,
                    bool hcenter, bool vcenter, const core::rect<s32>* clip)
{
    drawWide(text.c_str(), position, colour, hcenter, vcenter, clip);
}

void TextFont::drawWide(const wchar_t* text, const core::rect<s32>& position, video::SColor colour,
                        bool hcenter, bool vcenter, const core::rect<s32>* clip)
{
    if (pages.empty())
        return;
    for (u32 page = 0; page < pages.size(); ++page)
    {
        // Empties the lists but keeps their memory for the next draw.
        positions[page].set_used(0);
        sources[page].set_used(0);
    }
    const core::dimension2d<u32> extent = getDimension(text);
    core::position2d<s32> pen = position.UpperLeftCorner;
    // The text is centred as one block by its widest line; shorter lines start at the same left
    // edge. A text wider than the rectangle gets a negative offset and sticks out on both sides.
    if (hcenter)
        pen.X += (position.getWidth() - static_cast<s32>(extent.Width)) / 2;
    if (vcenter)
        pen.Y += (position.getHeight() - static_cast<s32>(extent.Height)) / 2;
    const s32 lineStart = pen.X;
    for (u32 i = 0; text[i]; ++i)
    {
        const wchar_t c = text[i];
        if (c == L'\r')
            continue;
        if (c == L'\n')
        {
            pen.X = lineStart;
            pen.Y += line + extraLine;
            continue;
        }
        const Glyph* glyph = glyphOf(c);
        if (!glyph)
            continue;
        // Invisible characters and glyphs without pixels, such as the space, are not drawn but
        // still move the pen, so the layout matches getDimension().
        if (invisible.findFirst(c) < 0 && glyph->source.getArea() > 0)
        {
            positions[glyph->page].push_back(
                core::position2d<s32>(pen.X + glyph->left, pen.Y + glyph->top));
            sources[glyph->page].push_back(glyph->source);
        }
        pen.X += glyph->advance + extraAdvance;
    }
    for (u32 page = 0; page < pages.size(); ++page)
        if (!positions[page].empty())
            driver->draw2DImageBatch(pages[page], positions[page], sources[page], clip, colour, true);
}
