#pragma once
// The one Game: the world, the menu and play states, drawing, high scores and
// the shot ray. Other classes reach it through Game::instance.
#include "audio/sound.h"
#include "files/file_stamp.h"
#include "settings/settings.h"
#include "world/detail.h"
#include "world/memory_gauge.h"

#include <irrlicht.h>

#include <istream>
#include <list>
#include <vector>

class Input;
class Player;
class Vumo;
class VumoManager;
class OggStream;
class OptionsPanel;
class ControlsPanel;
class SettingsFile;
class KeyboardLayout;
class FontShelf;
namespace irr
{
namespace scene
{
class CTreeGenerator;
class CTreeDetailCache;
class CTreeSceneNode;
class CForestCellSceneNode;
class CNearFirstSceneNode;
}
} // namespace irr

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

// Particle-system slots for impact bursts; a slot emits while its timer is above 0.
struct BurstPool
{
    explicit BurstPool(int count = 64);
    ~BurstPool(); // frees the arrays only: the nodes belong to the scene
    BurstPool(const BurstPool&) = delete;
    BurstPool& operator=(const BurstPool&) = delete;

    int count;
    irr::scene::IParticleSystemSceneNode** nodes;
    float* timers;
};

// What a shot hit: a Vumo or the ground, or nothing (point (0,0,0), distance 0).
struct RayHit
{
    Vumo* vumo;
    irr::core::vector3df point;
    float distance;
};

// Game's operations are grouped below under the source file that implements
// them. Each field says who owns it and how long it lives: "engine" objects
// belong to the engine and are only borrowed, "ours" are deleted by Game.
class Game
{
public:
    //! One finished game in the high-score table.
    struct HighScore
    {
        int kills;
        int score;
        float time; // negative while this is the newest entry
        float accuracy;
        bool operator<(const HighScore& other) const;
    };

    //! The one Game, from create until destroy.
    static Game* instance;

    // ---- game.cpp: the one instance, screen and ground helpers ----
    static Game* create(irr::video::IVideoDriver* driver, irr::scene::ISceneManager* smgr,
                        Input* input, irr::gui::IGUIEnvironment* gui,
                        irr::gui::ICursorControl* cursor, irr::io::IFileSystem* fs);
    static void destroy();
    void create(); // refills the Vumo crowd
    // Lets go of the crowd, the music and the forest's sound while the engine
    // still runs, so that nothing is left behind at exit; main calls it before
    // dropping the device.
    void releaseWorld();
    irr::core::position2d<irr::s32> sPos(float x, float y) const;
    // Ground height at (x, z): the terrain inside the square 0..1024, 0 outside.
    float groundHeight(float x, float z) const;

    // ---- world/world_detail.cpp: the detail level in force ----
    // Picks the level auto stands for on this machine's renderer and says in
    // one line which, when the settings ask for auto.
    void chooseAutoDetail();
    // The level the settings ask for, auto taken as what it stands for here.
    Detail detailLevel() const;
    // Puts the detail level and the view distance into effect at once: the
    // fog, the far plane, the ground, every tree's distances and the crowd's.
    void applyDetail();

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

    // ---- files/scores.cpp: the high-score table on disk ----
    //! The score file's name, in the working folder.
    static constexpr const char* kScoresFile = "scores";
    int loadScores(const char* name);
    // Appends the records of a score file's text to the table.
    static void readScores(std::istream& in, std::list<HighScore>& table);
    bool saveScores(const char* name); // false when the file could not be replaced

    // ---- files/shared_scores.cpp: one scores file for every copy running at once ----
    // Adds this copy's unsaved games to the file as it stands now, under the
    // lock file beside it, and shows the merged table. False, after one line,
    // when the file could not be replaced; the games then wait for the next try.
    bool mergeScores(const char* name);
    // Reads the file again when another copy has replaced it since this one
    // last read or wrote it; this copy's newest game keeps its highlight.
    void refreshScores(const char* name);
    // In the menu: looks at the scores file again once a second.
    void watchScores(float dt);

    // ---- desktop/pause.cpp: play stands still while the window is away ----
    // The window lost the focus or was minimised: every key and button is let
    // go, and play pauses.
    void windowLost();
    void pause();
    void resume(); // the view does not jump: the motion made while away is dropped
    // A paused frame: Enter or a click in the window plays on, Escape ends the game.
    int updatePaused();
    void drawPause();

    // ---- world/ray.cpp: what a shot hits ----
    RayHit ray(const irr::core::vector3df& start, const irr::core::vector3df& dir);

    // ---- world/burst.cpp: impact bursts from the pool ----
    // One impact burst in the first free pool slot; dropped when none is free.
    void emitBurst(const irr::core::vector3df& position, const irr::video::SColorf& colour,
                   const irr::core::vector3df& direction, float minSize, float maxSize,
                   float emitTime);

    // ---- world/forest.cpp: planting the trees ----
    // One tree, which grows its meshes and leaves only when the camera comes near;
    // the forest cell of its spot holds it.
    int cellIndex(float coordinate) const;
    irr::scene::CTreeSceneNode* addTree(irr::scene::CTreeGenerator* generator,
                                        const irr::core::vector3df& position);
    // How narrow the impostor quads' top edge can be for the pine's image.
    float impostorTop();
    // Every tree planted, cell by cell.
    std::vector<irr::scene::CTreeSceneNode*> forestTrees() const;
    // Plants up to count trees, fewer when the forest would not fit in the
    // memory the source reports; returns the trees planted.
    int plantForest(irr::scene::CTreeGenerator* generator, int count,
                    MemorySource memAvailable = systemMemAvailable);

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
    //! fonts' (or, without the TrueType face, the GUI's font cache); set by init
    //! and scaleInterface: the text font at ui's own size.
    irr::gui::IGUIFont* font;
    //! ours; the fonts of every size asked for, made by the first scaleInterface,
    //! deleted by releaseWorld.
    FontShelf* fonts;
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
    //! engine (a scene node); made by init.
    irr::scene::ICameraSceneNode* camera;
    //! engine (a scene node); made by init, null when the height map is missing.
    irr::scene::ITerrainSceneNode* terrain;
    //! one reference ours; made by the first shot, dropped by releaseWorld.
    irr::scene::ITriangleSelector* terrainSelector;
    //! engine (a scene node); made by init.
    irr::scene::ISceneNode* water;
    //! ours; made by init, deleted by releaseWorld (which removes the Vumos' nodes).
    VumoManager* vumoManager;
    //! ours (the arrays; the particle nodes are the scene's); made by init, deleted with the Game.
    BurstPool* bursts;
    //! ours; made by init, deleted with the Game.
    Player* player;
    //! ours; made by init, deleted by releaseWorld.
    OggStream* music;
    //! The forest's sound, looping on Sounds' pool; started by init, stopped by releaseWorld.
    SoundId ambience;
    //! one reference ours (each tree holds its own); made by the first addTree, dropped with the Game.
    irr::scene::CTreeDetailCache* treeDetail;
    //! the driver's; the pines' impostor, needles and bark, looked up by the first addTree
    //! (a look-up by name asks the file system for the full path every time).
    irr::video::ITexture* pineImpostor;
    irr::video::ITexture* pineNeedles;
    irr::video::ITexture* pineBark;
    //! How narrow the impostor quads' top edge can be for pineImpostor; worked out by
    //! impostorTop when first asked, negative until then.
    float pineImpostorTop;
    //! The scene's (a child of its root); made by the first addTree. The forest's cells
    //! hang from it, and it draws the trees and their leaves nearest first.
    irr::scene::CNearFirstSceneNode* forestQueue;
    //! The scene's (children of forestQueue, with the trees as theirs); the cells of the
    //! terrain row by row, each made by the first addTree in it, null until then.
    std::vector<irr::scene::CForestCellSceneNode*> forestCells;
    //! The cells' side, chosen by plantForest for the forest's density before the first
    //! tree (trees added without it get the smallest), and how many cells make a row.
    float forestCellSide;
    int forestCellsPerSide;
    //! The level auto stands for on this renderer; chosen by init (high until then).
    Detail autoDetail;
    //! What the world is drawn with; applyDetail keeps it, the trees and Vumos follow it.
    DetailProfile detail;
    //! The crowd's size from the command line; set by init.
    int clones;
    //! Seconds since the current game started (start resets it).
    float time;
    //! The high-score table: read by init, merged with the file by end and
    //! read again in the menu when another copy changed the file.
    std::list<HighScore> scores;
    //! Finished games the file lacks because they could not be saved yet; the
    //! next game's end, or destroy, tries again.
    std::list<HighScore> unsavedScores;
    //! The scores file as this copy last read or wrote it.
    FileStamp scoresStamp;
    //! Seconds until the menu looks at the scores file again.
    float scoresCheck;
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
