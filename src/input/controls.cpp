// The keys of the actions: the settings' bindings made into the keys the
// player's layout has now, and the layout watched while the game runs.
#include "controls.h"

#include "input.h"
#include "keyboard_layout.h"
#include "settings/settings.h"

using namespace irr;

namespace
{
const float kLayoutCheck = 1.0f; // seconds between looks at the layout
} // namespace

Controls::Controls(video::IVideoDriver* driver, Input& input) : driver(driver), input(input)
{
}

Controls::~Controls() = default;

EKEY_CODE Controls::boundKey(const KeyBinding& binding)
{
    if (!layout)
        layout.reset(new KeyboardLayout(driver->getExposedVideoData().OpenGLLinux.X11Display));
    return binding.place ? layout->at(binding.key) : binding.key;
}

void Controls::bindKeys(const Settings& settings)
{
    for (int action = 0; action < kActionCount; ++action)
        input.bound[action] = boundKey(settings.*actionKnob(action).binding);
    input.padEnabled = settings.gamepad;
}

void Controls::watchLayout(float dt, const Settings& settings)
{
    layoutCheck -= dt;
    if (layoutCheck > 0.0f)
        return;
    layoutCheck = kLayoutCheck;
    if (layout && layout->refresh())
    {
        // A key held across the switch is let go under its new name: the old
        // one would walk on for ever.
        for (bool& key : input.keys)
            key = false;
        bindKeys(settings);
    }
}
