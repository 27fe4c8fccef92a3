#include "game_world.h"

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
    Game::destroy();
}

void GameWorld::key(EKEY_CODE code, bool pressed)
{
    SEvent event;
    event.EventType = EET_KEY_INPUT_EVENT;
    event.KeyInput.Key = code;
    event.KeyInput.PressedDown = pressed;
    event.KeyInput.Char = 0;
    event.KeyInput.Shift = false;
    event.KeyInput.Control = false;
    input.OnEvent(event);
}

void GameWorld::mouse(EMOUSE_INPUT_EVENT what)
{
    SEvent event;
    event.EventType = EET_MOUSE_INPUT_EVENT;
    event.MouseInput.Event = what;
    event.MouseInput.X = nd.cursor->Position.X;
    event.MouseInput.Y = nd.cursor->Position.Y;
    event.MouseInput.Wheel = 0;
    event.MouseInput.Shift = false;
    event.MouseInput.Control = false;
    event.MouseInput.ButtonStates = 0;
    input.OnEvent(event);
}

int GameWorld::step(float dt, int frames)
{
    int result = 0;
    for (int i = 0; i < frames; ++i)
    {
        result = game->update(dt);
        game->draw();
    }
    return result;
}
