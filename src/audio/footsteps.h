#pragma once
// The player's steps on the grass: one every stride of ground covered, so their
// rate follows the walking speed (half as fast when aiming), and none while
// standing. The feet take turns, and no two steps in a row sound the same.
#include <irrlicht.h>

class Footsteps
{
public:
    // How one step sounds.
    struct Step
    {
        const char* file;
        float pitch;
        float gain;
        float side; // -1 the left foot, +1 the right
    };

    // One frame of walking: `moved` is the ground the feet covered in it (0
    // when standing), `feet` where they are now, `right` a unit vector to the
    // walker's right.
    void walk(float moved, const irr::core::vector3df& feet, const irr::core::vector3df& right);

    // The sound of the step with this number.
    static Step step(int number);

    int steps = 0;
    float sinceStep = 0.0f; // ground covered since the last step
};
