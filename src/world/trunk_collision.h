#pragma once
// Trunks are solid: whoever walks the forest goes round them. The forest's
// cells hold the trees by place, so only the cells around a spot are looked at.
#include <irrlicht.h>

class Forest;

namespace trunk
{
//! A pine's trunk where a walker meets it, in world units: the widest base
//! data/pine.xml grows is 0.48, and a trunk only narrows above it.
constexpr float kRadius = 0.5f;
} // namespace trunk

// Where a body of `bodyRadius` that wants to stand at `spot` (x, z) ends up: out
// of every trunk it would overlap, pushed straight away from the trunk's axis,
// so that a walk into a trunk at a slant slides round it instead of sticking.
irr::core::vector2df clearOfTrunks(const Forest& forest, irr::core::vector2df spot, float bodyRadius);

// A body of `bodyRadius` at `spot` (x, z) overlaps a trunk.
bool touchesTrunk(const Forest& forest, irr::core::vector2df spot, float bodyRadius);
