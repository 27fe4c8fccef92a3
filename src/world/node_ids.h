#pragma once
// Scene-node ids, one per kind of node. The shot ray looks for Vumos through
// the crowd itself (see ray.cpp), so no node's id can stop or steal a shot.
#include <irrlicht.h>

//! The water surface.
const irr::s32 kWaterNodeId = 0;
//! The sky box, the terrain and the particle systems.
const irr::s32 kSceneryNodeId = 1;
//! The gun, the trees and their crowns.
const irr::s32 kPropNodeId = 2;
//! The Vumo models.
const irr::s32 kVumoNodeId = 4;
