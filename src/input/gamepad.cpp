#include "gamepad.h"
#include "text/translate.h"

#include <cmath>
#include <cstdio>

using namespace irr;

namespace
{
const float kFullTilt = 32767.0f;
// Triggers rest at -32767 and the pad driver spreads their travel over the
// whole range; past a quarter of the way counts (a pad whose triggers rest at
// 0 then needs a little more than half).
const s16 kTriggerPress = -16384;
} // namespace

float pad::tilt(s16 raw, float deadZone)
{
    const float value = core::clamp(static_cast<float>(raw) / kFullTilt, -1.0f, 1.0f);
    const float size = std::fabs(value);
    if (size <= deadZone || deadZone >= 1.0f)
        return 0.0f;
    return std::copysign((size - deadZone) / (1.0f - deadZone), value);
}

float pad::turnRate(float tilt, float speed)
{
    return tilt * std::fabs(tilt) * speed;
}

bool pad::triggerPulled(s16 raw)
{
    return raw > kTriggerPress;
}

void GamepadState::take(const SEvent::SJoystickEvent& event)
{
    // Axes a pad lacks read 0: a pad with no triggers must not fire at once,
    // so a trigger counts only once it has been seen at rest.
    const bool wasFire = firePulled, wasAim = aimPulled;
    for (int i = 0; i < SEvent::SJoystickEvent::NUMBER_OF_AXES; ++i)
        axes[i] = event.Axis[i];
    leftTriggerLive = leftTriggerLive || event.Axis[pad::kLeftTrigger] < kTriggerPress;
    rightTriggerLive = rightTriggerLive || event.Axis[pad::kRightTrigger] < kTriggerPress;
    buttonsPressed |= event.ButtonStates & ~buttons;
    buttons = event.ButtonStates;
    present = true;
    firePulled = event.IsButtonPressed(pad::kRightShoulder) ||
                 (rightTriggerLive && pad::triggerPulled(event.Axis[pad::kRightTrigger]));
    aimPulled = event.IsButtonPressed(pad::kLeftShoulder) ||
                (leftTriggerLive && pad::triggerPulled(event.Axis[pad::kLeftTrigger]));
    firePressed = firePressed || (firePulled && !wasFire);
    aimPressed = aimPressed || (aimPulled && !wasAim);
}

void GamepadState::forgetPresses()
{
    buttonsPressed = 0;
    firePressed = aimPressed = false;
}

void openGamepads(IrrlichtDevice* device)
{
    core::array<SJoystickInfo> pads;
    if (!device->activateJoysticks(pads))
        return;
    for (u32 i = 0; i < pads.size(); ++i)
        std::printf(tr("Gamepad: %s (%u axes, %u buttons)\n"), pads[i].Name.c_str(), pads[i].Axes,
                    pads[i].Buttons);
}
