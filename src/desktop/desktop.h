#pragma once
// The player's desktop: its size, read before the window opens, and a window
// that covers it (the game's fullscreen, which never switches video modes).
#include <irrlicht.h>

// The desktop's own size. The engine's video mode list is asked first; where it
// cannot tell (Debian's engine reads it through XF86VidMode only, which some X
// servers lack) the X screen's size is taken, and 1024x768 when there is no
// display to ask.
irr::core::dimension2du desktopResolution();

// Asks the window manager to show the device's window fullscreen (the
// _NET_WM_STATE_FULLSCREEN hint): no border, over any panel, on the whole
// screen, in the video mode the desktop already has. Without a window manager
// a window of the desktop's size already covers the screen, and nothing needs
// doing.
void coverDesktop(irr::IrrlichtDevice* device);
