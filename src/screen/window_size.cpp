// The window's size and the interface's scale: both may change while the game
// runs, as the player or the window manager resizes the window or the player
// moves the interface scale.
#include "game.h"

#include "files/asset_files.h"
#include "input/input.h"
#include "player.h"
#include "settings/controls_panel.h"
#include "settings/options_panel.h"
#include "text/font_shelf.h"
#include "ui_scale.h"

using namespace irr;

namespace
{
const video::SColor kCrosshair(200, 255, 255, 255);
const int kCrosshairArm = 6; // pixels at 1024x768, from the middle
const int kCrosshairGap = 2;
} // namespace

void Game::followWindow(int newWidth, int newHeight)
{
    if (newWidth == width && newHeight == height)
        return;
    width = newWidth;
    height = newHeight;
    if (camera && height > 0)
        camera->setAspectRatio(static_cast<f32>(width) / static_cast<f32>(height));
    placeButtons();
    scaleInterface();
    if (optionsPanel)
    {
        // Built again for the new size; what it showed is in settings already.
        delete optionsPanel;
        optionsPanel = nullptr;
        openOptions();
    }
    if (controlsPanel)
    {
        // The same; a binding that waited for its key is given up.
        delete controlsPanel;
        controlsPanel = nullptr;
        input->swallow = false;
        openControls();
    }
    if (!menu && !paused)
        mouseDelta(); // the middle moved: the pointer's way to it is no look
}

void Game::placeButtons()
{
    const struct
    {
        MenuButton* button;
        float left, right;
    } places[] = {
        {playButton, 0.7f, 0.825f},
        {exitButton, 0.175f, 0.3f},
        {optionsButton, 0.4375f, 0.5625f},
    };
    for (const auto& place : places)
        if (place.button)
            place.button->rect =
                core::rect<s32>(sPos(place.left, 0.8f), sPos(place.right, 0.883f));
}

void Game::scaleInterface()
{
    ui = interfaceScale(height, settings.uiScale);
    if (!fonts)
        fonts = new FontShelf(driver, gui, asset::kSansFontFile, asset::kSansBoldFontFile);
    font = fonts->interfaceFont(ui);
}

void Game::drawCrosshair()
{
    if (!settings.crosshair || menu || paused || !player || player->aim > 0.0f)
        return;
    const s32 x = width / 2, y = height / 2;
    const s32 arm = core::max_(2, scaled(kCrosshairArm, ui));
    const s32 gap = core::max_(1, scaled(kCrosshairGap, ui));
    const s32 half = core::max_(1, scaled(1, ui)) / 2; // lines one pixel thick at 1024x768
    const s32 thick = core::max_(1, scaled(1, ui));
    const s32 top = y - half, left = x - half;
    driver->draw2DRectangle(kCrosshair, core::rect<s32>(x - arm, top, x - gap, top + thick));
    driver->draw2DRectangle(kCrosshair, core::rect<s32>(x + gap, top, x + arm, top + thick));
    driver->draw2DRectangle(kCrosshair, core::rect<s32>(left, y - arm, left + thick, y - gap));
    driver->draw2DRectangle(kCrosshair, core::rect<s32>(left, y + gap, left + thick, y + arm));
}
