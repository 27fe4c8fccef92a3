#pragma once
// Irrlicht's OpenGL driver compiles its normal- and parallax-mapping shaders
// as it starts, whether or not a material asks for them, and none of the
// game's does: on Mesa's software OpenGL that is 3.5 MB held for the game's
// life and some milliseconds of start-up. The engine makes them only where
// the driver offers assembly shader programs, which Mesa can be told to hide
// from this one process. Nothing else the game draws needs them, and other
// drivers ignore the request.

// Before the window: hides the two extensions from the driver, unless the
// player has asked Mesa for extensions of their own (MESA_EXTENSION_OVERRIDE
// is theirs then, and left as it is).
void skipUnusedShaders();
