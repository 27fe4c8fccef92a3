#pragma once
// The ground that the game walks on and the asset tool shapes: its size and
// scale, the water line, and the places the game counts on being dry. Both
// read these numbers, so the height map always fits the world it is used in.
#include <irrlicht.h>

namespace ground
{
//! Height-map pixels per side.
constexpr int kMapPixels = 513;
//! World units per height-map pixel, in x and z (the terrain node's x and z scale).
constexpr float kCellSize = 2.0f;
//! World units per unit of pixel lightness (the terrain node's y scale).
constexpr float kHeightScale = 0.3f;
//! The terrain covers x and z from 0 to this; outside it the ground is at 0.
constexpr float kSize = (kMapPixels - 1) * kCellSize;
static_assert(kSize == 1024.0f, "the world is 1024 units square");

//! Height of the water surface.
constexpr float kWaterLevel = 1.0f;
//! Ground above this is dry enough for a tree.
constexpr float kDryLand = 2.5f;

//! The point the menu camera circles; the ground around it is kept calm and dry.
constexpr float kMenuCentreX = 256.0f;
constexpr float kMenuCentreZ = 256.0f;

//! The row the crowd drops onto: Vumo i starts above x = kCrowdRowX + i % kCrowdRowLength,
//! z = kCrowdRowZ; the ground under it is kept dry.
constexpr int kCrowdRowX = 100;
constexpr int kCrowdRowLength = 600;
constexpr float kCrowdRowZ = 120.0f;

//! The terrain node's scale.
inline irr::core::vector3df terrainScale() { return irr::core::vector3df(kCellSize, kHeightScale, kCellSize); }
} // namespace ground
