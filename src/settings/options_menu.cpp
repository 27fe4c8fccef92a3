// The options panel over the menu: opening it, a frame of it, leaving it, and
// putting the settings into effect.
#include "game.h"

#include "audio/music.h"
#include "audio/sound.h"
#include "input/input.h"
#include "options_panel.h"
#include "screen/ui_scale.h"
#include "settings_file.h"
#include "text/translate.h"

using namespace irr;

void Game::openOptions()
{
    if (optionsPanel)
        return;
    // Under the title when the window is tall enough, else as high as it fits.
    const s32 panelWidth = scaled(OptionsPanel::kWidth, ui);
    const s32 panelHeight = scaled(OptionsPanel::kHeight, ui);
    const s32 left = (width - panelWidth) / 2;
    const s32 top = core::max_(0, core::min_(sPos(0.0f, 0.33f).Y, height - panelHeight - scaled(8, ui)));
    optionsPanel = new OptionsPanel(gui, font, core::position2d<s32>(left, top), settings, ui);
}

void Game::closeOptions()
{
    delete optionsPanel;
    optionsPanel = nullptr;
    // The click that left the panel is spent: it must not also press the
    // menu button that now shows under the pointer.
    input->mouse[0] = false;
    input->mousePressed[0] = false;
    if (settingsFile)
        settingsFile->save(settings);
}

void Game::updateOptions()
{
    if (optionsPanel->read(settings))
    {
        const bool newWords = chooseLanguage(kLanguageChoices[settings.language]);
        applySettings();
        if (newWords) // the panel is written again in the language chosen
        {
            delete optionsPanel;
            optionsPanel = nullptr;
            openOptions();
            return;
        }
    }
    if (input->pressed(KEY_ESCAPE) || optionsPanel->backClicked())
        closeOptions();
    else if (optionsPanel->controlsClicked())
        openControls();
}

void Game::applySettings()
{
    if (camera)
        camera->setFOV(settings.fieldOfView * core::DEGTORAD);
    if (music)
        music->setVolume(settings.musicVolume);
    Sounds::setEffectsVolume(settings.effectsVolume);
    chooseLanguage(kLanguageChoices[settings.language]);
    bindKeys();
    applyDetail();
    // The open panel keeps its size until it is opened again: it would move
    // under the pointer that drags its scale.
    scaleInterface();
}
