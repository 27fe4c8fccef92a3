#pragma once
// The Vumo clone's meshes, for the asset tool and for tests that look inside them.
#include "xfile_writer.h"

// Frame 0 is the idle pose, frames 1 to 21 one walk cycle; frame 22 carries the
// cycle on. The engine counts frames up to the last key (22) and plays frames
// up to the count less one, so 21 is the last frame a clip can reach.
const int kVumoFrames = 23;
const float kVumoWalkLength = 20.0f; // frames per walk cycle

// The high-detail (true) or low-detail (false) model.
XMeshBuilder buildVumo(bool high);
