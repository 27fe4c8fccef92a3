#pragma once
// A whole game world on the null driver, built by Game::init in a scratch
// folder that sees the real data/, so high-score files stay out of the way.
#include "game.h"
#include "input/input.h"
#include "null_device.h"
#include "scratch_folder.h"

#include <string>

struct GameWorld
{
    explicit GameWorld(int clones = 0, int width = 1024, int height = 768, int trees = 0);
    ~GameWorld();

    // Feeds one engine event to the game's input receiver.
    void key(irr::EKEY_CODE key, bool pressed);
    void mouse(irr::EMOUSE_INPUT_EVENT event);
    // Runs frames (update, then draw) with a fixed step; returns what the last
    // update returned.
    int step(float dt, int frames = 1);

    ScratchFolder folder{ScratchFolder::WorkInIt}; // first in, last out: the game's working folder
    NullDevice nd;
    Input input;
    Game* game = nullptr;
    bool ready = false; // init succeeded
};
