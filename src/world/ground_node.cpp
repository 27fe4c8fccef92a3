#include "ground_node.h"

using namespace irr;

GroundNode::GroundNode(scene::ITerrainSceneNode& terrain, scene::ISceneManager* smgr,
                       const GroundGrid& grid)
    : scene::ISceneNode(&terrain, smgr, -1), terrain(terrain), grid(grid),
      slotOf(grid.vertexCount(), 0)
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
                        longIndices.capacity();
    vertices.clear();
    gridOf.clear();
    shortIndices.clear();
    longIndices.clear();
    for (u32 i = 0; i < count; ++i)
        longIndices.push_back(slotFor(gridIndices[i]));
    if (vertices.size() < 65536)
        shortIndices.assign(longIndices.begin(), longIndices.end());
    if (vertices.capacity() + gridOf.capacity() + shortIndices.capacity() + longIndices.capacity() > held)
        ++arrayGrowths;
}

u32 GroundNode::slotFor(u32 gridIndex)
{
    if (gridIndex >= slotOf.size())
        gridIndex = 0; // never from the engine's terrain; a stray index draws a sliver, not past the grid
    const u32 slot = slotOf[gridIndex];
    if (slot < gridOf.size() && gridOf[slot] == gridIndex)
        return slot;
    slotOf[gridIndex] = static_cast<u32>(gridOf.size());
    gridOf.push_back(gridIndex);
    vertices.push_back(grid.vertex(gridIndex));
    return slotOf[gridIndex];
}
