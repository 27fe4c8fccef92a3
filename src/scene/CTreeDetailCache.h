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
without holding them: each tree leaves the cache when it lets its detail go. */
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

private:

	u32 Capacity;
	core::array<CTreeSceneNode*> Trees;
};

} // end namespace scene
} // end namespace irr

#endif
