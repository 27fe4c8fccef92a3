#pragma once
// The one Game: the owner of the game's parts, and the flow between the menu
// and play. Each part keeps its state behind its own header:
//
//   ScoreTable  files/score_table.h   the high-score table and its file "scores"
//   Session     replay/session.h      the game played or watched: the world's fixed
//                                     clock, the play time, the pause, the steps
//                                     recorded or watched, the table's chosen row
//   Screen      screen/screen.h       the window's size and focus, the interface's
//                                     scale and font, the HUD, the hit marker, the
//                                     notes, screenshots
//   Controls    input/controls.h      the keys of the actions on the player's layout
//   World       world/world.h         the sky, the camera, the terrain and water, the
//                                     forest (Forest), the crowd (VumoManager), the
//                                     bursts, the shot ray and the detail level
//   Player      player.h              the person behind the camera and the gun
//   OggStream   audio/music.h         the music
//   Menu        screen/menu.h         the title, the buttons, the options and Controls
//                                     panels, the menu camera's orbit, the menu blend
//
// Game builds them in that order (each may use the ones before it) and they
// go in reverse by themselves. Player reaches the Game through Game::instance;
// the Vumos reach only the World they walk.
#include "audio/music.h"
#include "files/score_table.h"
#include "input/controls.h"
#include "player.h"
#include "replay/session.h"
#include "screen/menu.h"
#include "screen/screen.h"
#include "settings/settings.h"
#include "world/world.h"

#include <irrlicht.h>

#include <memory>
#include <string>

class Input;
class SettingsFile;

// Game's operations are grouped below under the source file that implements
// them; most hand on to a part. Each field says who owns it and how long it lives.
class Game
{
public:
    //! One finished game in the high-score table.
    using HighScore = ::HighScore;

    //! The one Game, from create until destroy.
    static Game* instance;

    // ---- game.cpp: the one instance, and what the parts do for the others ----
    static Game* create(irr::video::IVideoDriver* driver, irr::scene::ISceneManager* smgr,
                        Input* input, irr::gui::IGUIEnvironment* gui,
                        irr::gui::ICursorControl* cursor, irr::io::IFileSystem* fs);
    // Ends the game: saves what is unsaved, lets go of every part while the
    // engine still runs, and frees the Game. main drops its device after it.
    static void destroy();
    irr::core::position2d<irr::s32> sPos(float x, float y) const;
    // The crowd's refill: every Vumo goes, a full crowd stands in its row.
    void refillCrowd();
    int loadScores(const char* name);
    bool saveScores(const char* name); // false when the file could not be replaced
    RayHit ray(const irr::core::vector3df& start, const irr::core::vector3df& dir);
    void emitBurst(const irr::core::vector3df& position, const irr::video::SColorf& colour,
                   const irr::core::vector3df& direction, float minSize, float maxSize,
                   float emitTime);
    irr::scene::CTreeSceneNode* addTree(irr::scene::CTreeGenerator* generator,
                                        const irr::core::vector3df& position);
    // Puts the look, loudness, key, pad and detail settings into effect at once.
    void applySettings();
    // The window has a new size (the player or the window manager resized it):
    // the view's aspect, the menu's buttons, the interface's scale and an open
    // panel follow. Nothing is saved.
    void followWindow(int width, int height);

    // ---- world/world.cpp: building the world at start-up ----
    // Builds the world. Returns false, after printing one line, when a required
    // asset (height map, gun or character meshes) is missing.
    // soundLater leaves the sound to startSound: the first frame plays none, and
    // opening the audio device is some 10 ms and 10 MB the menu can wait for.
    bool init(int width, int height, int clones, int trees, bool music, bool soundLater = false);
    // The music (when asked for) and the forest's sound.
    void startSound(bool music);

    // ---- flow.cpp: the frame update, starting and ending a game ----
    // One frame: the menu and the keys at once, the world in the steps of its
    // clock that the frame's time has made due.
    int update(float dt); // 1 = quit
    void start();
    void end();
    // Plays a recorded game again from its start (the crowd's size as it had
    // it). False, with one line in why naming the replay, when this game
    // cannot replay it: another version or tree design played it.
    bool watch(const Replay& replay, const std::string& name, std::string& why);
    // Mouse motion since the last call, in pixels; puts the cursor back in the middle.
    static irr::core::vector3df mouseDelta();

    // ---- desktop/pause.cpp: play stands still while the window is away ----
    // The window lost the focus or was minimised: every key and button is let
    // go, and play pauses.
    void windowLost();
    // A paused frame: Enter or a click in the window plays on, Escape ends the
    // game. Played on, the rest of the frame is play again.
    int updatePaused(float dt);

    // ---- screen/draw.cpp: the scene, the HUD, the menu and the table on screen ----
    void draw();
    // A frame drawn now would show what the window shows already: the menu
    // alone without a panel, its world's picture still fresh, no note or
    // picture asked for, and the input's event count as it was (events) when
    // the last frame was drawn. The window keeps its picture meanwhile.
    bool pictureStands(unsigned long events) const;
    void drawHUD(float s);
    void drawMenu(float s);
    void drawScores(float s);
    void drawText(irr::gui::IGUIFont* font, int x, int y, const irr::video::SColor& colour,
                  const wchar_t* format, ...);
    void drawTextC(irr::gui::IGUIFont* font, int x, int y, const irr::video::SColor& colour,
                   const wchar_t* format, ...);

    //! main's event receiver, which outlives the Game; from create.
    Input* input;
    //! The player's settings in force: set by main before init, changed by the panels.
    Settings settings;
    //! main's settings file, which outlives the Game; null when none is kept (tests).
    SettingsFile* settingsFile = nullptr;
    //! True while the menu shows; start clears it, end sets it.
    bool menu = true;

    // The parts, in the order they are built; each lives until destroy.
    //! Read by init, saved by end; games left unsaved are saved when it goes.
    ScoreTable scores{ScoreTable::kFile};
    //! The game played or watched: start begins it, end records it; the
    //! pause and the play time are its.
    Session session;
    //! Made by create.
    std::unique_ptr<Screen> screen;
    //! Made by create.
    std::unique_ptr<Controls> controls;
    //! Made by create, built by init.
    std::unique_ptr<World> world;
    //! Made by init.
    std::unique_ptr<Player> player;
    //! Made by init.
    std::unique_ptr<OggStream> music;
    //! Made by init; an open panel closes, saved, when it goes.
    std::unique_ptr<Menu> mainMenu;

private:
    Game(irr::video::IVideoDriver* driver, irr::scene::ISceneManager* smgr, Input* input,
         irr::gui::IGUIEnvironment* gui, irr::gui::ICursorControl* cursor,
         irr::io::IFileSystem* fs);
};
