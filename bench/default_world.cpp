/*
 * Builds a game without a window step by step, stopping at the first failure; the destructor
 * releases whatever was made by then.
 */
#include "default_world.h"

using namespace irr;

DefaultWorld::~DefaultWorld()
{
    // Still null if build stopped before Game::create.
    if (game)
        Game::destroy();
    if (device)
        device->drop();
}

bool DefaultWorld::build()
{
    if (!folder.ready())
        return false;
    device = createDevice(video::EDT_NULL, core::dimension2d<u32>(kWidth, kHeight), 32, false, true, false,
                          &input);
    if (!device)
        return false;
    device->getLogger()->setLogLevel(ELL_NONE);
    cursor.setPosition(kWidth / 2, kHeight / 2);
    game = Game::create(device->getVideoDriver(), device->getSceneManager(), &input, device->getGUIEnvironment(),
                        &cursor, device->getFileSystem());
    // When init fails, game stays set, so the destructor still destroys it before dropping the
    // device.
    return game->init(kWidth, kHeight, kClones, kTrees, false);
}
