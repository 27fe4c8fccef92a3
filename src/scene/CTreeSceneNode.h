#ifndef __C_TREE_SCENE_NODE_H_INCLUDED__
#define __C_TREE_SCENE_NODE_H_INCLUDED__

#include <irrlicht.h>
#include "STreeMesh.h"

namespace irr
{
namespace scene
{

class CTreeGenerator;
class CBillboardGroupSceneNode;

//! The scene-node type of a tree, made like the engine's own type codes.
const ESCENE_NODE_TYPE ESNT_TREE = static_cast<ESCENE_NODE_TYPE>(MAKE_IRR_ID('t','r','e','e'));

//! One generated tree, drawn by distance as a full mesh, a low-detail mesh or an impostor.
/** Near the camera the high-detail mesh is drawn with its leaves as a child billboard
group; beyond MidRange the low-detail mesh takes over, and beyond FarRange a single quad
with the impostor texture, turning about the tree's up axis, replaces the tree and the
leaves are hidden. Both ranges count from the edge of the tree (Radius). */
class CTreeSceneNode : public ISceneNode
{
public:

	CTreeSceneNode(ISceneNode* parent, ISceneManager* mgr, s32 id,
		const core::vector3df& position = core::vector3df(0, 0, 0),
		const core::vector3df& rotation = core::vector3df(0, 0, 0),
		const core::vector3df& scale = core::vector3df(1.0f, 1.0f, 1.0f));

	virtual ~CTreeSceneNode();

	//! Grows both models of one tree from the generator's design and the seed.
	void setup(CTreeGenerator* generator, s32 seed, video::ITexture* billboardTexture);

	//! Builds the node from generated models; the records are not kept, their buffers are.
	void setup(const STreeMesh* highLOD, const STreeMesh* lowLOD,
		video::ITexture* billboardTexture);

	void setDistances(f32 midRange, f32 farRange);

	//! The child group holding the leaves, or 0 when the tree has none.
	CBillboardGroupSceneNode* getLeafNode();

	//! Vertices of the high-detail mesh (0 before setup).
	u32 getVertexCount() const;

	//! Turns the impostor quad towards the active camera about the tree's up axis.
	void updateBillboard();

	//! The buffer render draws at the distance measured this frame (0: nothing).
	const IMeshBuffer* getDrawnMeshBuffer() const;

	virtual void OnRegisterSceneNode();
	virtual void render();
	virtual const core::aabbox3d<f32>& getBoundingBox() const;
	virtual video::SMaterial& getMaterial(u32 i);
	virtual u32 getMaterialCount() const;
	virtual ESCENE_NODE_TYPE getType() const { return ESNT_TREE; }

protected:

	void releaseMeshes();
	bool drawsImpostor() const;

	video::SMaterial Material;
	video::SMaterial BillboardMaterial;
	f32 MidRange;
	f32 FarRange;
	f32 Radius;
	CBillboardGroupSceneNode* LeafNode;
	CMeshBuffer<video::S3DVertex>* HighLODMeshBuffer;
	CMeshBuffer<video::S3DVertex>* LowLODMeshBuffer;
	CMeshBuffer<video::S3DVertex> BillboardMeshBuffer;
	f64 CameraDistanceSQ;
	core::vector3df LastCamOffset;

	//! False until the impostor is first aimed after setup: until then the quad is
	//! degenerate, and waiting for the camera to move 100 units would leave a hole.
	bool ImpostorAimed;

	//! Reported before setup, so an empty tree answers like any node.
	core::aabbox3d<f32> EmptyBox;
};

} // end namespace scene
} // end namespace irr

#endif
