#pragma once
// The trees that stand near a spot, found through the forest's cells: only the
// cells round the spot are looked at, never the whole forest.
#include "forest.h"
#include "scene/CForestCellSceneNode.h"
#include "scene/CTreeSceneNode.h"

#include <irrlicht.h>

// Calls visit(tree) for every tree of the cells within `reach` of the spot (x, z);
// it may visit trees farther off, never miss a nearer one.
template <typename Visit>
void forEachTreeNear(const Forest& forest, const irr::core::vector2df& spot, float reach, Visit visit)
{
    forest.forEachCellNear(spot, reach, [&](const irr::scene::CForestCellSceneNode& cell) {
        for (const irr::scene::ISceneNode* node : cell.getChildren())
            if (node->getType() == irr::scene::ESNT_TREE)
                visit(*static_cast<const irr::scene::CTreeSceneNode*>(node));
    });
}
