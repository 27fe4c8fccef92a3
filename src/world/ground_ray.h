#pragma once
// Where a line first meets the terrain, found by walking the cells under it:
// the same triangles as the engine's terrain selector at full detail, tested
// with the engine's own arithmetic in the engine's order, so the same point to
// the last bit, without the selector's copy of every triangle (19 MB) and the
// collision manager's second one.
#include <irrlicht.h>

class GroundGrid;

// False when the line meets no triangle of the terrain between its ends. grid:
// the terrain's vertices as drawn; the terrain gives its patches' boxes.
bool groundHit(const GroundGrid& grid, irr::scene::ITerrainSceneNode& terrain,
               const irr::core::line3df& line, irr::core::vector3df& point);
