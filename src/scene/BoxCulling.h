#ifndef __BOX_CULLING_H_INCLUDED__
#define __BOX_CULLING_H_INCLUDED__

#include <irrlicht.h>

namespace irr
{
namespace scene
{

//! Whether a world-space box lies wholly outside the view: the exact test against the
//! frustum's planes, where the engine's own box culling only compares with the
//! frustum's bounding box, which lets through much that is beside or behind the camera.
/** The planes face outwards: the box is out when even its corner farthest against a
plane's normal lies in front of that plane. Never true for a box that reaches into the view. */
inline bool boxOutsideFrustum(const SViewFrustum& frustum, const core::aabbox3d<f32>& box)
{
	for (u32 i = 0; i < SViewFrustum::VF_PLANE_COUNT; ++i)
	{
		const core::plane3df& plane = frustum.planes[i];
		const core::vector3df& n = plane.Normal;
		const core::vector3df corner(n.X >= 0.0f ? box.MinEdge.X : box.MaxEdge.X,
			n.Y >= 0.0f ? box.MinEdge.Y : box.MaxEdge.Y,
			n.Z >= 0.0f ? box.MinEdge.Z : box.MaxEdge.Z);
		if (n.dotProduct(corner) + plane.D > core::ROUNDING_ERROR_f32)
			return true;
	}
	return false;
}

//! The point of box nearest to p (p itself when inside).
inline core::vector3df nearestPointInBox(const core::aabbox3d<f32>& box, const core::vector3df& p)
{
	return core::vector3df(core::clamp(p.X, box.MinEdge.X, box.MaxEdge.X),
		core::clamp(p.Y, box.MinEdge.Y, box.MaxEdge.Y), core::clamp(p.Z, box.MinEdge.Z, box.MaxEdge.Z));
}

//! Whether the node culls itself by its box, and the active camera sees none of worldBox.
inline bool culledByView(const ISceneNode* node, const ICameraSceneNode* camera,
	const core::aabbox3d<f32>& worldBox)
{
	return camera && node->getAutomaticCulling() != EAC_OFF &&
		boxOutsideFrustum(*camera->getViewFrustum(), worldBox);
}

} // end namespace scene
} // end namespace irr

#endif
