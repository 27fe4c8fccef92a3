#ifndef __C_TREE_SCENE_NODE_H_INCLUDED__
#define __C_TREE_SCENE_NODE_H_INCLUDED__

#include <irrlicht.h>
#include "STreeMesh.h"

namespace irr
{
namespace scene
{

class CTreeGenerator;
class CTreeDetailCache;
class CBillboardGroupSceneNode;
class CNearFirstSceneNode;

//! The scene-node type of a tree, made like the engine's own type codes.
const ESCENE_NODE_TYPE ESNT_TREE = static_cast<ESCENE_NODE_TYPE>(MAKE_IRR_ID('t','r','e','e'));

//! One generated tree, drawn by distance as a full mesh, a low-detail mesh or an impostor.
/** Near the camera the high-detail mesh is drawn with its leaves as a child billboard
group; beyond MidRange the low-detail mesh takes over, and beyond FarRange a single quad
with the impostor texture, turning about the tree's up axis, replaces the tree and the
leaves are hidden. Both ranges count from the edge of the tree (Radius).

A tree grown from a generator keeps only its measure (box and vertex count) and the
impostor until the camera comes within reach of its meshes: then it grows them and its
leaves from the same seed, and it lets them go again once the camera has gone well away.
The generator is held for that. Asking for the leaf group grows the detail at once. When
the cache spreads the growing over frames, a tree within reach draws its impostor until
its turn comes. */
class CTreeSceneNode : public ISceneNode
{
public:

	CTreeSceneNode(ISceneNode* parent, ISceneManager* mgr, s32 id,
		const core::vector3df& position = core::vector3df(0, 0, 0),
		const core::vector3df& rotation = core::vector3df(0, 0, 0),
		const core::vector3df& scale = core::vector3df(1.0f, 1.0f, 1.0f));

	virtual ~CTreeSceneNode();

	//! Makes one tree of the generator's design and the seed; its models grow when needed.
	/** The cache, when given, bounds how many trees hold their models at once. */
	void setup(CTreeGenerator* generator, s32 seed, video::ITexture* billboardTexture,
		CTreeDetailCache* cache = 0);

	//! Builds the node from generated models; the records are not kept, their buffers are.
	void setup(const STreeMesh* highLOD, const STreeMesh* lowLOD,
		video::ITexture* billboardTexture);

	//! The low-detail mesh beyond midRange, the impostor beyond farRange (from the tree's edge).
	void setDistances(f32 midRange, f32 farRange);
	f32 getMidRange() const { return MidRange; }
	f32 getFarRange() const { return FarRange; }

	//! Draws the tree and its leaves through queue, nearest first (0: the scene manager's order).
	void setDrawQueue(CNearFirstSceneNode* queue);

	//! The child group holding the leaves, or 0 when the tree has none (grows the detail).
	CBillboardGroupSceneNode* getLeafNode();

	//! The material every leaf group of this tree gets when it is grown.
	/** A group grown from a generator also takes the tree's id: the crown is part of the tree. */
	video::SMaterial& getLeafMaterial();

	//! Whether the meshes and the leaves are in memory now.
	bool hasDetail() const;

	//! Lets the grown meshes and leaves go (a tree set up from records keeps them).
	void releaseDetail();

	//! Squared distance from the camera to the tree's centre at the last registration.
	f64 getCameraDistanceSQ() const { return CameraDistanceSQ; }

	//! Vertices of the high-detail mesh (0 before setup).
	u32 getVertexCount() const;

	//! Turns the impostor quad towards the active camera about the tree's up axis.
	void updateBillboard();

	//! Writes the four corners of the impostor quad turned towards the eye (world space).
	/** The quad's texture coordinates and indices are those of getImpostorMeshBuffer(). */
	void aimImpostor(const core::vector3df& eye, video::S3DVertex* quad) const;

	//! The impostor quad as last aimed, with its texture coordinates and indices.
	const CMeshBuffer<video::S3DVertex>& getImpostorMeshBuffer() const { return BillboardMeshBuffer; }

	//! Narrows the impostor quad's top edge to share of its width (0 to 1; 1: a rectangle).
	/** For an image whose crown narrows to its tip: what the narrower quad leaves out must
	be clear at every mipmap level, so that the same pixels are drawn and fewer rasterised. */
	void setImpostorTopWidth(f32 share);

	//! The material of the impostor quad.
	const video::SMaterial& getImpostorMaterial() const { return BillboardMaterial; }

	//! The centre of the tree's box in world space, from which it measures the camera.
	core::vector3df getWorldCentre() const;

	//! The distance from the tree's centre beyond which it draws only its impostor.
	f32 getImpostorDistance() const { return Radius + FarRange; }

	//! Measures the camera's distance, and grows (when allowed) or lets go of the detail by it.
	void followCamera(const core::vector3df& eye, bool mayGrow = true);

	//! Whether quads aimed at an eye at aimedFrom must turn again for the eye now at eye,
	//! distanceSQ (squared) from the nearest of them.
	/** They turn once the eye moved across by a small share of its distance: a quad is
	never seen more than a couple of degrees off its face, so never as a sliver, however
	far the camera walks or flies round it. A fixed distance let near impostors turn
	edge-on and far ones re-aim for nothing. */
	static bool impostorAimStale(const core::vector3df& aimedFrom, const core::vector3df& eye,
		f64 distanceSQ);

	//! The buffer render draws at the distance measured this frame (0: nothing).
	const IMeshBuffer* getDrawnMeshBuffer() const;

	//! A world-space box around what render draws at the distance measured this frame:
	//! the mesh's box, or the reach of the impostor quad however it is turned.
	core::aabbox3d<f32> getDrawnBounds() const;

	//! A world-space box around all the tree may draw at any distance: its meshes, its
	//! impostor however turned, and its leaves while it holds them.
	core::aabbox3d<f32> getReachBounds() const;

	virtual void OnRegisterSceneNode();
	virtual void render();
	virtual const core::aabbox3d<f32>& getBoundingBox() const;
	virtual video::SMaterial& getMaterial(u32 i);
	virtual u32 getMaterialCount() const;
	virtual ESCENE_NODE_TYPE getType() const { return ESNT_TREE; }

protected:

	friend class CTreeDetailCache; // grows the trees that asked, within its budget

	void releaseMeshes();
	//! Tells the forest cell holding the tree, if any, that what the tree may draw changed.
	void tellCellReachChanged();
	bool drawsImpostor() const;
	f32 impostorHalfWidth() const;
	core::aabbox3d<f32> getImpostorBounds() const;
	void growDetail();
	void adoptMeshes(const STreeMesh* highLOD, const STreeMesh* lowLOD);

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

	//! The impostor quad's top edge as a share of its bottom edge.
	f32 ImpostorTopWidth;

	//! The high-detail mesh's box, kept while the mesh itself is not.
	core::aabbox3d<f32> Box;
	u32 VertexCount;

	//! Where the detail grows from: held while the tree may need to grow it again.
	CTreeGenerator* Generator;
	s32 Seed;
	CTreeDetailCache* DetailCache;
	video::SMaterial LeafMaterial;
	CNearFirstSceneNode* DrawQueue;
};

} // end namespace scene
} // end namespace irr

#endif
