#include "crowd_space.h"

#include "vumo.h"
#include "world/ground_cells.h"

using namespace irr;

namespace
{
// Wider than the personal space, so a look reaches at most the cells next to
// a step's end; small, since a crowd starts packed in its row and a look
// walks every Vumo of the cells it reaches.
const float kCellSize = 2.0f;
const int kCellsPerSide = ground::cellsPerSide(kCellSize);
const int kCells = kCellsPerSide * kCellsPerSide;
const int kNone = -1;

float groundDistanceSQ(const core::vector3df& a, const core::vector3df& b)
{
    const float dx = a.X - b.X;
    const float dz = a.Z - b.Z;
    return dx * dx + dz * dz;
}
} // namespace

CrowdSpace::CrowdSpace() : firstInCell(kCells, kNone)
{
}

// A place off the terrain falls into the nearest cell of its edge, and a look
// is clamped the same way, so it is still found.
int CrowdSpace::cellOf(float coordinate)
{
    return ground::cellOf(coordinate, kCellSize);
}

int CrowdSpace::cellAt(const core::vector3df& position)
{
    return cellOf(position.Z) * kCellsPerSide + cellOf(position.X);
}

void CrowdSpace::clear()
{
    firstInCell.assign(kCells, kNone);
    next.clear();
    previous.clear();
    cell.clear();
    members.clear();
}

void CrowdSpace::place(int index, const Vumo& vumo)
{
    const size_t at = static_cast<size_t>(index);
    if (at >= members.size())
    {
        next.resize(at + 1, kNone);
        previous.resize(at + 1, kNone);
        cell.resize(at + 1, kNone);
        members.resize(at + 1, nullptr);
    }
    members[at] = &vumo;
    const int wanted = cellAt(vumo.position);
    if (cell[at] == wanted)
        return;
    leave(index);
    cell[at] = wanted;
    previous[at] = kNone;
    next[at] = firstInCell[static_cast<size_t>(wanted)];
    if (next[at] != kNone)
        previous[static_cast<size_t>(next[at])] = index;
    firstInCell[static_cast<size_t>(wanted)] = index;
}

void CrowdSpace::leave(int index)
{
    const size_t at = static_cast<size_t>(index);
    if (at >= cell.size() || cell[at] == kNone)
        return;
    if (previous[at] != kNone)
        next[static_cast<size_t>(previous[at])] = next[at];
    else
        firstInCell[static_cast<size_t>(cell[at])] = next[at];
    if (next[at] != kNone)
        previous[static_cast<size_t>(next[at])] = previous[at];
    cell[at] = kNone;
}

bool CrowdSpace::crowds(const Vumo& walker, const core::vector3df& from, const core::vector3df& to) const
{
    // Everyone is filed where they stand now, so the personal space is the
    // whole reach of a look.
    const float look = kPersonalSpace;
    const float roomSQ = kPersonalSpace * kPersonalSpace;
    for (int z = cellOf(to.Z - look); z <= cellOf(to.Z + look); ++z)
    {
        for (int x = cellOf(to.X - look); x <= cellOf(to.X + look); ++x)
        {
            for (int i = firstInCell[static_cast<size_t>(z * kCellsPerSide + x)]; i != kNone;
                 i = next[static_cast<size_t>(i)])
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
