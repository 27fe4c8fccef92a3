#include "trunk_collision.h"

#include "game.h"
#include "scene/CForestCellSceneNode.h"
#include "scene/CTreeSceneNode.h"

using namespace irr;

namespace
{
// Pushes out of one trunk can push into its neighbour; trunks stand far enough
// apart that a few rounds settle it.
const int kPushRounds = 3;

// Calls visit(trunk) for the base (x, z) of every tree within `reach` of the
// spot; the cells are wider than any reach, so at most four are looked at.
template <typename Visit>
void treesNear(const Game& game, const core::vector2df& spot, float reach, Visit visit)
{
    if (game.forestCells.empty())
        return;
    const int firstColumn = game.cellIndex(spot.X - reach), lastColumn = game.cellIndex(spot.X + reach);
    const int firstRow = game.cellIndex(spot.Y - reach), lastRow = game.cellIndex(spot.Y + reach);
    for (int row = firstRow; row <= lastRow; ++row)
        for (int column = firstColumn; column <= lastColumn; ++column)
        {
            const scene::CForestCellSceneNode* cell =
                game.forestCells[row * game.forestCellsPerSide + column];
            if (!cell)
                continue;
            for (const scene::ISceneNode* node : cell->getChildren())
            {
                if (node->getType() != scene::ESNT_TREE)
                    continue;
                const core::vector3df base = node->getPosition(); // the cells stand at the origin
                visit(core::vector2df(base.X, base.Z));
            }
        }
}
} // namespace

core::vector2df clearOfTrunks(const Game& game, core::vector2df spot, float bodyRadius)
{
    const float reach = trunk::kRadius + bodyRadius;
    for (int round = 0; round < kPushRounds; ++round)
    {
        bool pushed = false;
        treesNear(game, spot, reach, [&](const core::vector2df& trunkAt) {
            core::vector2df away = spot - trunkAt;
            const float distanceSQ = away.getLengthSQ();
            if (distanceSQ >= reach * reach)
                return;
            if (distanceSQ == 0.0f)
                away.set(1.0f, 0.0f); // dead centre: any way out will do
            spot = trunkAt + away.normalize() * reach;
            pushed = true;
        });
        if (!pushed)
            break;
    }
    return spot;
}

bool touchesTrunk(const Game& game, core::vector2df spot, float bodyRadius)
{
    const float reach = trunk::kRadius + bodyRadius;
    bool touches = false;
    treesNear(game, spot, reach, [&](const core::vector2df& trunkAt) {
        touches = touches || spot.getDistanceFromSQ(trunkAt) < reach * reach;
    });
    return touches;
}
