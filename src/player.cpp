#include "player.h"

#include "audio/hit_sounds.h"
#include "audio/sound.h"
#include "audio/sound_space.h"
#include "files/asset_files.h"
#include "files/mesh_guard.h"
#include "game.h"
#include "vumo.h"
#include "world/ground.h"
#include "world/node_ids.h"
#include "world/trunk_collision.h"
#include "text/translate.h"

#include <cmath>

using namespace irr;

namespace
{
const float kEyeHeight = 2.0f;
const float kMultiplierDecay = 1.0f / 3.0f; // one point every three seconds
const float kKickRate = 6.0f;               // kick phases per second
const float kKickEnd = 6.0f;
const float kAimRate = 3.0f;
const float kPitchLimit = 80.0f;
const float kLongShot = 100.0f;
const float kHeadHeight = 1.5f;
// Aimed, the front bead (0.16 above the gun's origin, 0.36 along its barrels)
// sits just under the crosshair, held well out from the eye, and the gun tips
// its muzzle up about it: the stock then drops out of the view's foot and the
// gun shows as a slim strip under the sights, not a plank up the lower half.
const irr::core::vector3df kGunBead(0.0f, 0.155f, 0.358f);
const irr::core::vector3df kAimedBead(0.0f, -0.012f, 0.8f); // from the eye
const float kAimPitch = -10.0f; // degrees, muzzle up

// Where the gun's origin goes so that, turned by kAimPitch, its bead is at kAimedBead.
irr::core::vector3df aimedGunPosition()
{
    irr::core::matrix4 turn;
    turn.setRotationDegrees(irr::core::vector3df(kAimPitch, 0.0f, 0.0f));
    irr::core::vector3df bead = kGunBead;
    turn.rotateVect(bead);
    return kAimedBead - bead;
}
} // namespace

Player::Player(scene::ICameraSceneNode* camera)
    : camera(camera), gun(nullptr), rotation(0, 0, 0), aim(0.0f), hipPosition(0.1f, -0.3f, 0.1f),
      aimPosition(aimedGunPosition()), speed(10.0f), kick(-1.0f), cooldown(1.0f), shots(0),
      hits(0), multiplier(1.0f), kills(0), score(0), time(0.0f), accuracy(1.0f)
{
    scene::ISceneManager* smgr = camera->getSceneManager();
    scene::IMesh* mesh = loadCheckedMesh(smgr, asset::kGunMesh);
    if (mesh)
        gun = smgr->addMeshSceneNode(mesh, camera, kPropNodeId, core::vector3df(0, 0, 0),
                                     core::vector3df(0, 0, 0), core::vector3df(1, 1, 1));
    hide();
}

void Player::reset()
{
    shots = 0;
    hits = 0;
    kills = 0;
    score = 0;
    time = 0.0f;
    multiplier = 1.0f;
    accuracy = 1.0f;
    cooldown = 1.0f;
    Game::instance->screen->hitMarker().clear();
    aim = 0.0f; // a game ended while aiming starts the next at the hip
    kick = -1.0f;
    if (gun)
        gun->setVisible(true);
}

HighScore Player::entry(float played) const
{
    return HighScore{kills, score, -played, accuracy}; // negative: the newest entry
}

void Player::hide()
{
    if (gun)
        gun->setVisible(false);
}

int Player::addScore(int points, const wchar_t* label, bool headShot)
{
    const int won = points * static_cast<int>(std::floor(multiplier));
    score += won;
    Game::instance->screen->hitMarker().show(headShot, won, label);
    return won;
}

// The view's axes from the player's own rotation, not from the camera's
// transformation, which the scene brings up to date only when it draws: the
// world may run several steps between two frames.
static core::vector3df turned(const core::vector3df& rotation, core::vector3df axis)
{
    core::matrix4 view;
    view.setRotationDegrees(rotation);
    view.rotateVect(axis);
    return axis;
}

void Player::update(const StepInput& in, float dt)
{
    Game::instance->screen->hitMarker().update(dt);
    if (multiplier > 1.0f)
        multiplier = core::max_(multiplier - dt * kMultiplierDecay, 1.0f);
    else
        multiplier = 1.0f;

    // The firing update already counts towards the next cooldown.
    if (in.fire && cooldown <= 0.0f)
        fire();
    if (cooldown > 0.0f)
        cooldown -= dt;

    core::vector3df kickOffset(0, 0, 0);
    float kickPitch = 0.0f;
    if (kick >= 0.0f)
    {
        kick = core::min_(kick + kKickRate * dt, kKickEnd);
        // Up quickly in the first sixth of a second, back to rest over the rest.
        const float k = kick >= 1.0f ? (kick - 1.0f) / 5.0f : 1.0f - kick;
        const float t = 1.0f - k * k;
        kickPitch = -25.0f * t;
        kickOffset.set(0, 0.04f * t, -0.04f * t);
        if (kick == kKickEnd)
            kick = -1.0f;
    }

    aim = core::clamp(aim + (in.aim ? kAimRate : -kAimRate) * dt, 0.0f, 1.0f);
    const float s = aim * aim;
    if (gun)
    {
        gun->setRotation(core::vector3df(kickPitch + kAimPitch * s, 0, 0));
        gun->setPosition(hipPosition * (1.0f - s) + aimPosition * s + kickOffset);
    }

    const float forward = in.forward / 127.0f;
    const float strafe = in.strafe / 127.0f;
    const float stride = speed * dt * (1.0f - 0.5f * aim); // aiming halves the pace
    // Walking follows the heading only: looking down at a Vumo must not slow the
    // stride, as the view's own forward axis would.
    core::vector3df ahead = turned(rotation, core::vector3df(0, 0, 1));
    core::vector3df across = turned(rotation, core::vector3df(1, 0, 0));
    ahead.Y = 0.0f;
    across.Y = 0.0f;
    ahead.normalize();
    across.normalize();
    const core::vector3df step = ahead * (forward * stride) + across * (strafe * stride);
    core::vector3df position = camera->getPosition();
    const core::vector2df from(position.X, position.Z);
    // The world ends with the terrain: beyond it lies only the sea, no Vumo goes there.
    position.X = core::clamp(position.X + step.X, 0.0f, ground::kSize);
    position.Z = core::clamp(position.Z + step.Z, 0.0f, ground::kSize);
    World& world = *Game::instance->world;
    const core::vector2df clear =
        clearOfTrunks(world.forest(), core::vector2df(position.X, position.Z), kBodyRadius);
    position.X = clear.X;
    position.Z = clear.Y;
    position.Y = world.groundHeight(position.X, position.Z) + kEyeHeight;
    camera->setPosition(position);
    footsteps.walk(core::vector2df(position.X, position.Z).getDistanceFrom(from),
                   position - core::vector3df(0.0f, kEyeHeight, 0.0f), across);

    rotation.X = core::clamp(rotation.X + in.pitch, -kPitchLimit, kPitchLimit);
    rotation.Y += in.yaw;

    const float pitch = rotation.X * core::DEGTORAD;
    const float yaw = rotation.Y * core::DEGTORAD;
    const core::vector3df direction(std::sin(yaw) * std::cos(pitch), -std::sin(pitch),
                                    std::cos(yaw) * std::cos(pitch));
    camera->setTarget(position + direction);
    camera->setRotation(rotation);

    // The ears go with the eye, so a kill is heard from where it happened.
    SoundSpace::listenFrom(position, direction, core::vector3df(0.0f, 1.0f, 0.0f));
}

void Player::fire()
{
    cooldown = 1.0f;
    Sounds::play(asset::kFireSound, false, nullptr, nullptr, 1.0f, 1.0f, kAtListener);

    const core::vector3df direction = turned(rotation, core::vector3df(0, 0, 1));
    const RayHit hit = Game::instance->ray(camera->getPosition(), direction);
    ++shots;

    if (hit.vumo)
    {
        ++hits;
        const float feet = hit.vumo->position.Y;
        if (hit.vumo->hit(hit.point))
        {
            const bool head = headShot(hit.point.Y, feet);
            HitSounds::vumoKilled(hit.vumo->position, head);
            HitSounds::killConfirmed(head);
            addScore(shotPoints(hit.distance, hit.point.Y, feet),
                     shotLabel(hit.distance, hit.point.Y, feet), head);
            ++kills;
            multiplier += 1.0f;
        }
    }
    else
    {
        if (hit.distance > 0.0f)
            hitGround(hit.point);
        multiplier -= 1.0f;
    }
    if (multiplier < 1.0f)
        multiplier = 1.0f;
    kick = 0.0f;
    accuracy = static_cast<float>(hits) / static_cast<float>(shots);
}

int Player::shotPoints(float distance, float hitHeight, float feetHeight)
{
    if (distance > kLongShot)
        return 15;
    if (headShot(hitHeight, feetHeight))
        return 20;
    return 5;
}

const wchar_t* Player::shotLabel(float distance, float hitHeight, float feetHeight)
{
    // In the order shotPoints weighs them.
    if (distance > kLongShot)
        return trw("Long shot");
    if (headShot(hitHeight, feetHeight))
        return trw("Head shot");
    return trw("Kill");
}

bool Player::headShot(float hitHeight, float feetHeight)
{
    return hitHeight > feetHeight + kHeadHeight;
}

void Player::hitGround(const core::vector3df& point)
{
    const video::SColorf green(0.0f, 0.7f, 0.0f);
    const video::SColorf brown(0.5f, 0.2f, 0.0f);
    const core::vector3df direction(0.0f, 0.005f, 0.0f);
    HitSounds::groundHit(point);
    for (int i = 0; i < 3; ++i)
    {
        Game::instance->emitBurst(point, green, direction, 0.025f, 0.1f, 0.1f);
        Game::instance->emitBurst(point, brown, direction, 0.025f, 0.1f, 0.1f);
    }
}
