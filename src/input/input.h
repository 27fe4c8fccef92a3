#pragma once
// The engine event receiver: keeps key and mouse buttons as level states and
// the last pressed key, for the game and the player to poll once per frame.
#include <irrlicht.h>

class Input : public irr::IEventReceiver
{
public:
    Input();
    virtual ~Input() {}
    virtual bool OnEvent(const irr::SEvent& event);

    // Puts lastKey back to "no key" and forgets the click (the game does this
    // after every frame).
    void clearLastKey();
    // Lets go of every key and button: the window went away, and the releases
    // that happen elsewhere never reach it.
    void releaseAll();

    bool keys[irr::KEY_KEY_CODES_COUNT];
    bool mouse[8]; // 0 left, 1 right, 2 middle
    irr::SEvent::SKeyInput lastKey;
    // A left press since the last clearLastKey: a quick click is pressed and
    // let go within one frame, which the level state in mouse[0] never shows.
    bool clicked;
};
