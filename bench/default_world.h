#pragma once
// The default world (100 clones, 1000 trees) on the null driver, as the
// benchmarks play it: the game's input is the device's receiver, the cursor
// starts in the middle of a 1024x768 view, and the game works in a scratch
// folder that sees the real data/.
#include "fake_cursor.h"
#include "game.h"
#include "input/input.h"
#include "scratch_folder.h"

#include <irrlicht.h>

struct DefaultWorld
{
    static constexpr int kWidth = 1024;
    static constexpr int kHeight = 768;
    static constexpr int kClones = 100;
    static constexpr int kTrees = 1000;

    DefaultWorld() = default;
    // The game, then the engine, as the program shuts them down.
    ~DefaultWorld();
    DefaultWorld(const DefaultWorld&) = delete;
    DefaultWorld& operator=(const DefaultWorld&) = delete;

    // False when the folder, the device or the game's init failed.
    bool build();

    ScratchFolder folder{ScratchFolder::WorkInIt}; // first in, last out: the game's working folder
    Input input;
    FakeCursor cursor;
    irr::IrrlichtDevice* device = nullptr;
    Game* game = nullptr; // Game::instance, made by build
};
