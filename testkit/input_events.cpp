/*
 * Builds engine events by value, one kind for keys and one for the mouse.
 */
#include "input_events.h"

using namespace irr;

SEvent keyEvent(EKEY_CODE key, bool pressedDown)
{
    // A plain local event starts with indeterminate fields, so those a receiver may read are set
    // one by one.
    SEvent event;
    event.EventType = EET_KEY_INPUT_EVENT;
    event.KeyInput.Key = key;
    event.KeyInput.PressedDown = pressedDown;
    event.KeyInput.Char = 0;
    event.KeyInput.Shift = false;
    event.KeyInput.Control = false;
    return event;
}

SEvent mouseEvent(EMOUSE_INPUT_EVENT what, s32 x, s32 y)
{
    SEvent event;
    event.EventType = EET_MOUSE_INPUT_EVENT;
    event.MouseInput.Event = what;
    event.MouseInput.X = x;
    event.MouseInput.Y = y;
    event.MouseInput.Wheel = 0;
    event.MouseInput.Shift = false;
    event.MouseInput.Control = false;
    event.MouseInput.ButtonStates = 0;
    return event;
}
