/*
 * Holds the table that describes each setting and the code that reads, prints, compares and slides
 * values by it. Text from outside goes through setKnob, which picks a setter by the knob's type;
 * the setter writes the field through the table's member pointer and returns a message, empty when
 * the value was taken as written. knobText goes the other way, and sliderValue and sliderPosition
 * convert between numbers and bar positions. The defaults take the same path as text, so a fresh
 * Settings depends on the table and on setKnob.
 */
#include "settings.h"

#include "input/input.h"
#include "options.h"
#include "text/translate.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>

// The rows in the order the panel shows them and a new file lists them. The
// defaults are the game as it always played: turn rates of 0.2 and 0.3 degrees
// a pixel, the camera's angle of pi / 2.5, the music at 0.3, a 1024x768 window.
const char* const kDetailChoices[] = {N_("auto"), N_("low"), N_("medium"), N_("high"), nullptr};

// Each fallback is text that setKnob must accept within the knob's range, because the constructor
// drops the message. The step counts are chosen against the range: field_of_view has 70 steps over
// 70 degrees, one each, and menu_fps has 99 over 990, ten frames each. A logarithmic knob needs a
// minimum above 0, since the slider code divides by it.
const Knob kKnobs[] = {
    {"mouse_sensitivity", N_("Mouse sensitivity"), KnobType::Number, 0.1f, 10.0f, "1",
     N_("how fast the mouse turns the view, a factor from 0.1 to 10"), SliderScale::Logarithmic, 200,
     1.0f, N_("x"), &Settings::mouseSensitivity, nullptr},
    {"invert_mouse", N_("Invert mouse"), KnobType::Flag, 0, 0, "false",
     N_("true: moving the mouse down looks up"), SliderScale::Linear, 0, 0, "", nullptr,
     &Settings::invertMouse},
    {"field_of_view", N_("Field of view"), KnobType::Number, 50.0f, 120.0f, "72",
     N_("the view's height in degrees, 50 to 120"), SliderScale::Linear, 70, 1.0f, N_(" degrees"),
     &Settings::fieldOfView, nullptr},
    {"music_volume", N_("Music volume"), KnobType::Number, 0.0f, 1.0f, "0.3",
     N_("loudness of the music, 0 (silent) to 1"), SliderScale::Linear, 100, 100.0f, N_(" %"),
     &Settings::musicVolume, nullptr},
    {"effects_volume", N_("Effects volume"), KnobType::Number, 0.0f, 1.0f, "1",
     N_("loudness of the sound effects, 0 (silent) to 1"), SliderScale::Linear, 100, 100.0f, N_(" %"),
     &Settings::effectsVolume, nullptr},
    {"fullscreen", N_("Fullscreen"), KnobType::Flag, 0, 0, "false",
     N_("true: cover the whole screen at the desktop's own size"), SliderScale::Linear, 0, 0, "",
     nullptr, &Settings::fullscreen},
    {"resolution", N_("Window size"), KnobType::Resolution, 0, 0, "1024x768",
     N_("the window's size as WxH (640x480 to 2000x2000), or desktop"), SliderScale::Linear, 0, 0,
     "", nullptr, nullptr},
    {"vsync", N_("Vertical sync"), KnobType::Flag, 0, 0, "true",
     N_("true: frames wait for the screen's refresh if the driver allows (next start)"),
     SliderScale::Linear, 0, 0, "", nullptr, &Settings::vsync},
    {"max_fps", N_("Frame rate cap"), KnobType::Number, 0.0f, 1000.0f, "0",
     N_("the most frames a second, 10 to 1000; 0: the screen's refresh rate"), SliderScale::Linear,
     100, 1.0f, N_(" fps"), &Settings::maxFps, nullptr, nullptr, nullptr, nullptr, N_("screen's rate")},
    {"menu_fps", N_("Menu frame rate"), KnobType::Number, 10.0f, 1000.0f, "60",
     N_("the most frames a second in the menu and its panels, 10 to 1000"), SliderScale::Linear,
     99, 1.0f, N_(" fps"), &Settings::menuFps, nullptr},
    {"ui_scale", N_("Interface scale"), KnobType::Number, 0.5f, 3.0f, "1",
     N_("the interface's size, a factor from 0.5 to 3 on its growth with the window"),
     SliderScale::Linear, 50, 1.0f, N_("x"), &Settings::uiScale, nullptr},
    {"crosshair", N_("Crosshair"), KnobType::Flag, 0, 0, "false",
     N_("true: a small mark mid-view in play, hidden while aiming"),
     SliderScale::Linear, 0, 0, "", nullptr, &Settings::crosshair},
    {"detail", N_("Detail"), KnobType::Choice, 0, 0, "auto",
     N_("low, medium or high; auto: low on a software renderer, else high"), SliderScale::Linear, 0,
     0, "", nullptr, nullptr, nullptr, kDetailChoices, &Settings::detail},
    {"view_distance", N_("View distance"), KnobType::Number, 0.0f, 3000.0f, "0",
     N_("where the fog ends, in units up to 3000; 0: as the detail level chooses"),
     SliderScale::Linear, 60, 1.0f, N_(" units"), &Settings::viewDistance, nullptr, nullptr, nullptr,
     nullptr, N_("as detail")},
    {"key_forward", N_("Walk forward"), KnobType::Binding, 0, 0, "place W",
     N_("walks forward: a key (W, Up, Space, Mouse1) or place W, the key where W is on a US keyboard"),
     SliderScale::Linear, 0, 0, "", nullptr, nullptr, &Settings::keyForward},
    {"key_back", N_("Walk back"), KnobType::Binding, 0, 0, "place S",
     N_("walks back: a key's name, or place S"), SliderScale::Linear, 0, 0, "", nullptr, nullptr,
     &Settings::keyBack},
    {"key_left", N_("Step left"), KnobType::Binding, 0, 0, "place A",
     N_("steps left: a key's name, or place A"), SliderScale::Linear, 0, 0, "", nullptr, nullptr,
     &Settings::keyLeft},
    {"key_right", N_("Step right"), KnobType::Binding, 0, 0, "place D",
     N_("steps right: a key's name, or place D"), SliderScale::Linear, 0, 0, "", nullptr, nullptr,
     &Settings::keyRight},
    {"key_fire", N_("Fire"), KnobType::Binding, 0, 0, "Mouse1",
     N_("fires: a key or Mouse1 (left), Mouse2 (right), Mouse3 (middle)"), SliderScale::Linear, 0, 0,
     "", nullptr, nullptr, &Settings::keyFire},
    {"key_aim", N_("Aim"), KnobType::Binding, 0, 0, "Mouse2",
     N_("aims down the sights while held: a key or a mouse button"), SliderScale::Linear, 0, 0, "",
     nullptr, nullptr, &Settings::keyAim},
    {"gamepad", N_("Gamepad"), KnobType::Flag, 0, 0, "true",
     N_("true: a pad found at start-up plays (sticks, triggers, Start, Back)"), SliderScale::Linear, 0,
     0, "", nullptr, &Settings::gamepad},
    {"gamepad_look_speed", N_("Pad look speed"), KnobType::Number, 30.0f, 720.0f, "180",
     N_("degrees a second the right stick turns at full tilt, 30 to 720"), SliderScale::Linear,
     69, 1.0f, N_(" deg/s"), &Settings::gamepadLookSpeed, nullptr},
    {"gamepad_dead_zone", N_("Pad dead zone"), KnobType::Number, 0.0f, 0.5f, "0.2",
     N_("share of a stick's tilt that does nothing, 0 to 0.5"), SliderScale::Linear, 50, 100.0f,
     N_(" %"), &Settings::gamepadDeadZone, nullptr},
    {"gamepad_invert", N_("Invert pad"), KnobType::Flag, 0, 0, "false",
     N_("true: pushing the right stick up looks down"), SliderScale::Linear, 0, 0, "", nullptr,
     &Settings::gamepadInvert},
    {"language", N_("Language"), KnobType::Choice, 0, 0, "auto",
     N_("the game's words: auto (from the environment), en, fr, de, es, it, pt_BR, pl or ru"),
     SliderScale::Linear, 0, 0, "", nullptr, nullptr, nullptr, kLanguageChoices,
     &Settings::language},
};
const int kKnobCount = static_cast<int>(sizeof kKnobs / sizeof kKnobs[0]);

namespace
{
const char* const kDesktop = "desktop";

// The cast to unsigned char is needed because tolower is undefined for negative values, which a
// plain char may hold for bytes beyond ASCII.
std::string lower(std::string text)
{
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

std::string numberText(float value)
{
    // The fewest decimals that read back as the same float, as a player
    // writes a number: 10, 0.3, 72.
    char text[64];
    // For 0.3 the first try gives "0", which reads back as another float, and the second gives
    // "0.3" and stops. If no try matches, the text with nine decimals stands.
    for (int decimals = 0; decimals <= 9; ++decimals)
    {
        std::snprintf(text, sizeof text, "%.*f", decimals, static_cast<double>(value));
        if (std::strtof(text, nullptr) == value)
            break;
    }
    return text;
}

// A value that cannot be read changes nothing: the line says what stays.
std::string refusal(const char* format, const Knob& knob, const std::string& value,
                    const Settings& settings)
{
    return formatText(format, knob.key, value.c_str(), knobText(knob, settings).c_str());
}

std::string setNumber(const Knob& knob, const std::string& value, Settings& settings)
{
    const char* begin = value.c_str();
    char* end = nullptr;
    const float number = std::strtof(begin, &end);
    // strtof has to use up the whole text, so "10x" is refused, and so are "nan" and "inf". The
    // empty text needs its own test: there end equals begin plus a size of 0 and would pass.
    if (value.empty() || end != begin + value.size() || !std::isfinite(number))
        return refusal(tr("%s: \"%s\" is not a number, keeping %s"), knob, value, settings);
    float& field = settings.*knob.number;
    // A number out of range is moved to the nearest bound and reported, unlike unreadable text,
    // which leaves the field alone.
    field = number < knob.minimum ? knob.minimum : number > knob.maximum ? knob.maximum : number;
    // 0 is the screen's rate; a cap between would leave the game all but frozen.
    const bool frameCap = knob.number == &Settings::maxFps;
    // Runs after the clamp, so a negative max_fps has already become 0 and stays 0, while a small
    // positive one is raised to the lowest cap.
    if (frameCap && field > 0.0f && field < kLowestFrameCap)
        field = kLowestFrameCap;
    // The field differs from the number read just when one of the two steps above moved it, so
    // this one test covers both.
    if (field == number)
        return "";
    // The table's minimum for max_fps is 0, which would hide the gap above it; the message gives
    // the lowest cap as the lower end and names 0 apart.
    const std::string least = numberText(frameCap ? kLowestFrameCap : knob.minimum);
    // TRANSLATORS: the setting's key, the value written, the range, the value used.
    return formatText(frameCap ? tr("%s %s is outside %s to %s or 0, using %s")
                               : tr("%s %s is outside %s to %s, using %s"),
                      knob.key, value.c_str(), least.c_str(), numberText(knob.maximum).c_str(),
                      numberText(field).c_str());
}

std::string setFlag(const Knob& knob, const std::string& value, Settings& settings)
{
    // Folding the case first lets "True" and "ON" through; an unknown word leaves the flag as it
    // was.
    const std::string word = lower(value);
    if (word == "true" || word == "yes" || word == "on" || word == "1")
        settings.*knob.flag = true;
    else if (word == "false" || word == "no" || word == "off" || word == "0")
        settings.*knob.flag = false;
    else
        return refusal(tr("%s: \"%s\" is neither true nor false, keeping %s"), knob, value, settings);
    return "";
}

// Reads the digits of one side; false when there are none or anything else.
bool readSide(const std::string& text, long& side)
{
    // Digits alone pass, so a sign or a blank, as in "-640" or "640 ", makes the side unreadable.
    // This check also means stol below cannot fail on its input.
    if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos)
        return false;
    // Past nine digits the side is far above any bound: it only has to stay so.
    side = text.size() > 9 ? 1000000000L : std::stol(text);
    return true;
}

// The choices as the file writes them ("low, medium or high").
std::string choiceList(const Knob& knob)
{
    std::string list = knob.choices[0];
    // Looks one entry ahead to find the last word: for the detail choices the list grows from
    // "auto" to "auto, low" and "auto, low, medium", and then "high" is joined with the translated
    // "or". It relies on the closing null and on at least one choice.
    for (int i = 1; knob.choices[i]; ++i)
        list = knob.choices[i + 1] ? list + ", " + knob.choices[i]
                                   : formatText(tr("%s or %s"), list.c_str(), knob.choices[i]);
    return list;
}

std::string setChoice(const Knob& knob, const std::string& value, Settings& settings)
{
    const std::string word = lower(value);
    // Both sides are lowered, so "PT_BR" finds pt_BR. What is stored is the index, which has to
    // stay below the closing null for knobText to read it back.
    for (int i = 0; knob.choices[i]; ++i)
        if (word == lower(knob.choices[i]))
        {
            settings.*knob.choice = i;
            return "";
        }
    return formatText(tr("%s: \"%s\" is not %s, keeping %s"), knob.key, value.c_str(),
                      choiceList(knob).c_str(), knobText(knob, settings).c_str());
}

std::string setResolution(const Knob& knob, const std::string& value, Settings& settings)
{
    if (lower(value) == kDesktop)
    {
        // Width and height keep their last values; while desktopSize is set, knobText and
        // sameValue pass over them.
        settings.desktopSize = true;
        return "";
    }
    // Searching the lowered copy accepts "1280X720" too. Lowering keeps the length, so the index
    // also fits the original text.
    const size_t x = lower(value).find('x');
    long width = 0, height = 0;
    if (x == std::string::npos || !readSide(value.substr(0, x), width) ||
        !readSide(value.substr(x + 1), height))
        return refusal(tr("%s: \"%s\" is not WxH or desktop, keeping %s"), knob, value, settings);
    // Each side is clamped by itself, so the shape may change: with the help text's bounds,
    // 320x1080 becomes 640x1080.
    const long w = width < kMinWidth ? kMinWidth : width > kMaxSide ? kMaxSide : width;
    const long h = height < kMinHeight ? kMinHeight : height > kMaxSide ? kMaxSide : height;
    // Written once both sides have been read, so a refused value leaves the old size and the
    // desktop choice whole. A size given here also ends an earlier "desktop".
    settings.desktopSize = false;
    settings.width = static_cast<int>(w);
    settings.height = static_cast<int>(h);
    if (w == width && h == height)
        return "";
    return formatText(tr("%s %s is outside %dx%d to %dx%d, using %ldx%ld"), knob.key,
                      value.c_str(), kMinWidth, kMinHeight, kMaxSide, kMaxSide, w, h);
}
std::string trim(const std::string& text)
{
    const size_t first = text.find_first_not_of(" \t");
    // Text of blanks alone has no first character to start from and gives an empty string; without
    // that case substr would throw.
    return first == std::string::npos ? "" : text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

std::string setBinding(const Knob& knob, const std::string& value, Settings& settings)
{
    irr::EKEY_CODE named = kNoKeyCode;
    const char* format = nullptr;
    // This function stores nothing itself: checkBinding gets the field, and the code here puts the
    // fault it returns into words. named is passed along for the menu key's message, which shows
    // the key's name and not the text written.
    switch (checkBinding(value, settings.*knob.binding, &named))
    {
    case BindingFault::None: return "";
    case BindingFault::Nothing:
        return formatText(tr("%s: binds nothing, keeping %s"), knob.key, knobText(knob, settings).c_str());
    case BindingFault::NoKey: format = tr("%s: \"%s\" is no key, keeping %s"); break;
    case BindingFault::MenuKey:
        return formatText(tr("%s: %s is kept for the menu, keeping %s"), knob.key, keyName(named).c_str(),
                          knobText(knob, settings).c_str());
    case BindingFault::NoPlace: format = tr("%s: \"%s\" is no place on a keyboard, keeping %s"); break;
    }
    // The two faults that leave the switch by break have set format; the other cases have returned
    // by now.
    return refusal(format, knob, trim(value), settings);
}
} // namespace

Settings::Settings(FromTable)
{
    // Goes through setKnob for each row, so a default is read by the same rules as a line in the
    // settings file.
    for (int i = 0; i < kKnobCount; ++i)
        setKnob(kKnobs[i], kKnobs[i].fallback, *this);
}

Settings::Settings()
{
    // The table's defaults are read once; every later Settings copies them.
    static const Settings defaults{FromTable()};
    *this = defaults;
}

bool Settings::operator==(const Settings& other) const
{
    // Compares by the table, so a field that no knob describes has no say, and two settings that
    // both take the desktop's size are equal whatever width and height they hold.
    for (int i = 0; i < kKnobCount; ++i)
        if (!sameValue(kKnobs[i], *this, other))
            return false;
    return true;
}

const Knob* findKnob(const std::string& key)
{
    // The key has to match exactly, case included; an unknown one gives null, which the caller
    // must expect.
    for (int i = 0; i < kKnobCount; ++i)
        if (key == kKnobs[i].key)
            return &kKnobs[i];
    return nullptr;
}

const Knob& actionKnob(int action)
{
    // The order must follow the action numbers, and each name must be a key of the table, because
    // the result of findKnob is used at once. action has to lie from 0 to kActionCount - 1.
    static const char* const keys[kActionCount] = {"key_forward", "key_back", "key_left",
                                                   "key_right",   "key_fire", "key_aim"};
    return *findKnob(keys[action]);
}

int knobAction(const Knob& knob)
{
    for (int action = 0; action < kActionCount; ++action)
        if (&actionKnob(action) == &knob)
            return action;
    return -1;
}

bool sameKey(const KeyBinding& a, const KeyBinding& b, const KeyboardLayout& layout)
{
    // Asks the layout first, so two bindings written differently, one by place and one by name,
    // count as the same when both lead to one key.
    return layout.keyOf(a) == layout.keyOf(b);
}

std::string setKnob(const Knob& knob, const std::string& value, Settings& settings)
{
    // A message does not mean that nothing changed: numbers and sizes out of range are stored at
    // the bound, while unreadable text keeps the old value.
    switch (knob.type)
    {
    case KnobType::Number: return setNumber(knob, value, settings);
    case KnobType::Flag: return setFlag(knob, value, settings);
    case KnobType::Resolution: return setResolution(knob, value, settings);
    case KnobType::Binding: return setBinding(knob, value, settings);
    case KnobType::Choice: return setChoice(knob, value, settings);
    }
    return "";
}

std::string knobText(const Knob& knob, const Settings& settings)
{
    switch (knob.type)
    {
    // Gives the plain value without the panel's scale: a music volume shown as 30 on the panel is
    // 0.3 here, the form setNumber reads.
    case KnobType::Number: return numberText(settings.*knob.number);
    case KnobType::Flag: return settings.*knob.flag ? "true" : "false";
    case KnobType::Resolution:
        if (settings.desktopSize)
            return kDesktop;
        return std::to_string(settings.width) + "x" + std::to_string(settings.height);
    case KnobType::Binding: return bindingText(settings.*knob.binding);
    case KnobType::Choice: return knob.choices[settings.*knob.choice];
    }
    return "";
}

bool sameValue(const Knob& knob, const Settings& a, const Settings& b)
{
    switch (knob.type)
    {
    case KnobType::Number: return a.*knob.number == b.*knob.number;
    case KnobType::Flag: return a.*knob.flag == b.*knob.flag;
    case KnobType::Resolution:
        // The stored width and height count only when neither side follows the desktop.
        return a.desktopSize == b.desktopSize &&
               (a.desktopSize || (a.width == b.width && a.height == b.height));
    case KnobType::Binding: return a.*knob.binding == b.*knob.binding;
    case KnobType::Choice: return a.*knob.choice == b.*knob.choice;
    }
    return true;
}

float sliderValue(const Knob& knob, int position)
{
    // On the logarithmic mouse_sensitivity, 0.1 to 10 in 200 steps, position 100 gives t = 0.5 and
    // 0.1 * 100^0.5 = 1. Position 150 gives about 3.162, whose unit is 0.01, so it becomes 3.16;
    // position 1 gives about 0.1023 with a unit of 0.001, so 0.102.
    const float t = static_cast<float>(position) / static_cast<float>(knob.steps);
    float value = knob.scale == SliderScale::Logarithmic
                      ? knob.minimum * std::pow(knob.maximum / knob.minimum, t)
                      : knob.minimum + (knob.maximum - knob.minimum) * t;
    // A value a player would write: hundredths on a linear slider, three
    // significant digits on a logarithmic one, whose steps are finer at the
    // low end.
    const float unit = knob.scale == SliderScale::Logarithmic
                           ? std::pow(10.0f, std::floor(std::log10(value)) - 2.0f)
                           : 0.01f;
    value = std::round(value / unit) * unit;
    // Clamped after rounding, because the rounded float can land just past a bound.
    return value < knob.minimum ? knob.minimum : value > knob.maximum ? knob.maximum : value;
}

int sliderPosition(const Knob& knob, float value)
{
    // The inverse of sliderValue before its rounding: a mouse_sensitivity of 1 gives log(10) /
    // log(100) = 0.5 and position 100. The logarithmic branch needs a value above 0, which
    // setNumber's clamp to the minimum provides.
    const float t = knob.scale == SliderScale::Logarithmic
                        ? std::log(value / knob.minimum) / std::log(knob.maximum / knob.minimum)
                        : (value - knob.minimum) / (knob.maximum - knob.minimum);
    // Takes the nearest step, so a value between two steps does not survive the way back: 0.333 on
    // music_volume gives 33, which reads as 0.33.
    const int position = static_cast<int>(std::lround(t * static_cast<float>(knob.steps)));
    return position < 0 ? 0 : position > knob.steps ? knob.steps : position;
}

void applyWindowSettings(const Settings& settings, Options& options)
{
    // Either source can turn fullscreen on, and neither can turn it off for the other. It is
    // settled first because desktopSize below depends on it.
    options.fullscreen = options.fullscreen || settings.fullscreen;
    if (!options.sizeGiven)
    {
        options.width = settings.width;
        options.height = settings.height;
    }
    // Fullscreen never switches the video mode, so it always has the desktop's size.
    options.desktopSize = options.fullscreen || (!options.sizeGiven && settings.desktopSize);
}

std::string settingsUsage()
{
    std::string text = tr("Settings, kept in $XDG_CONFIG_HOME/skarrow/settings.ini\n"
                          "(~/.config/skarrow/settings.ini), as key = value lines:\n");
    for (int i = 0; i < kKnobCount; ++i)
    {
        const Knob& knob = kKnobs[i];
        // The keys are padded to 18 columns, the length of gamepad_look_speed, so the help lines
        // up. The default stays untranslated, since it is the word the file takes.
        text += formatText("  %-18s ", knob.key) +
                formatText(tr("%s (default %s)"), tr(knob.help), knob.fallback) + "\n";
    }
    return text + tr("-m, -f and -r win over the file for one run and are not saved.\n");
}
