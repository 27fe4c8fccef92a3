#include "ground_heights.h"

#include <cfloat>
#include <cmath>

using namespace irr;

GroundHeights::GroundHeights(scene::ITerrainSceneNode* terrain) : Terrain(terrain)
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
    Heights.resize(buffer->getVertexCount());
    for (u32 i = 0; i < buffer->getVertexCount(); ++i)
        Heights[i] = vertices[i].Pos.Y;
    Size = size;
    Position = terrain->getPosition();
    Scale = terrain->getScale();
}

float GroundHeights::at(float x, float z) const
{
    if (Heights.empty())
        return Terrain ? Terrain->getHeight(x, z) : 0.0f;
    // The engine's steps, in its order: into the grid's units, then the
    // triangle of the cell the point falls in.
    core::vector3df pos(x, 0.0f, z);
    pos -= Position;
    pos /= Scale;
    const s32 cx = core::floor32(pos.X);
    const s32 cz = core::floor32(pos.Z);
    if (cx < 0 || cx >= Size - 1 || cz < 0 || cz >= Size - 1)
        return -FLT_MAX;
    const f32 a = Heights[cx * Size + cz];
    const f32 b = Heights[(cx + 1) * Size + cz];
    const f32 c = Heights[cx * Size + (cz + 1)];
    const f32 d = Heights[(cx + 1) * Size + (cz + 1)];
    const f32 dx = pos.X - cx;
    const f32 dz = pos.Z - cz;
    f32 height;
    if (dx > dz)
        height = a + (d - b) * dz + (b - a) * dx;
    else
        height = a + (d - c) * dx + (c - a) * dz;
    height *= Scale.Y;
    height += Position.Y;
    return height;
}
