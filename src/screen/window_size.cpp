// The window's size and the interface's scale: both may change while the game
// runs, as the player or the window manager resizes the window or the player
// moves the interface scale.
#include "screen.h"

#include "files/asset_files.h"
#include "input/pointer.h"
#include "menu_backdrop.h"
#include "text/font_shelf.h"
#include "ui_scale.h"

using namespace irr;

namespace
{
const video::SColor kCrosshair(200, 255, 255, 255);
const int kCrosshairArm = 6; // pixels at 1024x768, from the middle
const int kCrosshairGap = 2;
} // namespace

Screen::Screen(video::IVideoDriver* driver, gui::IGUIEnvironment* gui, gui::ICursorControl* cursor)
    : driver(driver), gui(gui), pointer(cursor), menuBackdrop(new MenuBackdrop(driver))
{
}

// Defaulted here and not in the header, since deleting through the unique_ptrs needs the full
// FontShelf and MenuBackdrop types, which the header only declares.
Screen::~Screen() = default;

TextFont* Screen::wordFont(const wchar_t* word, int buttonHeight)
{
    return fonts ? fonts->wordFont(word, buttonHeight) : nullptr;
}

bool Screen::resize(int newWidth, int newHeight)
{
    if (newWidth == windowWidth && newHeight == windowHeight)
        return false;
    // The scale and textFont keep their old values until scaleInterface runs, which reads
    // windowHeight; so the size has to be stored first.
    windowWidth = newWidth;
    windowHeight = newHeight;
    return true;
}

void Screen::scaleInterface(float uiScale)
{
    scale = interfaceScale(windowHeight, uiScale);
    if (!fonts)
        fonts.reset(new FontShelf(driver, gui, asset::kSansFontFile, asset::kSansBoldFontFile));
    textFont = fonts->interfaceFont(scale);
}

core::position2d<s32> Screen::sPos(float x, float y) const
{
    // Half of what the window has beside the 4:3 area: at 1920x1080 that area is 1440 wide, the
    // offset 240, and x = 0.5 lands on 240 + 720 = 960. A window narrower than 4:3 gives a
    // negative offset, so x = 0 then lies off its left edge.
    const int offset = (windowWidth - (4 * windowHeight) / 3) / 2;
    return core::position2d<s32>(static_cast<s32>(offset + windowHeight * x * 1.3333334f),
                                 static_cast<s32>(windowHeight * y));
}

void Screen::drawCrosshair()
{
    const s32 x = windowWidth / 2, y = windowHeight / 2;
    const s32 arm = core::max_(2, scaled(kCrosshairArm, scale));
    const s32 gap = core::max_(1, scaled(kCrosshairGap, scale));
    // Whole-pixel halves: at scale 1 the line is 1 thick and half is 0, at scale 2 it is 2 thick
    // and starts 1 before the middle. The lower limits above keep the arm longer than the gap, so
    // no bar vanishes.
    const s32 half = core::max_(1, scaled(1, scale)) / 2; // lines one pixel thick at 1024x768
    const s32 thick = core::max_(1, scaled(1, scale));
    const s32 top = y - half, left = x - half;
    driver->draw2DRectangle(kCrosshair, core::rect<s32>(x - arm, top, x - gap, top + thick));
    driver->draw2DRectangle(kCrosshair, core::rect<s32>(x + gap, top, x + arm, top + thick));
    driver->draw2DRectangle(kCrosshair, core::rect<s32>(left, y - arm, left + thick, y - gap));
    driver->draw2DRectangle(kCrosshair, core::rect<s32>(left, y + gap, left + thick, y + arm));
}

void Screen::drawHitMarker() const
{
    marker.draw(driver, textFont, windowWidth / 2, windowHeight / 2, scale);
}

core::vector3df Screen::pointerMotion()
{
    const core::position2d<s32> centre(windowWidth / 2, windowHeight / 2);
    const core::position2d<s32> p = pointer->getPosition();
    // The position was read before this call moves the cursor, and the same centre serves both, so
    // a resting mouse gives zero motion even in a window of odd size.
    recentrePointer(driver, pointer, p, centre);
    return core::vector3df(static_cast<f32>(p.X - centre.X), static_cast<f32>(p.Y - centre.Y),
                           0.0f);
}
