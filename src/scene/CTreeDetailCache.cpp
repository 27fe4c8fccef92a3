#include "CTreeDetailCache.h"

#include "CTreeSceneNode.h"

namespace irr
{
namespace scene
{

CTreeDetailCache::CTreeDetailCache(u32 capacity)
	: Capacity(core::max_(capacity, 1u))
{
}

CTreeDetailCache::~CTreeDetailCache()
{
	// Trees hold the cache while they hold detail, so none is left here.
}

void CTreeDetailCache::add(CTreeSceneNode* tree)
{
	while (Trees.size() >= Capacity)
	{
		// The tree farthest from the camera at its last measure is the last needed again.
		u32 farthest = 0;
		for (u32 i = 1; i < Trees.size(); ++i)
			if (Trees[i]->getCameraDistanceSQ() > Trees[farthest]->getCameraDistanceSQ())
				farthest = i;
		Trees[farthest]->releaseDetail(); // calls remove
	}
	Trees.push_back(tree);
}

void CTreeDetailCache::remove(CTreeSceneNode* tree)
{
	for (u32 i = 0; i < Trees.size(); ++i)
	{
		if (Trees[i] != tree)
			continue;
		Trees[i] = Trees.getLast();
		Trees.erase(Trees.size() - 1);
		return;
	}
}

} // end namespace scene
} // end namespace irr
