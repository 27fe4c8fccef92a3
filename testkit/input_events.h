#pragma once
// Engine events as a player's hands would send them, for feeding the game's
// input receiver on the null device, where no window sends any.
#include <irrlicht.h>

// A key going down or coming up, typing no character, with no modifier held.
irr::SEvent keyEvent(irr::EKEY_CODE key, bool pressedDown);
// A mouse event at a point of the window, with no button held and no wheel turned.
irr::SEvent mouseEvent(irr::EMOUSE_INPUT_EVENT what, irr::s32 x, irr::s32 y);
