#include "vumo.h"

#include "crowd_space.h"
#include "manager.h"
#include "world/ground.h"
#include "world/random.h"
#include "world/start_spot.h"
#include "world/world.h"

#include <cmath>

using namespace irr;

namespace
{
const float kFramesPerSecond = 30.0f;
const float kBlendTime = 0.2f;
const s32 kWalkFirst = 1;
const s32 kWalkLast = 21;
const float kWalkSpeed = 5.0f;
const float kArriveRangeSQ = 1.0f;
// Units a second, per second: a Vumo dropped on its row lands within a second.
const float kGravity = 40.0f;
const float kMaxWanderWait = 8.0f;
const float kFullHealth = 100.0f;
// Ground a Vumo may stand on: above the water's waves, so no clone walks out of
// sight under the surface.
const float kDryGround = ground::kWaterLevel + 0.25f;
// Draws of a wander target before a Vumo gives up and stays put; the real
// terrain is mostly dry, a terrain under water has nowhere to go.
const int kWanderTries = 100;
// How far a Vumo walks towards one target at most: the longest wait between
// two decisions at walking speed. A target is taken only if the ground is dry
// all that way.
const float kWanderReach = kMaxWanderWait * kWalkSpeed;
// Spacing of the points on a way that are tested for water: finer than the
// narrowest spit of water in the height map's two-unit cells, so that a long
// step (a slow frame) is not taken across a lake.
const float kShoreProbe = 0.5f;
// One step of the last digit above core::DEGTORAD: the crowd's paths are made
// with this factor, so it stays.
const float kDegToRad = 0.017453294f;

// One correction into [-pi, pi]; headings never drift further than one turn.
float wrapOnce(float angle)
{
    if (angle > core::PI)
        return angle - 2.0f * core::PI;
    if (angle < -core::PI)
        return angle + 2.0f * core::PI;
    return angle;
}

bool dry(const World& world, float x, float z)
{
    return world.groundHeight(x, z) > kDryGround;
}

// Whether the straight way across the ground from one point to another stays
// out of the water; the starting point is where the Vumo already stands.
bool dryWay(const World& world, const core::vector3df& from, const core::vector3df& to)
{
    const core::vector2df start(from.X, from.Z);
    const core::vector2df way = core::vector2df(to.X, to.Z) - start;
    const int probes = static_cast<int>(std::ceil(way.getLength() / kShoreProbe));
    for (int i = 1; i <= probes; ++i)
    {
        const core::vector2df at = start + way * (static_cast<float>(i) / static_cast<float>(probes));
        if (!dry(world, at.X, at.Y))
            return false;
    }
    return true;
}

// A random point of dry land that the Vumo at from can walk towards over dry
// ground for as long as it will (x drawn before z); false when none of the
// tries found one. A lake in the way would stop it at the shore.
bool drawDryPoint(const World& world, const core::vector3df& from, core::vector3df& point)
{
    for (int i = 0; i < kWanderTries; ++i)
    {
        const float x = static_cast<float>(gameRand()) * ground::kSize * (1.0f / kRandomMax);
        const float z = static_cast<float>(gameRand()) * ground::kSize * (1.0f / kRandomMax);
        if (!dry(world, x, z))
            continue;
        core::vector3df way(x - from.X, 0.0f, z - from.Z);
        if (way.getLengthSQ() > kWanderReach * kWanderReach)
            way.setLength(kWanderReach);
        if (dryWay(world, from, from + way))
        {
            point.set(x, 0.0f, z);
            return true;
        }
    }
    return false;
}

// A step from `from` to `to` walks into the player in play: it ends within
// personal space, nearer than it began. A step away is always allowed, so that a
// player who walks up to a Vumo never pins it.
bool comesAtPlayer(const World& world, const core::vector3df& from, const core::vector3df& to)
{
    if (!world.inPlay())
        return false; // nobody stands under the menu's camera
    const core::vector3df eye = world.camera()->getPosition();
    const core::vector2df player(eye.X, eye.Z);
    const float before = player.getDistanceFromSQ(core::vector2df(from.X, from.Z));
    const float after = player.getDistanceFromSQ(core::vector2df(to.X, to.Z));
    return after < kPersonalSpace * kPersonalSpace && after < before;
}

void emitRedBursts(World& world, const core::vector3df& at, int count)
{
    for (int i = 0; i < count; ++i)
    {
        world.emitBurst(at, video::SColorf(1.0f, 0.0f, 0.0f), core::vector3df(0.0f, 0.01f, 0.0f),
                        0.05f, 0.2f, 0.3f);
    }
}
} // namespace

Vumo::Vumo(World& world)
    : world(world), chaseTarget(nullptr), health(0.0f), wanderTarget(0, 0, 0), fallSpeed(0.0f),
      wanderTime(0.0f), position(0, 0, 0), rotation(0, 0, 0), animation(Idle), clipTime(0.0f),
      crowdIndex(-1), blendFromFrame(0.0f)
{
}

const core::aabbox3df& Vumo::hitBox()
{
    // Measured on the meshes the asset tool makes (test_vumo checks it still
    // holds them); one fixed box, since the poses' own boxes change frame by
    // frame and a shot must not depend on the picture.
    static const core::aabbox3df box(-0.46f, -0.02f, -0.61f, 0.46f, 2.02f, 0.58f);
    return box;
}

void Vumo::spawn(const core::vector3df& at, int)
{
    position = at;
    chaseTarget = nullptr;
    wanderTime = 0.0f;
    health = kFullHealth;
    animation = Idle;
    clipTime = kBlendTime; // stands in its pose at once
    blendFromFrame = 0.0f;
}

void Vumo::update(float dt, const CrowdSpace* crowd)
{
    if (dt > 1.0f || dt <= 0.0f)
        return;
    if (health <= 0.0f)
        return;
    if (!chaseTarget)
        updateIdle(dt);

    wanderTarget.Y = position.Y;
    if (position.getDistanceFromSQ(wanderTarget) > kArriveRangeSQ)
    {
        setAnimation(Walk, false);
        const core::vector3df from = position;
        const bool facing = move(wanderTarget, dt, kWalkSpeed);
        // Water or another Vumo ahead: the Vumo turns on the spot towards its
        // target, whose way was dry when it chose it. Facing it and still held
        // up, it chooses again at once rather than wait at the shore (which
        // once left the whole crowd in a row along the lake, facing the water).
        if (!dryWay(world, from, position) || (crowd && crowd->crowds(*this, from, position)))
        {
            position.X = from.X;
            position.Z = from.Z;
            if (facing)
            {
                wanderTarget = position;
                wanderTime = 0.0f;
            }
        }
        if (comesAtPlayer(world, from, position))
        {
            position.X = from.X;
            position.Z = from.Z;
            wanderTarget = position;
        }
    }
    else
    {
        setAnimation(Idle, false);
    }

    const float ground = world.groundHeight(position.X, position.Z);
    if (position.Y > ground)
        fallSpeed -= kGravity * dt;
    else
        fallSpeed = 0.0f;
    position.Y = std::fmax(ground, position.Y + fallSpeed * dt);

    clipTime += dt;
}

void Vumo::updateIdle(float dt)
{
    wanderTime -= dt;
    if (wanderTime > 0.0f)
        return;
    // The number and order of draws matter: the whole crowd shares one sequence.
    const int choice = gameRand();
    if (choice % 5 == 0 || !drawDryPoint(world, position, wanderTarget))
        wanderTarget = position;
    wanderTime = static_cast<float>(gameRand()) * kMaxWanderWait / kRandomMax;
}

bool Vumo::move(const core::vector3df& target, float dt, float speed)
{
    const float desired = wrapOnce(std::atan2(target.X - position.X, target.Z - position.Z));
    const float current = wrapOnce(rotation.Y * kDegToRad);
    float step = desired <= current ? -dt : dt;
    const float gap = std::fabs(current - desired);
    if (gap > core::PI)
        step = -step; // the shorter way round
    const float heading = gap <= std::fabs(step) ? desired : current + step;
    rotation.Y = heading * core::RADTODEG;
    position.X += std::sin(heading) * dt * speed;
    position.Z += std::cos(heading) * dt * speed;
    return heading == desired;
}

void Vumo::setAnimation(Animation clip, bool force)
{
    if (clip == animation && !force)
        return;
    // The engine's blend between clips, which the crowd's poses repeat: from
    // the frame shown at the change to the new clip, over kBlendTime.
    blendFromFrame = frame();
    animation = clip;
    clipTime = 0.0f;
}

float Vumo::frame() const
{
    if (animation == Idle)
        return 0.0f;
    const float span = static_cast<float>(kWalkLast - kWalkFirst);
    return static_cast<float>(kWalkFirst) + std::fmod(clipTime * kFramesPerSecond, span);
}

float Vumo::blendWeight() const
{
    return clipTime >= kBlendTime ? 1.0f : clipTime / kBlendTime;
}

void Vumo::setTarget(const core::vector3df&)
{
}

bool Vumo::hit(const core::vector3df& point)
{
    emitRedBursts(world, point, 4);
    die();
    return true;
}

void Vumo::die()
{
    if (health > 0.0f && crowdIndex >= 0)
        world.crowd().bury(crowdIndex);
    health = 0.0f;
    emitRedBursts(world, position + core::vector3df(0.0f, 1.0f, 0.0f), 16);
}
