#include "input.h"

#include "key_names.h"

using namespace irr;

namespace
{
// The key code that stands for "no key pressed this frame".
const EKEY_CODE kNoKey = static_cast<EKEY_CODE>(0xFE);

// The arrow keys walk beside the bound keys.
const EKEY_CODE kArrows[] = {KEY_UP, KEY_DOWN, KEY_LEFT, KEY_RIGHT};

int buttonIndex(EKEY_CODE key)
{
    switch (key)
    {
    case KEY_LBUTTON: return 0;
    case KEY_RBUTTON: return 1;
    case KEY_MBUTTON: return 2;
    default: return -1;
    }
}
} // namespace

Input::Input() : padEnabled(true), swallow(false)
{
    lastKey = SEvent::SKeyInput();
    bound[static_cast<int>(Action::Forward)] = KEY_KEY_W;
    bound[static_cast<int>(Action::Back)] = KEY_KEY_S;
    bound[static_cast<int>(Action::Left)] = KEY_KEY_A;
    bound[static_cast<int>(Action::Right)] = KEY_KEY_D;
    bound[static_cast<int>(Action::Fire)] = KEY_LBUTTON;
    bound[static_cast<int>(Action::Aim)] = KEY_RBUTTON;
    releaseAll();
}

void Input::clearLastKey()
{
    lastKey.Key = kNoKey;
    lastKey.Char = 0;
    for (bool& key : keyPressed)
        key = false;
    for (bool& button : mousePressed)
        button = false;
    lastPress = kNoKeyCode;
    pad.forgetPresses();
}

void Input::releaseAll()
{
    for (bool& key : keys)
        key = false;
    for (bool& button : mouse)
        button = false;
    pad = GamepadState();
    clearLastKey();
}

void Input::press(EKEY_CODE key)
{
    const int button = buttonIndex(key);
    if (button >= 0)
        mousePressed[button] = true;
    else
        keyPressed[key] = true;
    lastPress = key;
}

void Input::pressButton(int button, EKEY_CODE key)
{
    // A second press without a release between (one lost while the window
    // was away) is no new click.
    if (!mouse[button])
        press(key);
    mouse[button] = true;
}

bool Input::held(EKEY_CODE key) const
{
    const int button = buttonIndex(key);
    if (button >= 0)
        return mouse[button];
    return static_cast<unsigned>(key) < KEY_KEY_CODES_COUNT && keys[key];
}

bool Input::pressed(EKEY_CODE key) const
{
    const int button = buttonIndex(key);
    if (button >= 0)
        return mousePressed[button];
    return static_cast<unsigned>(key) < KEY_KEY_CODES_COUNT && keyPressed[key];
}

bool Input::held(Action action) const
{
    const int a = static_cast<int>(action);
    if (held(bound[a]))
        return true;
    if (action == Action::Fire)
        return pad.firePulled;
    if (action == Action::Aim)
        return pad.aimPulled;
    const EKEY_CODE arrow = kArrows[a];
    for (EKEY_CODE key : bound)
        if (key == arrow)
            return false; // bound to another action: it does that only
    return keys[arrow];
}

bool Input::pressed(Action action) const
{
    const int a = static_cast<int>(action);
    if (pressed(bound[a]))
        return true;
    if (action == Action::Fire)
        return pad.firePressed;
    if (action == Action::Aim)
        return pad.aimPressed;
    return false;
}

bool Input::OnEvent(const SEvent& event)
{
    if (event.EventType == EET_KEY_INPUT_EVENT || event.EventType == EET_MOUSE_INPUT_EVENT)
        ++events;
    if (event.EventType == EET_KEY_INPUT_EVENT)
    {
        const SEvent::SKeyInput& key = event.KeyInput;
        // Key codes come from the engine and stay below the table size, but a
        // synthesized event must not write past it.
        if (static_cast<unsigned>(key.Key) < KEY_KEY_CODES_COUNT)
        {
            // The engine repeats a held key's press: only the first counts.
            if (key.PressedDown && !keys[key.Key])
                press(key.Key);
            keys[key.Key] = key.PressedDown;
        }
        if (key.PressedDown)
            lastKey = key;
        return swallow;
    }
    if (event.EventType == EET_MOUSE_INPUT_EVENT)
    {
        switch (event.MouseInput.Event)
        {
        case EMIE_LMOUSE_PRESSED_DOWN: pressButton(0, KEY_LBUTTON); break;
        case EMIE_LMOUSE_LEFT_UP: mouse[0] = false; break;
        case EMIE_RMOUSE_PRESSED_DOWN: pressButton(1, KEY_RBUTTON); break;
        case EMIE_RMOUSE_LEFT_UP: mouse[1] = false; break;
        case EMIE_MMOUSE_PRESSED_DOWN: pressButton(2, KEY_MBUTTON); break;
        case EMIE_MMOUSE_LEFT_UP: mouse[2] = false; break;
        default: return false; // motion and the wheel are the GUI's as ever
        }
        return swallow;
    }
    if (event.EventType == EET_JOYSTICK_INPUT_EVENT && padEnabled &&
        event.JoystickEvent.Joystick == 0)
    {
        pad.take(event.JoystickEvent);
        // Start is Enter and Back is Escape: play, resume, end, quit.
        if (pad.buttonsPressed & (1u << pad::kStart))
            keyPressed[KEY_RETURN] = true;
        if (pad.buttonsPressed & (1u << pad::kBack))
            keyPressed[KEY_ESCAPE] = true;
    }
    return false;
}
