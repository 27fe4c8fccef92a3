#include "manager.h"

#include "crowd/crowd_node.h"
#include "crowd/vumo_poses.h"
#include "vumo.h"
#include "world/world.h"

#include <cmath>
#include <limits>

using namespace irr;

namespace
{
// Far Vumos step less often: their walk still comes out where the same walk
// at every step would (the turns are a little wider), and what a shot hits
// depends on the game alone (the distance to the camera, never the detail level).
const float kNearSQ = 60.0f * 60.0f;
const float kFarSQ = 200.0f * 200.0f;
const float kMiddleInterval = 1.0f / 16.0f;
const float kFarInterval = 1.0f / 4.0f;
// Far Vumos are spread over this many phases of their interval.
const int kPhases = 32;
const double kNever = std::numeric_limits<double>::infinity();

float groundDistanceSQ(const core::vector3df& a, const core::vector3df& b)
{
    const float dx = a.X - b.X;
    const float dz = a.Z - b.Z;
    return dx * dx + dz * dz;
}
} // namespace

VumoManager::VumoManager(World& world)
    : world(world), aliveCount(0), clock(0.0), crowd(nullptr)
{
}

VumoManager::~VumoManager()
{
    clear();
    if (crowd)
    {
        crowd->remove();
        crowd->drop();
    }
}

float VumoManager::stepInterval(float distanceSQ)
{
    if (distanceSQ >= kFarSQ)
        return kFarInterval;
    if (distanceSQ >= kNearSQ)
        return kMiddleInterval;
    return 0.0f;
}

void VumoManager::makeNode()
{
    scene::ISceneManager* smgr = world.sceneManager();
    sharedPoses.reset(new VumoPoses(smgr));
    crowd = new CrowdNode(smgr->getRootSceneNode(), smgr, *this, world);
}

void VumoManager::add(const core::vector3df& position, int value)
{
    if (!crowd)
        makeNode();
    Vumo* vumo = new Vumo(world);
    vumo->crowdIndex = static_cast<int>(members.size());
    members.push_back(vumo);
    schedule.push_back({clock, clock});
    vumo->spawn(position, value);
    space.place(vumo->crowdIndex, *vumo);
}

void VumoManager::bury(int index)
{
    const size_t at = static_cast<size_t>(index);
    if (at >= schedule.size() || schedule[at].next == kNever)
        return;
    schedule[at].next = kNever;
    space.leave(index);
}

void VumoManager::update(float dt)
{
    if (dt > 1.0f || dt <= 0.0f)
        return; // as a Vumo's own step refuses it
    clock += dt;
    const core::vector3df eye = world.camera()->getPosition();
    const size_t count = members.size();
    int living = 0;
    for (size_t i = 0; i < count; ++i)
    {
        Schedule& when = schedule[i];
        if (when.next == kNever)
            continue;
        ++living;
        if (clock < when.next)
            continue;
        Vumo* vumo = members[i];
        if (vumo->health <= 0.0f)
        {
            bury(static_cast<int>(i)); // ended some other way than by die()
            --living;
            continue;
        }
        vumo->update(static_cast<float>(clock - when.last), &space);
        when.last = clock;
        space.place(static_cast<int>(i), *vumo);
        const float interval = stepInterval(groundDistanceSQ(vumo->position, eye));
        if (interval <= 0.0f)
        {
            when.next = clock;
            continue;
        }
        // The next multiple of the interval at this Vumo's phase.
        const double phase = interval * static_cast<double>(i % kPhases) / kPhases;
        when.next = (std::floor((clock - phase) / interval) + 1.0) * interval + phase;
    }
    aliveCount = living;
}

void VumoManager::clear()
{
    for (Vumo* vumo : members)
        delete vumo;
    members.clear();
    schedule.clear();
    space.clear();
    clock = 0.0; // a new crowd walks as the last one did; the count waits for its update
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
