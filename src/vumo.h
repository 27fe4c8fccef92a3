#pragma once
// One Vumo clone: a skinned character that wanders over the terrain, switches
// between two models by camera distance, and dies from one shot.
#include <irrlicht.h>

class CrowdSpace;
class World;

class Vumo
{
public:
    enum Animation
    {
        Idle = 0,
        Walk = 1
    };

    // world: the ground it walks, the camera that picks its model, the bursts
    // of its death. parent: the node that holds the crowd (the scene root when null).
    explicit Vumo(World& world, irr::scene::ISceneNode* parent = nullptr);
    ~Vumo();

    void spawn(const irr::core::vector3df& position, int);
    // crowd: where the others stand, so that no two share a place (none for a
    // Vumo alone).
    void update(float dt, const CrowdSpace* crowd = nullptr);
    void updateIdle(float dt);
    // Turns towards the target and steps along the heading; true once the
    // heading points at the target.
    bool move(const irr::core::vector3df& target, float dt, float speed);
    static float farthestStep(float dt); // the longest walk of one update
    void setAnimation(Animation animation, bool force);
    void setLod(int lod);
    void setTarget(const irr::core::vector3df&); // does nothing: Vumos only wander
    bool hit(const irr::core::vector3df& point);
    void die();
    void showModel(int index, bool shown); // hidden models leave the scene graph
    void prepareModel(int index);
    void takeHighDetailMesh();
    // The box a shot must enter, in the Vumo's own space (feet at the origin,
    // facing +z): it holds both models in every frame of their clips.
    static const irr::core::aabbox3df& hitBox();

    World& world;
    int lod;
    irr::scene::IAnimatedMeshSceneNode* models[2]; // 0 high detail, 1 low detail
    irr::scene::ISceneNode* holder; // the shown model's parent; the scene's until the destructor
    irr::scene::IAnimatedMesh* highMesh; // held for models[0] until it is first shown, then null
    float jointTime; // seconds of game time since the skeleton last moved
    void* chaseTarget; // always null, so the wander step always runs
    float health;
    irr::core::vector3df wanderTarget;
    float fallSpeed;
    float wanderTime;
    irr::core::vector3df position;
    irr::core::vector3df rotation;
    Animation animation;
};
