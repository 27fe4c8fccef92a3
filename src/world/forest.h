#pragma once
// The forest: the pines planted on the terrain, held in cells that are culled
// and drawn nearest first, and the cache that keeps the meshes and leaves of
// the trees near the camera.
#include "ground_heights.h"
#include "memory_gauge.h"

#include <irrlicht.h>

#include <vector>

namespace irr
{
namespace scene
{
class CTreeGenerator;
class CTreeDetailCache;
class CTreeSceneNode;
class CForestCellSceneNode;
class CNearFirstSceneNode;
} // namespace scene
} // namespace irr

class Forest
{
public:
    // Nothing is made until the first tree: a world without trees has no forest nodes.
    Forest(irr::video::IVideoDriver* driver, irr::scene::ISceneManager* smgr);
    ~Forest(); // lets go of the detail cache; each tree holds its own reference
    Forest(const Forest&) = delete;
    Forest& operator=(const Forest&) = delete;

    // One tree, which grows its meshes and leaves only when the camera comes near;
    // the forest cell of its spot holds it.
    irr::scene::CTreeSceneNode* addTree(irr::scene::CTreeGenerator* generator,
                                        const irr::core::vector3df& position);
    // Plants up to count trees on the terrain's dry land, fewer when the forest
    // would not fit in the memory the source reports; returns the trees planted.
    int plant(irr::scene::CTreeGenerator* generator, int count, const GroundHeights& ground,
              MemorySource memAvailable = systemMemAvailable);
    // Every tree planted, cell by cell.
    std::vector<irr::scene::CTreeSceneNode*> trees() const;
    // Where every tree, planted and to come, changes to its low-detail mesh and
    // to its impostor, beyond its edge.
    void setDistances(float midRange, float leafRange);
    //! The cache of the trees' meshes and leaves, null before the first tree.
    irr::scene::CTreeDetailCache* detailCache() const { return treeDetail; }
    // Calls visit(cell) for every cell made within `reach` of the spot (x, z):
    // what stands near a spot is found without looking at the whole forest.
    template <typename Visit>
    void forEachCellNear(const irr::core::vector2df& spot, float reach, Visit visit) const
    {
        if (forestCells.empty())
            return;
        const int firstColumn = cellIndex(spot.X - reach), lastColumn = cellIndex(spot.X + reach);
        const int firstRow = cellIndex(spot.Y - reach), lastRow = cellIndex(spot.Y + reach);
        for (int row = firstRow; row <= lastRow; ++row)
            for (int column = firstColumn; column <= lastColumn; ++column)
                if (const irr::scene::CForestCellSceneNode* cell =
                        forestCells[row * forestCellsPerSide + column])
                    visit(*cell);
    }
    //! The node that draws the trees and their leaves nearest first, null before the first tree.
    irr::scene::CNearFirstSceneNode* drawQueue() const { return forestQueue; }

private:
    int cellIndex(float coordinate) const;
    // How narrow the impostor quads' top edge can be for the pine's image.
    float impostorTop();

    //! engine; from the Game, valid while main's device lives.
    irr::video::IVideoDriver* driver;
    irr::scene::ISceneManager* smgr;
    //! one reference ours (each tree holds its own); made by the first addTree.
    irr::scene::CTreeDetailCache* treeDetail = nullptr;
    //! the driver's; the pines' impostor, needles and bark, looked up by the first addTree
    //! (a look-up by name asks the file system for the full path every time).
    irr::video::ITexture* pineImpostor = nullptr;
    irr::video::ITexture* pineNeedles = nullptr;
    irr::video::ITexture* pineBark = nullptr;
    //! How narrow the impostor quads' top edge can be for pineImpostor; worked out by
    //! impostorTop when first asked, negative until then.
    float pineImpostorTop = -1.0f;
    //! The scene's (a child of its root); made by the first addTree. The forest's cells
    //! hang from it, and it draws the trees and their leaves nearest first.
    irr::scene::CNearFirstSceneNode* forestQueue = nullptr;
    //! The scene's (children of forestQueue, with the trees as theirs); the cells of the
    //! terrain row by row, each made by the first addTree in it, null until then.
    std::vector<irr::scene::CForestCellSceneNode*> forestCells;
    //! The cells' side, chosen by plant for the forest's density before the first
    //! tree (trees added without it get the smallest), and how many cells make a row.
    float forestCellSide = 32.0f;
    int forestCellsPerSide = 0;
    //! The detail level's distances, for every tree planted.
    float midRange;
    float leafRange;
};
