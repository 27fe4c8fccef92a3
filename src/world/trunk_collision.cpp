#include "trunk_collision.h"

#include "trees_near.h"

using namespace irr;

namespace
{
// Pushes out of one trunk can push into its neighbour; trunks stand far enough
// apart that a few rounds settle it.
const int kPushRounds = 3;

// Calls visit(base) with the base (x, z) of every tree near the spot.
template <typename Visit>
void trunksNear(const Forest& forest, const core::vector2df& spot, float reach, Visit visit)
{
    forEachTreeNear(forest, spot, reach, [&](const scene::CTreeSceneNode& tree) {
        const core::vector3df base = tree.getPosition(); // the cells stand at the origin
        visit(core::vector2df(base.X, base.Z));
    });
}
} // namespace

core::vector2df clearOfTrunks(const Forest& forest, core::vector2df spot, float bodyRadius)
{
    const float reach = trunk::kRadius + bodyRadius;
    for (int round = 0; round < kPushRounds; ++round)
    {
        bool pushed = false;
        trunksNear(forest, spot, reach, [&](const core::vector2df& trunkAt) {
            core::vector2df away = spot - trunkAt;
            const float distanceSQ = away.getLengthSQ();
            if (distanceSQ >= reach * reach)
                return;
            if (distanceSQ == 0.0f)
                away.set(1.0f, 0.0f); // dead centre: any way out will do
            spot = trunkAt + away.normalize() * reach;
            pushed = true;
        });
        if (!pushed)
            break;
    }
    return spot;
}

bool touchesTrunk(const Forest& forest, core::vector2df spot, float bodyRadius)
{
    const float reach = trunk::kRadius + bodyRadius;
    bool touches = false;
    trunksNear(forest, spot, reach, [&](const core::vector2df& trunkAt) {
        touches = touches || spot.getDistanceFromSQ(trunkAt) < reach * reach;
    });
    return touches;
}
