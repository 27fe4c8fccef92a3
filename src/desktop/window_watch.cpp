#include "window_watch.h"

#include "game.h"

WindowWatch::WindowWatch(irr::IrrlichtDevice* device) : device(device)
{
}

void WindowWatch::beforeUpdate(Game& game)
{
    // Only a change counts: without a window manager a window may never be
    // told it has the focus, and such a game must still play.
    const bool active = device->isWindowActive();
    if (wasActive && !active)
        game.windowLost();
    if (active != wasActive)
        game.screen->setActive(active);
    wasActive = active;

    // The driver has the window's new size from the resize's event on.
    const irr::core::dimension2du size = device->getVideoDriver()->getScreenSize();
    game.followWindow(static_cast<int>(size.Width), static_cast<int>(size.Height));

    // The engine's clock drives the particles, the water and the animations,
    // and main's time step: held, the paused world stands still, and play goes
    // on from the moment it stopped, without a jump.
    if (game.session.paused() != clockHeld)
    {
        if (game.session.paused())
            device->getTimer()->stop();
        else
            device->getTimer()->start();
        clockHeld = game.session.paused();
    }
}
