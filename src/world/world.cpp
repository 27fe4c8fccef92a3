// Building the world: menu, sky, light, camera, player, terrain, water, the
// forest, the particle pool, the crowd, the music and the forest's own sound.
#include "game.h"

#include "audio/music.h"
#include "buried_water.h"
#include "desktop/startup_trace.h"
#include "files/asset_files.h"
#include "files/design_reader.h"
#include "files/mesh_guard.h"
#include "ground.h"
#include "manager.h"
#include "mipmapped_textures.h"
#include "node_ids.h"
#include "player.h"
#include "scene/CTreeGenerator.h"

#include <cmath>
#include <cstdio>

using namespace irr;

namespace
{
const char* const kVumoMeshes[] = {asset::kVumoMesh, asset::kVumoLowMesh};
const float kForestGain = 0.045f; // under everything else: heard when nothing else sounds
const int kBurstSlots = 64;
} // namespace

static MenuButton* makeButton(const char* file)
{
    return new MenuButton{file, nullptr, core::rect<s32>(), 2, 1};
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
    smgr->addSkyBoxSceneNode(up, down, left, right, front, back, nullptr, kSceneryNodeId);
    driver->setTextureCreationFlag(video::ETCF_CREATE_MIP_MAPS, true);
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
    return terrain;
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

// Grows the forest from the pine design, printing the progress line.
static void growForest(Game& game, int trees)
{
    std::printf("Generating %d Trees:", trees);
    std::fflush(stdout);
    scene::CTreeGenerator* generator = new scene::CTreeGenerator(game.smgr);
    loadDesign(generator, game.fs, asset::kTreeDesign);
    game.plantForest(generator, trees);
    generator->drop();
    std::printf("Done.\n");
    std::fflush(stdout); // the line is progress: show its end when it happens
}

static bool meshesPresent(scene::ISceneManager* smgr)
{
    for (const char* file : kVumoMeshes)
    {
        if (!loadCheckedMesh(smgr, file))
        {
            std::printf("Could not load the character model \"%s\"\n", file);
            return false;
        }
    }
    return true;
}

bool Game::init(int width, int height, int clones, int trees, bool music)
{
    loadScores(kScoresFile);
    vumoManager = new VumoManager();
    this->clones = clones;
    this->width = width;
    this->height = height;
    playButton = makeButton(asset::kPlayButton);
    exitButton = makeButton(asset::kExitButton);
    optionsButton = makeButton(asset::kOptionsButton);
    placeButtons();
    scaleInterface();
    traceStartup("fonts");

    preloadMipmappedTextures(driver, fs);
    addSkyBox(driver, smgr);
    smgr->setAmbientLight(video::SColorf(0.6f, 0.6f, 0.6f, 0.6f));
    scene::ILightSceneNode* light = smgr->addLightSceneNode(
        nullptr, core::vector3df(0, 0, 0), video::SColorf(1, 1, 1, 1), 100.0f, -1);
    light->setPosition(core::vector3df(-100, 1000, -100));

    camera = smgr->addCameraSceneNode(nullptr, core::vector3df(0, 0, 0),
                                      core::vector3df(0, 0, 100), -1);
    camera->setPosition(core::vector3df(128, 30, 128));
    camera->setNearValue(0.1f);
    player = new Player(camera);
    if (!player->gun)
    {
        std::printf("Could not load the gun model \"%s\"\n", asset::kGunMesh);
        return false;
    }
    orbit = new MenuOrbit{camera, core::vector3df(0, 0, 0), 0.0f, 0.0f, 0.0f};

    chooseAutoDetail();
    detail = detailProfile(detailLevel(), settings.viewDistance); // the forest is planted with it
    terrain = addTerrain(driver, smgr);
    if (!terrain)
    {
        std::printf("Could not load the height map \"%s\"\n", asset::kHeightMap);
        return false;
    }
    water = addWater(driver, smgr, *terrain);
    traceStartup("textures"); // the sky, the gun, the ground and the water
    if (!meshesPresent(smgr))
        return false;
    traceStartup("meshes");

    growForest(*this, trees);
    traceStartup("forest");
    bursts = new BurstPool(kBurstSlots);
    create();
    traceStartup("crowd");

    menu = true;
    fade = 1.0f;
    orbit->centre.set(ground::kMenuCentreX,
                      terrain->getHeight(ground::kMenuCentreX, ground::kMenuCentreZ),
                      ground::kMenuCentreZ);
    const core::vector3df at = camera->getPosition();
    orbit->angle = std::atan2(at.Z - ground::kMenuCentreZ, at.X - ground::kMenuCentreX);
    orbit->height = 10.0f;
    orbit->radius = 100.0f;

    this->music = new OggStream();
    if (music)
        this->music->play(asset::kMusic, true);
    applySettings(); // the music's volume, the effects', the field of view and the detail
    // The forest sounds in the menu and in play, with or without the music.
    ambience = Sounds::play(asset::kForestSound, true, nullptr, nullptr, kForestGain, 1.0f,
                            kAtListener);
    std::fflush(stdout);
    traceStartup("sound");
    return true;
}
