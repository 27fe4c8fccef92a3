#include "font_shelf.h"

#include "screen/ui_scale.h"
#include "text_font.h"
#include "translate.h"

#include <cstdio>

using namespace irr;

namespace
{
const int kReferencePixelSize = 14; // the HUD's text at 1024x768
// The button images' measures: a frame of 256x128 whose word is at most 60
// pixels and leaves 24 at each side.
const int kWordHeight = 60, kWordWidth = 208;
} // namespace

int interfacePixelSize(float scale)
{
    const int size = scaled(kReferencePixelSize, scale);
    return size < 1 ? 1 : size;
}

FontShelf::FontShelf(video::IVideoDriver* driver, gui::IGUIEnvironment* gui, const char* regularFile,
                     const char* boldFile)
    : driver(driver), gui(gui), regularFile(regularFile), boldFile(boldFile)
{
}

FontShelf::~FontShelf()
{
    for (auto& shelf : {&regular, &bold})
        for (auto& entry : *shelf)
            entry.second->drop();
}

TextFont* FontShelf::sized(std::map<int, TextFont*>& shelf, const char* file, bool& missing,
                           int pixelSize)
{
    if (missing)
        return nullptr;
    const auto found = shelf.find(pixelSize);
    if (found != shelf.end())
        return found->second;
    TextFont* font = TextFont::open(driver, file, pixelSize);
    if (!font)
    {
        missing = true;
        std::printf(tr("Could not read the font %s: the text keeps its bitmap font\n"), file);
        return nullptr;
    }
    shelf[pixelSize] = font;
    return font;
}

gui::IGUIFont* FontShelf::interfaceFont(float scale)
{
    TextFont* font = sized(regular, regularFile, regularMissing, interfacePixelSize(scale));
    if (font)
        return font;
    return gui->getFont(fontFileFor(scale));
}

TextFont* FontShelf::captionFont(int pixelSize)
{
    return sized(bold, boldFile, boldMissing, pixelSize);
}

int FontShelf::wordRoom(int buttonHeight)
{
    return buttonHeight * kWordWidth / kButtonFrameHeight;
}

TextFont* FontShelf::wordFont(const wchar_t* word, int buttonHeight)
{
    const int start = core::max_(1, buttonHeight * kWordHeight / kButtonFrameHeight);
    TextFont* font = captionFont(start);
    if (!font)
        return nullptr;
    const int wide = static_cast<int>(font->getDimension(word).Width);
    const int room = wordRoom(buttonHeight);
    if (wide <= room)
        return font;
    // The word's width follows its size: one step to the size that fits,
    // and a smaller one where rounding made that a pixel too wide.
    int size = core::max_(1, start * room / wide);
    font = captionFont(size);
    while (font && size > 1 && static_cast<int>(font->getDimension(word).Width) > room)
        font = captionFont(--size);
    return font;
}
