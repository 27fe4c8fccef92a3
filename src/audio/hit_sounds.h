#pragma once
// What a shot's hit sounds like, heard where it lands: a Vumo's death cry and
// the thud of its fall (with a bright crack on top for a head shot), or a
// soft thump of earth where the ground is hit.
#include <irrlicht.h>

class HitSounds
{
public:
    // A Vumo standing with its feet at `feet` has been killed.
    static void vumoKilled(const irr::core::vector3df& feet, bool headShot);
    static void groundHit(const irr::core::vector3df& point);
};
