#pragma once
// What a player can set and keep between runs: the look, the loudness, the
// window, the keys and the pad. Every setting is one row of kKnobs, which the
// file reader and writer, the panels, the usage text and the tests all walk.
#include "input/key_names.h"
#include "input/keyboard_layout.h"

#include <string>

struct Settings
{
    Settings(); // every knob at its default

    float mouseSensitivity; // a factor on both turn rates
    bool invertMouse;       // moving the mouse down looks up
    float fieldOfView;      // vertical, degrees
    float musicVolume;      // the music's gain
    float effectsVolume;    // a factor on every effect's gain
    bool fullscreen;        // the whole desktop, at its own size
    bool desktopSize;       // resolution = desktop: a window of the desktop's size
    int width, height;      // the window's size when desktopSize is false
    bool vsync;             // frames wait for the screen's refresh, where the driver allows it
    float maxFps;           // the most frames a second, 0 for the screen's refresh rate
    float menuFps;          // the most frames a second in the menu and on its panels
    float uiScale;          // a factor on everything drawn over the world
    bool crosshair;         // a small mark in the middle of the view in play
    int detail;             // an index into kDetailChoices: auto, low, medium or high
    float viewDistance;     // where the fog ends, in units; 0: as the detail level chooses
    // The keys of the actions, in the order of Action; no two share a key.
    KeyBinding keyForward, keyBack, keyLeft, keyRight, keyFire, keyAim;
    bool gamepad;           // a pad found at start-up plays
    float gamepadLookSpeed; // degrees a second at the right stick's full tilt
    float gamepadDeadZone;  // share of a stick's tilt that does nothing
    bool gamepadInvert;     // pushing the right stick up looks down
    int language;           // an index into kLanguageChoices (text/translate.h): auto or a code

    bool operator==(const Settings& other) const;
    bool operator!=(const Settings& other) const { return !(*this == other); }

private:
    struct FromTable
    {
    };
    explicit Settings(FromTable); // reads every knob's default from the table
};

enum class KnobType
{
    Number,     // a float within [minimum, maximum]
    Flag,       // true or false
    Resolution, // "<width>x<height>" within the window bounds, or "desktop"
    Binding,    // a key or mouse button, by name or by place (key_names.h)
    Choice,     // one word of a list, kept as its index
};

// The detail levels, in the order of Settings::detail (see world/detail.h).
extern const char* const kDetailChoices[]; // ends with a null

// How a number's slider spreads its range over the steps of a scroll bar.
enum class SliderScale
{
    Linear,
    Logarithmic, // equal slider steps multiply the value by equal factors
};

struct Knob
{
    const char* key;   // in the settings file
    const char* label; // in the options panel
    KnobType type;
    float minimum, maximum; // for numbers
    const char* fallback;   // the default, written as in the file
    const char* help;       // one line: the usage text, the panel's tool tip, the file's comment
    SliderScale scale;
    int steps;           // scroll-bar positions from minimum to maximum
    float panelScale;    // the panel shows the value times this ...
    const char* unit;    // ... followed by this
    float Settings::*number;
    bool Settings::*flag;
    KeyBinding Settings::*binding = nullptr;
    const char* const* choices = nullptr; // for a choice: its words, ending with a null
    int Settings::*choice = nullptr;
    const char* zeroText = nullptr; // the panel shows a number of 0 as this
};

extern const Knob kKnobs[];
extern const int kKnobCount;

// The window bounds of a resolution: smaller than this the menu does not fit,
// larger is what the command line refuses too.
const int kMinWidth = 640, kMinHeight = 480, kMaxSide = 2000;
// The lowest frame-rate cap: below it play is a slide show (0 is the screen's rate).
const float kLowestFrameCap = 10.0f;

const Knob* findKnob(const std::string& key);
// The binding knobs in the order of Action, and the action of one.
const Knob& actionKnob(int action);
int knobAction(const Knob& knob); // -1 for a knob that binds no action
// Two bindings that mean the same key on the layout collide (on a French one
// Z and place W do, W and place W do not).
bool sameKey(const KeyBinding& a, const KeyBinding& b, const KeyboardLayout& layout = KeyboardLayout());

// Reads a value into the knob's field. Returns "" when it was taken as it is;
// a value out of range is clamped and the answer says so ("ui_scale 9 is
// outside 0.5 to 3, using 3"); a value that cannot be read changes nothing
// and the answer says why and what stays. One line, in the player's language.
std::string setKnob(const Knob& knob, const std::string& value, Settings& settings);
// The knob's value as the file writes it; reading it back gives the same value.
std::string knobText(const Knob& knob, const Settings& settings);
bool sameValue(const Knob& knob, const Settings& a, const Settings& b);

// A number knob's value for a slider position in [0, steps], and back.
float sliderValue(const Knob& knob, int position);
int sliderPosition(const Knob& knob, float value);

struct Options;
// The window the settings ask for, where the command line has not chosen:
// -r's size and -f win for this run. Fullscreen always covers the desktop at
// its own size; a size, from -r or the file, is a window's.
void applyWindowSettings(const Settings& settings, Options& options);

// The settings file's part of the usage text: its place and one line per knob.
std::string settingsUsage();
