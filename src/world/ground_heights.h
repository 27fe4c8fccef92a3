#pragma once
// The terrain's height under a point, as the engine's terrain node answers it
// (the same triangles, the same arithmetic, the same value to the last bit),
// without the rotation matrix and the virtual calls the engine builds for
// every question: the crowd asks it for every step and every probe of the shore.
#include <irrlicht.h>

class GroundHeights
{
public:
    // Reads the terrain's full-detail mesh and its place and scale as they are
    // now; a null terrain, or one turned about any axis, leaves the engine to answer.
    explicit GroundHeights(irr::scene::ITerrainSceneNode* terrain = nullptr);

    // The height at x, z in world units; -FLT_MAX off the terrain's grid, as the engine.
    float at(float x, float z) const;

private:
    irr::scene::ITerrainSceneNode* Terrain;
    const irr::video::S3DVertex2TCoords* Vertices = nullptr; // the terrain's own, for its life
    irr::s32 Size = 0;
    irr::core::vector3df Position;
    irr::core::vector3df Scale;
};
