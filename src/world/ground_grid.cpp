/*
 * Takes a terrain's render buffer apart into values shared along rows, values shared along columns
 * and a height per vertex, and puts single vertices together again on request. The constructor
 * does the checking and copying; vertex() later joins the stored values to a normal summed from
 * neighbouring positions. vertex() divides by the side length, so it must not be called on an
 * empty grid.
 */
#include "ground_grid.h"

#include <cmath>
#include <cstring>

using namespace irr;

namespace
{
// Unlike ==, this tells 0.0f from -0.0f and lets a NaN match an identical NaN.
bool sameBits(f32 a, f32 b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// One triangle's share of a vertex's normal, added as the engine's terrain adds it.
void addFace(core::vector3df& normal, const core::vector3df& a, core::vector3df b, core::vector3df c)
{
    b -= a;
    c -= a;
    core::vector3df face = b.crossProduct(c);
    // Unit length before adding gives large and small triangles equal weight.
    face.normalize();
    normal += face;
}
} // namespace

GroundGrid::GroundGrid(const scene::IMeshBuffer& renderBuffer)
{
    const u32 count = renderBuffer.getVertexCount();
    // Rounds to the nearest side: 263169 vertices give 513, while 10 give 3 and are turned away
    // because 9 is not 10.
    const s32 side = static_cast<s32>(std::lround(std::sqrt(static_cast<double>(count))));
    if (renderBuffer.getVertexType() != video::EVT_2TCOORDS || side < 2 ||
        static_cast<u32>(side * side) != count)
        return;
    const auto* vertices = static_cast<const video::S3DVertex2TCoords*>(renderBuffer.getVertices());
    for (s32 x = 0; x < side; ++x)
    {
        const video::S3DVertex2TCoords& first = vertices[x * side];
        rowX.push_back(first.Pos.X);
        rowU.push_back(first.TCoords.X);
        rowU2.push_back(first.TCoords2.X);
    }
    for (s32 z = 0; z < side; ++z)
    {
        columnZ.push_back(vertices[z].Pos.Z);
        columnV.push_back(vertices[z].TCoords.Y);
        columnV2.push_back(vertices[z].TCoords2.Y);
    }
    colour = vertices[0].Color;
    // Gathered aside, so a mismatch halfway leaves heights empty even though the row and column
    // arrays are already filled.
    std::vector<f32> ys(count);
    for (s32 x = 0; x < side; ++x)
        for (s32 z = 0; z < side; ++z)
        {
            const video::S3DVertex2TCoords& v = vertices[x * side + z];
            if (!sameBits(v.Pos.X, rowX[x]) || !sameBits(v.TCoords.X, rowU[x]) ||
                !sameBits(v.TCoords2.X, rowU2[x]) || !sameBits(v.Pos.Z, columnZ[z]) ||
                !sameBits(v.TCoords.Y, columnV[z]) || !sameBits(v.TCoords2.Y, columnV2[z]) ||
                v.Color != colour)
                return; // heights stay empty: the grid is not one of rows and columns
            ys[x * side + z] = v.Pos.Y;
        }
    heights.swap(ys);
    sideLength = side;
}

video::S3DVertex2TCoords GroundGrid::vertex(u32 index) const
{
    // With 513 a side, index 1030 is row 2, column 4.
    const s32 x = static_cast<s32>(index) / sideLength, z = static_cast<s32>(index) % sideLength;
    return video::S3DVertex2TCoords(position(x, z), normal(x, z), colour,
                                    core::vector2df(rowU[x], columnV[z]),
                                    core::vector2df(rowU2[x], columnV2[z]));
}

// The engine's calculateNormals for one vertex: its eight triangles in the
// engine's order, each face normalised, the sum normalised.
core::vector3df GroundGrid::normal(s32 x, s32 z) const
{
    const s32 last = sideLength - 1;
    // The order of the additions matters, since float sums round differently when reordered.
    core::vector3df sum;
    if (x > 0 && z > 0)
    {
        addFace(sum, position(x - 1, z - 1), position(x - 1, z), position(x, z));
        addFace(sum, position(x - 1, z - 1), position(x, z - 1), position(x, z));
    }
    // This cell's diagonal misses the vertex, so its first triangle does not touch (x, z), yet it
    // counts in the sum.
    if (x > 0 && z < last)
    {
        addFace(sum, position(x - 1, z), position(x - 1, z + 1), position(x, z + 1));
        addFace(sum, position(x - 1, z), position(x, z + 1), position(x, z));
    }
    if (x < last && z < last)
    {
        addFace(sum, position(x, z + 1), position(x, z), position(x + 1, z + 1));
        addFace(sum, position(x, z + 1), position(x + 1, z + 1), position(x + 1, z));
    }
    if (x < last && z > 0)
    {
        addFace(sum, position(x, z - 1), position(x, z), position(x + 1, z));
        addFace(sum, position(x, z - 1), position(x + 1, z), position(x + 1, z - 1));
    }
    return sum.normalize(); // a grid of two or more a side gives every vertex a triangle
}
