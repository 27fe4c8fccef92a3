// The menu's images: the title and the three buttons.
#include "font_face.h"
#include "generators.h"
#include "image_util.h"

#include <algorithm>
#include <cmath>

using namespace irr;
using imageutil::mixColor;
using imageutil::smoothstep;

namespace
{
const int kTitleWidth = 512, kTitleHeight = 256; // the menu draws this whole area
const int kButtonWidth = 256, kFrameHeight = 128; // two frames, normal above hovered

// The largest coverage within `radius` of each pixel: a thick outline of the text.
Mask grow(const Mask& mask, int radius)
{
    // Results go into a separate mask, because growing in place would let pixels already raised
    // spread again and smear the outline right and down.
    Mask out(mask.width, mask.height);
    for (int y = 0; y < mask.height; ++y)
        for (int x = 0; x < mask.width; ++x)
        {
            unsigned char best = 0;
            // The limit radius * radius + radius rounds the disc out a little: for radius 2 it is
            // 6, so offset (2, 1) at 5 counts and (2, 2) at 8 does not. Neighbours beyond the
            // border read as 0 through Mask::at, so the loops need no clipping.
            for (int dy = -radius; dy <= radius; ++dy)
                for (int dx = -radius; dx <= radius; ++dx)
                    if (dx * dx + dy * dy <= radius * radius + radius)
                        best = std::max(best, mask.at(x + dx, y + dy));
            out.values[static_cast<size_t>(y) * out.width + x] = best;
        }
    return out;
}

// The largest pixel size at which the text fits the box.
int fittingSize(const char* font, const char* text, int maxWidth, int maxHeight)
{
    // Tries sizes from maxHeight down in steps of 2, opening a new face for each. Only the width
    // is measured, and size 8 is returned unmeasured as the floor. A face that fails to open gives
    // 0, so callers must still test ok() on the face they build from the result.
    int size = maxHeight;
    while (size > 8)
    {
        const FontFace face(font, size);
        if (!face.ok())
            return 0;
        if (face.textWidth(text) <= maxWidth)
            break;
        size -= 2;
    }
    return size;
}

// Text centred in a box of the mask, by its capital height.
void drawCentred(Mask& mask, const FontFace& face, const char* text, int boxY, int boxHeight, int capHeight)
{
    const int x = (mask.width - face.textWidth(text)) / 2;
    // y grows downwards and the baseline is the foot of the capitals, so this leaves equal space
    // above and below them. In a box of 128 with capitals of 44 the baseline is 86: 42 rows above
    // the letters, 42 below.
    const int baseline = boxY + (boxHeight + capHeight) / 2;
    face.draw(mask, x, baseline, text);
}

// Measured on H alone, so descenders such as the p in "Options" don't push a caption off centre.
// The face's ascent stands in when H can't be had.
int capHeight(const FontFace& face)
{
    FontFace::Glyph g;
    return face.glyph('H', g) ? g.top : face.ascent();
}

bool writeTitle(const AssetContext& ctx)
{
    const char* text = "Skarrow";
    // The 40 held back leave about 20 pixels on each side, enough for the outline's 5 plus the
    // shadow's shift of 7.
    const int size = fittingSize(kSansBoldFont, text, kTitleWidth - 40, 150);
    const FontFace face(kSansBoldFont, size);
    if (!face.ok())
        return false;
    Mask letters(kTitleWidth, kTitleHeight);
    const int cap = capHeight(face);
    drawCentred(letters, face, text, 0, kTitleHeight, cap);
    const Mask outline = grow(letters, 5);
    // Must match the placement in drawCentred, since the colour gradient runs from this row to the
    // baseline.
    const int textTop = (kTitleHeight - cap) / 2;

    video::IImage* image = imageutil::makeImage(ctx, kTitleWidth, kTitleHeight, true);
    if (!image)
        return imageutil::saveImage(ctx, image, asset::kTitle);
    const video::SColor shadow(150, 0, 0, 0);
    const video::SColor edge(255, 46, 26, 12);
    const video::SColor light(255, 255, 232, 150);
    const video::SColor deep(255, 208, 104, 30);
    for (int y = 0; y < kTitleHeight; ++y)
        for (int x = 0; x < kTitleWidth; ++x)
        {
            // Layers go from back to front: shadow, edge, letters. The shadow is the outline read
            // 7 pixels up and left, so it lands 7 down and right.
            imageutil::paintOver(image, x, y, shadow, outline.at(x - 7, y - 7) / 255.f);
            imageutil::paintOver(image, x, y, edge, outline.at(x, y) / 255.f);
            const float t = smoothstep(static_cast<float>(textTop), static_cast<float>(textTop + cap), static_cast<float>(y));
            imageutil::paintOver(image, x, y, mixColor(light, deep, t), letters.at(x, y) / 255.f);
        }
    return imageutil::saveImage(ctx, image, asset::kTitle);
}

// Coverage of a rounded rectangle inset by `inset` with corner radius `r`,
// at pixel centre (x, y): 1 inside, fading over one pixel at the edge.
float roundedRect(float x, float y, float inset, float r)
{
    const float halfW = kButtonWidth * 0.5f - inset, halfH = kFrameHeight * 0.5f - inset;
    const float qx = std::fabs(x - kButtonWidth * 0.5f) - (halfW - r);
    const float qy = std::fabs(y - kFrameHeight * 0.5f) - (halfH - r);
    const float ox = std::max(qx, 0.f), oy = std::max(qy, 0.f);
    // Signed distance to the edge, negative inside. With inset 6 and r 28, on the middle row, x =
    // 6.5 gives qx 27.5 and distance -0.5, so coverage 1; x = 5.5 gives 0.5, so coverage 0.
    // Straight edges stay crisp and only the corners blend.
    const float distance = std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.f) - r;
    return imageutil::clamp01(0.5f - distance);
}

struct ButtonLook
{
    video::SColor top, bottom, border, caption;
};

const ButtonLook kNormal = {video::SColor(210, 44, 58, 78), video::SColor(210, 18, 24, 34),
                            video::SColor(235, 200, 208, 220), video::SColor(255, 240, 242, 246)};
const ButtonLook kHovered = {video::SColor(240, 250, 186, 80), video::SColor(240, 206, 112, 28),
                             video::SColor(255, 255, 250, 230), video::SColor(255, 255, 255, 255)};

// The masks are one frame high and read with the local y; only the image row is shifted by
// frameTop, so both frames can share them.
void drawFrame(video::IImage* image, int frameTop, const ButtonLook& look, const Mask& caption, const Mask& captionEdge)
{
    for (int y = 0; y < kFrameHeight; ++y)
        for (int x = 0; x < kButtonWidth; ++x)
        {
            const float cx = x + 0.5f, cy = y + 0.5f;
            const int py = frameTop + y;
            const float t = static_cast<float>(y) / kFrameHeight;
            // The border is a full shape, and the fill over it leaves a 5 pixel ring. Inset plus
            // radius is 34 for both, so their corners share a centre and the ring keeps its width.
            // A fill alpha of 210 lets about 18% of the border colour through.
            imageutil::paintOver(image, x, py, look.border, roundedRect(cx, cy, 6.f, 28.f));
            imageutil::paintOver(image, x, py, mixColor(look.top, look.bottom, t), roundedRect(cx, cy, 11.f, 23.f));
            imageutil::paintOver(image, x, py, video::SColor(200, 10, 10, 14), captionEdge.at(x, y) / 255.f);
            imageutil::paintOver(image, x, py, look.caption, caption.at(x, y) / 255.f);
        }
}

bool writeBlankButton(const AssetContext& ctx, const char* file)
{
    const Mask none(kButtonWidth, kFrameHeight);
    video::IImage* image = imageutil::makeImage(ctx, kButtonWidth, 2 * kFrameHeight, true);
    if (image)
    {
        drawFrame(image, 0, kNormal, none, none);
        drawFrame(image, kFrameHeight, kHovered, none, none);
    }
    return imageutil::saveImage(ctx, image, file);
}

bool writeButton(const AssetContext& ctx, const char* file, const char* text)
{
    // Empty text branches off before any font is opened, so a blank button doesn't depend on one.
    if (!*text)
        return writeBlankButton(ctx, file);
    // Every caption at one size where it fits, a longer one smaller.
    const FontFace face(kSansBoldFont, fittingSize(kSansBoldFont, text, kButtonWidth - 48, 60));
    if (!face.ok())
        return false;
    Mask caption(kButtonWidth, kFrameHeight);
    drawCentred(caption, face, text, 0, kFrameHeight, capHeight(face));
    const Mask captionEdge = grow(caption, 2);
    video::IImage* image = imageutil::makeImage(ctx, kButtonWidth, 2 * kFrameHeight, true);
    if (image)
    {
        drawFrame(image, 0, kNormal, caption, captionEdge);
        drawFrame(image, kFrameHeight, kHovered, caption, captionEdge);
    }
    return imageutil::saveImage(ctx, image, file);
}
} // namespace

bool generateMenuImages(const AssetContext& ctx)
{
    bool ok = writeTitle(ctx);
    // The call stands left of && so that it runs even after an earlier failure; swapped, one
    // failed image would skip the rest.
    ok = writeButton(ctx, asset::kPlayButton, "Play") && ok;
    ok = writeButton(ctx, asset::kExitButton, "Exit") && ok;
    ok = writeButton(ctx, asset::kOptionsButton, "Options") && ok;
    ok = writeButton(ctx, asset::kBlankButton, "") && ok; // the game writes its word

    return ok;
}
