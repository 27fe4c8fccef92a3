#include "hit_sounds.h"

#include "files/asset_files.h"
#include "sound_space.h"
#include "world/random.h"

using namespace irr;

namespace
{
const float kDeathGain = 0.25f;
const float kHeadShotGain = 0.2f;
const float kGroundGain = 0.15f;
// Under the shot (1) yet plainly over its tail: a tick, not a second bang.
const float kConfirmGain = 0.4f;
// A kill is heard at full gain within 12 units and half as loud at 24: a
// kill across the clearing must still answer the shot.
const float kKillReach = 12.0f;
const float kGroundReach = 6.0f;
const float kBodyHeight = 1.0f;  // the cry comes from the body, not the feet
const float kHeadHeight = 1.7f;
const float kVoiceSpread = 0.16f; // from 8 % lower to 8 % higher
const float kSpotsPerUnit = 4.0f;
} // namespace

void HitSounds::vumoKilled(const core::vector3df& feet, bool headShot)
{
    // Each clone has a voice of its own: the pitch follows from the spot where
    // it fell, so it varies from clone to clone yet repeats with the game.
    const unsigned int spotX = static_cast<unsigned int>(static_cast<int>(feet.X * kSpotsPerUnit));
    const unsigned int spotZ = static_cast<unsigned int>(static_cast<int>(feet.Z * kSpotsPerUnit));
    const float voice = 1.0f + kVoiceSpread * (hashedUnit(spotX * 4099u + spotZ) - 0.5f);
    SoundSpace::playAt(asset::kVumoDeathSound, feet + core::vector3df(0.0f, kBodyHeight, 0.0f),
                       kKillReach, kDeathGain, voice);
    if (headShot)
        SoundSpace::playAt(asset::kHeadShotSound, feet + core::vector3df(0.0f, kHeadHeight, 0.0f),
                           kKillReach, kHeadShotGain, 1.0f);
}

void HitSounds::groundHit(const core::vector3df& point)
{
    SoundSpace::playAt(asset::kGroundHitSound, point, kGroundReach, kGroundGain, 1.0f);
}

void HitSounds::killConfirmed(bool headShot)
{
    Sounds::play(headShot ? asset::kHeadShotConfirmSound : asset::kKillConfirmSound, false, nullptr,
                 nullptr, kConfirmGain, 1.0f, kAtListener);
}
