#pragma once
// A bare Game on the null driver for the Vumo crowd: a camera, a terrain (the
// real height map or a flat one of a chosen height), the burst pool and the
// real character meshes, without the rest of the world that Game::init builds.
#include "game.h"
#include "input/input.h"
#include "null_device.h"
#include "scratch_folder.h"

#include <string>

struct CrowdWorld
{
    // flatHeight < 0: the game's own data/terrain.bmp at the game's scale;
    // otherwise level ground at that height over the whole square 0..1024.
    explicit CrowdWorld(float flatHeight = -1.0f);
    ~CrowdWorld(); // deletes the manager (and so the Vumos) before the engine goes

    void placeCamera(const irr::core::vector3df& position);

    ScratchFolder folder{ScratchFolder::WorkInIt}; // first in, last out: the working folder
    NullDevice nd;
    Input input;
    Game* game = nullptr;
};
