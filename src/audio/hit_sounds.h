#pragma once
// What a shot's hit sounds like, heard where it lands: a Vumo's death cry and
// the thud of its fall (with a bright crack on top for a head shot), or a
// soft thump of earth where the ground is hit; and, at the ears, the tick
// that confirms a kill.
#include <irrlicht.h>

class HitSounds
{
public:
    // A Vumo standing with its feet at `feet` has been killed.
    static void vumoKilled(const irr::core::vector3df& feet, bool headShot);
    static void groundHit(const irr::core::vector3df& point);
    // The kill's confirmation at the ears: the cry fades with distance and the
    // shot covers it, this tells the player at once, at any range.
    static void killConfirmed(bool headShot);
};
