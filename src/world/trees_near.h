#pragma once
// The trees that stand near a spot, found through the forest's cells: only the
// cells round the spot are looked at, never the whole forest.
#include "game.h"
#include "scene/CForestCellSceneNode.h"
#include "scene/CTreeSceneNode.h"

#include <irrlicht.h>

// Calls visit(tree) for every tree of the cells within `reach` of the spot (x, z);
// it may visit trees farther off, never miss a nearer one.
template <typename Visit>
void forEachTreeNear(const Game& game, const irr::core::vector2df& spot, float reach, Visit visit)
{
    if (game.forestCells.empty())
        return;
    const int firstColumn = game.cellIndex(spot.X - reach), lastColumn = game.cellIndex(spot.X + reach);
    const int firstRow = game.cellIndex(spot.Y - reach), lastRow = game.cellIndex(spot.Y + reach);
    for (int row = firstRow; row <= lastRow; ++row)
        for (int column = firstColumn; column <= lastColumn; ++column)
        {
            const irr::scene::CForestCellSceneNode* cell =
                game.forestCells[row * game.forestCellsPerSide + column];
            if (!cell)
                continue;
            for (const irr::scene::ISceneNode* node : cell->getChildren())
                if (node->getType() == irr::scene::ESNT_TREE)
                    visit(*static_cast<const irr::scene::CTreeSceneNode*>(node));
        }
}
