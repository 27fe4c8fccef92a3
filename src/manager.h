#pragma once
// Owns the Vumo crowd: creates, steps, counts and clears it. Near Vumos step
// with every step of the world; far ones in fewer, larger steps of the same
// clock, each at its own phase, so that no step takes them all at once.
#include "crowd_space.h"

#include <irrlicht.h>

#include <memory>
#include <vector>

class CrowdNode;
class Vumo;
class VumoPoses;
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
    // Where the ray passes the Vumo's middle; returns the Vumo.
    Vumo* hitVumo(Vumo* vumo, const irr::core::line3df& ray, irr::core::vector3df& point);
    // A Vumo of the crowd died: it leaves the crowd's space and its steps.
    void bury(int index);

    const std::vector<Vumo*>& vumos() const { return members; }
    //! The Vumos alive after the last update.
    int alive() const { return aliveCount; }
    //! The seconds of game time between two steps of a Vumo this far (squared,
    //! along the ground) from the camera; 0 for every step of the world.
    static float stepInterval(float distanceSQ);
    //! The crowd's picture: made by the first add, null before.
    const CrowdNode* node() const { return crowd; }
    //! The shared poses: made by the first add, null before.
    VumoPoses* poses() const { return sharedPoses.get(); }

private:
    // When a Vumo steps next and when it last did, in seconds of game time.
    struct Schedule
    {
        double next;
        double last;
    };
    void makeNode();

    World& world;
    std::vector<Vumo*> members;
    std::vector<Schedule> schedule; // by crowd index, beside members
    int aliveCount;
    double clock; // game time of the crowd since it was filled
    std::unique_ptr<VumoPoses> sharedPoses;
    CrowdNode* crowd; // the crowd's one node; the scene holds it, removed by the destructor
    CrowdSpace space; // where the living stand, filed again after each step
};
