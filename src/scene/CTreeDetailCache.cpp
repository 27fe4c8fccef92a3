#include "CTreeDetailCache.h"

#include "CTreeSceneNode.h"

#include <algorithm>

namespace irr
{
namespace scene
{

CTreeDetailCache::CTreeDetailCache(u32 capacity)
	: Capacity(core::max_(capacity, 1u)), GrowthBudget(0)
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

namespace
{
//! Trees that let their detail go a frame at most, for each one grown: releasing is
//! much cheaper than growing.
const u32 ReleasesPerGrowth = 16;
}

void CTreeDetailCache::requestRelease(CTreeSceneNode* tree)
{
	Releases.push_back(tree);
}

void CTreeDetailCache::requestGrowth(CTreeSceneNode* tree)
{
	Requests.push_back(tree);
}

u32 CTreeDetailCache::growRequested()
{
	if (!Releases.empty())
	{
		// The farthest first; the others ask again on their next measure.
		const u32 count = core::min_(core::max_(GrowthBudget, 1u) * ReleasesPerGrowth, Releases.size());
		CTreeSceneNode** all = Releases.pointer();
		std::stable_sort(all, all + Releases.size(),
			[](const CTreeSceneNode* a, const CTreeSceneNode* b)
			{ return a->getCameraDistanceSQ() > b->getCameraDistanceSQ(); });
		core::array<CTreeSceneNode*> chosen;
		chosen.reallocate(count);
		for (u32 i = 0; i < count; ++i)
			chosen.push_back(Releases[i]);
		Releases.set_used(0);
		for (u32 i = 0; i < chosen.size(); ++i)
			chosen[i]->releaseDetail(); // calls remove
	}
	if (Requests.empty())
		return 0;
	CTreeSceneNode** first = Requests.pointer();
	const u32 grown = core::min_(GrowthBudget > 0 ? GrowthBudget : Requests.size(), Requests.size());
	// Nearest first, by the distance each measured when it asked; equal ones in the
	// order they asked, so that the same walk grows the same trees.
	std::stable_sort(first, first + Requests.size(),
		[](const CTreeSceneNode* a, const CTreeSceneNode* b)
		{ return a->getCameraDistanceSQ() < b->getCameraDistanceSQ(); });
	// Growing may take detail from other trees, never adds to the requests.
	core::array<CTreeSceneNode*> chosen;
	chosen.reallocate(grown);
	for (u32 i = 0; i < grown; ++i)
		chosen.push_back(Requests[i]);
	Requests.set_used(0);
	for (u32 i = 0; i < chosen.size(); ++i)
		chosen[i]->growDetail();
	return grown;
}

void CTreeDetailCache::forget(CTreeSceneNode* tree)
{
	core::array<CTreeSceneNode*>* lists[] = { &Requests, &Releases };
	for (core::array<CTreeSceneNode*>* list : lists)
		for (u32 i = 0; i < list->size(); )
		{
			if ((*list)[i] == tree)
				list->erase(i);
			else
				++i;
		}
}

} // end namespace scene
} // end namespace irr
