#ifndef __C_NEAR_FIRST_SCENE_NODE_H_INCLUDED__
#define __C_NEAR_FIRST_SCENE_NODE_H_INCLUDED__

#include <irrlicht.h>

namespace irr
{
namespace scene
{

class CTreeDetailCache;

//! The scene-node type of a near-first queue, made like the engine's own type codes.
const ESCENE_NODE_TYPE ESNT_NEAR_FIRST = static_cast<ESCENE_NODE_TYPE>(MAKE_IRR_ID('n','r','f','s'));

//! Draws the nodes queued to it in a frame nearest first, at the head of the solid pass.
/** For many overlapping nodes that write depth, such as the trees of a forest and their
leaves: a near tree drawn first hides from the depth test what stands behind it, which
is then not shaded, and a software rasteriser pays for every shaded pixel. The engine
sorts its solid pass by texture only, so the order among the trees would be arbitrary.

A node queues itself here from its OnRegisterSceneNode, in place of registering with the
scene manager; it is drawn when the queue is. Nodes whose material blends are handed on
to the scene manager, which draws them back to front after the solid ones. The queue has
no material, so the engine draws it before the textured solid nodes, and the ground behind
the trees is hidden too. It empties itself each time it is registered: nodes queue from
its children's registration, or from anywhere after it in the scene. */
class CNearFirstSceneNode : public ISceneNode
{
public:

	CNearFirstSceneNode(ISceneNode* parent, ISceneManager* mgr, s32 id = -1);
	virtual ~CNearFirstSceneNode();

	//! The cache whose trees asked to grow in the last frame: the queue grows them, within
	//! the cache's budget, when it is registered, before the trees register again.
	void setDetailCache(CTreeDetailCache* cache);

	//! Queues node for this frame's drawing; worldBox is what it draws, in world space.
	void queue(ISceneNode* node, const core::aabbox3d<f32>& worldBox);

	//! The nodes queued in this frame so far.
	u32 getQueuedCount() const { return Queue.size(); }

	//! The i-th node queued; once the queue is drawn, in the order drawn.
	ISceneNode* getQueuedNode(u32 i) const { return Queue[i].Node; }

	virtual void OnRegisterSceneNode();
	virtual void render();
	virtual const core::aabbox3d<f32>& getBoundingBox() const { return Box; }
	virtual u32 getMaterialCount() const { return 0; }
	virtual ESCENE_NODE_TYPE getType() const { return ESNT_NEAR_FIRST; }

private:

	struct SEntry
	{
		f32 DistanceSQ; //!< from the camera to the nearest point of the node's box
		u32 Order; //!< when it was queued: equal distances keep their order
		ISceneNode* Node;
		bool operator<(const SEntry& other) const
		{
			return DistanceSQ < other.DistanceSQ ||
				(DistanceSQ == other.DistanceSQ && Order < other.Order);
		}
	};

	core::array<SEntry> Queue;
	core::vector3df Eye;
	core::aabbox3d<f32> Box;
	CTreeDetailCache* DetailCache;
};

//! Registers node for drawing: through queue when there is one, else with the scene manager.
inline void registerNearFirst(ISceneNode* node, ISceneManager* mgr, CNearFirstSceneNode* queue,
	const core::aabbox3d<f32>& worldBox)
{
	if (queue)
		queue->queue(node, worldBox);
	else
		mgr->registerNodeForRendering(node, ESNRP_AUTOMATIC);
}

} // end namespace scene
} // end namespace irr

#endif
