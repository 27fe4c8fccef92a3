#pragma once
// A number knob on a panel: its scroll bar and the value shown beside it, the
// same on the options and the Controls panels.
#include "settings.h"

#include <irrlicht.h>

struct KnobSlider
{
    irr::gui::IGUIScrollBar* bar;
    irr::gui::IGUIStaticText* value;
};

// The bar at the control's place, set to the knob's value in settings, and the
// value's text in the box beside it.
KnobSlider addKnobSlider(irr::gui::IGUIEnvironment* gui, irr::gui::IGUIElement* parent,
                         const Knob& knob, const Settings& settings,
                         const irr::core::rect<irr::s32>& control,
                         const irr::core::rect<irr::s32>& valueBox,
                         const irr::video::SColor& textColour);

// Shows a value as the panel reads it: times the knob's panel scale with its
// unit, or the knob's text for 0 where it has one.
void showKnobValue(irr::gui::IGUIStaticText* text, const Knob& knob, float value);
