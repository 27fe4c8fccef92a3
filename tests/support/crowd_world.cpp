#include "crowd_world.h"

#include "files/asset_files.h"
#include "world/ground.h"

using namespace irr;

namespace
{
// A 33 x 33 grey height map scaled to cover 1024 units at the given height.
scene::ITerrainSceneNode* flatTerrain(NullDevice& nd, const TempDir& folder, float height)
{
    const std::string file = folder.file("flat.bmp");
    video::IImage* image =
        nd.driver->createImage(video::ECF_R8G8B8, core::dimension2du(33, 33));
    // Grey 100 scaled to the height; plain black for level 0, as a zero scale
    // would flatten the terrain's boxes.
    const u32 grey = height > 0.0f ? 100 : 0;
    image->fill(video::SColor(255, grey, grey, grey));
    nd.driver->writeImageToFile(image, file.c_str());
    image->drop();
    scene::ITerrainSceneNode* terrain = nd.smgr->addTerrainSceneNode(file.c_str());
    // 33 samples a side make 32 cells, and 32 cells of 32 units cover 1024. For height 50 the
    // scale is 50 / 100 = 0.5, which puts grey 100 at 50.
    terrain->setScale(core::vector3df(32.0f, height > 0.0f ? height / 100.0f : 1.0f, 32.0f));
    terrain->updateAbsolutePosition();
    return terrain;
}
} // namespace

CrowdWorld::CrowdWorld(float flatHeight)
{
    world.useCamera(nd.smgr->addCameraSceneNode(nullptr, core::vector3df(0, 0, 0),
                                                core::vector3df(0, 0, 100)));
    if (flatHeight < 0.0f)
    {
        scene::ITerrainSceneNode* terrain = nd.smgr->addTerrainSceneNode(asset::kHeightMap);
        if (terrain)
        {
            terrain->setScale(ground::terrainScale());
            terrain->updateAbsolutePosition();
        }
        world.useTerrain(terrain);
    }
    else
    {
        world.useTerrain(flatTerrain(nd, folder, flatHeight));
    }
}

void CrowdWorld::placeCamera(const core::vector3df& position)
{
    world.camera()->setPosition(position);
}
