/*
 * Stands in for a real font so that tests can check what was written on screen. Each draw call
 * adds an entry to a list in drawing order, and find searches that list; the measuring methods
 * return fixed values.
 */
#pragma once
// A font that draws nothing and records every text it was asked to draw.
#include <irrlicht.h>

#include <string>
#include <vector>

struct DrawnText
{
    std::wstring text;
    irr::core::rect<irr::s32> position;
    irr::video::SColor colour;
    bool centred;
};

class RecordingFont : public irr::gui::IGUIFont
{
public:
    void draw(const irr::core::stringw& text, const irr::core::rect<irr::s32>& position,
              irr::video::SColor colour, bool hcenter = false, bool = false,
              const irr::core::rect<irr::s32>* = 0) override
    {
        // The text is copied into a wstring, so the record stays valid after the caller's string
        // is gone.
        texts.push_back(DrawnText{text.c_str(), position, colour, hcenter});
    }
    irr::core::dimension2d<irr::u32> getDimension(const wchar_t*) const override
    {
        // The same size for a text of any length, so layout computed from it does not depend on
        // the words.
        return irr::core::dimension2d<irr::u32>(8, 14);
    }
    irr::s32 getCharacterFromPos(const wchar_t*, irr::s32) const override { return -1; }
    void setKerningWidth(irr::s32) override {}
    void setKerningHeight(irr::s32) override {}
    irr::s32 getKerningWidth(const wchar_t* = 0, const wchar_t* = 0) const override { return 0; }
    irr::s32 getKerningHeight() const override { return 0; }
    void setInvisibleCharacters(const wchar_t*) override {}

    // The first recorded text that starts with the prefix, or null.
    const DrawnText* find(const std::wstring& prefix) const
    {
        // The result points into texts, so another draw may move the entries and leave it
        // dangling. An empty prefix matches the first entry.
        for (const DrawnText& drawn : texts)
            if (drawn.text.compare(0, prefix.size(), prefix) == 0)
                return &drawn;
        return nullptr;
    }

    // Grows with every draw call until the test clears it.
    std::vector<DrawnText> texts;
};
