#include "crown_clearance.h"

#include "trees_near.h"

using namespace irr;

namespace
{
// Beyond the branches' box: the needles reach past the bough tips, and the
// camera's near plane must not touch them.
const float kCrownMargin = 2.0f;
// Wider than any pine's crown reaches from its trunk (a bough is half the trunk).
const float kCrownReach = 16.0f;
} // namespace

float crownClearance(const Forest& forest, float x, float z)
{
    float clearance = 0.0f;
    forEachTreeNear(forest, core::vector2df(x, z), kCrownReach + kCrownMargin,
                    [&](const scene::CTreeSceneNode& tree) {
                        // The trees stand unturned and unscaled in cells at the origin.
                        core::aabbox3df box = tree.getBoundingBox();
                        box.MinEdge += tree.getPosition();
                        box.MaxEdge += tree.getPosition();
                        if (x < box.MinEdge.X - kCrownMargin || x > box.MaxEdge.X + kCrownMargin ||
                            z < box.MinEdge.Z - kCrownMargin || z > box.MaxEdge.Z + kCrownMargin)
                            return;
                        clearance = core::max_(clearance, box.MaxEdge.Y + kCrownMargin);
                    });
    return clearance;
}
