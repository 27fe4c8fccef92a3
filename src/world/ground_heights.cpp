/*
 * Copies the terrain's heights once, then answers each query by interpolating within one triangle
 * of one cell. If a check in the constructor fails the copy stays empty, and at() asks the
 * engine's node instead, or returns 0 without one.
 */
#include "ground_heights.h"

#include <cfloat>
#include <cmath>

using namespace irr;

GroundHeights::GroundHeights(scene::ITerrainSceneNode* terrain) : terrain(terrain)
{
    if (!terrain || terrain->getRotation() != core::vector3df(0, 0, 0))
        return;
    scene::IMesh* mesh = terrain->getMesh();
    if (!mesh || mesh->getMeshBufferCount() == 0)
        return;
    scene::IMeshBuffer* buffer = mesh->getMeshBuffer(0);
    const s32 size = static_cast<s32>(std::lround(std::sqrt(static_cast<double>(buffer->getVertexCount()))));
    if (buffer->getVertexType() != video::EVT_2TCOORDS || size < 2 ||
        static_cast<u32>(size * size) != buffer->getVertexCount())
        return;
    const auto* vertices = static_cast<const video::S3DVertex2TCoords*>(buffer->getVertices());
    // Sized only after every check has passed, because a non-empty array is what switches at() to
    // the copy.
    heights.resize(buffer->getVertexCount());
    for (u32 i = 0; i < buffer->getVertexCount(); ++i)
        heights[i] = vertices[i].Pos.Y;
    side = size;
    position = terrain->getPosition();
    scale = terrain->getScale();
}

float GroundHeights::at(float x, float z) const
{
    if (heights.empty())
        return terrain ? terrain->getHeight(x, z) : 0.0f;
    // The engine's steps, in its order: into the grid's units, then the
    // triangle of the cell the point falls in.
    core::vector3df pos(x, 0.0f, z);
    pos -= position;
    pos /= scale;
    const s32 cx = core::floor32(pos.X);
    const s32 cz = core::floor32(pos.Z);
    // The last row and column of vertices start no cell: with 513 a side, cells run from 0 to 511.
    if (cx < 0 || cx >= side - 1 || cz < 0 || cz >= side - 1)
        return -FLT_MAX;
    const f32 a = heights[cx * side + cz];
    const f32 b = heights[(cx + 1) * side + cz];
    const f32 c = heights[cx * side + (cz + 1)];
    const f32 d = heights[(cx + 1) * side + (cz + 1)];
    const f32 dx = pos.X - cx;
    const f32 dz = pos.Z - cz;
    f32 height;
    // The cell is split from a to d. With a 10, b 14, d 20, dx 0.75 and dz 0.5, the height is 10 +
    // 3 + 3 = 16.
    if (dx > dz)
        height = a + (d - b) * dz + (b - a) * dx;
    else
        height = a + (d - c) * dx + (c - a) * dz;
    height *= scale.Y;
    height += position.Y;
    return height;
}
