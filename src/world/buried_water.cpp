#include "buried_water.h"

#include "ground_cells.h"

#include <vector>

using namespace irr;

namespace
{
// The lowest ground in square cells of kBuriedCell units over the terrain.
const float kBuriedCell = 8.0f;
const int kCells = ground::cellsPerSide(kBuriedCell);

int cellOf(float coordinate)
{
    return ground::cellOf(coordinate, kBuriedCell);
}

// The lowest ground of each cell, from the heights the terrain draws at its
// finest level (its coarser levels only ever join some of these points).
std::vector<float> lowestGround(scene::ITerrainSceneNode& terrain)
{
    std::vector<float> lowest(static_cast<size_t>(kCells * kCells), 1e30f);
    scene::IMeshBuffer* ground = terrain.getRenderBuffer();
    const core::vector3df at = terrain.getAbsolutePosition();
    for (u32 i = 0; i < ground->getVertexCount(); ++i)
    {
        const core::vector3df p = ground->getPosition(i) + at;
        // A point on a cell's edge belongs to both cells.
        const int x0 = cellOf(p.X - 0.01f), x1 = cellOf(p.X + 0.01f);
        const int z0 = cellOf(p.Z - 0.01f), z1 = cellOf(p.Z + 0.01f);
        for (int z = z0; z <= z1; ++z)
            for (int x = x0; x <= x1; ++x)
            {
                float& cell = lowest[static_cast<size_t>(z * kCells + x)];
                cell = p.Y < cell ? p.Y : cell;
            }
    }
    return lowest;
}

// Whether the ground over the square stands above height everywhere; false
// where the square reaches past the terrain, whose edge shows the water.
bool groundAbove(const std::vector<float>& lowest, const core::rectf& square, float height)
{
    if (square.UpperLeftCorner.X < 0.0f || square.UpperLeftCorner.Y < 0.0f ||
        square.LowerRightCorner.X > ground::kSize || square.LowerRightCorner.Y > ground::kSize)
        return false;
    const int x0 = cellOf(square.UpperLeftCorner.X), x1 = cellOf(square.LowerRightCorner.X);
    const int z0 = cellOf(square.UpperLeftCorner.Y), z1 = cellOf(square.LowerRightCorner.Y);
    for (int z = z0; z <= z1; ++z)
        for (int x = x0; x <= x1; ++x)
            if (lowest[static_cast<size_t>(z * kCells + x)] <= height)
                return false;
    return true;
}
} // namespace

u32 dropBuriedWater(scene::IMeshBuffer& plane, const core::vector3df& planePosition,
                    scene::ITerrainSceneNode& terrain)
{
    scene::SMeshBuffer* buffer = dynamic_cast<scene::SMeshBuffer*>(&plane);
    if (!buffer || terrain.getRenderBuffer() == nullptr)
        return 0;
    const std::vector<float> lowest = lowestGround(terrain);
    core::array<u16>& indices = buffer->Indices;
    u32 kept = 0;
    for (u32 i = 0; i + 2 < indices.size(); i += 3)
    {
        core::vector3df corner = buffer->Vertices[indices[i]].Pos + planePosition;
        core::rectf square(corner.X, corner.Z, corner.X, corner.Z);
        float top = corner.Y;
        for (u32 k = 1; k < 3; ++k)
        {
            corner = buffer->Vertices[indices[i + k]].Pos + planePosition;
            square.addInternalPoint(corner.X, corner.Z);
            top = corner.Y > top ? corner.Y : top;
        }
        square.UpperLeftCorner -= core::vector2df(kBuriedReach, kBuriedReach);
        square.LowerRightCorner += core::vector2df(kBuriedReach, kBuriedReach);
        if (groundAbove(lowest, square, top + kBuriedHeadroom))
            continue;
        for (u32 k = 0; k < 3; ++k)
            indices[kept + k] = indices[i + k];
        kept += 3;
    }
    const u32 dropped = (indices.size() - kept) / 3;
    indices.set_used(kept);
    buffer->setDirty(scene::EBT_INDEX);
    return dropped;
}
