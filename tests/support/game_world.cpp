#include "game_world.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>

using namespace irr;

namespace
{
std::string currentFolder()
{
    char buffer[4096];
    return getcwd(buffer, sizeof buffer) ? buffer : ".";
}

std::string enter(const TempDir& folder)
{
    const std::string previous = currentFolder();
    const std::string data = std::string(SKARROW_SOURCE_DIR) + "/data";
    if (symlink(data.c_str(), folder.file("data").c_str()) != 0 || chdir(folder.path().c_str()) != 0)
        std::perror("GameWorld");
    return previous;
}
} // namespace

GameWorld::GameWorld(int clones, int width, int height) : previousFolder(enter(folder))
{
    // The world plays no sound here: keep OpenAL from looking for a sound card.
    setenv("ALSOFT_DRIVERS", "null", 0);
    game = Game::create(nd.driver, nd.smgr, &input, nd.gui, nd.cursor, nd.fs);
    ready = game->init(width, height, clones, 0, false);
}

GameWorld::~GameWorld()
{
    game->releaseWorld();
    Game::destroy();
    if (chdir(previousFolder.c_str()) != 0)
        std::perror("GameWorld");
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
