#pragma once
// What the player does in one step of the world's clock: how far the view
// turned, the walk, the aim and the trigger. The live game samples it from the
// input receiver once a frame; a replay gives back the steps as they were.
#include <irrlicht.h>

class Input;
struct Settings;

struct StepInput
{
    float yaw = 0.0f;   // degrees turned in this step, right positive
    float pitch = 0.0f; // degrees, down positive
    // The walk's tilt in 127ths, as a replay keeps it: keys give a whole 127.
    signed char forward = 0;
    signed char strafe = 0;
    bool fire = false; // held, or pressed since the step before
    bool aim = false;
    // The window was away and play paused: the world stands still in this
    // step, and a replay shows the pause where it was.
    bool paused = false;

    bool operator==(const StepInput& other) const;
    bool operator!=(const StepInput& other) const { return !(*this == other); }
};

// Turns the frames' input into steps: held states last for every step of a
// frame, while a press and the mouse's motion go to one step only, the first
// one the clock runs after them (a frame without steps hands them on).
class StepSampler
{
public:
    // Once a frame in play: what is held now, and the mouse's motion in pixels
    // and the presses since the last frame.
    void gather(const Input& input, const Settings& settings, const irr::core::vector3df& mouse);
    // The next step's input, for a step of dt seconds (the pad turns at a rate).
    StepInput take(float dt);
    // Forgets everything gathered: a game starts, or play goes on after a pause.
    void reset();

private:
    StepInput held;             // the frame's held states
    float padYawRate = 0.0f;    // degrees a second
    float padPitchRate = 0.0f;
    float owedYaw = 0.0f;       // the mouse's turn that no step has taken yet
    float owedPitch = 0.0f;
    bool owedFire = false;      // a press no step has taken yet
};
