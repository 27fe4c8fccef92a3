#pragma once
// Owns the Vumo crowd: creates, updates, counts and clears it, and maps a
// picked scene node back to its Vumo.
#include <irrlicht.h>

#include <list>
#include <map>

class Vumo;

class VumoManager
{
public:
    VumoManager();
    ~VumoManager();

    void add(const irr::core::vector3df& position, int);
    void update(float dt);
    void clear();
    Vumo* hit(irr::scene::ISceneNode* node, const irr::core::line3df& ray,
              irr::core::vector3df& point);
    // Where the ray passes the Vumo's middle; returns the Vumo.
    Vumo* hitVumo(Vumo* vumo, const irr::core::line3df& ray, irr::core::vector3df& point);

    std::list<Vumo*> vumos;
    std::map<irr::scene::ISceneNode*, Vumo*> byNode;
    int alive;
    // Holds the Vumos' nodes in creation order, so clearing finds each one first
    // in its list; made by the first add, removed from the scene by the destructor.
    irr::scene::ISceneNode* crowd;
};
