#pragma once
// The keys of the actions: the settings' bindings made into the keys the
// player's keyboard layout has now, and the layout watched while the game runs.
#include <irrlicht.h>

#include <memory>
#include <utility>

class Input;
class KeyboardLayout;
struct KeyBinding;
struct Settings;

class Controls
{
public:
    Controls(irr::video::IVideoDriver* driver, Input& input);
    ~Controls();
    Controls(const Controls&) = delete;
    Controls& operator=(const Controls&) = delete;

    // The key a binding means on the layout the player has now.
    irr::EKEY_CODE boundKey(const KeyBinding& binding);
    // Puts the settings' bindings and the pad's switch into the input receiver.
    void bindKeys(const Settings& settings);
    // Looks at the keyboard's layout once a second and binds the keys again
    // when it changed: a binding by place follows the player's switch.
    void watchLayout(float dt, const Settings& settings);
    //! The layout the keys are bound on, null before the first boundKey.
    KeyboardLayout* keyboardLayout() const { return layout.get(); }
    // Binds on this layout from now on, in place of the window's: a game on
    // the null driver reading a real X server's layout (tests).
    void useLayout(std::unique_ptr<KeyboardLayout> read) { layout = std::move(read); }

private:
    //! engine; from the Game, valid while main's device lives.
    irr::video::IVideoDriver* driver;
    //! main's event receiver, which outlives the Game.
    Input& input;
    //! Made by the first boundKey from the window's X display (none on the
    //! null driver: every place types its US key).
    std::unique_ptr<KeyboardLayout> layout;
    //! Seconds until watchLayout looks at the layout again.
    float layoutCheck = 0.0f;
};
