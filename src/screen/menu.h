#pragma once
// The menu: the title, the play, exit and options buttons, the options and
// Controls panels that open over it, the camera's flight round the forest while
// it shows, and its blend against the HUD.
#include <irrlicht.h>

#include <functional>
#include <memory>

class ControlsPanel;
class Input;
class OptionsPanel;
class Screen;
class SettingsFile;
class World;
struct Settings;

// A menu button image with its screen rectangle (both corners inclusive).
struct MenuButton
{
    const char* file;
    const char* word; // in English; drawn over the blank face in another language
    irr::video::ITexture* texture;
    irr::core::rect<irr::s32> rect;
    int rows;
    int columns;
    irr::video::ITexture* blank = nullptr; // the face without a word, looked up when first needed
};

// The circle the camera flies while the menu shows.
struct MenuOrbit
{
    irr::scene::ICameraSceneNode* camera;
    irr::core::vector3df centre;
    float angle;  // radians
    float height; // world height before the ground limit
    float radius;
};

class Menu
{
public:
    enum Button
    {
        Play,
        Exit,
        Options,
    };

    // applySettings puts a changed setting into effect; file saves them when a
    // panel closes (none is kept when null).
    Menu(irr::video::IVideoDriver* driver, irr::gui::IGUIEnvironment* gui, Input& input,
         Settings& settings, SettingsFile* file, Screen& screen,
         std::function<void()> applySettings);
    // An open panel closes as Escape would close it: saved.
    ~Menu();
    Menu(const Menu&) = delete;
    Menu& operator=(const Menu&) = delete;

    // ---- screen/menu.cpp: the buttons, the drawing, the blend and the camera's flight ----
    // Places the buttons for the window's size.
    void placeButtons();
    bool inside(Button button, const irr::core::position2d<irr::s32>& point) const;
    const MenuButton& button(Button which) const { return buttons[which]; }
    // The title and the buttons, or the open panel in their place; true when
    // the score table belongs under them.
    bool draw(float s);
    // Menu against HUD: 1 all menu, 0 all HUD; moves towards the side that shows.
    float fade() const { return blend; }
    void setFade(float value) { blend = value; }
    void fadeIn(float dt);
    void fadeOut(float dt);
    // The circle round the forest's middle, from where the camera is now.
    void startOrbit(irr::scene::ICameraSceneNode* camera, const irr::core::vector3df& centre);
    // Back to the circle after a game, from where the camera stands.
    void returnToOrbit();
    // Flies the camera round the orbit, never into the ground nor into a crown.
    void flyCamera(float dt, const World& world);
    MenuOrbit& orbit() { return circle; }

    // ---- settings/options_menu.cpp: the options panel over the menu ----
    void openOptions();
    // Saves the settings and goes back to the menu.
    void closeOptions();
    //! The open options panel, or null.
    OptionsPanel* optionsPanel() const { return options.get(); }

    // ---- settings/controls_menu.cpp: the Controls panel over the menu ----
    // In the options panel's place.
    void openControls();
    // Back to the options panel (Escape or Back); the bindings stay in settings.
    void closeControls();
    //! The open Controls panel, or null.
    ControlsPanel* controlsPanel() const { return controls.get(); }

    bool panelOpen() const { return options || controls; }
    // One frame of the open panel: takes its values, leaves on Escape or Back.
    void updatePanel();
    // The window has a new size: an open panel is built again for it.
    void followWindow();

private:
    void drawButton(MenuButton& button, bool hover, float s);
    void updateOptions();
    void updateControls();

    //! engine; from the Game, valid while main's device lives.
    irr::video::IVideoDriver* driver;
    irr::gui::IGUIEnvironment* gui;
    //! main's event receiver and the Game's settings, which outlive the menu.
    Input& input;
    Settings& settings;
    SettingsFile* settingsFile;
    Screen& screen;
    std::function<void()> applySettings;
    MenuButton buttons[3];
    //! the driver's; looked up by the first draw, null when the image is missing.
    irr::video::ITexture* title = nullptr;
    bool texturesLooked = false;
    MenuOrbit circle;
    float blend = 1.0f;
    //! Made by openOptions, gone with closeOptions; at most one panel is open.
    std::unique_ptr<OptionsPanel> options;
    std::unique_ptr<ControlsPanel> controls;
};
