// The keys of the actions: the settings' bindings made into the keys the
// player's layout has now, and the layout watched while the game runs.
#include "game.h"

#include "input/input.h"
#include "input/keyboard_layout.h"

using namespace irr;

namespace
{
const float kLayoutCheck = 1.0f; // seconds between looks at the layout
} // namespace

EKEY_CODE Game::boundKey(const KeyBinding& binding)
{
    if (!layout)
        layout = new KeyboardLayout(driver->getExposedVideoData().OpenGLLinux.X11Display);
    return binding.place ? layout->at(binding.key) : binding.key;
}

void Game::bindKeys()
{
    for (int action = 0; action < kActionCount; ++action)
    {
        const KeyBinding& binding = settings.*actionKnob(action).binding;
        input->bound[action] = boundKey(binding);
        input->boundLabel[action] = binding.place ? layout->label(binding.key) : "";
    }
    input->padEnabled = settings.gamepad;
}

void Game::watchLayout(float dt)
{
    layoutCheck -= dt;
    if (layoutCheck > 0.0f)
        return;
    layoutCheck = kLayoutCheck;
    if (layout && layout->refresh())
    {
        // A key held across the switch is let go under its new name: the old
        // one would walk on for ever.
        for (bool& key : input->keys)
            key = false;
        bindKeys();
    }
}
