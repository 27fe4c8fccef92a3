#pragma once
// The interface's text, drawn from a TrueType face at one exact pixel size:
// every glyph of Latin, Latin Extended, Greek and Cyrillic is rendered once,
// when the font is made, into textures of its own; drawing a text only places
// those glyphs.
#include <irrlicht.h>

#include <unordered_map>
#include <vector>

class TextFont : public irr::gui::IGUIFont
{
public:
    // The font file at a size in pixels (the line's height from ascent to
    // descent); null when the file cannot be read as a face.
    static TextFont* open(irr::video::IVideoDriver* driver, const char* file, int pixelSize);
    ~TextFont() override;

    void draw(const irr::core::stringw& text, const irr::core::rect<irr::s32>& position,
              irr::video::SColor colour, bool hcenter = false, bool vcenter = false,
              const irr::core::rect<irr::s32>* clip = nullptr) override;
    // The same for a text the caller keeps, without a string of the engine's.
    void drawWide(const wchar_t* text, const irr::core::rect<irr::s32>& position,
                  irr::video::SColor colour, bool hcenter = false, bool vcenter = false,
                  const irr::core::rect<irr::s32>* clip = nullptr);
    irr::core::dimension2d<irr::u32> getDimension(const wchar_t* text) const override;
    irr::s32 getCharacterFromPos(const wchar_t* text, irr::s32 x) const override;
    void setKerningWidth(irr::s32 kerning) override { extraAdvance = kerning; }
    void setKerningHeight(irr::s32 kerning) override { extraLine = kerning; }
    irr::s32 getKerningWidth(const wchar_t* = nullptr, const wchar_t* = nullptr) const override
    {
        return extraAdvance;
    }
    irr::s32 getKerningHeight() const override { return extraLine; }
    void setInvisibleCharacters(const wchar_t* characters) override;

    int pixelSize() const { return size; }
    int lineHeight() const { return line; }
    // True when every character of the text has a glyph of its own.
    bool covers(const wchar_t* text) const;

private:
    struct Glyph
    {
        int page;
        irr::core::rect<irr::s32> source; // in the page's texture
        int left, top;                    // from the pen and the line's top
        int advance;
    };

    TextFont(irr::video::IVideoDriver* driver, int pixelSize);
    const Glyph* glyphOf(wchar_t c) const;
    int advanceOf(wchar_t c) const;

    irr::video::IVideoDriver* driver;
    int size;
    int line = 0;
    int extraAdvance = 0, extraLine = 0;
    std::unordered_map<wchar_t, Glyph> glyphs;
    const Glyph* missing = nullptr; // drawn for a character without a glyph
    irr::core::array<irr::video::ITexture*> pages;
    irr::core::stringw invisible;
    // Reused by every draw, one list per page, so that a frame allocates nothing.
    std::vector<irr::core::array<irr::core::position2d<irr::s32>>> positions;
    std::vector<irr::core::array<irr::core::rect<irr::s32>>> sources;
};
