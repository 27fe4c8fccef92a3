#pragma once
// The world alone on the null driver for the Vumo crowd: a camera, a terrain
// (the real height map or a flat one of a chosen height), the burst pool and
// the real character meshes, without the sky, the forest and the rest that
// Game::init builds.
#include "null_device.h"
#include "scratch_folder.h"
#include "world/world.h"

#include <string>

struct CrowdWorld
{
    // flatHeight < 0: the game's own data/terrain.bmp at the game's scale;
    // otherwise level ground at that height over the whole square 0..1024.
    explicit CrowdWorld(float flatHeight = -1.0f);

    void placeCamera(const irr::core::vector3df& position);

    ScratchFolder folder{ScratchFolder::WorkInIt}; // first in, last out: the working folder
    NullDevice nd;
    World world{nd.driver, nd.smgr, nd.fs}; // goes before the engine, with the Vumos
};
