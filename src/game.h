#pragma once
// The one Game: the world, the menu and play states, drawing, high scores and
// the shot ray. Other classes reach it through Game::instance.
#include "files/score_table.h"
#include "settings/settings.h"
#include "world/world.h"

#include <irrlicht.h>

#include <memory>

class Input;
class Player;
class OggStream;
class OptionsPanel;
class ControlsPanel;
class SettingsFile;
class KeyboardLayout;
class World;
namespace irr
{
namespace scene
{
class CTreeGenerator;
class CTreeSceneNode;
}
} // namespace irr

// A menu button image with its screen rectangle (both corners inclusive).
struct MenuButton
{
    const char* file;
    irr::video::ITexture* texture;
    irr::core::rect<irr::s32> rect;
    int rows;
    int columns;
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

// Game's operations are grouped below under the source file that implements
// them. Each field says who owns it and how long it lives: "engine" objects
// belong to the engine and are only borrowed, "ours" are deleted by Game.
class Game
{
public:
    //! One finished game in the high-score table.
    using HighScore = ::HighScore;

    //! The one Game, from create until destroy.
    static Game* instance;

    // ---- game.cpp: the one instance, screen and ground helpers ----
    static Game* create(irr::video::IVideoDriver* driver, irr::scene::ISceneManager* smgr,
                        Input* input, irr::gui::IGUIEnvironment* gui,
                        irr::gui::ICursorControl* cursor, irr::io::IFileSystem* fs);
    static void destroy();
    // The crowd's refill: every Vumo goes, clones new ones stand in their row.
    void refillCrowd();
    // Lets go of the menu's panels and the music while the engine still runs;
    // main calls it before dropping the device.
    void releaseWorld();
    irr::core::position2d<irr::s32> sPos(float x, float y) const;
    // Ground height at (x, z): the terrain inside the square 0..1024, 0 outside.
    float groundHeight(float x, float z) const;

    // ---- world/world.cpp: building the world at start-up ----
    // Builds the world. Returns false, after printing one line, when a required
    // asset (height map, gun or character meshes) is missing.
    bool init(int width, int height, int clones, int trees, bool music);

    // ---- flow.cpp: the frame update, starting and ending a game ----
    int update(float dt); // 1 = quit
    void start();
    void end();
    // Mouse motion since the last call, in pixels; puts the cursor back in the middle.
    static irr::core::vector3df mouseDelta();

    // ---- screen/draw.cpp: the scene, the HUD, the menu and the table on screen ----
    void draw();
    void drawHUD(float s);
    void drawMenu(float s);
    void drawScores(float s);
    void drawButton(MenuButton* button, bool hover, float s);
    void drawText(irr::gui::IGUIFont* font, int x, int y, const irr::video::SColor& colour,
                  const wchar_t* format, ...);
    void drawTextC(irr::gui::IGUIFont* font, int x, int y, const irr::video::SColor& colour,
                   const wchar_t* format, ...);

    // ---- screen/window_size.cpp: the window's size and the interface's scale ----
    // The window has a new size (the player or the window manager resized it):
    // the view's aspect, the menu's buttons, the interface's scale and an open
    // options panel follow. Nothing is saved.
    void followWindow(int width, int height);
    // Places the menu's buttons for the window's size.
    void placeButtons();
    // Works out ui and font from the window's height and the ui_scale setting.
    void scaleInterface();
    // The small centre mark in play, when the player wants one and does not aim.
    void drawCrosshair();

    // ---- screen/screenshot.cpp: F12 saves the picture ----
    // Saves what the window shows as a PNG named by the date and time under
    // the player's pictures folder; says on screen how it went.
    void saveScreenshot();
    // A line at the foot of the screen for two seconds, and drawing it.
    void showNote(const irr::core::stringw& text);
    void drawScreenNote();

    // ---- settings/options_menu.cpp: the options panel over the menu ----
    void openOptions();
    // Saves the settings and goes back to the menu.
    void closeOptions();
    // One frame of the open panel: takes its values, leaves on Escape or Back.
    void updateOptions();
    // Puts the look, loudness, key and pad settings into effect at once.
    void applySettings();

    // ---- settings/controls_menu.cpp: the Controls panel over the menu ----
    void openControls();
    // Back to the options panel (Escape or Back); the bindings stay in settings.
    void closeControls();
    void updateControls();

    // ---- input/controls.cpp: the keys of the actions ----
    // The key a binding means on the layout the player has now.
    irr::EKEY_CODE boundKey(const KeyBinding& binding);
    // Puts the settings' bindings and the pad's switch into the input receiver.
    void bindKeys();
    // Looks at the keyboard's layout once a second and binds the keys again
    // when it changed: a binding by place follows the player's switch.
    void watchLayout(float dt);

    // ---- files/: the high-score table on disk, handed on to scores ----
    int loadScores(const char* name);
    bool saveScores(const char* name); // false when the file could not be replaced

    // ---- desktop/pause.cpp: play stands still while the window is away ----
    // The window lost the focus or was minimised: every key and button is let
    // go, and play pauses.
    void windowLost();
    void pause();
    void resume(); // the view does not jump: the motion made while away is dropped
    // A paused frame: Enter or a click in the window plays on, Escape ends the game.
    int updatePaused();
    void drawPause();

    // ---- game.cpp: what a shot hits, and the bursts it throws up, handed on to the world ----
    RayHit ray(const irr::core::vector3df& start, const irr::core::vector3df& dir);
    void emitBurst(const irr::core::vector3df& position, const irr::video::SColorf& colour,
                   const irr::core::vector3df& direction, float minSize, float maxSize,
                   float emitTime);
    Detail detailLevel() const;

    // ---- game.cpp: one tree, handed on to the forest ----
    irr::scene::CTreeSceneNode* addTree(irr::scene::CTreeGenerator* generator,
                                        const irr::core::vector3df& position);

    //! True while the menu shows; start clears it, end sets it.
    bool menu;
    //! Menu against HUD: 1 all menu, 0 all HUD; moves towards the side that shows.
    float fade;
    //! engine; from create, valid while main's device lives.
    irr::video::IVideoDriver* driver;
    //! engine; from create, like driver.
    irr::scene::ISceneManager* smgr;
    //! engine; from create, like driver.
    irr::gui::IGUIEnvironment* gui;
    //! engine; from create, like driver.
    irr::gui::ICursorControl* cursor;
    //! engine (the GUI's font cache); set by init and scaleInterface: the font
    //! made for the size nearest ui.
    irr::gui::IGUIFont* font;
    //! The factor on the interface's 1024x768 pixel layout: the window's height
    //! over 768 times the ui_scale setting; set by init and scaleInterface.
    float ui;
    //! engine; from create, like driver.
    irr::io::IFileSystem* fs;
    //! main's event receiver, which outlives the Game; from create.
    Input* input;
    //! The window's size in pixels; set by init.
    int width, height;
    //! ours; made by init, deleted with the Game.
    MenuButton* exitButton;
    //! ours; made by init, deleted with the Game.
    MenuButton* playButton;
    //! ours; made by init, deleted with the Game.
    MenuButton* optionsButton;
    //! ours; made by openOptions, deleted by closeOptions; null while the panel is closed.
    OptionsPanel* optionsPanel;
    //! ours; made by openControls (which hides optionsPanel), deleted by closeControls.
    ControlsPanel* controlsPanel;
    //! ours; made by the first boundKey from the window's X display (none on the
    //! null driver: every place types its US key), deleted with the Game.
    KeyboardLayout* layout;
    //! Seconds until watchLayout looks at the layout again.
    float layoutCheck;
    //! The player's settings in force: set by main before init, changed by the panel.
    Settings settings;
    //! main's settings file, which outlives the Game; null when none is kept (tests).
    SettingsFile* settingsFile;
    //! ours; made by init, deleted with the Game.
    MenuOrbit* orbit;
    //! The sky, the land, the forest, the crowd and the bursts; made by create.
    std::unique_ptr<World> world;
    //! ours; made by init, deleted with the Game.
    Player* player;
    //! ours; made by init, deleted by releaseWorld.
    OggStream* music;
    //! The crowd's size from the command line; set by init.
    int clones;
    //! Seconds since the current game started (start resets it).
    float time;
    //! The high-score table and its file: read by init, saved by end; games
    //! still unsaved at destroy are saved then.
    ScoreTable scores;
    //! True while play is paused because the window went away: the clock, the
    //! crowd, the player and the bursts do not run. start and end clear it.
    bool paused;
    //! F12 was pressed: the next frame drawn is saved as a picture.
    bool screenshotWanted;
    //! The line showNote put up, and until when it shows (steady-clock seconds,
    //! not game time: it shows while paused too).
    irr::core::stringw noteText;
    double noteUntil;
    //! The window has the focus and is shown; main keeps it current (a window
    //! without a window manager may never report the focus: then true).
    bool windowActive;

private:
    Game();
    ~Game();
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;
};
