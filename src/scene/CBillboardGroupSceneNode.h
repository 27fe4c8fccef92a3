#ifndef __C_BILLBOARD_GROUP_SCENE_NODE_H_INCLUDED__
#define __C_BILLBOARD_GROUP_SCENE_NODE_H_INCLUDED__

#include <irrlicht.h>

namespace irr
{
namespace scene
{

//! The scene-node type of a billboard group, made like the engine's own type codes.
const ESCENE_NODE_TYPE ESNT_BILLBOARD_GROUP = static_cast<ESCENE_NODE_TYPE>(MAKE_IRR_ID('b','b','g','r'));

class CNearFirstSceneNode;

//! Many textured quads sharing one material, drawn from one mesh buffer in one call.
/** Each quad faces the camera, or turns only about its own axis. Near the group every
quad is aimed on its own each frame; far away all quads share one orientation, which is
rebuilt only after the camera has moved noticeably. Used for the leaves of a tree. */
class CBillboardGroupSceneNode : public ISceneNode
{
public:

	//! One quad of the group, in node space.
	struct SBillboard
	{
		core::vector3df Position;
		core::dimension2d<f32> Size; //!< width, then height
		f32 Roll; //!< degrees, in the quad's own plane
		core::vector3df Axis; //!< fixed axis of an axis billboard, else (0,0,0)
		bool HasAxis;
		video::SColor Color;
	};

	//! The 16-bit indices address 65536 vertices, four per quad.
	static const u32 MaxBillboards = 16384;

	CBillboardGroupSceneNode(ISceneNode* parent, ISceneManager* mgr, s32 id,
		const core::vector3df& position = core::vector3df(0, 0, 0),
		const core::vector3df& rotation = core::vector3df(0, 0, 0),
		const core::vector3df& scale = core::vector3df(1.0f, 1.0f, 1.0f));

	virtual ~CBillboardGroupSceneNode();

	//! Adds a quad that faces the camera. Refused once the group is full.
	void addBillboard(const core::vector3df& position, const core::dimension2d<f32>& size,
		f32 roll = 0.0f, video::SColor color = video::SColor(255, 255, 255, 255));

	//! Adds a quad that turns only about axis (node space, used as given).
	void addBillboardWithAxis(const core::vector3df& position, const core::dimension2d<f32>& size,
		const core::vector3df& axis, f32 roll = 0.0f,
		video::SColor color = video::SColor(255, 255, 255, 255));

	u32 getBillboardCount() const;

	//! Makes room for count billboards in all, so a group filled at once is not copied as it grows.
	void reserveBillboards(u32 count);

	//! Recomputes the quad corners for the active camera.
	void updateBillboards();

	//! Darkens each quad by how far it lies on the lit side, seen from the node origin.
	void applyVertexShadows(const core::vector3df& lightDir, f32 intensity, f32 ambient);

	//! Gives every quad its own colour back.
	void resetVertexShadows();

	//! Draws the group through queue, nearest first among its other nodes (0: the scene manager's order).
	void setDrawQueue(CNearFirstSceneNode* queue) { DrawQueue = queue; }

	virtual void OnRegisterSceneNode();
	virtual void render();
	virtual const core::aabbox3d<f32>& getBoundingBox() const;
	virtual video::SMaterial& getMaterial(u32 i);
	virtual u32 getMaterialCount() const;
	virtual ESCENE_NODE_TYPE getType() const { return ESNT_BILLBOARD_GROUP; }

protected:

	void writeColor(u32 index, video::SColor color);

	f32 SharedFacingDistance;
	f32 Radius;
	core::vector3df LastCamOffset;
	//! The camera's up axis, the billboards placed and whether each faced the camera on
	//! its own (near) at the last rebuild.
	core::vector3df LastCamUp;
	u32 PlacedCount;
	bool PlacedNear;
	//! How a billboard's corners lie along the facing axes h and v: its half sides turned by
	//! its roll, worked out once when it is added, so a re-aim only weighs the two axes.
	struct SCornerSpan
	{
		f32 HAlongH, HAlongV; //!< the rolled half width, as parts of h and v
		f32 VAlongH, VAlongV; //!< the rolled half height, as parts of h and v
		bool HasAxis;
	};
	core::array<SCornerSpan> CornerSpans;
	static SCornerSpan cornerSpan(const core::dimension2d<f32>& size, f32 roll);
	//! Each billboard's centre and axis in world space, kept while the node's transform
	//! stays WorldTransform: a tree's leaves never move, only the camera does.
	core::array<core::vector3df> WorldPositions;
	core::array<core::vector3df> WorldAxes;
	core::matrix4 WorldTransform;

	//! Whether the quads as last placed still face the camera closely enough, from the
	//! camera's offset from the centre in world and in node axes, and its up axis.
	bool stillFacing(const core::vector3df& toCamera, const core::vector3df& offset,
		const core::vector3df& up) const;
	//! Brings the world-space centres and axes up to the node's transform and billboards.
	void placeInWorld();
	core::aabbox3d<f32> BoundingBox;
	video::SMaterial Material;
	core::array<SBillboard> Billboards;
	CMeshBuffer<video::S3DVertex> MeshBuffer;
	CNearFirstSceneNode* DrawQueue;
};

} // end namespace scene
} // end namespace irr

#endif
