#pragma once
// A panel's layout at the interface's scale: its 1024x768 pixel positions
// taken to the window's, and the GUI skin's own lengths (check boxes, scroll
// bars, buttons) scaled with it while the panel lives and given back when it
// goes, so that scales never compound.
#include <irrlicht.h>

class ScaledLayout
{
public:
    ScaledLayout(irr::gui::IGUISkin* skin, float scale);
    ~ScaledLayout();
    ScaledLayout(const ScaledLayout&) = delete;
    ScaledLayout& operator=(const ScaledLayout&) = delete;

    // A length of the 1024x768 layout at the scale.
    irr::s32 at(int pixels) const;
    irr::core::rect<irr::s32> box(int left, int top, int right, int bottom) const;

private:
    static constexpr irr::gui::EGUI_DEFAULT_SIZE kSkinSizes[] = {
        irr::gui::EGDS_CHECK_BOX_WIDTH, irr::gui::EGDS_SCROLLBAR_SIZE, irr::gui::EGDS_BUTTON_WIDTH,
        irr::gui::EGDS_BUTTON_HEIGHT};
    static constexpr size_t kSkinSizeCount = sizeof kSkinSizes / sizeof kSkinSizes[0];

    irr::gui::IGUISkin* skin;
    float scale;
    irr::s32 skinSizes[kSkinSizeCount]; // the skin's lengths before they were scaled
};
