// The menu's buttons and drawing, its blend against the HUD, and the camera's
// flight round the forest while it shows.
#include "menu.h"

#include "files/asset_files.h"
#include "screen.h"
#include "settings/controls_panel.h"
#include "settings/options_panel.h"
#include "text/font_shelf.h"
#include "text/text_font.h"
#include "text/translate.h"
#include "ui_scale.h"
#include "world/crown_clearance.h"
#include "world/world.h"

#include <cmath>
#include <cstring>

using namespace irr;

namespace
{
const float kFadeRate = 2.0f;          // the menu blend takes half a second
const float kOrbitPull = 0.1f;         // share of the remaining way per second
const float kOrbitTurn = 0.016666668f; // one radian per minute
const float kCircleClearance = 6.0f;
const float kCameraClearance = 1.0f;

// The button images' words have a dark edge 2 pixels wide in their frame.
const int kWordEdge = 2;

MenuButton makeButton(const char* file, const char* word)
{
    return MenuButton{file, word, nullptr, core::rect<s32>(), 2, 1};
}

video::SColor tint(float s)
{
    return video::SColor(static_cast<u32>(s * 255.0f), 255, 255, 255);
}

// One frame of a button image: the normal one above, the hovered one below.
void drawFace(video::IVideoDriver* driver, video::ITexture* texture, const MenuButton& button,
              bool hover, float s)
{
    const video::SColor colour = tint(s);
    const video::SColor colours[4] = {colour, colour, colour, colour};
    const core::dimension2d<u32> size = texture->getOriginalSize();
    const s32 cellWidth = static_cast<s32>(size.Width) / button.columns;
    const s32 cellHeight = static_cast<s32>(size.Height) / button.rows;
    const int frame = hover ? 1 : 0;
    const core::position2d<s32> corner((frame % button.columns) * cellWidth,
                                       (frame / button.columns) * cellHeight);
    const core::rect<s32> source(corner, core::dimension2d<s32>(cellWidth, cellHeight));
    driver->draw2DImage(texture, button.rect, source, nullptr, colours, true);
}

// A button's word over its blank face, as the images with words look.
void drawWord(TextFont* font, const wchar_t* word, const core::rect<s32>& box, bool hover, float s)
{
    const float k = static_cast<float>(box.getHeight()) / FontShelf::kButtonFrameHeight;
    const u32 alpha = static_cast<u32>(s * 255.0f);
    const video::SColor edge(static_cast<u32>(s * 200.0f), 10, 10, 14);
    const video::SColor face = hover ? video::SColor(alpha, 255, 255, 255) : video::SColor(alpha, 240, 242, 246);
    const int reach = core::max_(1, scaled(kWordEdge, k));
    for (int dy = -reach; dy <= reach; ++dy)
        for (int dx = -reach; dx <= reach; ++dx)
            if ((dx != 0 || dy != 0) && dx * dx + dy * dy <= reach * reach + reach)
                font->drawWide(word, box + core::position2d<s32>(dx, dy), edge, true, true);
    font->drawWide(word, box, face, true, true);
}
} // namespace

Menu::Menu(video::IVideoDriver* driver, gui::IGUIEnvironment* gui, Input& input, Settings& settings,
           SettingsFile* file, Screen& screen, std::function<void()> applySettings)
    : driver(driver), gui(gui), input(input), settings(settings), settingsFile(file),
      screen(screen), applySettings(std::move(applySettings)),
      buttons{makeButton(asset::kPlayButton, N_("Play")), makeButton(asset::kExitButton, N_("Exit")),
              makeButton(asset::kOptionsButton, N_("Options"))},
      circle{nullptr, core::vector3df(0, 0, 0), 0.0f, 0.0f, 0.0f}
{
    placeButtons();
}

Menu::~Menu()
{
    // Closing the window with the panel open leaves it as Escape would: saved.
    if (controls)
        closeControls();
    if (options)
        closeOptions();
}

void Menu::placeButtons()
{
    const struct
    {
        Button button;
        float left, right;
    } places[] = {
        {Play, 0.7f, 0.825f},
        {Exit, 0.175f, 0.3f},
        {Options, 0.4375f, 0.5625f},
    };
    for (const auto& place : places)
        buttons[place.button].rect =
            core::rect<s32>(screen.sPos(place.left, 0.8f), screen.sPos(place.right, 0.883f));
}

bool Menu::inside(Button button, const core::position2d<s32>& p) const
{
    return buttons[button].rect.isPointInside(p); // both corners inclusive, as the hover's
}

void Menu::drawButton(MenuButton& button, bool hover, float s)
{
    // The images carry the English words; another language's is written over
    // the blank face.
    if (button.word && std::strcmp(tr(button.word), button.word) != 0)
    {
        if (!button.blank)
            button.blank = driver->getTexture(asset::kBlankButton);
        const wchar_t* word = trw(button.word);
        TextFont* font = button.blank ? screen.wordFont(word, button.rect.getHeight()) : nullptr;
        if (font)
        {
            drawFace(driver, button.blank, button, hover, s);
            drawWord(font, word, button.rect, hover, s);
            return;
        }
    }
    if (!button.texture)
        return; // its image is missing
    drawFace(driver, button.texture, button, hover, s);
}

bool Menu::draw(float s)
{
    if (!texturesLooked)
    {
        // Once: a look-up by name asks the file system for the full path every time.
        title = driver->getTexture(asset::kTitle);
        for (MenuButton& button : buttons)
            button.texture = driver->getTexture(button.file);
        texturesLooked = true;
    }
    const video::SColor colour = tint(s);
    const video::SColor colours[4] = {colour, colour, colour, colour};
    if (title)
        driver->draw2DImage(title,
                            core::rect<s32>(screen.sPos(0.25f, 0.0f), screen.sPos(0.75f, 0.33f)),
                            core::rect<s32>(0, 0, 512, 256), nullptr, colours, true);

    if (panelOpen())
    {
        gui->drawAll(); // the panel stands in for the buttons and the table
        return false;
    }
    const core::position2d<s32> p = screen.cursor()->getPosition();
    for (MenuButton& button : buttons)
        if (s > 0.0f)
            drawButton(button, button.rect.isPointInside(p), s);
    return true;
}

void Menu::fadeIn(float dt)
{
    if (blend < 1.0f)
        blend += kFadeRate * dt;
}

void Menu::fadeOut(float dt)
{
    if (blend > 0.0f)
        blend -= kFadeRate * dt;
}

void Menu::startOrbit(scene::ICameraSceneNode* camera, const core::vector3df& centre)
{
    circle.camera = camera;
    circle.centre = centre;
    const core::vector3df at = camera->getPosition();
    circle.angle = std::atan2(at.Z - centre.Z, at.X - centre.X);
    circle.height = 10.0f;
    circle.radius = 100.0f;
}

void Menu::returnToOrbit()
{
    const core::vector3df at = circle.camera->getPosition();
    circle.angle = std::atan2(at.Z - circle.centre.Z, at.X - circle.centre.X);
    circle.height = 10.0f;
    circle.radius = 100.0f;
}

void Menu::flyCamera(float dt, const World& world)
{
    scene::ICameraSceneNode* camera = circle.camera;
    const float f = kOrbitPull * dt;
    const core::vector3df target = camera->getTarget() * (1.0f - f) + circle.centre * f;

    core::vector3df p(std::cos(circle.angle) * circle.radius + circle.centre.X, circle.height,
                      std::sin(circle.angle) * circle.radius + circle.centre.Z);
    // The circle rises over the crowns on its way, so that the camera, which
    // follows it some way behind, climbs before it gets there.
    const float circleGround = world.groundHeight(p.X, p.Z) + kCircleClearance;
    p.Y = core::max_(p.Y, circleGround, crownClearance(world.forest(), p.X, p.Z));

    core::vector3df q = camera->getPosition() * (1.0f - f) + p * f;
    const float cameraGround = world.groundHeight(q.X, q.Z) + kCameraClearance;
    q.Y = core::max_(q.Y, cameraGround, crownClearance(world.forest(), q.X, q.Z));

    camera->setPosition(q);
    camera->setTarget(target);
    circle.angle += dt * kOrbitTurn;
}

void Menu::updatePanel()
{
    // The panels have Enter, Escape and the clicks to themselves.
    if (controls)
        updateControls();
    else
        updateOptions();
}
