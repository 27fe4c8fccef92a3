#pragma once
// The terrain's height under a point, as the engine's terrain node answers it
// (the same triangles, the same arithmetic, the same value to the last bit),
// without the rotation matrix and the virtual calls the engine builds for
// every question: the crowd asks it for every step and every probe of the shore.
// It keeps its own copy of the heights (a float a point, not the engine's
// 44-byte vertex), so the terrain's source mesh can be let go once it is built.
#include <irrlicht.h>

#include <vector>

class GroundHeights
{
public:
    // Copies the heights of the terrain's full-detail mesh and its place and scale
    // as they are now; a null terrain, or one turned about any axis, leaves the
    // engine to answer.
    explicit GroundHeights(irr::scene::ITerrainSceneNode* terrain = nullptr);

    // The height at x, z in world units; -FLT_MAX off the terrain's grid, as the engine.
    float at(float x, float z) const;
    // Whether the heights are this object's own copy, so the engine's mesh is not needed.
    bool ownHeights() const { return !heights.empty(); }
    bool hasTerrain() const { return terrain != nullptr; }

private:
    irr::scene::ITerrainSceneNode* terrain;
    std::vector<irr::f32> heights; // the mesh's Y, row x * side + z as the engine's vertices
    irr::s32 side = 0;
    irr::core::vector3df position;
    irr::core::vector3df scale;
};
