#pragma once
// The world the game plays in: the sky and the light, the camera, the terrain
// and its water, the forest, the Vumo crowd and the bursts their hits throw up,
// the forest's sound, and the detail level all of it is drawn with.
#include "audio/sound.h"
#include "burst.h"
#include "detail.h"
#include "forest.h"
#include "ground_grid.h"
#include "ground_heights.h"
#include "manager.h"

#include <irrlicht.h>

class GroundNode;
struct Settings;
class Vumo;

// What a shot hit: a Vumo or the ground, or nothing (point (0,0,0), distance 0).
struct RayHit
{
    Vumo* vumo;
    irr::core::vector3df point;
    float distance;
};

class World
{
public:
    World(irr::video::IVideoDriver* driver, irr::scene::ISceneManager* smgr,
          irr::io::IFileSystem* fs);
    // The crowd and the ground's drawing leave the scene and the forest's sound
    // stops; the engine must still run.
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // ---- world/world.cpp: building it, in the order the game does ----
    void addSkyAndLight();
    // The one camera, at its start above the terrain's corner.
    irr::scene::ICameraSceneNode* addCamera();
    // The terrain and the water. False, after one line, when the height map is missing.
    bool addGround();
    // Grows the forest from the pine design, printing the progress line.
    void growForest(int trees);
    // The trees asked for on the command line, which a replay keeps.
    int forestSize() const { return treesAsked; }
    // The forest sounds in the menu and in play, with or without the music.
    void startAmbience();
    // A camera or a terrain made elsewhere, in place of the world's own (tests).
    void useCamera(irr::scene::ICameraSceneNode* camera) { eye = camera; }
    // Such a terrain keeps drawing itself; the shot reads a copy of its grid.
    void useTerrain(irr::scene::ITerrainSceneNode* ground)
    {
        terrainNode = ground;
        heights = GroundHeights(ground);
        grid = ground ? GroundGrid(*ground->getRenderBuffer()) : GroundGrid();
    }
    // The crowd's size from the command line.
    void setCrowdSize(int clones) { crowdClones = clones; }
    int crowdSize() const { return crowdClones; }
    // Refills the crowd: every Vumo of the last one goes, a full crowd stands in its row.
    void refillCrowd();
    // One step of the crowd and of the bursts' timers.
    void update(float dt);

    // ---- world/world_detail.cpp: the detail level in force ----
    // Picks the level auto stands for on this machine's renderer and says in
    // one line which, when the settings ask for auto.
    void chooseAutoDetail(const Settings& settings);
    // The level the settings ask for, auto taken as what it stands for here.
    Detail detailLevel(const Settings& settings) const;
    // Puts the detail level and the view distance into effect at once: the
    // fog, the far plane, the ground, every tree's distances and the crowd's.
    void applyDetail(const Settings& settings);
    //! What the world is drawn with; applyDetail keeps it, the trees and Vumos follow it.
    const DetailProfile& detail() const { return profile; }
    // The profile the forest is planted with, before applyDetail puts it into effect.
    void setDetail(const DetailProfile& wanted) { profile = wanted; }

    // ---- world/ray.cpp: what a shot hits ----
    RayHit ray(const irr::core::vector3df& start, const irr::core::vector3df& dir);

    // ---- world/burst.cpp: impact bursts from the pool ----
    // One impact burst in the first free pool slot; dropped when none is free.
    void emitBurst(const irr::core::vector3df& position, const irr::video::SColorf& colour,
                   const irr::core::vector3df& direction, float minSize, float maxSize,
                   float emitTime);

    // Ground height at (x, z): the terrain inside the square 0..1024, 0 outside.
    float groundHeight(float x, float z) const;
    irr::scene::ISceneManager* sceneManager() const { return smgr; }
    //! engine (a scene node); made by addCamera.
    irr::scene::ICameraSceneNode* camera() const { return eye; }
    //! engine (a scene node); made by addGround, null when the height map is missing.
    //! Its source vertices are gone once it stands: ask groundHeight, not its getHeight;
    //! so are its render buffer's: it still picks the triangles, groundNode draws them.
    irr::scene::ITerrainSceneNode* terrain() const { return terrainNode; }
    //! engine (a scene node, the terrain's child); made by addGround, null for a terrain from useTerrain.
    GroundNode* groundNode() const { return drawnGround; }
    //! The terrain's vertices as drawn: the world's own copy, from addGround or useTerrain.
    const GroundGrid& groundGrid() const { return grid; }
    //! engine (a scene node); made by addGround, without the water under the hills.
    irr::scene::ISceneNode* water() const { return waterNode; }
    Forest& forest() { return trees; }
    const Forest& forest() const { return trees; }
    VumoManager& crowd() { return vumos; }
    const VumoManager& crowd() const { return vumos; }
    //! Someone plays at the camera (not the menu's flight): the crowd keeps its distance.
    bool inPlay() const { return playing; }
    void setInPlay(bool inPlay) { playing = inPlay; }
    BurstPool& bursts() { return pool; }

private:
    //! engine; from the Game, valid while main's device lives.
    irr::video::IVideoDriver* driver;
    irr::scene::ISceneManager* smgr;
    irr::io::IFileSystem* fs;
    irr::scene::ICameraSceneNode* eye = nullptr;
    irr::scene::ITerrainSceneNode* terrainNode = nullptr;
    GroundHeights heights; // the terrain's heights, read once it stands scaled in place
    GroundGrid grid;       // its vertices as drawn, once it stands; groundNode reads it
    GroundNode* drawnGround = nullptr;
    irr::scene::ISceneNode* waterNode = nullptr;
    //! The level auto stands for on this renderer; chosen by chooseAutoDetail (high until then).
    Detail autoDetail = Detail::High;
    DetailProfile profile;
    BurstPool pool;
    Forest trees;
    VumoManager vumos; // after the pool: a dying Vumo's bursts need it
    int crowdClones = 0;
    //! Set by the game's start, cleared by its end.
    bool playing = false;
    int treesAsked = 0;
    //! The forest's sound, looping on Sounds' pool; started by startAmbience.
    SoundId ambience = 0;
};
