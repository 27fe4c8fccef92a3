/*
 * Builds the scroll bar and value text of one number knob; addKnobSlider formats its first text
 * through showKnobValue, which callers use again once the bar has moved.
 */
#include "knob_slider.h"

#include "text/translate.h"

#include <cwchar>

using namespace irr;

KnobSlider addKnobSlider(gui::IGUIEnvironment* gui, gui::IGUIElement* parent, const Knob& knob,
                         const Settings& settings, const core::rect<s32>& control,
                         const core::rect<s32>& valueBox, const video::SColor& textColour)
{
    KnobSlider slider;
    slider.bar = gui->addScrollBar(true, control, parent);
    slider.bar->setMin(0);
    // Positions run from 0 to knob.steps, the range in which sliderPosition answers and
    // sliderValue reads.
    slider.bar->setMax(knob.steps);
    slider.bar->setSmallStep(1);
    slider.bar->setLargeStep(knob.steps / 10);
    slider.bar->setPos(sliderPosition(knob, settings.*knob.number));
    slider.value = gui->addStaticText(L"", valueBox, false, false, parent);
    slider.value->setOverrideColor(textColour);
    showKnobValue(slider.value, knob, settings.*knob.number);
    return slider;
}

void showKnobValue(gui::IGUIStaticText* text, const Knob& knob, float value)
{
    if (value == 0.0f && knob.zeroText)
    {
        text->setText(trw(knob.zeroText));
        return;
    }
    wchar_t shown[32];
    // music_volume at 0.3 with a panel scale of 100 shows as 30 followed by its unit.
    std::swprintf(shown, 32, L"%.3g%ls", static_cast<double>(value * knob.panelScale),
                  trw(knob.unit));
    text->setText(shown);
}
