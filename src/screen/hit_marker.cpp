#include "hit_marker.h"

#include "ui_scale.h"

#include <cwchar>

using namespace irr;

namespace
{
// In pixels at 1024x768: the strokes run diagonally from the gap to the arm,
// outside the crosshair's own arms, so both read at once.
const int kMarkGap = 7;
const int kMarkArm = 15;
const int kMarkThickness = 2;
const int kPointsRise = 40;   // how far the points climb
const int kPointsStart = 22;  // above the centre, clear of the mark
const float kFadeShare = 0.4f; // of each time, at its end
const video::SColor kKillColour(255, 255, 255, 255);
const video::SColor kHeadShotColour(255, 255, 50, 40);
const video::SColor kShadow(255, 0, 0, 0);
const video::SColor kPointsColour(255, 255, 215, 70);

// Full until the last share of the time, then down to nothing.
u32 alphaAt(float age, float time)
{
    const float left = (time - age) / (time * kFadeShare);
    return static_cast<u32>(255.0f * core::clamp(left, 0.0f, 1.0f));
}
} // namespace

void HitMarker::show(bool headShot, int points, const wchar_t* label)
{
    shownFor = 0.0f;
    head = headShot;
    wchar_t buffer[48];
    std::swprintf(buffer, 48, L"+%d %ls", points, label);
    text = buffer;
}

void HitMarker::update(float dt)
{
    if (shownFor < 0.0f)
        return;
    shownFor += dt;
    if (shownFor > kPointsTime && shownFor > kMarkTime)
        clear();
}

void HitMarker::clear()
{
    shownFor = -1.0f;
}

void HitMarker::draw(video::IVideoDriver* driver, gui::IGUIFont* font, s32 x, s32 y, float ui) const
{
    if (shownFor < 0.0f)
        return;
    if (shownFor < kMarkTime)
        drawMark(driver, x, y, ui);
    if (font && shownFor < kPointsTime)
        drawPoints(font, x, y, ui);
}

void HitMarker::drawMark(video::IVideoDriver* driver, s32 x, s32 y, float ui) const
{
    const u32 alpha = alphaAt(shownFor, kMarkTime);
    video::SColor colour = head ? kHeadShotColour : kKillColour;
    colour.setAlpha(alpha);
    video::SColor shadow = kShadow;
    shadow.setAlpha(alpha / 2);
    const s32 gap = core::max_(2, scaled(kMarkGap, ui));
    const s32 arm = core::max_(gap + 2, scaled(kMarkArm, ui));
    const s32 thick = core::max_(1, scaled(kMarkThickness, ui));
    const s32 sides[4][2] = {{-1, -1}, {1, -1}, {-1, 1}, {1, 1}};
    for (const auto& side : sides)
    {
        // A stroke at 45 degrees is as thick as the lines laid beside it along x;
        // a dark line under it keeps it readable against the sky.
        for (s32 k = -1; k <= thick; ++k)
        {
            const video::SColor& c = k < 0 || k == thick ? shadow : colour;
            driver->draw2DLine(core::position2d<s32>(x + side[0] * gap + k, y + side[1] * gap),
                               core::position2d<s32>(x + side[0] * arm + k, y + side[1] * arm), c);
        }
    }
}

void HitMarker::drawPoints(gui::IGUIFont* font, s32 x, s32 y, float ui) const
{
    const float rise = shownFor / kPointsTime;
    const s32 above = scaled(kPointsStart, ui) + static_cast<s32>(scaled(kPointsRise, ui) * rise);
    video::SColor colour = kPointsColour;
    colour.setAlpha(alphaAt(shownFor, kPointsTime));
    font->draw(text, core::rect<s32>(x, y - above, x, y - above), colour, true, true, nullptr);
}
