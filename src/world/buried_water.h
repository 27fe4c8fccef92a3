#pragma once
// The water is one flat plane across the whole map, most of it under the
// hills. The ground hides what lies under it from every eye above it, yet
// the renderer would still test each of those pixels in every frame (on a
// software renderer, a third of the menu's frame).
#include <irrlicht.h>

// How far beyond a triangle the ground must stand above the water to hide it
// for sure: the widest triangle the terrain draws at its coarsest level (one
// patch of 16 cells of 2 units) plus a cell, since a coarse triangle between
// two high points may pass below a dip between them.
const float kBuriedReach = 34.0f;
// How high above the water's level the ground must stand: the waves' reach
// (two waves of 0.1 up and down) with room to spare.
const float kBuriedHeadroom = 0.5f;

// Leaves out of the water plane every triangle under which, and within
// kBuriedReach around which, the ground stands kBuriedHeadroom above the
// water's highest wave. planePosition is where the plane's node stands
// (its vertices are relative to it). The vertices stay, so the waves move as
// before; returns the triangles left out. A buffer of another kind than the
// engine's hill plane (16-bit SMeshBuffer) is left as it is.
irr::u32 dropBuriedWater(irr::scene::IMeshBuffer& plane, const irr::core::vector3df& planePosition,
                         irr::scene::ITerrainSceneNode& terrain);
