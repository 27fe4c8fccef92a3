#include "manager.h"

#include "vumo.h"
#include "world/node_ids.h"
#include "world/world.h"

using namespace irr;

VumoManager::VumoManager(World& world) : world(world), aliveCount(0), crowd(nullptr)
{
}

VumoManager::~VumoManager()
{
    clear();
    if (crowd)
        crowd->remove();
}

void VumoManager::add(const core::vector3df& position, int value)
{
    if (!crowd)
    {
        scene::ISceneManager* smgr = world.sceneManager();
        crowd = smgr->addEmptySceneNode(smgr->getRootSceneNode(), kSceneryNodeId);
    }
    Vumo* vumo = new Vumo(world, crowd);
    members.push_back(vumo);
    for (scene::IAnimatedMeshSceneNode* model : vumo->models)
    {
        if (model)
            byNode[model] = vumo;
    }
    vumo->spawn(position, value);
}

void VumoManager::update(float dt)
{
    aliveCount = 0;
    space.sort(members, Vumo::farthestStep(dt));
    for (Vumo* vumo : members)
    {
        vumo->update(dt, &space);
        if (vumo->health > 0.0f)
            ++aliveCount;
    }
}

void VumoManager::clear()
{
    for (Vumo* vumo : members)
        delete vumo;
    members.clear();
    byNode.clear();
}

Vumo* VumoManager::hit(scene::ISceneNode* node, const core::line3df& ray, core::vector3df& point)
{
    const auto found = byNode.find(node);
    if (found == byNode.end())
        return nullptr;
    return hitVumo(found->second, ray, point);
}

Vumo* VumoManager::hitVumo(Vumo* vumo, const core::line3df& ray, core::vector3df& point)
{
    core::vector3df direction = ray.end - ray.start;
    // A ray of no length has no direction to normalise; t is then 0.
    if (!core::equals(direction.getLengthSQ(), 0.0f, 0.000001f))
        direction.normalize();
    const float t = direction.dotProduct(vumo->position - ray.start);
    point = ray.start + direction * t;
    return vumo;
}
