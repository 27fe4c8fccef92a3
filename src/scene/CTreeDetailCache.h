#ifndef __C_TREE_DETAIL_CACHE_H_INCLUDED__
#define __C_TREE_DETAIL_CACHE_H_INCLUDED__

#include <irrlicht.h>

namespace irr
{
namespace scene
{

class CTreeSceneNode;

//! Bounds how many trees of a forest hold their near detail (meshes and leaves) at once.
/** A tree builds its detail when the camera comes within reach and lets it go when the
camera has gone well away; the cache only steps in when more trees than its capacity hold
detail, and then takes it from the tree farthest from the camera. It knows the trees
without holding them: each tree leaves the cache when it lets its detail go.

With a growth budget, a tree coming within reach does not grow on the frame it asks but
waits for growRequested, which grows the nearest asking trees up to the budget (once a
frame); until then the tree draws its impostor. Growing a tree takes about as long as a
whole frame of the forest, and a walk brings several within reach at once. Trees the camera
has left let their detail go a few a frame too, the farthest first: a camera put elsewhere
leaves hundreds behind at once. */
class CTreeDetailCache : public IReferenceCounted
{
public:

	explicit CTreeDetailCache(u32 capacity);
	virtual ~CTreeDetailCache();

	//! A tree has built its detail; may release the detail of the farthest other tree.
	void add(CTreeSceneNode* tree);

	//! A tree has let its detail go.
	void remove(CTreeSceneNode* tree);

	u32 getCapacity() const { return Capacity; }
	u32 getTreeCount() const { return Trees.size(); }

	//! Trees grown a frame at most, nearest first; 0 (the default): each grows when it asks.
	void setGrowthBudget(u32 treesPerFrame) { GrowthBudget = treesPerFrame; }
	u32 getGrowthBudget() const { return GrowthBudget; }

	//! A tree within reach asks to grow its detail (with a budget; see growRequested).
	void requestGrowth(CTreeSceneNode* tree);

	//! Grows the nearest trees that asked since the last call, up to the budget; the
	//! others ask again when they are next registered. Returns the trees grown.
	u32 growRequested();

	//! Trees that asked since the last growRequested.
	u32 getRequestCount() const { return Requests.size(); }

	//! A tree the camera has left asks to let its detail go (with a budget).
	void requestRelease(CTreeSceneNode* tree);

	//! A tree goes away: it asks no more.
	void forget(CTreeSceneNode* tree);

private:

	u32 Capacity;
	core::array<CTreeSceneNode*> Trees;
	u32 GrowthBudget;
	core::array<CTreeSceneNode*> Requests;
	core::array<CTreeSceneNode*> Releases;
};

} // end namespace scene
} // end namespace irr

#endif
