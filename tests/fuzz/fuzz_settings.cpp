// The settings file: any text reads into settings within their ranges, every
// problem names a line of the file, and saving keeps each line it does not
// change and reads back as exactly the settings saved.
#include "input/input.h"
#include "settings/settings_file.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace
{
const char* const kSpace = " \t\r\f\v";

// The line sets one of our knobs: not a comment, and a known key before '='.
bool holdsSetting(const std::string& line)
{
    const size_t first = line.find_first_not_of(kSpace);
    const size_t equals = line.find('=');
    if (first == std::string::npos || line[first] == '#' || equals == std::string::npos)
        return false;
    std::string key = line.substr(0, equals);
    key.erase(0, key.find_first_not_of(kSpace));
    key.erase(key.find_last_not_of(kSpace) + 1);
    return findKnob(key) != nullptr;
}

void check(bool condition)
{
    if (!condition)
        std::abort();
}

void checkInRange(const Settings& settings)
{
    for (int i = 0; i < kKnobCount; ++i)
    {
        const Knob& knob = kKnobs[i];
        if (knob.type == KnobType::Number)
            check(settings.*knob.number >= knob.minimum && settings.*knob.number <= knob.maximum);
    }
    check(settings.detail >= 0 && settings.detail <= 3);
    check(settings.width >= kMinWidth && settings.width <= kMaxSide);
    check(settings.height >= kMinHeight && settings.height <= kMaxSide);
    // No two actions on one key, and every binding reads back as itself.
    for (int a = 0; a < kActionCount; ++a)
    {
        const KeyBinding& binding = settings.*actionKnob(a).binding;
        KeyBinding again;
        check(readBinding(bindingText(binding), again).empty() && again == binding);
        for (int b = a + 1; b < kActionCount; ++b)
            check(!sameKey(binding, settings.*actionKnob(b).binding));
    }
}

// Every setting away from its default, as a player's panel could leave them.
Settings changed(bool desktop)
{
    Settings now;
    now.mouseSensitivity = 2.5f;
    now.invertMouse = true;
    now.fieldOfView = 90.0f;
    now.musicVolume = 0.55f;
    now.effectsVolume = 0.25f;
    now.fullscreen = true;
    now.desktopSize = desktop;
    now.width = 1280;
    now.height = 720;
    readBinding("place Q", now.keyForward);
    readBinding("Down", now.keyBack);
    readBinding("Mouse2", now.keyFire); // swapped with aim
    readBinding("Mouse1", now.keyAim);
    now.gamepad = false;
    now.gamepadLookSpeed = 90.0f;
    now.gamepadDeadZone = 0.35f;
    now.gamepadInvert = true;
    return now;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> problems;
    const Settings loaded = readSettings(text, "settings.ini", &problems);
    checkInRange(loaded);
    const std::vector<std::string> before = splitLines(text);
    for (const std::string& problem : problems)
    {
        check(problem.compare(0, 13, "settings.ini:") == 0);
        const long line = std::strtol(problem.c_str() + 13, nullptr, 10);
        check(line >= 1 && line <= static_cast<long>(before.size()));
    }

    // Saving what was read changes no setting; saving other values gives them.
    check(readSettings(writeSettings(text, loaded, loaded), "", nullptr) == loaded);
    const Settings now = changed(size % 2 == 1);
    const std::string saved = writeSettings(text, loaded, now);
    check(readSettings(saved, "", nullptr) == now);

    // Lines that hold no setting of ours (comments, unknown keys, broken
    // lines) come through in place, byte for byte.
    const std::vector<std::string> after = splitLines(saved);
    check(after.size() >= before.size());
    for (size_t i = 0; i < before.size(); ++i)
        if (!holdsSetting(before[i]))
            check(after[i] == before[i]);
    return 0;
}
