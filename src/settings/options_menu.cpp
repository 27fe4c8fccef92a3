// The options panel over the menu: opening it, a frame of it, leaving it.
#include "screen/menu.h"

#include "controls_panel.h"
#include "input/input.h"
#include "options_panel.h"
#include "screen/screen.h"
#include "screen/ui_scale.h"
#include "settings_file.h"
#include "text/translate.h"

using namespace irr;

void Menu::openOptions()
{
    if (options)
        return;
    // Under the title when the window is tall enough, else as high as it fits.
    const float ui = screen.ui();
    const s32 panelWidth = scaled(OptionsPanel::kWidth, ui);
    const s32 panelHeight = scaled(OptionsPanel::kHeight, ui);
    const s32 left = (screen.width() - panelWidth) / 2;
    const s32 top = core::max_(
        0, core::min_(screen.sPos(0.0f, 0.33f).Y, screen.height() - panelHeight - scaled(8, ui)));
    options.reset(
        new OptionsPanel(gui, screen.font(), core::position2d<s32>(left, top), settings, ui));
}

void Menu::closeOptions()
{
    options.reset();
    // The click that left the panel is spent: it must not also press the
    // menu button that now shows under the pointer.
    input.mouse[0] = false;
    input.mousePressed[0] = false;
    if (settingsFile)
        settingsFile->save(settings);
}

void Menu::updateOptions()
{
    if (options->read(settings))
    {
        const bool newWords = chooseLanguage(kLanguageChoices[settings.language]);
        applySettings();
        if (newWords) // the panel is written again in the language chosen
        {
            options.reset();
            openOptions();
            return;
        }
    }
    const bool escape = input.pressed(KEY_ESCAPE) && !options->closeList();
    if (escape || options->backClicked())
        closeOptions();
    else if (options->controlsClicked())
        openControls();
}

void Menu::followWindow()
{
    if (options)
    {
        // Built again for the new size; what it showed is in settings already.
        options.reset();
        openOptions();
    }
    if (controls)
    {
        // The same; a binding that waited for its key is given up.
        controls.reset();
        input.swallow = false;
        openControls();
    }
}
