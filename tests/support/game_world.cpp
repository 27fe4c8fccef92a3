/*
 * Drives a real Game without a window: the constructor builds it on the null device, key and mouse
 * hand it made-up events, and step advances it by fixed time steps.
 */
#include "game_world.h"

#include "input_events.h"

#include <cstdlib>

using namespace irr;

GameWorld::GameWorld(int clones, int width, int height, int trees)
{
    // The world plays no sound here: keep OpenAL from looking for a sound card.
    setenv("ALSOFT_DRIVERS", "null", 0);
    game = Game::create(nd.driver, nd.smgr, &input, nd.gui, nd.cursor, nd.fs);
    ready = game->init(width, height, clones, trees, false);
}

GameWorld::~GameWorld()
{
    // The members are destroyed after this body, so the game goes while device and input still
    // exist.
    Game::destroy();
}

void GameWorld::key(EKEY_CODE code, bool pressed)
{
    input.OnEvent(keyEvent(code, pressed));
}

void GameWorld::mouse(EMOUSE_INPUT_EVENT what)
{
    input.OnEvent(mouseEvent(what, nd.cursor->Position.X, nd.cursor->Position.Y));
}

int GameWorld::step(float dt, int frames)
{
    // Stays 0 when frames is zero or less.
    int result = 0;
    for (int i = 0; i < frames; ++i)
    {
        result = game->update(dt);
        game->draw();
    }
    return result;
}
