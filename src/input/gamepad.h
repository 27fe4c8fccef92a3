#pragma once
// A gamepad as Linux's pad driver reports the common layout (an Xbox-style
// pad): axes 0 and 1 the left stick, 3 and 4 the right, 2 and 5 the left and
// right triggers (at rest at the bottom of their range); buttons 4 and 5 the
// shoulders, 6 Back, 7 Start. The engine polls it once a frame.
#include <irrlicht.h>

namespace pad
{
const int kLeftX = 0, kLeftY = 1, kLeftTrigger = 2, kRightX = 3, kRightY = 4, kRightTrigger = 5;
const int kLeftShoulder = 4, kRightShoulder = 5, kBack = 6, kStart = 7;

// A stick's axis as a tilt from -1 to 1: nothing inside the dead zone (a
// share of the full tilt, where a worn stick rests), then rising from 0 at
// its edge to 1 at the stop, so that no speed is out of reach.
float tilt(irr::s16 raw, float deadZone);
// Degrees a second that a tilt turns the view: the square of the tilt times
// the speed at full tilt, so that a small tilt aims finely.
float turnRate(float tilt, float speed);
// A trigger pulled far enough to count as a press.
bool triggerPulled(irr::s16 raw);
} // namespace pad

// The state of the first pad, kept by the event receiver from the engine's
// once-a-frame reports.
struct GamepadState
{
    bool present = false; // a report came
    irr::s16 axes[irr::SEvent::SJoystickEvent::NUMBER_OF_AXES] = {};
    irr::u32 buttons = 0;
    irr::u32 buttonsPressed = 0; // went down since the last frame
    bool firePulled = false, aimPulled = false;   // the triggers or shoulders, held
    bool firePressed = false, aimPressed = false; // went down since the last frame
    bool leftTriggerLive = false, rightTriggerLive = false; // seen at rest: the pad has it

    // Takes one report; presses add up until forgetPresses.
    void take(const irr::SEvent::SJoystickEvent& event);
    void forgetPresses();
};

// Opens the pads the engine finds at start-up; one line names each, none is
// said when there is none.
void openGamepads(irr::IrrlichtDevice* device);
