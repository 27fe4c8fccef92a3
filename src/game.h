#pragma once
// The one Game: the world, the menu and play states, drawing, high scores and
// the shot ray. Other classes reach it through Game::instance.
#include "memory_gauge.h"

#include <irrlicht.h>

#include <istream>
#include <list>

class Input;
class Player;
class Vumo;
class VumoManager;
class OggStream;
namespace irr
{
namespace scene
{
class CTreeGenerator;
}
} // namespace irr

// A menu button image with its screen rectangle (both corners inclusive).
struct MenuButton
{
    const char* file;
    irr::video::ITexture* texture;
    irr::core::rect<irr::s32> rect;
    int rows;
    int columns;
};

// The circle the camera flies while the menu shows.
struct MenuOrbit
{
    irr::scene::ICameraSceneNode* camera;
    irr::core::vector3df centre;
    float angle;  // radians
    float height; // world height before the ground limit
    float radius;
};

// Particle-system slots for impact bursts; a slot emits while its timer is above 0.
struct BurstPool
{
    explicit BurstPool(int count = 64);
    ~BurstPool(); // frees the arrays only: the nodes belong to the scene
    BurstPool(const BurstPool&) = delete;
    BurstPool& operator=(const BurstPool&) = delete;

    int count;
    irr::scene::IParticleSystemSceneNode** nodes;
    float* timers;
};

// What a shot hit: a Vumo or the ground, or nothing (point (0,0,0), distance 0).
struct RayHit
{
    Vumo* vumo;
    irr::core::vector3df point;
    float distance;
};

class Game
{
public:
    // One finished game in the high-score table.
    struct HighScore
    {
        int kills;
        int score;
        float time; // negative while this is the newest entry
        float accuracy;
        bool operator<(const HighScore& other) const;
    };

    static Game* instance;

    static Game* create(irr::video::IVideoDriver* driver, irr::scene::ISceneManager* smgr,
                        Input* input, irr::gui::IGUIEnvironment* gui,
                        irr::gui::ICursorControl* cursor, irr::io::IFileSystem* fs);
    static void destroy();
    // Mouse motion since the last call, in pixels; puts the cursor back in the middle.
    static irr::core::vector3df mouseDelta();

    // Builds the world. Returns false, after printing one line, when a required
    // asset (height map, gun or character meshes) is missing.
    bool init(int width, int height, int clones, int trees, bool music);
    void create(); // refills the Vumo crowd
    // Lets go of the crowd and the music while the engine still runs, so that
    // nothing is left behind at exit; main calls it before dropping the device.
    void releaseWorld();

    int update(float dt); // 1 = quit
    void start();
    void end();

    void draw();
    void drawHUD(float s);
    void drawMenu(float s);
    void drawScores(float s);
    void drawButton(MenuButton* button, bool hover, float s);
    void drawText(irr::gui::IGUIFont* font, int x, int y, const irr::video::SColor& colour,
                  const wchar_t* format, ...);
    void drawTextC(irr::gui::IGUIFont* font, int x, int y, const irr::video::SColor& colour,
                   const wchar_t* format, ...);

    int loadScores(const char* name);
    // Appends the records of a score file's text to the table.
    static void readScores(std::istream& in, std::list<HighScore>& table);
    bool saveScores(const char* name); // false when the file could not be replaced

    RayHit ray(const irr::core::vector3df& start, const irr::core::vector3df& dir);

    // One impact burst in the first free pool slot; dropped when none is free.
    void emitBurst(const irr::core::vector3df& position, const irr::video::SColorf& colour,
                   const irr::core::vector3df& direction, float minSize, float maxSize,
                   float emitTime);

    // Forest placement.
    void addTree(irr::scene::CTreeGenerator* generator, const irr::core::vector3df& position);
    // Plants up to count trees, fewer when the forest would not fit in the
    // memory the source reports; returns the trees planted.
    int plantForest(irr::scene::CTreeGenerator* generator, int count,
                    MemorySource memAvailable = systemMemAvailable);

    irr::core::position2d<irr::s32> sPos(float x, float y) const;
    // Ground height at (x, z): the terrain inside the square 0..1024, 0 outside.
    float groundHeight(float x, float z) const;

    bool menu;
    float fade;
    irr::video::IVideoDriver* driver;
    irr::scene::ISceneManager* smgr;
    irr::gui::IGUIEnvironment* gui;
    irr::gui::ICursorControl* cursor;
    irr::gui::IGUIFont* font;
    irr::io::IFileSystem* fs;
    Input* input;
    int width, height;
    MenuButton* exitButton;
    MenuButton* playButton;
    MenuOrbit* orbit;
    irr::scene::ICameraSceneNode* camera;
    irr::scene::ITerrainSceneNode* terrain;
    irr::scene::ITriangleSelector* terrainSelector;
    irr::scene::ISceneNode* water;
    VumoManager* vumoManager;
    BurstPool* bursts;
    Player* player;
    OggStream* music;
    int clones;
    float time;
    std::list<HighScore> scores;

private:
    Game();
    ~Game();
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;
};
