#pragma once
// Where a new game puts the player: where the menu's camera was, or the nearest
// spot to it that is clear of every trunk and every living Vumo.
#include <irrlicht.h>

class World;

//! How near a Vumo comes to the player, centre to centre along the ground: the
//! player's body and the Vumo's shoulders, with a hand's breadth between.
constexpr float kPersonalSpace = 1.5f;

// The clear spot (x, z) nearest `wanted`, looked for on rings round it; `wanted`
// itself when it is clear or nothing clear lies within the search.
irr::core::vector2df startSpot(const World& world, irr::core::vector2df wanted, float bodyRadius);
