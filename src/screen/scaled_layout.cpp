/*
 * Scales the skin's lengths for as long as the object lives and turns layout pixels into window
 * pixels; a second one made meanwhile would start from lengths already scaled.
 */
#include "scaled_layout.h"

#include "ui_scale.h"

using namespace irr;

ScaledLayout::ScaledLayout(gui::IGUISkin* skin, float scale) : skin(skin), scale(scale)
{
    for (size_t i = 0; i < kSkinSizeCount; ++i)
    {
        skinSizes[i] = skin->getSize(kSkinSizes[i]);
        skin->setSize(kSkinSizes[i], at(skinSizes[i]));
    }
}

ScaledLayout::~ScaledLayout()
{
    for (size_t i = 0; i < kSkinSizeCount; ++i)
        skin->setSize(kSkinSizes[i], skinSizes[i]);
}

s32 ScaledLayout::at(int pixels) const
{
    return scaled(pixels, scale);
}

core::rect<s32> ScaledLayout::box(int left, int top, int right, int bottom) const
{
    return core::rect<s32>(at(left), at(top), at(right), at(bottom));
}
