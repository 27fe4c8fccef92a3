// The Controls panel over the menu: opened from the options panel in its
// place, and back to it.
#include "game.h"

#include "controls_panel.h"
#include "input/input.h"
#include "options_panel.h"
#include "settings_file.h"

using namespace irr;

void Game::openControls()
{
    const s32 left = (width - ControlsPanel::kWidth) / 2;
    const s32 top = core::max_(0, core::min_(sPos(0.0f, 0.33f).Y, height - ControlsPanel::kHeight - 8));
    delete optionsPanel;
    optionsPanel = nullptr;
    controlsPanel = new ControlsPanel(gui, font, core::position2d<s32>(left, top), settings, *input);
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
