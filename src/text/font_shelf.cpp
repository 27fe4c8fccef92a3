#include "font_shelf.h"

#include "screen/ui_scale.h"
#include "text_font.h"
#include "translate.h"

#include <cstdio>

using namespace irr;

namespace
{
const int kReferencePixelSize = 14; // the HUD's text at 1024x768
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
