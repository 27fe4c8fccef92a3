#pragma once
// Watches the game's window for the moments it goes away (another window takes
// the focus, the window is minimised) and tells the game, which pauses play.
#include <irrlicht.h>

class Game;

class WindowWatch
{
public:
    explicit WindowWatch(irr::IrrlichtDevice* device);

    // Once a frame, after the device has delivered its events and before the
    // game's update: reports a lost window and a new window size to the game,
    // and holds the engine's clock while play is paused.
    void beforeUpdate(Game& game);

private:
    irr::IrrlichtDevice* device;
    bool wasActive = false; // a window starts without the focus until it is given it
    bool clockHeld = false;
};
