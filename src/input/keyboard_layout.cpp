#include "keyboard_layout.h"

#include "key_names.h"

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/keysym.h>

using namespace irr;

namespace
{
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

// What a key types without a modifier in the group, or in the first group
// where the key has no symbol in that one.
KeySym keysymAt(XkbDescPtr map, int keycode, int group)
{
    if (keycode < map->min_key_code || keycode > map->max_key_code)
        return NoSymbol;
    const KeyCode code = static_cast<KeyCode>(keycode);
    const int groups = XkbKeyNumGroups(map, code);
    if (groups == 0)
        return NoSymbol;
    KeySym keysym = group < groups ? XkbKeySymEntry(map, code, 0, group) : NoSymbol;
    if (keysym == NoSymbol)
        keysym = XkbKeySymEntry(map, code, 0, 0);
    return keysym;
}
} // namespace

// Both cases of a letter give the same key, since key codes know no case. A symbol outside these
// ranges and the punctuation table gives kNoKeyCode, which refresh replaces with the US key.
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

namespace
{
// A lower-case letter's capital, as a key cap prints it: Latin-1, Latin
// Extended-A, Greek and Cyrillic.
unsigned capitalOf(unsigned c)
{
    if ((c >= 'a' && c <= 'z') || (c >= 0xE0 && c <= 0xFE && c != 0xF7) ||
        (c >= 0x3B1 && c <= 0x3C9 && c != 0x3C2) || (c >= 0x430 && c <= 0x44F))
        return c - 0x20;
    if (c >= 0x450 && c <= 0x45F)
        return c - 0x50;
    // Latin Extended-A pairs its capitals and small letters; the capital is
    // even in most runs, odd in two.
    const bool oddCapitals = (c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E);
    const bool paired = (c >= 0x100 && c <= 0x137) || (c >= 0x14A && c <= 0x177) || oddCapitals;
    if (paired && (c % 2 == 1) != oddCapitals)
        return c - 1;
    return c;
}

std::string utf8(unsigned c)
{
    std::string out;
    if (c < 0x80)
        out += static_cast<char>(c);
    else if (c < 0x800)
        out += {static_cast<char>(0xC0 | (c >> 6)), static_cast<char>(0x80 | (c & 0x3F))};
    else
        out += {static_cast<char>(0xE0 | (c >> 12)), static_cast<char>(0x80 | ((c >> 6) & 0x3F)),
                static_cast<char>(0x80 | (c & 0x3F))};
    return out;
}

// The printed label of a keysym that types a character: the Latin-1 keysyms
// are their characters, the Unicode ones carry theirs.
std::string labelOfKeysym(unsigned long keysym)
{
    unsigned c = 0;
    if ((keysym >= 0xA1 && keysym <= 0xFF))
        c = static_cast<unsigned>(keysym);
    else if (keysym >= 0x10000A0 && keysym <= 0x100FFFF)
        c = static_cast<unsigned>(keysym - 0x1000000);
    return c ? utf8(capitalOf(c)) : "";
}
} // namespace

KeyboardLayout::KeyboardLayout(void* display) : display(display)
{
    // Every key starts as itself, so keys outside kKeyPlaces, and all keys when there is no
    // display, still give a usable answer. This must come before refresh, which compares with the
    // old entries.
    for (int i = 0; i < KEY_KEY_CODES_COUNT; ++i)
        typed[i] = static_cast<EKEY_CODE>(i);
    refresh();
}

KeyboardLayout KeyboardLayout::snapshot()
{
    Display* x = XOpenDisplay(nullptr);
    if (!x)
        return KeyboardLayout();
    KeyboardLayout layout(x);
    layout.display = nullptr; // what it read stays; the connection goes
    XCloseDisplay(x);
    return layout;
}

EKEY_CODE KeyboardLayout::keyOf(const KeyBinding& binding) const
{
    return binding.place ? at(binding.key) : binding.key;
}

EKEY_CODE KeyboardLayout::at(EKEY_CODE usKey) const
{
    return static_cast<unsigned>(usKey) < KEY_KEY_CODES_COUNT ? typed[usKey] : usKey;
}

void KeyboardLayout::setPlace(EKEY_CODE usKey, EKEY_CODE key)
{
    typed[usKey] = key;
}

const std::string& KeyboardLayout::label(EKEY_CODE usKey) const
{
    static const std::string none;
    return static_cast<unsigned>(usKey) < KEY_KEY_CODES_COUNT ? labels[usKey] : none;
}

void KeyboardLayout::setLabel(EKEY_CODE usKey, const std::string& text)
{
    labels[usKey] = text;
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
    // The server's map as it is now: the connection's own copy is brought up
    // to date only by events the game never reads, and so missed a switch.
    XkbDescPtr map = XkbGetMap(x, XkbKeyTypesMask | XkbKeySymsMask, XkbUseCoreKbd);
    if (!map)
        return false;
    bool changed = false;
    for (int i = 0; i < kKeyPlaceCount; ++i)
    {
        const KeyPlace& place = kKeyPlaces[i];
        const KeySym keysym = keysymAt(map, place.keycode, group);
        EKEY_CODE key = keyOfKeysym(keysym);
        labels[place.usKey] = key == kNoKeyCode ? labelOfKeysym(keysym) : "";
        if (key == kNoKeyCode)
            key = place.usKey;
        changed = changed || typed[place.usKey] != key;
        typed[place.usKey] = key;
    }
    XkbFreeKeyboard(map, 0, True);
    return changed;
}
