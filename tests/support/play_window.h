#pragma once
// The game playing in a real OpenGL window of this process (Mesa's software
// rasteriser under a private Xvfb as large as the window): for pictures of what
// the player sees over the world. The world is built in a scratch folder that
// sees the real data/, with no trees and the music off.
#include "game.h"
#include "input/input.h"
#include "scratch_folder.h"
#include "xvfb.h"

#include <irrlicht.h>

#include <string>

struct PlayWindow
{
    PlayWindow(const char* screen, irr::u32 width, irr::u32 height, int clones);
    ~PlayWindow();
    PlayWindow(const PlayWindow&) = delete;
    PlayWindow& operator=(const PlayWindow&) = delete;

    // Frames of play (update, then draw) for the seconds of game time.
    void play(float seconds);
    // The window as drawn now, or null; the caller drops it.
    irr::video::IImage* grab();

    static constexpr float kStep = 1.0f / 60.0f;
    Xvfb xvfb;
    ScratchFolder folder{ScratchFolder::WorkInIt};
    Input input;
    irr::IrrlichtDevice* device = nullptr;
    Game* game = nullptr;
    bool ready = false; // the window opened, the world was built and play started
};
