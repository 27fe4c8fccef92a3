/*
 * Gathers nodes during scene registration and renders them sorted by distance from the camera.
 * Registration clears the list and fixes the eye position, queue() measures each box against that
 * eye, and render() sorts and draws. Nodes must therefore queue after this node registers and stay
 * alive until it renders, since entries are plain pointers.
 */
#include "CNearFirstSceneNode.h"

#include "BoxCulling.h"
#include "CTreeDetailCache.h"

#include <algorithm>

namespace irr
{
namespace scene
{

CNearFirstSceneNode::CNearFirstSceneNode(ISceneNode* parent, ISceneManager* mgr, s32 id)
	: ISceneNode(parent, mgr, id), Eye(0.0f, 0.0f, 0.0f), Box(core::vector3df(0.0f, 0.0f, 0.0f)),
	DetailCache(0)
{
	#ifdef _DEBUG
	setDebugName("CNearFirstSceneNode");
	#endif
	// It draws what others queued, each of which tested its own box.
	setAutomaticCulling(EAC_OFF);
}

CNearFirstSceneNode::~CNearFirstSceneNode()
{
	if (DetailCache)
		DetailCache->drop();
}

void CNearFirstSceneNode::setDetailCache(CTreeDetailCache* cache)
{
	// Grabbing before dropping keeps the cache alive when the same one is set again.
	if (cache)
		cache->grab();
	if (DetailCache)
		DetailCache->drop();
	DetailCache = cache;
}

void CNearFirstSceneNode::OnRegisterSceneNode()
{
	// Cleared even when hidden, so no pointer from an earlier frame remains.
	Queue.set_used(0);
	if (!IsVisible)
		return;
	if (DetailCache)
		DetailCache->growRequested();
	const ICameraSceneNode* camera = SceneManager->getActiveCamera();
	// Must precede the children's registration below, which may queue nodes measured from Eye.
	Eye = camera ? camera->getAbsolutePosition() : core::vector3df(0.0f, 0.0f, 0.0f);
	SceneManager->registerNodeForRendering(this, ESNRP_SOLID);
	ISceneNode::OnRegisterSceneNode();
}

void CNearFirstSceneNode::queue(ISceneNode* node, const core::aabbox3d<f32>& worldBox)
{
	if (!IsVisible)
		return; // a hidden queue draws nothing
	// Blending must come after everything solid, farthest first: the engine does that.
	video::IVideoDriver* driver = SceneManager->getVideoDriver();
	for (u32 i = 0; i < node->getMaterialCount(); ++i)
	{
		const video::IMaterialRenderer* renderer =
			driver->getMaterialRenderer(node->getMaterial(i).MaterialType);
		// One transparent material sends the whole node to the scene manager.
		if (renderer && renderer->isTransparent())
		{
			SceneManager->registerNodeForRendering(node, ESNRP_AUTOMATIC);
			return;
		}
	}
	SEntry entry;
	entry.DistanceSQ = Eye.getDistanceFromSQ(nearestPointInBox(worldBox, Eye));
	entry.Order = Queue.size();
	entry.Node = node;
	Queue.push_back(entry);
}

void CNearFirstSceneNode::render()
{
	// std::sort is not stable, so Order settles ties: at equal distances, entry 0 draws before
	// entry 1.
	std::sort(Queue.pointer(), Queue.pointer() + Queue.size());
	for (u32 i = 0; i < Queue.size(); ++i)
		Queue[i].Node->render();
}

} // end namespace scene
} // end namespace irr
