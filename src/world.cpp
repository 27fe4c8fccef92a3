// Building the world: menu, sky, light, camera, player, terrain, water, the
// forest, the particle pool, the crowd and the music.
#include "game.h"

#include "CTreeGenerator.h"
#include "design_reader.h"
#include "manager.h"
#include "mesh_guard.h"
#include "music.h"
#include "player.h"

#include <cmath>
#include <cstdio>

using namespace irr;

namespace
{
const char* const kHeightMap = "data/terrain.bmp";
const char* const kVumoMeshes[] = {"data/vumo.x", "data/vumo_low.x"};
const float kWaterLevel = 1.0f;
const float kMusicVolume = 0.3f;
// The size the particle pool is built with in Game::init.
const int kBurstSlots = 64;
} // namespace

// Corners are given through sPos as fractions, and both buttons share the band from 0.8 to 0.883,
// so a caller chooses just the left and right edges. Play takes 0.7 to 0.825 and exit 0.175 to
// 0.3, the same width of 0.125. The caller owns the returned object.
static MenuButton* makeButton(const Game& game, const char* file, float left, float right)
{
    return new MenuButton{file, nullptr,
                          core::rect<s32>(game.sPos(left, 0.8f), game.sPos(right, 0.883f)), 2, 1};
}

static void addSkyBox(video::IVideoDriver* driver, scene::ISceneManager* smgr)
{
    // The flag belongs to the driver and acts when a texture is created, so it has to be off
    // before the six faces load and on again afterwards; otherwise the terrain and water textures
    // would be made without mip levels too.
    driver->setTextureCreationFlag(video::ETCF_CREATE_MIP_MAPS, false);
    video::ITexture* back = driver->getTexture("data/sky_bk.png");
    video::ITexture* front = driver->getTexture("data/sky_ft.png");
    video::ITexture* right = driver->getTexture("data/sky_rt.png");
    video::ITexture* left = driver->getTexture("data/sky_lt.png");
    video::ITexture* down = driver->getTexture("data/sky_dn.png");
    video::ITexture* up = driver->getTexture("data/sky_up.png");
    smgr->addSkyBoxSceneNode(up, down, left, right, front, back, nullptr, 1);
    driver->setTextureCreationFlag(video::ETCF_CREATE_MIP_MAPS, true);
}

static scene::ITerrainSceneNode* addTerrain(video::IVideoDriver* driver,
                                            scene::ISceneManager* smgr)
{
    // The last argument tells the engine not to make a node for a height map it cannot load. That
    // yields the null tested below, which Game::init turns into a failed start.
    scene::ITerrainSceneNode* terrain = smgr->addTerrainSceneNode(
        kHeightMap, nullptr, 1, core::vector3df(0, 0, 0), core::vector3df(0, 0, 0),
        core::vector3df(1, 1, 1), video::SColor(255, 255, 255, 255), 5, scene::ETPS_17, 0,
        false);
    if (!terrain)
        return nullptr;
    video::ITexture* colour = driver->getTexture("data/terrain-tex.jpg");
    video::ITexture* detail = driver->getTexture("data/terrain-detail.jpg");
    for (u32 i = 0; i < terrain->getMaterialCount(); ++i)
        terrain->getMaterial(i).setTexture(0, colour);
    for (u32 i = 0; i < terrain->getMaterialCount(); ++i)
        terrain->getMaterial(i).setTexture(1, detail);
    terrain->getMaterial(0).DiffuseColor = video::SColor(1, 0, 0, 0);
    // The detail map material combines the two layers set above: layer 0 gives the colour, layer 1
    // the fine grain.
    for (u32 i = 0; i < terrain->getMaterialCount(); ++i)
        terrain->getMaterial(i).MaterialType = video::EMT_DETAIL_MAP;
    // The colour texture is laid once over the whole terrain, while the detail texture repeats 100
    // times along each side.
    terrain->scaleTexture(1.0f, 100.0f);
    // Neighbouring height map pixels end up 2 units apart, and brightness is multiplied by 0.3: a
    // pixel of 255 stands 76.5 units high. Heights asked of the terrain later include this scale.
    terrain->setScale(core::vector3df(2.0f, 0.3f, 2.0f));
    return terrain;
}

static scene::ISceneNode* addWater(video::IVideoDriver* driver, scene::ISceneManager* smgr)
{
    // 100 by 100 tiles of 40 units make a flat sheet of 4000 by 4000 units centred on the origin,
    // with the texture repeating every 200 units.
    scene::IAnimatedMesh* plane = smgr->addHillPlaneMesh(
        "plane", core::dimension2df(40, 40), core::dimension2du(100, 100), nullptr, 0.0f,
        core::dimension2df(0, 0), core::dimension2df(20, 20));
    scene::ISceneNode* water = smgr->addWaterSurfaceSceneNode(
        plane->getMesh(0), 0.1f, 1000.0f, 80.0f, nullptr, 0, core::vector3df(0, 0, 0),
        core::vector3df(0, 0, 0), core::vector3df(1, 1, 1));
    video::ITexture* texture = driver->getTexture("data/water.png");
    for (u32 i = 0; i < water->getMaterialCount(); ++i)
        water->getMaterial(i).setTexture(0, texture);
    // Fog set on the driver reaches just the materials that have the fog flag, so without the next
    // line distant water would stay sharp.
    water->setMaterialFlag(video::EMF_LIGHTING, true);
    water->setMaterialFlag(video::EMF_FOG_ENABLE, true);
    water->setPosition(core::vector3df(0, kWaterLevel, 0));
    return water;
}

// Grows the forest from the pine design, printing the progress line.
static void growForest(Game& game, int trees)
{
    std::printf("Generating %d Trees:", trees);
    // The text has no line end yet, so without a flush it could stay in the buffer until the slow
    // work is over.
    std::fflush(stdout);
    scene::CTreeGenerator* generator = new scene::CTreeGenerator(game.smgr);
    io::IXMLReader* reader = createDesignReader(game.fs, "data/pine.xml");
    generator->loadFromXML(reader);
    if (reader)
        reader->drop();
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

// Returns false at the first missing gun, height map or character mesh, after printing which one.
// Several parameters hide members of the same name, hence the explicit this.
bool Game::init(int width, int height, int clones, int trees, bool music)
{
    loadScores("scores");
    vumoManager = new VumoManager();
    this->clones = clones;
    this->width = width;
    this->height = height;
    playButton = makeButton(*this, "data/play.png", 0.7f, 0.825f);
    exitButton = makeButton(*this, "data/exit.png", 0.175f, 0.3f);
    font = gui->getFont("data/fontlucida.png");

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
        std::printf("Could not load the gun model \"data/coach_gun.x\"\n");
        return false;
    }
    // A placeholder with zeros: the centre's height needs the terrain, so the real values are set
    // near the end.
    orbit = new MenuOrbit{camera, core::vector3df(0, 0, 0), 0.0f, 0.0f, 0.0f};

    // Linear fog starts at 250 units and is complete at 1000, so something 625 units away is half
    // fogged.
    driver->setFog(video::SColor(0, 240, 240, 245), video::EFT_FOG_LINEAR, 250.0f, 1000.0f,
                   0.0f, true, false);
    terrain = addTerrain(driver, smgr);
    if (!terrain)
    {
        std::printf("Could not load the height map \"%s\"\n", kHeightMap);
        return false;
    }
    water = addWater(driver, smgr);
    // Checked before the forest grows, so a missing model ends the start without that wait.
    if (!meshesPresent(smgr))
        return false;

    growForest(*this, trees);
    bursts = new BurstPool(kBurstSlots);
    create();

    menu = true;
    fade = 1.0f;
    orbit->centre.set(256.0f, terrain->getHeight(256.0f, 256.0f), 256.0f);
    const core::vector3df at = camera->getPosition();
    // Starting from the camera's present bearing round the centre avoids a jump in direction. For
    // a camera at x 128, z 128 this is atan2(-128, -128), about -2.36 radians.
    orbit->angle = std::atan2(at.Z - 256.0f, at.X - 256.0f);
    orbit->height = 10.0f;
    orbit->radius = 100.0f;

    // The stream is created even when music is off, because setVolume below is called on it either
    // way.
    this->music = new OggStream();
    if (music)
        this->music->play("./data/music.ogg", true);
    this->music->setVolume(kMusicVolume);
    std::fflush(stdout);
    return true;
}
