#pragma once
// The engine event receiver: keeps keys, mouse buttons and the pad as level
// states ("is it held?") and as presses since the last frame ("was it
// pressed?"), so that a press and release that both fall between two frames
// still count once. The game and the player poll it once per frame; the
// actions (walking, firing, aiming) ask it through the keys bound to them.
#include "gamepad.h"

#include <irrlicht.h>

#include <string>

// What the player does with keys, buttons or the pad.
enum class Action
{
    Forward,
    Back,
    Left,
    Right,
    Fire,
    Aim,
};
const int kActionCount = 6;

class Input : public irr::IEventReceiver
{
public:
    Input();
    virtual ~Input() {}
    virtual bool OnEvent(const irr::SEvent& event);

    // Ends the frame: puts lastKey back to "no key" and forgets the presses
    // (the game does this after every frame).
    void clearLastKey();
    // Lets go of every key and button: the window went away, and the releases
    // that happen elsewhere never reach it.
    void releaseAll();

    // A key or a mouse button, the buttons under the engine's names
    // KEY_LBUTTON, KEY_RBUTTON and KEY_MBUTTON.
    bool held(irr::EKEY_CODE key) const;
    bool pressed(irr::EKEY_CODE key) const; // since the last frame, held or let go since
    // An action: its bound key, the arrow key of a walking direction unless
    // another action took it, and the pad's trigger or shoulder.
    bool held(Action action) const;
    bool pressed(Action action) const;

    bool keys[irr::KEY_KEY_CODES_COUNT];
    bool mouse[8]; // 0 left, 1 right, 2 middle
    irr::SEvent::SKeyInput lastKey;
    bool keyPressed[irr::KEY_KEY_CODES_COUNT]; // pressed since the last frame
    bool mousePressed[8];
    // The last key or button pressed this frame, kNoKeyCode when none: what a
    // player presses to bind it.
    irr::EKEY_CODE lastPress;

    //! The keys the actions are on now, from the settings and the keyboard's
    //! layout; the game keeps them current.
    irr::EKEY_CODE bound[kActionCount];
    //! What the keyboard prints on a bound key the engine has no name for
    //! (É in 2's place on a French layout), as UTF-8; empty for the others.
    std::string boundLabel[kActionCount];
    //! The first pad; reports are taken only while padEnabled (the setting).
    GamepadState pad;
    bool padEnabled;
    //! Key and mouse events so far, motion and the wheel too: a menu whose
    //! count stands has nothing new to show for its hands.
    unsigned long events = 0;
    //! While true, key and button events are kept from the GUI (a binding
    //! waits for its key: a Space must not also press the focused button).
    bool swallow;

private:
    void press(irr::EKEY_CODE key);
    void pressButton(int button, irr::EKEY_CODE key);
};
