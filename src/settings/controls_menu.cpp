// The Controls panel over the menu: opened from the options panel in its
// place, and back to it.
#include "game.h"

#include "controls_panel.h"
#include "input/input.h"
#include "options_panel.h"
#include "screen/ui_scale.h"
#include "settings_file.h"

using namespace irr;

void Game::openControls()
{
    // Placed as the options panel is, at the interface's scale.
    const s32 panelWidth = scaled(ControlsPanel::kWidth, ui);
    const s32 panelHeight = scaled(ControlsPanel::kHeight, ui);
    const s32 left = (width - panelWidth) / 2;
    const s32 top = core::max_(0, core::min_(sPos(0.0f, 0.33f).Y, height - panelHeight - scaled(8, ui)));
    delete optionsPanel;
    optionsPanel = nullptr;
    controlsPanel =
        new ControlsPanel(gui, font, core::position2d<s32>(left, top), settings, *input, ui);
}

void Game::closeControls()
{
    delete controlsPanel;
    controlsPanel = nullptr;
    input->swallow = false;
    if (settingsFile)
        settingsFile->save(settings);
    openOptions();
}

void Game::updateControls()
{
    const ControlsPanel::Result result = controlsPanel->update(*input, settings);
    if (result.changed)
    {
        applySettings();
        controlsPanel->showKeys(*input);
    }
    if (result.leave)
        closeControls();
}
