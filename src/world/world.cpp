// Building the world: menu, sky, light, camera, player, terrain, water, the
// forest, the particle pool, the crowd, the music and the forest's own sound.
#include "world.h"

#include "buried_water.h"
#include "desktop/startup_trace.h"
#include "files/asset_files.h"
#include "files/design_reader.h"
#include "files/mesh_guard.h"
#include "game.h"
#include "ground.h"
#include "ground_node.h"
#include "mipmapped_textures.h"
#include "node_ids.h"
#include "scene/CTreeGenerator.h"
#include "text/translate.h"

#include <cmath>
#include <cstdio>

using namespace irr;

namespace
{
const char* const kVumoMeshes[] = {asset::kVumoMesh, asset::kVumoLowMesh};
const float kForestGain = 0.045f; // under everything else: heard when nothing else sounds
const int kBurstSlots = 64;
const core::vector3df kCameraStart(128, 30, 128);
const u32 kSkySides = 4; // the sky box's first materials: front, left, back and right
} // namespace

// A side's image half as high as it is wide holds the sky down to the horizon
// and a last row of fog (tools/sky_gen.cpp): the face's upper half shows the
// image, its lower half that last row, which the box's clamped edges repeat.
static void showOverUpperHalf(video::SMaterial& side)
{
    const video::ITexture* image = side.getTexture(0);
    if (!image || image->getSize().Height * 2 != image->getSize().Width)
        return;
    core::matrix4 stretch;
    stretch.setTextureScale(1.0f, 2.0f);
    side.setTextureMatrix(0, stretch);
}

static void addSkyBox(video::IVideoDriver* driver, scene::ISceneManager* smgr)
{
    driver->setTextureCreationFlag(video::ETCF_CREATE_MIP_MAPS, false);
    video::ITexture* back = driver->getTexture(asset::kSkyBack);
    video::ITexture* front = driver->getTexture(asset::kSkyFront);
    video::ITexture* right = driver->getTexture(asset::kSkyRight);
    video::ITexture* left = driver->getTexture(asset::kSkyLeft);
    video::ITexture* down = driver->getTexture(asset::kSkyDown);
    video::ITexture* up = driver->getTexture(asset::kSkyUp);
    scene::ISceneNode* sky =
        smgr->addSkyBoxSceneNode(up, down, left, right, front, back, nullptr, kSceneryNodeId);
    driver->setTextureCreationFlag(video::ETCF_CREATE_MIP_MAPS, true);
    for (u32 i = 0; i < kSkySides; ++i)
        showOverUpperHalf(sky->getMaterial(i));
}

static scene::ITerrainSceneNode* addTerrain(video::IVideoDriver* driver,
                                            scene::ISceneManager* smgr)
{
    scene::ITerrainSceneNode* terrain = smgr->addTerrainSceneNode(
        asset::kHeightMap, nullptr, kSceneryNodeId, core::vector3df(0, 0, 0), core::vector3df(0, 0, 0),
        core::vector3df(1, 1, 1), video::SColor(255, 255, 255, 255), 5, scene::ETPS_17, 0,
        false);
    if (!terrain)
        return nullptr;
    video::ITexture* colour = driver->getTexture(asset::kTerrainColour);
    video::ITexture* detail = driver->getTexture(asset::kTerrainDetail);
    for (u32 i = 0; i < terrain->getMaterialCount(); ++i)
        terrain->getMaterial(i).setTexture(0, colour);
    for (u32 i = 0; i < terrain->getMaterialCount(); ++i)
        terrain->getMaterial(i).setTexture(1, detail);
    terrain->getMaterial(0).DiffuseColor = video::SColor(1, 0, 0, 0);
    for (u32 i = 0; i < terrain->getMaterialCount(); ++i)
        terrain->getMaterial(i).MaterialType = video::EMT_DETAIL_MAP;
    terrain->scaleTexture(1.0f, 100.0f);
    terrain->setScale(ground::terrainScale());
    // Drawn from the node's own vertices: a buffer object would be a third
    // copy of the 513x513 vertices, 11.6 MB in the driver.
    terrain->getRenderBuffer()->setHardwareMappingHint(scene::EHM_NEVER);
    return terrain;
}

// Empties a terrain buffer's vertex array, its memory with it.
static void letVerticesGo(scene::IMeshBuffer* buffer)
{
    auto* vertices = dynamic_cast<scene::IDynamicMeshBuffer*>(buffer);
    if (!vertices)
        return;
    vertices->getVertexBuffer().set_used(0);
    vertices->getVertexBuffer().reallocate(0);
}

// The game's heights are its own copy: the node's source vertices, an
// 11.6 MB copy of the 513x513 grid, are let go. Only the engine's getHeight,
// getMeshBufferForLOD, scaleTexture and a new scale, place or turn read them,
// and none of these is asked of the ground once it stands.
static void dropSourceVertices(scene::ITerrainSceneNode& terrain)
{
    scene::IMesh* mesh = terrain.getMesh();
    if (mesh && mesh->getMeshBufferCount() > 0)
        letVerticesGo(mesh->getMeshBuffer(0));
}

// The ground is drawn from the world's compact grid: the node's render buffer,
// a second 11.6 MB copy, keeps its indices (the node goes on choosing each
// patch's detail into them) but lets its vertices go. The engine's draw of
// an empty buffer returns before it draws anything.
static void dropRenderVertices(scene::ITerrainSceneNode& terrain)
{
    letVerticesGo(terrain.getRenderBuffer());
}

static scene::ISceneNode* addWater(video::IVideoDriver* driver, scene::ISceneManager* smgr,
                                   scene::ITerrainSceneNode& terrain)
{
    scene::IAnimatedMesh* plane = smgr->addHillPlaneMesh(
        "plane", core::dimension2df(40, 40), core::dimension2du(100, 100), nullptr, 0.0f,
        core::dimension2df(0, 0), core::dimension2df(20, 20));
    dropBuriedWater(*plane->getMesh(0)->getMeshBuffer(0), core::vector3df(0, ground::kWaterLevel, 0),
                    terrain);
    scene::ISceneNode* water = smgr->addWaterSurfaceSceneNode(
        plane->getMesh(0), 0.1f, 1000.0f, 80.0f, nullptr, kWaterNodeId, core::vector3df(0, 0, 0),
        core::vector3df(0, 0, 0), core::vector3df(1, 1, 1));
    video::ITexture* texture = driver->getTexture(asset::kWater);
    for (u32 i = 0; i < water->getMaterialCount(); ++i)
        water->getMaterial(i).setTexture(0, texture);
    water->setMaterialFlag(video::EMF_LIGHTING, true);
    water->setMaterialFlag(video::EMF_FOG_ENABLE, true);
    water->setPosition(core::vector3df(0, ground::kWaterLevel, 0));
    return water;
}

static bool meshesPresent(scene::ISceneManager* smgr)
{
    for (const char* file : kVumoMeshes)
    {
        if (!loadCheckedMesh(smgr, file))
        {
            std::printf(tr("Could not load the character model \"%s\"\n"), file);
            return false;
        }
    }
    return true;
}

World::World(video::IVideoDriver* driver, scene::ISceneManager* smgr, io::IFileSystem* fs)
    : driver(driver), smgr(smgr), fs(fs), profile(detailProfile(Detail::High)), pool(kBurstSlots),
      trees(driver, smgr), vumos(*this)
{
}

World::~World()
{
    if (drawnGround)
        drawnGround->remove(); // before the grid it reads goes
    Sounds::stop(ambience);
}

void World::addSkyAndLight()
{
    preloadMipmappedTextures(driver, fs); // before the sky, which is made without mip maps
    addSkyBox(driver, smgr);
    smgr->setAmbientLight(video::SColorf(0.6f, 0.6f, 0.6f, 0.6f));
    scene::ILightSceneNode* light = smgr->addLightSceneNode(
        nullptr, core::vector3df(0, 0, 0), video::SColorf(1, 1, 1, 1), 100.0f, -1);
    light->setPosition(core::vector3df(-100, 1000, -100));
}

scene::ICameraSceneNode* World::addCamera()
{
    eye = smgr->addCameraSceneNode(nullptr, core::vector3df(0, 0, 0), core::vector3df(0, 0, 100),
                                   -1);
    eye->setPosition(kCameraStart);
    eye->setNearValue(0.1f);
    return eye;
}

bool World::addGround()
{
    terrainNode = addTerrain(driver, smgr);
    heights = GroundHeights(terrainNode);
    if (!terrainNode)
    {
        std::printf(tr("Could not load the height map \"%s\"\n"), asset::kHeightMap);
        return false;
    }
    waterNode = addWater(driver, smgr, *terrainNode); // reads the render buffer's heights
    if (heights.ownHeights())
        dropSourceVertices(*terrainNode);
    grid = GroundGrid(*terrainNode->getRenderBuffer());
    if (!grid.empty())
    {
        drawnGround = new GroundNode(*terrainNode, smgr, grid);
        drawnGround->drop(); // the terrain holds it
        dropRenderVertices(*terrainNode);
    }
    traceStartup("textures"); // the sky, the gun, the ground and the water
    return meshesPresent(smgr);
}

void World::growForest(int count)
{
    treesAsked = count;
    std::printf(tr("Generating %d Trees:"), count);
    std::fflush(stdout);
    scene::CTreeGenerator* generator = new scene::CTreeGenerator(smgr);
    loadDesign(generator, fs, asset::kTreeDesign);
    trees.setDistances(profile.midRange, profile.leafRange); // the forest is planted with them
    trees.plant(generator, count, heights);
    generator->drop();
    std::printf("%s", tr("Done.\n"));
    std::fflush(stdout); // the line is progress: show its end when it happens
}

void World::startAmbience()
{
    ambience = Sounds::play(asset::kForestSound, true, nullptr, nullptr, kForestGain, 1.0f,
                            kAtListener);
}

void World::refillCrowd()
{
    vumos.clear();
    for (int i = 0; i < crowdClones; ++i)
    {
        const int x = ground::kCrowdRowX + i % ground::kCrowdRowLength;
        vumos.add(core::vector3df(static_cast<float>(x), 20.0f, ground::kCrowdRowZ), 0);
    }
}

void World::update(float dt)
{
    vumos.update(dt);
    pool.update(dt);
}

float World::groundHeight(float x, float z) const
{
    if (!terrainNode || x < 0.0f || z < 0.0f || x > ground::kSize || z > ground::kSize)
        return 0.0f;
    return heights.at(x, z);
}

bool Game::init(int width, int height, int clones, int trees, bool music, bool soundLater)
{
    scores.load(ScoreTable::kFile);
    world->setCrowdSize(clones);
    screen->resize(width, height);
    mainMenu.reset(new Menu(screen->videoDriver(), screen->guiEnvironment(), *input, settings,
                            settingsFile, *screen, [this] { applySettings(); }));
    screen->scaleInterface(settings.uiScale);
    traceStartup("fonts");

    world->addSkyAndLight();
    scene::ICameraSceneNode* camera = world->addCamera();
    player.reset(new Player(camera));
    if (!player->gun)
    {
        std::printf(tr("Could not load the gun model \"%s\"\n"), asset::kGunMesh);
        return false;
    }

    world->chooseAutoDetail(settings);
    world->setDetail(detailProfile(world->detailLevel(settings), settings.viewDistance));
    if (!world->addGround())
        return false;
    traceStartup("meshes");

    world->growForest(trees);
    traceStartup("forest");
    refillCrowd();
    traceStartup("crowd");

    menu = true;
    mainMenu->setFade(1.0f);
    const float centreHeight = world->groundHeight(ground::kMenuCentreX, ground::kMenuCentreZ);
    mainMenu->startOrbit(camera, core::vector3df(ground::kMenuCentreX, centreHeight,
                                                 ground::kMenuCentreZ));

    if (!soundLater)
        startSound(music);
    applySettings(); // the music's volume, the effects', the field of view and the detail
    std::fflush(stdout);
    return true;
}

void Game::startSound(bool music)
{
    this->music.reset(new OggStream());
    if (music)
        this->music->play(asset::kMusic, true);
    this->music->setVolume(settings.musicVolume); // the rest of the settings need no sound
    world->startAmbience();
    std::fflush(stdout);
    traceStartup("sound");
}
