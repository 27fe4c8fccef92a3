#pragma once
// The pointer held in the middle of the window while the player looks about.
#include <irrlicht.h>

// Brings the pointer back to the centre from where it was last read (at), by
// moving it that far from wherever it is now. The X server adds the move to
// any motion that came in since the pointer was read, so the next read still
// finds it: a plain warp to the centre would drop it, and on a busy machine
// the player's turn would stutter. Without an X display (the null driver)
// the cursor is simply set to the centre.
void recentrePointer(irr::video::IVideoDriver* driver, irr::gui::ICursorControl* cursor,
                     const irr::core::position2d<irr::s32>& at,
                     const irr::core::position2d<irr::s32>& centre);
