#pragma once
// The terrain's vertices as the engine's node draws them, kept compactly once
// it stands: a vertex's x, its texture coordinates' u and its place in x are
// the same along each row of the grid, its z and v along each column, so the
// grid keeps one row and one column of those and a height a vertex (1 MB for
// the 513x513 grid where the engine's render buffer holds 11.6 MB). Normals
// are worked out again from the positions with the engine's own arithmetic,
// so every vertex comes back equal to the engine's to the last bit.
#include <irrlicht.h>

#include <vector>

class GroundGrid
{
public:
    GroundGrid() = default;
    // Copies the terrain's render buffer, its vertices placed and scaled; stays
    // empty when the buffer is not a square grid whose rows and columns share
    // their x, z and texture coordinates (a turned terrain).
    explicit GroundGrid(const irr::scene::IMeshBuffer& renderBuffer);

    bool empty() const { return heights.empty(); }
    //! Vertices along a side; the vertex at row x, column z is number x * side() + z.
    irr::s32 side() const { return sideLength; }
    irr::u32 vertexCount() const { return static_cast<irr::u32>(heights.size()); }

    irr::core::vector3df position(irr::s32 x, irr::s32 z) const
    {
        return irr::core::vector3df(rowX[x], heights[x * sideLength + z], columnZ[z]);
    }
    // The vertex as the engine's render buffer held it, normal included.
    irr::video::S3DVertex2TCoords vertex(irr::u32 index) const;

private:
    irr::core::vector3df normal(irr::s32 x, irr::s32 z) const;

    irr::s32 sideLength = 0;
    std::vector<irr::f32> rowX, rowU, rowU2;          // by row x
    std::vector<irr::f32> columnZ, columnV, columnV2; // by column z
    std::vector<irr::f32> heights;                    // by vertex
    irr::video::SColor colour;
};
