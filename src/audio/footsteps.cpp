#include "footsteps.h"

#include "files/asset_files.h"
#include "sound_space.h"
#include "world/random.h"

#include <cmath>

using namespace irr;

namespace
{
const float kStride = 3.2f;    // ground between two steps: about three a second at full pace
const float kSetOff = 0.4f;    // ground before the first step after standing
const float kFootApart = 0.25f; // each foot's distance from the middle
const float kGain = 0.2f;
const float kReach = 2.0f;       // the ears' height over the feet: no fading by distance
const float kPitchSpread = 0.12f; // from 6 % lower to 6 % higher
const float kGainSpread = 0.15f;
const int kTakes = sizeof asset::kStepSounds / sizeof asset::kStepSounds[0];
} // namespace

void Footsteps::walk(float moved, const core::vector3df& feet, const core::vector3df& right)
{
    if (moved <= 0.0f)
    {
        // Standing: the next walk starts with a step after a few paces.
        sinceStep = kStride - kSetOff;
        return;
    }
    sinceStep += moved;
    if (sinceStep < kStride)
        return;
    // A long frame covers several strides, but one step is all it sounds.
    sinceStep = std::fmod(sinceStep, kStride);
    const Step sound = step(steps++);
    SoundSpace::playAt(sound.file, feet + right * (sound.side * kFootApart), kReach, sound.gain,
                       sound.pitch);
}

Footsteps::Step Footsteps::step(int number)
{
    Step sound;
    // The takes go round in order, even ones for the left foot and odd ones
    // for the right, so a take never follows itself.
    sound.file = asset::kStepSounds[number % kTakes];
    sound.side = number % 2 == 0 ? -1.0f : 1.0f;
    const unsigned int n = static_cast<unsigned int>(number);
    sound.pitch = 1.0f + kPitchSpread * (hashedUnit(2 * n) - 0.5f);
    sound.gain = kGain * (1.0f - kGainSpread * hashedUnit(2 * n + 1));
    return sound;
}
