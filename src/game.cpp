#include "game.h"

#include "audio/music.h"
#include "input/keyboard_layout.h"
#include "manager.h"
#include "player.h"
#include "scene/CTreeDetailCache.h"
#include "settings/controls_panel.h"
#include "settings/options_panel.h"
#include "text/font_shelf.h"
#include "world/ground.h"

using namespace irr;

Game* Game::instance = nullptr;

BurstPool::BurstPool(int count)
    : count(count), nodes(new scene::IParticleSystemSceneNode*[count]), timers(new float[count])
{
    for (int i = 0; i < count; ++i)
    {
        nodes[i] = nullptr;
        timers[i] = 0.0f;
    }
}

BurstPool::~BurstPool()
{
    delete[] nodes;
    delete[] timers;
}

Game::Game()
    : menu(true), fade(1.0f), driver(nullptr), smgr(nullptr), gui(nullptr), cursor(nullptr),
      font(nullptr), fonts(nullptr), ui(1.0f), fs(nullptr), input(nullptr), width(0), height(0), exitButton(nullptr),
      playButton(nullptr), optionsButton(nullptr), optionsPanel(nullptr), controlsPanel(nullptr),
      layout(nullptr), layoutCheck(0.0f), settingsFile(nullptr),
      orbit(nullptr), camera(nullptr), terrain(nullptr),
      terrainSelector(nullptr), water(nullptr), vumoManager(nullptr), bursts(nullptr),
      player(nullptr), music(nullptr), ambience(0), treeDetail(nullptr), pineImpostor(nullptr),
      pineNeedles(nullptr), pineBark(nullptr), pineImpostorTop(-1.0f), forestQueue(nullptr),
      forestCellSide(32.0f), forestCellsPerSide(0), autoDetail(Detail::High),
      detail(detailProfile(Detail::High)), clones(0), time(0.0f), scoresCheck(0.0f),
      paused(false), screenshotWanted(false), noteUntil(0.0), windowActive(true)
{
}

Game::~Game()
{
    // end() saved every finished game already; an exit with nothing new
    // leaves the file alone.
    if (!unsavedScores.empty())
        mergeScores(kScoresFile);
    delete bursts;
    delete player;
    delete playButton;
    delete exitButton;
    delete optionsButton;
    delete controlsPanel;
    delete optionsPanel; // releaseWorld closed it already when the game ran
    delete layout;
    delete orbit;
    delete fonts;
    if (treeDetail)
        treeDetail->drop();
    scores.clear();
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
    return instance;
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
    if (!terrain || x < 0.0f || z < 0.0f || x > ground::kSize || z > ground::kSize)
        return 0.0f;
    return terrain->getHeight(x, z);
}

void Game::create()
{
    vumoManager->clear();
    for (int i = 0; i < clones; ++i)
    {
        const int x = ground::kCrowdRowX + i % ground::kCrowdRowLength;
        vumoManager->add(core::vector3df(static_cast<float>(x), 20.0f, ground::kCrowdRowZ), 0);
    }
}

void Game::releaseWorld()
{
    // Closing the window with the panel open leaves it as Escape would: saved.
    if (controlsPanel)
        closeControls();
    if (optionsPanel)
        closeOptions();
    delete vumoManager; // removes the Vumos' nodes from the scene
    vumoManager = nullptr;
    delete music;
    music = nullptr;
    Sounds::stop(ambience);
    ambience = 0;
    // Made on the first shot and kept for all later ones; the whole terrain's
    // triangles, so tens of megabytes.
    if (terrainSelector)
        terrainSelector->drop();
    terrainSelector = nullptr;
    // The fonts' textures are the driver's, which goes with the device.
    font = nullptr;
    delete fonts;
    fonts = nullptr;
}
