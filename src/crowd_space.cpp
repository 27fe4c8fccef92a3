#include "crowd_space.h"

#include "vumo.h"
#include "world/ground_cells.h"

using namespace irr;

namespace
{
// Wider than the personal space and the longest step together, so a look
// reaches at most the cells next to a step's end.
const float kCellSize = 8.0f;
const int kCellsPerSide = ground::cellsPerSide(kCellSize);
const int kCells = kCellsPerSide * kCellsPerSide;

float groundDistanceSQ(const core::vector3df& a, const core::vector3df& b)
{
    const float dx = a.X - b.X;
    const float dz = a.Z - b.Z;
    return dx * dx + dz * dz;
}
} // namespace

// A place off the terrain falls into the nearest cell of its edge, and a look
// is clamped the same way, so it is still found.
int CrowdSpace::cellOf(float coordinate)
{
    return ground::cellOf(coordinate, kCellSize);
}

void CrowdSpace::sort(const std::list<Vumo*>& vumos, float farthest)
{
    reach = farthest;
    // A counting sort into storage kept from the last time: no allocation once
    // the crowd has been this large.
    cellStarts.assign(kCells + 1, 0);
    size_t living = 0;
    for (const Vumo* vumo : vumos)
    {
        if (vumo->health <= 0.0f)
            continue;
        ++cellStarts[cellOf(vumo->position.Z) * kCellsPerSide + cellOf(vumo->position.X) + 1];
        ++living;
    }
    for (int cell = 0; cell < kCells; ++cell)
        cellStarts[cell + 1] += cellStarts[cell];
    members.resize(living);
    for (Vumo* vumo : vumos)
    {
        if (vumo->health <= 0.0f)
            continue;
        int& next = cellStarts[cellOf(vumo->position.Z) * kCellsPerSide + cellOf(vumo->position.X)];
        members[static_cast<size_t>(next++)] = vumo;
    }
    // Each cell's start has moved on to the next cell's: shift them back.
    for (int cell = kCells; cell > 0; --cell)
        cellStarts[cell] = cellStarts[cell - 1];
    cellStarts[0] = 0;
}

bool CrowdSpace::crowds(const Vumo& walker, const core::vector3df& from, const core::vector3df& to) const
{
    if (members.empty())
        return false;
    const float look = kPersonalSpace + reach; // where one sorted may stand by now
    const float roomSQ = kPersonalSpace * kPersonalSpace;
    for (int z = cellOf(to.Z - look); z <= cellOf(to.Z + look); ++z)
    {
        for (int x = cellOf(to.X - look); x <= cellOf(to.X + look); ++x)
        {
            const int cell = z * kCellsPerSide + x;
            for (int i = cellStarts[cell]; i < cellStarts[cell + 1]; ++i)
            {
                const Vumo* other = members[static_cast<size_t>(i)];
                if (other == &walker || other->health <= 0.0f)
                    continue;
                const float afterSQ = groundDistanceSQ(to, other->position);
                if (afterSQ < roomSQ && afterSQ < groundDistanceSQ(from, other->position))
                    return true;
            }
        }
    }
    return false;
}
