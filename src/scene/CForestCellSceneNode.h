#ifndef __C_FOREST_CELL_SCENE_NODE_H_INCLUDED__
#define __C_FOREST_CELL_SCENE_NODE_H_INCLUDED__

#include <irrlicht.h>

namespace irr
{
namespace scene
{

class CNearFirstSceneNode;
class CTreeSceneNode;

//! The scene-node type of a forest cell, made like the engine's own type codes.
const ESCENE_NODE_TYPE ESNT_FOREST_CELL = static_cast<ESCENE_NODE_TYPE>(MAKE_IRR_ID('f','c','e','l'));

//! A square of the forest whose trees, its children, are culled and drawn as a whole.
/** Out of the view the cell costs one test of its box, and its trees are neither measured
nor registered. When every tree of the cell is beyond the distance where it draws only its
impostor, the cell draws all their impostor quads as one buffer, turned towards the camera
exactly as each tree turns its own; nearer, each tree is registered and draws itself.

The trees stand still: the cell works out their transforms (and its box) on the first frame
after a tree was added or removed, or grew leaves that may reach past the box, and not
otherwise. The cell itself stays at the origin. */
class CForestCellSceneNode : public ISceneNode
{
public:

	CForestCellSceneNode(ISceneNode* parent, ISceneManager* mgr, s32 id = -1);
	virtual ~CForestCellSceneNode();

	//! Whether the last registration drew the trees as one batch of impostors.
	bool drawsBatch() const { return DrawsBatch; }

	//! The trees' impostor quads as the batch last drew them, four corners a tree.
	const CMeshBuffer<video::S3DVertex>& getBatchMeshBuffer() const { return Batch; }

	//! Draws the batch through queue, nearest first (0: the scene manager's order).
	/** The trees are handed the queue each on its own. */
	void setDrawQueue(CNearFirstSceneNode* queue) { DrawQueue = queue; }

	//! A tree changed what it may draw (grew leaves, narrowed its impostor): the box and
	//! the batch are worked out again.
	void treeReachChanged() { Settled = false; }

	virtual void addChild(ISceneNode* child);
	virtual bool removeChild(ISceneNode* child);
	virtual void removeAll();
	virtual void OnAnimate(u32 timeMs);
	virtual void OnRegisterSceneNode();
	virtual void render();
	virtual const core::aabbox3d<f32>& getBoundingBox() const { return Box; }
	virtual video::SMaterial& getMaterial(u32) { return Material; }
	virtual u32 getMaterialCount() const { return 1; }
	virtual ESCENE_NODE_TYPE getType() const { return ESNT_FOREST_CELL; }

private:

	void settle();
	bool outsideView(const ICameraSceneNode* camera) const;
	f64 distanceSQ(const core::vector3df& eye) const;
	void followCamera(const core::vector3df& eye);
	void buildBatch();
	void aimBatch(const core::vector3df& eye);

	//! The reach of the trees together (all each may draw), in world space.
	core::aabbox3d<f32> Box;
	//! The trees' centres, from which each measures the camera.
	core::aabbox3d<f32> Centres;
	//! The largest distance from a tree's centre within which that tree draws more than its impostor.
	f32 ImpostorDistance;

	//! The trees as last settled, and whether they all share one impostor material.
	core::array<CTreeSceneNode*> Trees;
	bool Batchable;
	bool Settled;

	//! All impostor quads of the cell, and their material (the trees' own).
	CMeshBuffer<video::S3DVertex> Batch;
	video::SMaterial Material;
	bool BatchAimed;
	core::vector3df BatchEye;
	bool DrawsBatch;

	//! Whether some tree may hold detail: such trees measure the camera every frame.
	bool TreesFollowCamera;

	CNearFirstSceneNode* DrawQueue;
};

} // end namespace scene
} // end namespace irr

#endif
