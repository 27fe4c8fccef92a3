#pragma once
// A TrueType face rendered with FreeType, for the images that carry text.
#include <ft2build.h>
#include FT_FREETYPE_H

#include "mask.h"

#include <vector>

// The Debian fonts the text images are drawn from (package fonts-dejavu-core).
extern const char* const kSansFont;
extern const char* const kSansBoldFont;

class FontFace
{
public:
    // One rendered character: its coverage and where it sits against the pen.
    struct Glyph
    {
        int left = 0;    // from the pen to the first column
        int top = 0;     // from the baseline up to the first row
        int advance = 0; // pen step to the next character
        int width = 0;
        int rows = 0;
        std::vector<unsigned char> coverage;
    };

    // Opens the font file at a size in pixels; prints one line when it cannot.
    FontFace(const char* file, int pixelSize);
    ~FontFace();
    FontFace(const FontFace&) = delete;
    FontFace& operator=(const FontFace&) = delete;

    bool ok() const { return face != nullptr; }
    int ascent() const;  // pixels above the baseline
    int descent() const; // pixels below the baseline

    // Renders a character; false when the face has no glyph for it.
    bool glyph(unsigned long code, Glyph& out) const;
    // Pen advance of a text of Latin-1 characters.
    int textWidth(const char* text) const;
    // Draws a text with its pen starting at (x, baseline).
    void draw(Mask& mask, int x, int baseline, const char* text) const;

private:
    FT_Library library = nullptr;
    FT_Face face = nullptr;
};
