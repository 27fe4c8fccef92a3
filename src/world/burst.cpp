// Impact bursts: short sprays of particles from a fixed pool of particle
// systems, so a burst never creates a scene node once the pool is warm.
#include "burst.h"

#include "files/asset_files.h"
#include "node_ids.h"
#include "world.h"

using namespace irr;

namespace
{
// Emitters count in milliseconds, so this is 100 particles for each one: an emit time of 0.01 s
// asks for about 1000.
const u32 kParticlesPerSecond = 100000;
const u32 kParticleLifeMs = 5000;
const s32 kSprayAngle = 100;
const u32 kFadeTimeMs = 1000;
const core::vector3df kGravity(0.0f, -0.01f, 0.0f);

// The first slot whose emitter has run out, or -1 when all are busy.
int freeSlot(const BurstPool& pool)
{
    // A slot counts as free as soon as its timer is at 0 or below, even while particles of its
    // last burst still drift.
    for (int i = 0; i < pool.count; ++i)
    {
        if (pool.timers[i] <= 0.0f)
            return i;
    }
    return -1;
}

// The components must lie in 0..1, as nothing clamps them before they go into 8 bits. At
// brightness 63.75 a component of 0.5 becomes 31, at 255 it becomes 127.
video::SColor burstColour(const video::SColorf& colour, float brightness)
{
    return video::SColor(255, static_cast<u32>(brightness * colour.r),
                         static_cast<u32>(brightness * colour.g),
                         static_cast<u32>(brightness * colour.b));
}
} // namespace

BurstPool::BurstPool(int count)
    : count(count), nodes(new scene::IParticleSystemSceneNode*[count]), timers(new float[count])
{
    for (int i = 0; i < count; ++i)
    {
        nodes[i] = nullptr;
        timers[i] = 0.0f;
    }
}

BurstPool::~BurstPool()
{
    delete[] nodes;
    delete[] timers;
}

void BurstPool::update(float dt)
{
    for (int i = 0; i < count; ++i)
    {
        if (timers[i] <= 0.0f)
            continue;
        timers[i] -= dt;
        // Without an emitter the node makes no new particles but stays in the scene for reuse.
        // With a timer of 0.025 and dt 0.01 this happens on the third call, at -0.005.
        if (timers[i] < 0.0f && nodes[i])
            nodes[i]->setEmitter(nullptr);
    }
}

// Makes the particle system of a pool slot; it keeps its affectors for every
// later burst in that slot.
static scene::IParticleSystemSceneNode* makeBurstNode(scene::ISceneManager* smgr,
                                                      video::IVideoDriver* driver)
{
    // The first argument leaves out the engine's default emitter, so a new node is silent until
    // emitBurst() gives it one.
    scene::IParticleSystemSceneNode* node = smgr->addParticleSystemSceneNode(
        false, smgr->getRootSceneNode(), kSceneryNodeId, core::vector3df(0, 0, 0), core::vector3df(0, 0, 0),
        core::vector3df(1, 1, 1));
    for (u32 i = 0; i < node->getMaterialCount(); ++i)
        node->getMaterial(i).Lighting = false;
    for (u32 i = 0; i < node->getMaterialCount(); ++i)
        node->getMaterial(i).MaterialType = video::EMT_TRANSPARENT_ALPHA_CHANNEL;
    video::ITexture* texture = driver->getTexture(asset::kParticle);
    for (u32 i = 0; i < node->getMaterialCount(); ++i)
        node->getMaterial(i).setTexture(0, texture);

    scene::IParticleAffector* fade =
        node->createFadeOutParticleAffector(video::SColor(0, 0, 0, 0), kFadeTimeMs);
    // Over the first 1000 ms a particle's own velocity blends into kGravity, which is per
    // millisecond; after that it sinks at a steady 10 units a second.
    scene::IParticleAffector* gravity = node->createGravityAffector(kGravity, 1000);
    node->addAffector(fade);
    node->addAffector(gravity);
    // The node holds its own reference to each affector, so the ones from creation are given up
    // here.
    fade->drop();
    gravity->drop();
    return node;
}

void World::emitBurst(const core::vector3df& position, const video::SColorf& colour,
                      const core::vector3df& direction, float minSize, float maxSize,
                      float emitTime)
{
    const int slot = freeSlot(pool);
    // With every slot emitting, the new burst is dropped rather than cutting an older one short.
    if (slot < 0)
        return;
    if (!pool.nodes[slot])
        pool.nodes[slot] = makeBurstNode(smgr, driver);
    scene::IParticleSystemSceneNode* node = pool.nodes[slot];

    scene::IParticleEmitter* emitter = node->createPointEmitter(
        direction, kParticlesPerSecond, kParticlesPerSecond, burstColour(colour, 63.75f),
        burstColour(colour, 255.0f), kParticleLifeMs, kParticleLifeMs, kSprayAngle,
        core::dimension2df(minSize, minSize), core::dimension2df(maxSize, maxSize));
    node->setEmitter(emitter);
    emitter->drop();

    node->setPosition(position);
    // emitTime must be above 0: update() passes over other slots and would leave the emitter
    // running.
    pool.timers[slot] = emitTime;
}
