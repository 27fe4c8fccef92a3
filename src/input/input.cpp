#include "input.h"

using namespace irr;

namespace
{
// The key code that stands for "no key pressed this frame".
const EKEY_CODE kNoKey = static_cast<EKEY_CODE>(0xFE);
} // namespace

Input::Input()
{
    lastKey = SEvent::SKeyInput();
    releaseAll();
}

void Input::clearLastKey()
{
    lastKey.Key = kNoKey;
    lastKey.Char = 0;
    clicked = false;
}

void Input::releaseAll()
{
    for (bool& key : keys)
        key = false;
    for (bool& button : mouse)
        button = false;
    clearLastKey();
}

bool Input::OnEvent(const SEvent& event)
{
    if (event.EventType == EET_KEY_INPUT_EVENT)
    {
        const SEvent::SKeyInput& key = event.KeyInput;
        // Key codes come from the engine and stay below the table size, but a
        // synthesized event must not write past it.
        if (static_cast<unsigned>(key.Key) < KEY_KEY_CODES_COUNT)
            keys[key.Key] = key.PressedDown;
        if (key.PressedDown)
            lastKey = key;
    }
    else if (event.EventType == EET_MOUSE_INPUT_EVENT)
    {
        switch (event.MouseInput.Event)
        {
        case EMIE_LMOUSE_PRESSED_DOWN: mouse[0] = clicked = true; break;
        case EMIE_LMOUSE_LEFT_UP: mouse[0] = false; break;
        case EMIE_RMOUSE_PRESSED_DOWN: mouse[1] = true; break;
        case EMIE_RMOUSE_LEFT_UP: mouse[1] = false; break;
        case EMIE_MMOUSE_PRESSED_DOWN: mouse[2] = true; break;
        case EMIE_MMOUSE_LEFT_UP: mouse[2] = false; break;
        default: break;
        }
    }
    return false;
}
