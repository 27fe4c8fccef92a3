#pragma once
// The ground drawn from the compact grid: the engine's terrain node still
// picks each frame which patches show at which detail and writes their
// triangles into its index buffer, but its vertices are gone; this node,
// its child, draws those triangles with the terrain's material from a small
// copy of just the vertices they name, remade only when the indices change.
#include "ground_grid.h"

#include <irrlicht.h>

#include <vector>

class GroundNode : public irr::scene::ISceneNode
{
public:
    // grid: the terrain's vertices, owned by the World, which removes this
    // node before it lets the grid go.
    GroundNode(irr::scene::ITerrainSceneNode& terrain, irr::scene::ISceneManager* smgr,
               const GroundGrid& grid);

    void OnRegisterSceneNode() override;
    void render() override;
    const irr::core::aabbox3df& getBoundingBox() const override { return terrain.getBoundingBox(); }
    irr::u32 getMaterialCount() const override { return 1; }
    irr::video::SMaterial& getMaterial(irr::u32) override { return terrain.getMaterial(0); }

    //! The corners of the triangles the last draw drew, in the terrain's order.
    irr::u32 cornerCount() const { return static_cast<irr::u32>(longIndices.size()); }
    const irr::video::S3DVertex2TCoords& corner(irr::u32 i) const { return vertices[longIndices[i]]; }
    //! The vertices the last draw expanded, and how often its arrays had to grow.
    irr::u32 expandedVertices() const { return static_cast<irr::u32>(vertices.size()); }
    irr::u32 growths() const { return arrayGrowths; }

private:
    void expand();
    template <typename Index> void expandFrom(const Index* gridIndices, irr::u32 count);
    irr::u32 slotFor(irr::u32 gridIndex);
    void growTable();
    const irr::video::S3DVertex2TCoords* previousVertex(irr::u32 gridIndex) const;

    irr::scene::ITerrainSceneNode& terrain;
    const GroundGrid& grid;
    std::vector<irr::video::S3DVertex2TCoords> vertices; // the vertices the indices name
    std::vector<irr::u32> gridOf;                        // each one's grid index
    // Where each named grid vertex went in vertices: an open-addressed table
    // (a grid index plus one, 0 where free, and its place) of twice as many
    // entries as vertices at least, a few thousand where a table for the
    // whole grid would take 1 MB.
    std::vector<irr::u32> tableKeys;
    std::vector<irr::u32> tableSlots;
    // The expansion before: most of what one names the last one named too (the
    // camera moved a few units or turned a degree), and a vertex copied from
    // it is not worked out again, its normal the costly part.
    std::vector<irr::video::S3DVertex2TCoords> previousVertices;
    std::vector<irr::u32> previousKeys;
    std::vector<irr::u32> previousSlots;
    std::vector<irr::u32> longIndices;  // the terrain's indices as places in vertices
    std::vector<irr::u16> shortIndices; // the same, drawn while vertices has fewer than 65536
    irr::u32 expandedChange = 0;
    irr::u32 expandedCount = 0;
    bool expandedOnce = false;
    irr::u32 arrayGrowths = 0;
};
