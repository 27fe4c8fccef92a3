#include "keyboard_layout.h"

#include "key_names.h"

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/keysym.h>

using namespace irr;

namespace
{
struct Place
{
    EKEY_CODE usKey;
    int keycode;
};

// The main block of a US keyboard in X's evdev key codes, row by row.
const Place kPlaces[] = {
    {KEY_KEY_1, 10}, {KEY_KEY_2, 11}, {KEY_KEY_3, 12}, {KEY_KEY_4, 13}, {KEY_KEY_5, 14},
    {KEY_KEY_6, 15}, {KEY_KEY_7, 16}, {KEY_KEY_8, 17}, {KEY_KEY_9, 18}, {KEY_KEY_0, 19},
    {KEY_MINUS, 20}, {KEY_PLUS, 21},
    {KEY_KEY_Q, 24}, {KEY_KEY_W, 25}, {KEY_KEY_E, 26}, {KEY_KEY_R, 27}, {KEY_KEY_T, 28},
    {KEY_KEY_Y, 29}, {KEY_KEY_U, 30}, {KEY_KEY_I, 31}, {KEY_KEY_O, 32}, {KEY_KEY_P, 33},
    {KEY_OEM_4, 34}, {KEY_OEM_6, 35},
    {KEY_KEY_A, 38}, {KEY_KEY_S, 39}, {KEY_KEY_D, 40}, {KEY_KEY_F, 41}, {KEY_KEY_G, 42},
    {KEY_KEY_H, 43}, {KEY_KEY_J, 44}, {KEY_KEY_K, 45}, {KEY_KEY_L, 46}, {KEY_OEM_1, 47},
    {KEY_OEM_7, 48}, {KEY_OEM_3, 49}, {KEY_OEM_5, 51},
    {KEY_KEY_Z, 52}, {KEY_KEY_X, 53}, {KEY_KEY_C, 54}, {KEY_KEY_V, 55}, {KEY_KEY_B, 56},
    {KEY_KEY_N, 57}, {KEY_KEY_M, 58}, {KEY_COMMA, 59}, {KEY_PERIOD, 60}, {KEY_OEM_2, 61},
};

// Punctuation keysyms and the codes the engine's X device gives them
// (measured under Xvfb: the engine reports "=" and "+" alike as KEY_PLUS).
const struct
{
    unsigned long keysym;
    EKEY_CODE key;
} kPunctuation[] = {
    {XK_comma, KEY_COMMA},       {XK_period, KEY_PERIOD},       {XK_minus, KEY_MINUS},
    {XK_equal, KEY_PLUS},        {XK_plus, KEY_PLUS},           {XK_semicolon, KEY_OEM_1},
    {XK_slash, KEY_OEM_2},       {XK_grave, KEY_OEM_3},         {XK_bracketleft, KEY_OEM_4},
    {XK_backslash, KEY_OEM_5},   {XK_bracketright, KEY_OEM_6},  {XK_apostrophe, KEY_OEM_7},
};
} // namespace

bool hasPlace(EKEY_CODE usKey)
{
    return placeKeycode(usKey) != 0;
}

int placeKeycode(EKEY_CODE usKey)
{
    for (const Place& place : kPlaces)
        if (place.usKey == usKey)
            return place.keycode;
    return 0;
}

EKEY_CODE keyOfKeysym(unsigned long keysym)
{
    if (keysym >= XK_a && keysym <= XK_z)
        return static_cast<EKEY_CODE>(KEY_KEY_A + (keysym - XK_a));
    if (keysym >= XK_A && keysym <= XK_Z)
        return static_cast<EKEY_CODE>(KEY_KEY_A + (keysym - XK_A));
    if (keysym >= XK_0 && keysym <= XK_9)
        return static_cast<EKEY_CODE>(KEY_KEY_0 + (keysym - XK_0));
    for (const auto& entry : kPunctuation)
        if (entry.keysym == keysym)
            return entry.key;
    return kNoKeyCode;
}

KeyboardLayout::KeyboardLayout(void* display) : display(display)
{
    for (int i = 0; i < KEY_KEY_CODES_COUNT; ++i)
        typed[i] = static_cast<EKEY_CODE>(i);
    refresh();
}

EKEY_CODE KeyboardLayout::at(EKEY_CODE usKey) const
{
    return static_cast<unsigned>(usKey) < KEY_KEY_CODES_COUNT ? typed[usKey] : usKey;
}

void KeyboardLayout::setPlace(EKEY_CODE usKey, EKEY_CODE key)
{
    typed[usKey] = key;
}

bool KeyboardLayout::refresh()
{
    if (!display)
        return false;
    Display* x = static_cast<Display*>(display);
    // The group the player switched to (a second layout), as the engine's own
    // look-up of each key event uses it.
    XkbStateRec state;
    const int group = XkbGetState(x, XkbUseCoreKbd, &state) == Success ? state.group : 0;
    bool changed = false;
    for (const Place& place : kPlaces)
    {
        KeySym keysym = XkbKeycodeToKeysym(x, static_cast<KeyCode>(place.keycode), group, 0);
        if (keysym == NoSymbol && group != 0)
            keysym = XkbKeycodeToKeysym(x, static_cast<KeyCode>(place.keycode), 0, 0);
        EKEY_CODE key = keyOfKeysym(keysym);
        if (key == kNoKeyCode)
            key = place.usKey;
        changed = changed || typed[place.usKey] != key;
        typed[place.usKey] = key;
    }
    return changed;
}
