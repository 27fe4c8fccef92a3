// What a shot hits: the nearest Vumo model or the terrain, whichever is nearer.
#include "game.h"

#include "manager.h"
#include "node_ids.h"

using namespace irr;

namespace
{
const float kShotRange = 1000.0f;
} // namespace

// The line's length is 1000 times that of dir, so dir must be a unit vector for the range to hold.
RayHit Game::ray(const core::vector3df& start, const core::vector3df& dir)
{
    // A miss returns this unchanged; Player::fire takes a null vumo with distance 0 as nothing
    // struck.
    RayHit result{nullptr, core::vector3df(0, 0, 0), 0.0f};
    const core::line3df line(start, start + dir * kShotRange);

    scene::ISceneCollisionManager* collision = smgr->getSceneCollisionManager();
    scene::ISceneNode* candidate = collision->getSceneNodeFromRayBB(line, kPickMask, false);
    // The mask also lets through other ids, such as 8, so the id is compared exactly.
    if (candidate && candidate->getID() != kVumoNodeId)
        candidate = nullptr;

    // Built by the first shot that finds a terrain, then reused.
    if (!terrainSelector && terrain)
        terrainSelector = smgr->createTerrainTriangleSelector(terrain, 0);

    core::vector3df groundPoint;
    core::triangle3df triangle;
    scene::ISceneNode* groundNode = nullptr;
    const bool groundHit =
        terrainSelector &&
        collision->getCollisionPoint(line, terrainSelector, groundPoint, triangle, groundNode);

    if (!groundHit && !candidate)
        return result;

    bool takeVumo = candidate != nullptr;
    // Squared distances suffice for comparing: ground at 30 and feet at 20 give 900 > 400, so the
    // Vumo is taken.
    if (groundHit && candidate)
    {
        // The Vumo's feet decide, and the ground wins a tie.
        takeVumo = start.getDistanceFromSQ(groundPoint) >
                   start.getDistanceFromSQ(candidate->getPosition());
    }
    if (takeVumo)
        result.vumo = vumoManager->hit(candidate, line, result.point);
    else if (groundHit)
        result.point = groundPoint;

    result.distance = (start - result.point).getLength();
    return result;
}
