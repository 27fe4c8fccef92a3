#pragma once
// The game's world as OpenAL hears it. The engine's axes are left-handed and
// OpenAL's right-handed, so every point and direction changes the sign of z on
// its way in; without that, a Vumo on the player's right would be heard on
// the left.
#include "sound.h"

#include <irrlicht.h>

class SoundSpace
{
public:
    // Puts the ears at the eye, facing `forward`, with `up` above them.
    static void listenFrom(const irr::core::vector3df& eye, const irr::core::vector3df& forward,
                           const irr::core::vector3df& up);
    // Plays an effect once at a point of the world, at full gain within
    // `reach` units (see SoundPlacement).
    static SoundId playAt(const char* file, const irr::core::vector3df& point, float reach,
                          float gain, float pitch);
};
