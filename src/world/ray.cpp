// What a shot hits: the nearest Vumo model or the terrain, whichever is nearer.
#include "world.h"

#include "ground_ray.h"
#include "manager.h"
#include "vumo.h"

#include <algorithm>

using namespace irr;

namespace
{
const float kShotRange = 1000.0f;

// Where the line (start at 0, end at 1) enters the box, by the slab method; a
// line that starts inside enters at 0. False when it passes the box by.
bool entersBox(const core::aabbox3df& box, const core::vector3df& start, const core::vector3df& end,
               float& along)
{
    const float from[3] = {start.X, start.Y, start.Z};
    const float span[3] = {end.X - start.X, end.Y - start.Y, end.Z - start.Z};
    const float low[3] = {box.MinEdge.X, box.MinEdge.Y, box.MinEdge.Z};
    const float high[3] = {box.MaxEdge.X, box.MaxEdge.Y, box.MaxEdge.Z};
    float enter = 0.0f;
    float leave = 1.0f;
    for (int axis = 0; axis < 3; ++axis)
    {
        if (span[axis] == 0.0f)
        {
            if (from[axis] < low[axis] || from[axis] > high[axis])
                return false;
            continue;
        }
        float a = (low[axis] - from[axis]) / span[axis];
        float b = (high[axis] - from[axis]) / span[axis];
        if (a > b)
            std::swap(a, b);
        enter = core::max_(enter, a);
        leave = core::min_(leave, b);
        if (enter > leave)
            return false;
    }
    along = enter;
    return true;
}

// The living Vumo whose box the line enters first, or null. The box stands
// where the Vumo's own state puts it (its feet and heading), not where its
// model was last drawn, and it is one box for both models in every pose: what
// a shot hits depends on the game alone, not on the frame rate, the detail
// level or the view. The crowd's list keeps the order of a tie the same.
Vumo* pickVumo(const VumoManager& manager, const core::line3df& line)
{
    Vumo* best = nullptr;
    float bestAlong = 2.0f;
    for (Vumo* vumo : manager.vumos())
    {
        if (vumo->health <= 0.0f)
            continue;
        core::matrix4 toVumo;
        toVumo.setRotationDegrees(vumo->rotation);
        toVumo.setTranslation(vumo->position);
        if (!toVumo.makeInverse())
            continue;
        core::vector3df start = line.start;
        core::vector3df end = line.end;
        toVumo.transformVect(start);
        toVumo.transformVect(end);
        float along = 0.0f;
        if (entersBox(Vumo::hitBox(), start, end, along) && along < bestAlong)
        {
            bestAlong = along;
            best = vumo;
        }
    }
    return best;
}
} // namespace

RayHit World::ray(const core::vector3df& start, const core::vector3df& dir)
{
    RayHit result{nullptr, core::vector3df(0, 0, 0), 0.0f};
    const core::line3df line(start, start + dir * kShotRange);

    Vumo* candidate = pickVumo(vumos, line);

    core::vector3df groundPoint;
    const bool groundHit = terrainNode && ::groundHit(grid, *terrainNode, line, groundPoint);

    if (!groundHit && !candidate)
        return result;

    bool takeVumo = candidate != nullptr;
    if (groundHit && candidate)
    {
        // The Vumo's feet decide, and the ground wins a tie.
        takeVumo = start.getDistanceFromSQ(groundPoint) >
                   start.getDistanceFromSQ(candidate->position);
    }
    if (takeVumo)
        result.vumo = vumos.hitVumo(candidate, line, result.point);
    else if (groundHit)
        result.point = groundPoint;

    result.distance = (start - result.point).getLength();
    return result;
}
