#include "game.h"

#include "audio/music.h"
#include "input/keyboard_layout.h"
#include "player.h"
#include "settings/controls_panel.h"
#include "settings/options_panel.h"

using namespace irr;

Game* Game::instance = nullptr;

Game::Game()
    : menu(true), fade(1.0f), driver(nullptr), smgr(nullptr), gui(nullptr), cursor(nullptr),
      font(nullptr), ui(1.0f), fs(nullptr), input(nullptr), width(0), height(0), exitButton(nullptr),
      playButton(nullptr), optionsButton(nullptr), optionsPanel(nullptr), controlsPanel(nullptr),
      layout(nullptr), layoutCheck(0.0f), settingsFile(nullptr),
      orbit(nullptr), player(nullptr), music(nullptr), clones(0), time(0.0f),
      paused(false), screenshotWanted(false), noteUntil(0.0), windowActive(true)
{
}

Game::~Game()
{
    // end() saved every finished game already, unless the file could not be replaced.
    scores.saveUnsaved(ScoreTable::kFile);
    delete player;
    delete playButton;
    delete exitButton;
    delete optionsButton;
    delete controlsPanel;
    delete optionsPanel; // releaseWorld closed it already when the game ran
    delete layout;
    delete orbit;
}

Game* Game::create(video::IVideoDriver* driver, scene::ISceneManager* smgr, Input* input,
                   gui::IGUIEnvironment* gui, gui::ICursorControl* cursor, io::IFileSystem* fs)
{
    if (instance)
        return instance;
    instance = new Game();
    instance->driver = driver;
    instance->smgr = smgr;
    instance->input = input;
    instance->gui = gui;
    instance->cursor = cursor;
    instance->fs = fs;
    instance->world.reset(new World(driver, smgr, fs));
    return instance;
}

int Game::loadScores(const char* name)
{
    return scores.load(name);
}

bool Game::saveScores(const char* name)
{
    return scores.save(name);
}

void Game::destroy()
{
    delete instance;
    instance = nullptr;
}

core::position2d<s32> Game::sPos(float x, float y) const
{
    const int offset = (width - (4 * height) / 3) / 2;
    return core::position2d<s32>(static_cast<s32>(offset + height * x * 1.3333334f),
                                 static_cast<s32>(height * y));
}

float Game::groundHeight(float x, float z) const
{
    return world->groundHeight(x, z);
}

void Game::refillCrowd()
{
    world->refillCrowd(clones);
}

RayHit Game::ray(const core::vector3df& start, const core::vector3df& dir)
{
    return world->ray(start, dir);
}

void Game::emitBurst(const core::vector3df& position, const video::SColorf& colour,
                     const core::vector3df& direction, float minSize, float maxSize,
                     float emitTime)
{
    world->emitBurst(position, colour, direction, minSize, maxSize, emitTime);
}

Detail Game::detailLevel() const
{
    return world->detailLevel(settings);
}

scene::CTreeSceneNode* Game::addTree(scene::CTreeGenerator* generator, const core::vector3df& position)
{
    return world->forest().addTree(generator, position);
}

void Game::releaseWorld()
{
    // Closing the window with the panel open leaves it as Escape would: saved.
    if (controlsPanel)
        closeControls();
    if (optionsPanel)
        closeOptions();
    world.reset(); // removes the Vumos' nodes from the scene, stops the forest's sound
    delete music;
    music = nullptr;
}
