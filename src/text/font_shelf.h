#pragma once
// The interface's fonts, one per pixel size the interface has asked for: made
// the first time a size is asked, kept until the world is let go. Where the
// TrueType face cannot be read the interface has the bitmap fonts of data/.
#include <irrlicht.h>

#include <map>

class TextFont;

class FontShelf
{
public:
    FontShelf(irr::video::IVideoDriver* driver, irr::gui::IGUIEnvironment* gui,
              const char* regularFile, const char* boldFile);
    ~FontShelf();
    FontShelf(const FontShelf&) = delete;
    FontShelf& operator=(const FontShelf&) = delete;

    // The text font for the interface's scale: 14 pixels at 1024x768, so
    // many times that at another scale; the nearest bitmap font when the
    // face cannot be read.
    irr::gui::IGUIFont* interfaceFont(float scale);
    // The buttons' bold face at a pixel size; null when it cannot be read.
    TextFont* captionFont(int pixelSize);
    // The bold face for a menu button's word on a button so high: as large as
    // the button images' words, smaller where the word would not fit.
    TextFont* wordFont(const wchar_t* word, int buttonHeight);
    // The width a button's word may take, for a button so high.
    static int wordRoom(int buttonHeight);
    // The button images' frame height in pixels, by which their words are measured.
    static constexpr int kButtonFrameHeight = 128;
    // True once the regular face was found unreadable (and said so).
    bool usesBitmapFonts() const { return regularMissing; }

private:
    TextFont* sized(std::map<int, TextFont*>& shelf, const char* file, bool& missing, int pixelSize);

    irr::video::IVideoDriver* driver;
    irr::gui::IGUIEnvironment* gui;
    const char* regularFile;
    const char* boldFile;
    std::map<int, TextFont*> regular, bold;
    bool regularMissing = false, boldMissing = false;
};

// The text's pixel size at an interface scale.
int interfacePixelSize(float scale);
