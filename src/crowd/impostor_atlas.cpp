#include "impostor_atlas.h"

#include "vumo.h"

#include <cmath>

using namespace irr;

namespace impostorAtlas
{
namespace
{
// The farthest any part of the box reaches from the Vumo's vertical axis: the
// half width a picture needs from whichever side it is seen.
float reach()
{
    const core::aabbox3df& box = Vumo::hitBox();
    const float x = core::max_(std::fabs(box.MinEdge.X), std::fabs(box.MaxEdge.X));
    const float z = core::max_(std::fabs(box.MinEdge.Z), std::fabs(box.MaxEdge.Z));
    return std::sqrt(x * x + z * z);
}

// The index in 0 .. n-1 that i stands for, counting round.
int wrapIndex(int i, int n)
{
    const int m = i % n;
    return m < 0 ? m + n : m;
}
} // namespace

float viewAngle(int view)
{
    return static_cast<float>(view) * kViewStep;
}

float poseFrame(int pose)
{
    return pose == 0 ? 0.0f : 1.0f + kFramesPerPose * static_cast<float>(pose - 1);
}

int viewFor(const core::vector3df& feet, float headingDegrees, const core::vector3df& eye)
{
    // A heading h turns the Vumo's face (+z) to (sin h, 0, cos h): the eye's
    // bearing less the heading is its angle round from the face.
    const float bearing = std::atan2(eye.X - feet.X, eye.Z - feet.Z) * core::RADTODEG;
    const float turns = std::fmod((bearing - headingDegrees) / kViewStep, static_cast<float>(kViews));
    if (!std::isfinite(turns))
        return 0; // no Vumo has such a heading; a cell is still chosen
    return wrapIndex(static_cast<int>(std::floor(turns + 0.5f)), kViews);
}

int poseFor(float frame)
{
    if (!std::isfinite(frame) || frame < 0.5f)
        return 0;
    // Frames into the walk's cycle, which frame 1 starts and frame 21 starts again.
    const float walked = std::fmod(frame - 1.0f, kFramesPerPose * kWalkPoses);
    return 1 + wrapIndex(static_cast<int>(std::floor(walked / kFramesPerPose + 0.5f)), kWalkPoses);
}

core::rectf cellCoords(int view, int pose)
{
    const float size = static_cast<float>(kSize);
    return core::rectf(static_cast<float>(pose * kCellWidth) / size, static_cast<float>(view * kCellHeight) / size,
                       static_cast<float>((pose + 1) * kCellWidth) / size,
                       static_cast<float>((view + 1) * kCellHeight) / size);
}

float pixelsPerUnit()
{
    const core::aabbox3df& box = Vumo::hitBox();
    static const float scale =
        core::min_(static_cast<float>(kCellWidth - 2 * kPad) / (2.0f * reach()),
                   static_cast<float>(kCellHeight - 2 * kPad) / (box.MaxEdge.Y - box.MinEdge.Y));
    return scale;
}

const QuadShape& quadShape()
{
    static const QuadShape shape = [] {
        const float scale = pixelsPerUnit();
        const float bottom = Vumo::hitBox().MinEdge.Y - static_cast<float>(kPad) / scale;
        return QuadShape{0.5f * static_cast<float>(kCellWidth) / scale, bottom,
                         bottom + static_cast<float>(kCellHeight) / scale};
    }();
    return shape;
}
} // namespace impostorAtlas
