/*
 * Finds a place for a body to stand by trying the wanted spot, then rings of growing radius round
 * it. The first spot that is on the terrain, off the trunks and away from living Vumos is taken,
 * so the result is nearest only to within the spacing of the rings.
 */
#include "start_spot.h"

#include "ground.h"
#include "manager.h"
#include "trunk_collision.h"
#include "vumo.h"
#include "world.h"

#include <cmath>

using namespace irr;

namespace
{
const float kRingStep = 2.0f;   // units between the rings searched
const int kRings = 32;          // as far as 64 units off
const int kSpotsPerRing = 16;

bool nearVumo(const World& world, const core::vector2df& spot)
{
    for (const Vumo* vumo : world.crowd().vumos())
    {
        if (vumo->health <= 0.0f)
            continue;
        const core::vector2df at(vumo->position.X, vumo->position.Z);
        // Squares are compared to spare a root; exactly 1.5 units away still counts as clear.
        if (at.getDistanceFromSQ(spot) < kPersonalSpace * kPersonalSpace)
            return true;
    }
    return false;
}

bool clear(const World& world, const core::vector2df& spot, float bodyRadius)
{
    const bool onTerrain = spot.X >= 0.0f && spot.Y >= 0.0f && spot.X <= ground::kSize &&
                           spot.Y <= ground::kSize;
    return onTerrain && !touchesTrunk(world.forest(), spot, bodyRadius) && !nearVumo(world, spot);
}
} // namespace

core::vector2df startSpot(const World& world, core::vector2df wanted, float bodyRadius)
{
    if (clear(world, wanted, bodyRadius))
        return wanted;
    for (int ring = 1; ring <= kRings; ++ring)
        for (int i = 0; i < kSpotsPerRing; ++i)
        {
            // Spot 4 of ring 3 lies at a quarter turn, 6 units along z from the wanted one.
            const float angle = 2.0f * core::PI * i / kSpotsPerRing;
            const float radius = kRingStep * ring;
            const core::vector2df spot(wanted.X + radius * std::cos(angle),
                                       wanted.Y + radius * std::sin(angle));
            if (clear(world, spot, bodyRadius))
                return spot;
        }
    // This fallback may itself be blocked, so callers cannot take the result as clear.
    return wanted;
}
