#include "ground_node.h"

#include <algorithm>

using namespace irr;

GroundNode::GroundNode(scene::ITerrainSceneNode& terrain, scene::ISceneManager* smgr,
                       const GroundGrid& grid)
    : scene::ISceneNode(&terrain, smgr, -1), terrain(terrain), grid(grid)
{
    // The terrain leaves out the patches outside the view itself.
    setAutomaticCulling(scene::EAC_OFF);
}

void GroundNode::OnRegisterSceneNode()
{
    if (IsVisible)
        SceneManager->registerNodeForRendering(this);
    ISceneNode::OnRegisterSceneNode();
}

void GroundNode::render()
{
    expand();
    if (vertices.empty())
        return;
    video::IVideoDriver* driver = SceneManager->getVideoDriver();
    driver->setTransform(video::ETS_WORLD, core::IdentityMatrix);
    driver->setMaterial(terrain.getMaterial(0));
    const u32 count = static_cast<u32>(vertices.size());
    if (count < 65536)
        driver->drawVertexPrimitiveList(vertices.data(), count, shortIndices.data(),
                                        static_cast<u32>(shortIndices.size() / 3),
                                        video::EVT_2TCOORDS, scene::EPT_TRIANGLES, video::EIT_16BIT);
    else
        driver->drawVertexPrimitiveList(vertices.data(), count, longIndices.data(),
                                        static_cast<u32>(longIndices.size() / 3),
                                        video::EVT_2TCOORDS, scene::EPT_TRIANGLES, video::EIT_32BIT);
}

// The terrain writes its indices anew (and marks them changed) only when the
// camera has moved or turned far enough: most frames draw what the last made.
void GroundNode::expand()
{
    scene::IMeshBuffer* buffer = terrain.getRenderBuffer();
    const u32 change = buffer->getChangedID_Index();
    const u32 count = terrain.getIndexCount();
    if (expandedOnce && change == expandedChange && count == expandedCount)
        return;
    expandedOnce = true;
    expandedChange = change;
    expandedCount = count;
    const void* indices = buffer->getIndices(); // typed u16* by the engine, whatever their type
    if (buffer->getIndexType() == video::EIT_32BIT)
        expandFrom(static_cast<const u32*>(indices), count);
    else
        expandFrom(static_cast<const u16*>(indices), count);
}

template <typename Index> void GroundNode::expandFrom(const Index* gridIndices, u32 count)
{
    const size_t held = vertices.capacity() + gridOf.capacity() + shortIndices.capacity() +
                        longIndices.capacity() + tableKeys.capacity() + previousVertices.capacity() +
                        previousKeys.capacity();
    vertices.swap(previousVertices);
    tableKeys.swap(previousKeys);
    tableSlots.swap(previousSlots);
    std::fill(tableKeys.begin(), tableKeys.end(), 0u);
    vertices.clear();
    gridOf.clear();
    shortIndices.clear();
    longIndices.clear();
    for (u32 i = 0; i < count; ++i)
        longIndices.push_back(slotFor(gridIndices[i]));
    if (vertices.size() < 65536)
        shortIndices.assign(longIndices.begin(), longIndices.end());
    if (vertices.capacity() + gridOf.capacity() + shortIndices.capacity() + longIndices.capacity() +
            tableKeys.capacity() + previousVertices.capacity() + previousKeys.capacity() >
        held)
        ++arrayGrowths;
}

namespace
{
// The table's first entry to try for a grid index: the high bits of a
// multiplicative hash, as neighbouring grid indices must spread.
size_t firstEntry(u32 gridIndex, size_t entries)
{
    return static_cast<size_t>((gridIndex * 0x9E3779B97F4A7C15ull) >> 40) & (entries - 1);
}
} // namespace

u32 GroundNode::slotFor(u32 gridIndex)
{
    if (gridIndex >= grid.vertexCount())
        gridIndex = 0; // never from the engine's terrain; a stray index draws a sliver, not past the grid
    if ((gridOf.size() + 1) * 2 > tableKeys.size())
        growTable();
    const size_t last = tableKeys.size() - 1;
    size_t at = firstEntry(gridIndex, tableKeys.size());
    for (; tableKeys[at] != 0; at = (at + 1) & last)
        if (tableKeys[at] == gridIndex + 1)
            return tableSlots[at];
    tableKeys[at] = gridIndex + 1;
    tableSlots[at] = static_cast<u32>(gridOf.size());
    gridOf.push_back(gridIndex);
    const video::S3DVertex2TCoords* known = previousVertex(gridIndex);
    vertices.push_back(known ? *known : grid.vertex(gridIndex));
    return tableSlots[at];
}

const video::S3DVertex2TCoords* GroundNode::previousVertex(u32 gridIndex) const
{
    if (previousKeys.empty())
        return nullptr;
    const size_t last = previousKeys.size() - 1;
    for (size_t at = firstEntry(gridIndex, previousKeys.size()); previousKeys[at] != 0; at = (at + 1) & last)
        if (previousKeys[at] == gridIndex + 1)
            return &previousVertices[previousSlots[at]];
    return nullptr;
}

// Twice the entries, the vertices so far entered again.
void GroundNode::growTable()
{
    const size_t entries = tableKeys.empty() ? 4096 : tableKeys.size() * 2;
    tableKeys.assign(entries, 0u);
    tableSlots.resize(entries);
    for (u32 slot = 0; slot < gridOf.size(); ++slot)
    {
        size_t at = firstEntry(gridOf[slot], entries);
        while (tableKeys[at] != 0)
            at = (at + 1) & (entries - 1);
        tableKeys[at] = gridOf[slot] + 1;
        tableSlots[at] = slot;
    }
}
