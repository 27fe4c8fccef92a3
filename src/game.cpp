/*
 * Holds the single Game instance and passes calls on to the parts that do the work. Settings and
 * window changes fan out from here to several parts, and both paths check for parts that may not
 * exist yet.
 */
#include "game.h"

#include "audio/sound.h"
#include "text/translate.h"

using namespace irr;

Game* Game::instance = nullptr;

// Leaves player, music and mainMenu null; init makes them later.
Game::Game(video::IVideoDriver* driver, scene::ISceneManager* smgr, Input* input,
           gui::IGUIEnvironment* gui, gui::ICursorControl* cursor, io::IFileSystem* fs)
    : input(input), screen(new Screen(driver, gui, cursor)), controls(new Controls(driver, *input)),
      world(new World(driver, smgr, fs))
{
}

Game* Game::create(video::IVideoDriver* driver, scene::ISceneManager* smgr, Input* input,
                   gui::IGUIEnvironment* gui, gui::ICursorControl* cursor, io::IFileSystem* fs)
{
    // A second call returns the existing Game and ignores its arguments.
    if (instance)
        return instance;
    instance = new Game(driver, smgr, input, gui, cursor, fs);
    return instance;
}

void Game::destroy()
{
    delete instance; // the parts go in reverse of their building
    // Cleared after the delete, so instance is still set while the parts are destroyed; create can
    // then build a new Game.
    instance = nullptr;
}

core::position2d<s32> Game::sPos(float x, float y) const
{
    return screen->sPos(x, y);
}

void Game::refillCrowd()
{
    world->refillCrowd();
}

// Appends to the table, so loading twice without clearing doubles the rows.
int Game::loadScores(const char* name)
{
    return scores.load(name);
}

// Writes the table as it stands, without the lock and merge that record uses; an empty table
// writes nothing and returns true.
bool Game::saveScores(const char* name)
{
    return scores.save(name);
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

scene::CTreeSceneNode* Game::addTree(scene::CTreeGenerator* generator,
                                     const core::vector3df& position)
{
    return world->forest().addTree(generator, position);
}

void Game::applySettings()
{
    if (world->camera())
        world->camera()->setFOV(settings.fieldOfView * core::DEGTORAD);
    if (music)
        music->setVolume(settings.musicVolume);
    Sounds::setEffectsVolume(settings.effectsVolume);
    // The language setting is used directly as an index, so it must lie within kLanguageChoices.
    chooseLanguage(kLanguageChoices[settings.language]);
    controls->bindKeys(settings);
    world->applyDetail(settings);
    // The open panel keeps its size until it is opened again: it would move
    // under the pointer that drags its scale.
    screen->scaleInterface(settings.uiScale);
}

void Game::followWindow(int width, int height)
{
    if (!screen->resize(width, height))
        return;
    // The casts keep the fraction: 1920 by 1080 gives about 1.78, where integer division would
    // give 1.
    if (world->camera() && height > 0)
        world->camera()->setAspectRatio(static_cast<f32>(width) / static_cast<f32>(height));
    if (mainMenu)
        mainMenu->placeButtons();
    screen->scaleInterface(settings.uiScale);
    if (mainMenu)
        mainMenu->followWindow();
    if (!menu && !session.paused())
        mouseDelta(); // the middle moved: the pointer's way to it is no look
}
