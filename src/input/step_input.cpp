#include "step_input.h"

#include "input.h"
#include "settings/settings.h"

#include <cmath>

using namespace irr;

namespace
{
const float kPitchPerPixel = 0.3f;
const float kYawPerPixel = 0.2f;

float heldValue(const Input& input, Action action)
{
    return input.held(action) ? 1.0f : 0.0f;
}

signed char tilt127(float tilt)
{
    return static_cast<signed char>(std::lround(core::clamp(tilt, -1.0f, 1.0f) * 127.0f));
}
} // namespace

bool StepInput::operator==(const StepInput& other) const
{
    return yaw == other.yaw && pitch == other.pitch && forward == other.forward &&
           strafe == other.strafe && fire == other.fire && aim == other.aim &&
           paused == other.paused;
}

void StepSampler::gather(const Input& input, const Settings& settings, const core::vector3df& mouse)
{
    // Keys walk at full pace; the left stick at its tilt (up is forward).
    const GamepadState& pad = input.pad;
    held.forward = tilt127(heldValue(input, Action::Forward) - heldValue(input, Action::Back) -
                           pad::tilt(pad.axes[pad::kLeftY], settings.gamepadDeadZone));
    held.strafe = tilt127(heldValue(input, Action::Right) - heldValue(input, Action::Left) +
                          pad::tilt(pad.axes[pad::kLeftX], settings.gamepadDeadZone));
    held.aim = input.held(Action::Aim);
    held.fire = input.held(Action::Fire);
    // A click shorter than a frame is a press the held state never shows.
    owedFire = owedFire || input.pressed(Action::Fire);

    // The player's sensitivity scales both turn rates; inverting flips the pitch.
    // The mouse turns by the way it went, the right stick at a rate.
    const float pitchPerPixel =
        kPitchPerPixel * settings.mouseSensitivity * (settings.invertMouse ? -1.0f : 1.0f);
    owedPitch += pitchPerPixel * mouse.Y;
    owedYaw += kYawPerPixel * settings.mouseSensitivity * mouse.X;
    padPitchRate = pad::turnRate(pad::tilt(pad.axes[pad::kRightY], settings.gamepadDeadZone),
                                 settings.gamepadLookSpeed) *
                   (settings.gamepadInvert ? -1.0f : 1.0f);
    padYawRate = pad::turnRate(pad::tilt(pad.axes[pad::kRightX], settings.gamepadDeadZone),
                               settings.gamepadLookSpeed);
}

StepInput StepSampler::take(float dt)
{
    StepInput step = held;
    step.fire = held.fire || owedFire;
    step.yaw = owedYaw + padYawRate * dt;
    step.pitch = owedPitch + padPitchRate * dt;
    owedFire = false;
    owedYaw = 0.0f;
    owedPitch = 0.0f;
    return step;
}

void StepSampler::reset()
{
    *this = StepSampler();
}
