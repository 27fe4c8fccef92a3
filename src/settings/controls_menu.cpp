// The Controls panel over the menu: opened from the options panel in its
// place, and back to it.
#include "screen/menu.h"

#include "controls_panel.h"
#include "input/input.h"
#include "options_panel.h"
#include "screen/screen.h"
#include "screen/ui_scale.h"
#include "settings_file.h"

using namespace irr;

void Menu::openControls()
{
    // Placed as the options panel is, at the interface's scale.
    const float ui = screen.ui();
    const s32 panelWidth = scaled(ControlsPanel::kWidth, ui);
    const s32 panelHeight = scaled(ControlsPanel::kHeight, ui);
    const s32 left = (screen.width() - panelWidth) / 2;
    const s32 top = core::max_(
        0, core::min_(screen.sPos(0.0f, 0.33f).Y, screen.height() - panelHeight - scaled(8, ui)));
    options.reset();
    controls.reset(new ControlsPanel(gui, screen.font(), core::position2d<s32>(left, top),
                                     settings, input, ui));
}

void Menu::closeControls()
{
    controls.reset();
    input.swallow = false;
    if (settingsFile)
        settingsFile->save(settings);
    openOptions();
}

void Menu::updateControls()
{
    const ControlsPanel::Result result = controls->update(input, settings);
    if (result.changed)
    {
        applySettings();
        controls->showKeys(input);
    }
    if (result.leave)
        closeControls();
}
