#pragma once
// The Vumo clone's meshes, for the asset tool and for tests that look inside them.
#include "xfile_writer.h"

// Frame 0 is the idle pose, frames 1 to 21 one walk cycle; frame 22 carries the
// cycle on so the engine reports at least 22 frames.
const int kVumoFrames = 23;
const float kVumoWalkLength = 20.0f; // frames per walk cycle

// The high-detail (true) or low-detail (false) model.
XMeshBuilder buildVumo(bool high);
