/*
 * Turns engine vectors into the float triples OpenAL takes and passes them straight on to Sounds,
 * keeping no state of its own.
 */
#include "sound_space.h"

using namespace irr;

namespace
{
void toOpenAl(const core::vector3df& v, float* out)
{
    out[0] = v.X;
    out[1] = v.Y;
    out[2] = -v.Z;
}
} // namespace

void SoundSpace::listenFrom(const core::vector3df& eye, const core::vector3df& forward,
                            const core::vector3df& up)
{
    float position[3];
    float orientation[6]; // "at", then "up"
    toOpenAl(eye, position);
    toOpenAl(forward, orientation);
    toOpenAl(up, orientation + 3);
    Sounds::listener(position, orientation, nullptr);
}

SoundId SoundSpace::playAt(const char* file, const core::vector3df& point, float reach,
                           float gain, float pitch)
{
    float position[3];
    toOpenAl(point, position);
    SoundPlacement placement;
    // onListener stays false, so the position counts as a point in the world and not as an offset
    // from the ears.
    placement.reach = reach;
    return Sounds::play(file, false, position, nullptr, gain, pitch, placement);
}
