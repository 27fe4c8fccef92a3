#pragma once
// The player's desktop as the engine sees it before any window opens.
#include <irrlicht.h>

// The desktop's own size in pixels; 1024x768 when it cannot be learnt.
irr::core::dimension2du desktopResolution();
