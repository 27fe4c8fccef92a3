#pragma once
// Square cells laid over the terrain, for what is looked up by place on the
// ground (the crowd's standing, the lowest ground under the water).
#include "ground.h"

#include <algorithm>

namespace ground
{
//! Cells of `side` units along one edge of the terrain.
constexpr int cellsPerSide(float side) { return static_cast<int>(kSize / side); }

//! The row or column of cells of `side` units that holds a coordinate; places
//! off the terrain fall into the nearest cell of its edge.
inline int cellOf(float coordinate, float side)
{
    return std::min(std::max(static_cast<int>(coordinate / side), 0), cellsPerSide(side) - 1);
}
} // namespace ground
