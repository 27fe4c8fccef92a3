#pragma once
// One Vumo clone: a character that wanders over the terrain and dies from one
// shot. It is state alone (where it stands, its heading, its clip and the clip's
// clock in game time); the crowd's one scene node draws it from that state.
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

    // world: the ground it walks, the player it keeps its distance from, the
    // bursts of its death.
    explicit Vumo(World& world);

    void spawn(const irr::core::vector3df& position, int);
    // crowd: where the others stand, so that no two share a place (none for a
    // Vumo alone).
    void update(float dt, const CrowdSpace* crowd = nullptr);
    void updateIdle(float dt);
    // Turns towards the target and steps along the heading; true once the
    // heading points at the target.
    bool move(const irr::core::vector3df& target, float dt, float speed);
    // Starts the clip, blending from the frame shown now; the same clip again
    // only when forced.
    void setAnimation(Animation animation, bool force);
    void setTarget(const irr::core::vector3df&); // does nothing: Vumos only wander
    bool hit(const irr::core::vector3df& point);
    void die();
    // Where the clip is: 0 standing, 1 up to 21 the walk, fractions between frames.
    float frame() const;
    // The frame shown when the clip last changed, and how far the blend from it
    // has gone (0 just changed, 1 done).
    float blendFrom() const { return blendFromFrame; }
    float blendWeight() const;
    // The box a shot must enter, in the Vumo's own space (feet at the origin,
    // facing +z): it holds both models in every frame of their clips.
    static const irr::core::aabbox3df& hitBox();

    World& world;
    void* chaseTarget; // always null, so the wander step always runs
    float health;
    irr::core::vector3df wanderTarget;
    float fallSpeed;
    float wanderTime;
    irr::core::vector3df position;
    irr::core::vector3df rotation;
    Animation animation;
    float clipTime;  // seconds of game time since the clip started
    int crowdIndex;  // its place in the crowd's list, -1 for a Vumo alone

private:
    float blendFromFrame;
};
