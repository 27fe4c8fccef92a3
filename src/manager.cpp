#include "manager.h"

#include "game.h"
#include "vumo.h"
#include "world/node_ids.h"

using namespace irr;

VumoManager::VumoManager() : alive(0), crowd(nullptr)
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
        scene::ISceneManager* smgr = Game::instance->smgr;
        crowd = smgr->addEmptySceneNode(smgr->getRootSceneNode(), kSceneryNodeId);
    }
    Vumo* vumo = new Vumo(crowd);
    vumos.push_back(vumo);
    for (scene::IAnimatedMeshSceneNode* model : vumo->models)
    {
        if (model)
            byNode[model] = vumo;
    }
    vumo->spawn(position, value);
}

void VumoManager::update(float dt)
{
    alive = 0;
    for (Vumo* vumo : vumos)
    {
        vumo->update(dt);
        if (vumo->health > 0.0f)
            ++alive;
    }
}

void VumoManager::clear()
{
    for (Vumo* vumo : vumos)
        delete vumo;
    vumos.clear();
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
