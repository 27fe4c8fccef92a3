#pragma once
// The names of keys and mouse buttons as a player reads and writes them
// ("W", "Up", "Space", "Mouse1"), both ways, and a binding of an action to a
// key: by what the key types, or by where it sits on the keyboard.
#include <irrlicht.h>

#include <string>

// The engine's code for "no key": no key event ever carries it.
const irr::EKEY_CODE kNoKeyCode = irr::KEY_KEY_CODES_COUNT;

// The key's name, as the settings file and the panel write it; "" when the
// game has no name for it. Mouse buttons are the engine's KEY_LBUTTON (Mouse1),
// KEY_RBUTTON (Mouse2) and KEY_MBUTTON (Mouse3).
std::string keyName(irr::EKEY_CODE key);
// The key a name stands for, in any case, or one of a few other spellings
// ("Return", "Esc", ",", "Ctrl"); kNoKeyCode when the name is no key's.
irr::EKEY_CODE keyFromName(const std::string& name);
bool isMouseButton(irr::EKEY_CODE key);

// What an action is bound to: the key that types a name on the player's
// layout, a mouse button, or the key in the place where a key sits on a US
// keyboard, whatever the layout makes it type ("place W": Z on a French
// keyboard, W on a German one, Comma on Dvorak).
struct KeyBinding
{
    irr::EKEY_CODE key = kNoKeyCode;
    bool place = false; // key names the US key whose place is meant

    bool operator==(const KeyBinding& other) const
    {
        return key == other.key && place == other.place;
    }
    bool operator!=(const KeyBinding& other) const { return !(*this == other); }
};

// The places of the main block of a US keyboard (letters, digits,
// punctuation), each named by the US key in it, with its X key code (evdev
// numbering, as X servers use on Linux).
struct KeyPlace
{
    irr::EKEY_CODE usKey;
    int keycode;
};
extern const KeyPlace kKeyPlaces[];
extern const int kKeyPlaceCount;
bool hasPlace(irr::EKEY_CODE usKey);
int placeKeycode(irr::EKEY_CODE usKey); // 0 for a key with no place

// "W", "Mouse1", "place W".
std::string bindingText(const KeyBinding& binding);
// Reads a binding; "" when taken, else why not ("\"Foo\" is no key", "Escape is
// kept for the menu"), leaving binding as it was.
std::string readBinding(const std::string& text, KeyBinding& binding);
// The same reading, saying only which fault it found, for a line that says it
// in the player's words; named receives the key the text names, if any.
enum class BindingFault
{
    None,
    Nothing,
    NoKey,
    MenuKey,
    NoPlace,
};
BindingFault checkBinding(const std::string& text, KeyBinding& binding,
                          irr::EKEY_CODE* named = nullptr);
// Keys no action may take: the menu needs them.
bool isReservedKey(irr::EKEY_CODE key);
