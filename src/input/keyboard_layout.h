#pragma once
// Where keys sit, whatever they type: the keyboard's places named by the US
// key in them, and what each place types on the layout the player has now.
// The engine names a key by what it types (its X keysym), so on a French
// keyboard the key in W's place arrives as Z; a binding by place asks this
// which key that is today.
#include "key_names.h"

#include <irrlicht.h>

#include <string>

// The engine's key code for an X keysym the engine reports, as its X device
// maps it; kNoKeyCode for keysyms it has no code for.
irr::EKEY_CODE keyOfKeysym(unsigned long keysym);

class KeyboardLayout
{
public:
    // Reads the layout of the display (an X Display*); without one (the null
    // driver) every place types its US key.
    explicit KeyboardLayout(void* display = nullptr);
    // The layout of the player's X display as it is now, read over a
    // connection of its own that is closed again (before the game's window
    // opens); a US layout without a display. Never refreshed.
    static KeyboardLayout snapshot();

    // The key that the place of usKey types now; usKey itself for keys with
    // no place and places that type something the engine has no code for.
    irr::EKEY_CODE at(irr::EKEY_CODE usKey) const;
    // The key a binding means here: its place's key, or the key it names.
    irr::EKEY_CODE keyOf(const KeyBinding& binding) const;
    // Reads the layout again; true when any place types something else now.
    bool refresh();
    // Makes a place type another key, as a layout would (for tests).
    void setPlace(irr::EKEY_CODE usKey, irr::EKEY_CODE typed);
    // What the key in the place of usKey has printed on it, as UTF-8 in
    // capitals, where it types a character the engine has no key code for
    // ("É" for 2's place on a French layout); "" for every other place.
    const std::string& label(irr::EKEY_CODE usKey) const;
    void setLabel(irr::EKEY_CODE usKey, const std::string& text); // for tests

private:
    void* display;
    irr::EKEY_CODE typed[irr::KEY_KEY_CODES_COUNT];
    std::string labels[irr::KEY_KEY_CODES_COUNT];
};
