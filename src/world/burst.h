#pragma once
// Particle-system slots for impact bursts; a slot emits while its timer is above 0.
#include <irrlicht.h>

struct BurstPool
{
    explicit BurstPool(int count = 64);
    ~BurstPool(); // frees the arrays only: the nodes belong to the scene
    BurstPool(const BurstPool&) = delete;
    BurstPool& operator=(const BurstPool&) = delete;

    // Counts the emit timers down; a burst stops emitting once its time is over,
    // while its particles live on.
    void update(float dt);

    int count;
    irr::scene::IParticleSystemSceneNode** nodes;
    float* timers;
};
