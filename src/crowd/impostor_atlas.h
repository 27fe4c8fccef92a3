#pragma once
// Where each picture of the far Vumo lies in its atlas (asset::kVumoFar): the
// asset tool draws the cells by it and CrowdImpostors picks them by it.
//
// The atlas is 512 x 512 RGBA. Each cell is 46 x 64 pixels: 11 columns (506
// pixels, the last 6 unused) by 8 rows.
//  - Row v (0 at the top) is the view: the Vumo seen by an eye that stands
//    v * 45 degrees round from its face, turning as its heading turns (row 2
//    looks at its right side, row 4 at its back).
//  - Column p is the pose: 0 stands idle (frame 0), 1 to 10 walk, column p
//    showing frame 2p - 1 (1, 3, ..., 19); frame 21 is frame 1 again.
// A cell is the Vumo drawn without perspective, lit as the game lights its
// model, upright, its vertical axis down the cell's middle, the bottom of
// Vumo::hitBox() on the lowest row but kPad and the box's widest reach round
// the axis kPad inside either side. Outside the silhouette the cell is
// transparent (alpha 0), and every cell has a border of kPad transparent
// pixels: with 2 pixels a side the cells' neighbours stay out of the first
// three mip levels (4 x 4 texels).
#include <irrlicht.h>

namespace impostorAtlas
{
constexpr int kSize = 512;
constexpr int kViews = 8;
constexpr int kPoses = 11; // idle and every other frame of the walk's twenty
constexpr int kCellWidth = 46;
constexpr int kCellHeight = 64;
constexpr int kPad = 2;
constexpr float kViewStep = 360.0f / kViews; // degrees between two views
constexpr int kWalkPoses = kPoses - 1;
constexpr float kFramesPerPose = 2.0f;

// The degrees round from the Vumo's face at which the eye of a view stands.
float viewAngle(int view);
// The frame of the Vumo's clip that a pose column shows.
float poseFrame(int pose);

// The view that shows a Vumo standing at `feet` with the heading (degrees
// about y, as Vumo::rotation.Y) to an eye at `eye`: the nearest one round it.
int viewFor(const irr::core::vector3df& feet, float headingDegrees, const irr::core::vector3df& eye);
// The pose nearest to a frame of the clip (0 standing, 1 to 21 the walk).
int poseFor(float frame);

// The cell's corners in texture coordinates (0 to 1, v down).
irr::core::rectf cellCoords(int view, int pose);

// The upright quad that a cell fills, in units about the Vumo's feet: half its
// width either side of the axis, and its bottom and top edge's height.
struct QuadShape
{
    float halfWidth;
    float bottom;
    float top;
};
const QuadShape& quadShape();
// Atlas pixels per unit of the Vumo, the same across and up.
float pixelsPerUnit();
} // namespace impostorAtlas
