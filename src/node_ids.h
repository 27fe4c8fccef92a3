#pragma once
// Scene-node ids: the shot ray tells Vumos from everything else by them.
#include <irrlicht.h>

//! The water surface.
const irr::s32 kWaterNodeId = 0;
//! The sky box, the terrain and the particle systems.
const irr::s32 kSceneryNodeId = 1;
//! The gun and the trees.
const irr::s32 kPropNodeId = 2;
//! The Vumo models: the only nodes a shot picks.
const irr::s32 kVumoNodeId = 4;
//! The ray's node test looks only at nodes whose id shares a bit with this.
const irr::s32 kPickMask = 252;

static_assert((kWaterNodeId & kPickMask) == 0 && (kSceneryNodeId & kPickMask) == 0 &&
                  (kPropNodeId & kPickMask) == 0,
              "only Vumos are pickable");
static_assert((kVumoNodeId & kPickMask) != 0, "Vumos are pickable");
