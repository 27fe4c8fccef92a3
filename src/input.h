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

    // Puts lastKey back to "no key" (the game does this after every frame).
    void clearLastKey();

    bool keys[irr::KEY_KEY_CODES_COUNT];
    bool mouse[8]; // 0 left, 1 right, 2 middle
    irr::SEvent::SKeyInput lastKey;
};
