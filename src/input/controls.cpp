// The keys of the actions: the settings' bindings made into the keys the
// player's layout has now, and the layout watched while the game runs.
#include "controls.h"

#include "input.h"
#include "keyboard_layout.h"
#include "settings/settings.h"
#include "text/translate.h"

#include <cstdio>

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
    return layout->keyOf(binding);
}

void Controls::bindKeys(const Settings& settings)
{
    EKEY_CODE before[kActionCount];
    KeyBinding inForce[kActionCount];
    for (int action = 0; action < kActionCount; ++action)
    {
        before[action] = input.bound[action];
        inForce[action] = settings.*actionKnob(action).binding;
        input.bound[action] = boundKey(inForce[action]);
    }
    // The file's bindings were checked on the layout of the start; a layout
    // switched since may put a key named in the file where a binding by place
    // now is (key_back = Z and place W, going French). The place keeps its
    // key, so the keys under the hand keep their shape, and the other action
    // takes its default until the layout changes again: settings stay as the
    // player wrote them. Of two places on one key the later action gives way.
    const Settings defaults;
    bool yielded[kActionCount] = {};
    for (;;)
    {
        int giving = -1, keeping = -1;
        for (int a = 0; a < kActionCount && giving < 0; ++a)
            for (int b = 0; b < kActionCount && giving < 0; ++b)
                if (a != b && !yielded[a] && input.bound[a] == input.bound[b] &&
                    input.bound[a] != kNoKeyCode && (!inForce[a].place || (inForce[b].place && a > b)))
                {
                    giving = a;
                    keeping = b;
                }
        if (giving < 0)
            break;
        const Knob& knob = actionKnob(giving);
        const std::string taken = bindingText(inForce[giving]);
        yielded[giving] = true;
        inForce[giving] = defaults.*knob.binding;
        input.bound[giving] = boundKey(inForce[giving]);
        if (input.bound[giving] != before[giving]) // said once, when it happens
            std::printf(tr("%s: %s is %s's on this keyboard (%s), using %s\n"), knob.key, taken.c_str(),
                        actionKnob(keeping).key, bindingText(inForce[keeping]).c_str(),
                        bindingText(inForce[giving]).c_str());
    }
    for (int action = 0; action < kActionCount; ++action)
        input.boundLabel[action] = inForce[action].place ? layout->label(inForce[action].key) : "";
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
