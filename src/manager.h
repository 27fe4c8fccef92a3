#pragma once
// Owns the Vumo crowd: creates, updates, counts and clears it, and maps a
// picked scene node back to its Vumo.
#include "crowd_space.h"

#include <irrlicht.h>

#include <list>
#include <map>

class Vumo;
class World;

class VumoManager
{
public:
    // The Vumos walk the world's ground and throw up its bursts.
    explicit VumoManager(World& world);
    ~VumoManager();
    VumoManager(const VumoManager&) = delete;
    VumoManager& operator=(const VumoManager&) = delete;

    void add(const irr::core::vector3df& position, int);
    void update(float dt);
    void clear();
    Vumo* hit(irr::scene::ISceneNode* node, const irr::core::line3df& ray,
              irr::core::vector3df& point);
    // Where the ray passes the Vumo's middle; returns the Vumo.
    Vumo* hitVumo(Vumo* vumo, const irr::core::line3df& ray, irr::core::vector3df& point);

    const std::list<Vumo*>& vumos() const { return members; }
    //! Each Vumo's models, for the shot's pick.
    const std::map<irr::scene::ISceneNode*, Vumo*>& models() const { return byNode; }
    //! The Vumos alive after the last update.
    int alive() const { return aliveCount; }

private:
    World& world;
    std::list<Vumo*> members;
    std::map<irr::scene::ISceneNode*, Vumo*> byNode;
    int aliveCount;
    // Holds the Vumos' nodes in creation order, so clearing finds each one first
    // in its list; made by the first add, removed from the scene by the destructor.
    irr::scene::ISceneNode* crowd;
    CrowdSpace space; // where the living stand, sorted again by each update
};
