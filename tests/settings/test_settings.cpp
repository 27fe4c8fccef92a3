// The settings: the table's defaults are the game as it always played, the
// file reader names every bad line, the writer keeps what a player wrote, the
// sliders cover each range, and the command line wins for one run.
#include "input/input.h"
#include "settings/options.h"
#include "settings/settings_file.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>
#include <vector>

namespace
{
// Parses text as if it came from a file called settings.ini, which is why the problems the tests
// expect begin with "settings.ini:" and a line number. Tests that care only about the values leave
// problems null.
Settings read(const std::string& text, std::vector<std::string>* problems = nullptr)
{
    return readSettings(text, "settings.ini", problems);
}

// Sets an environment variable for one test and puts the old value back.
struct ScopedVariable
{
    // A null value removes the variable for the object's lifetime, which differs from setting it
    // to an empty string; the config folder test needs both.
    ScopedVariable(const char* name, const char* value) : name(name)
    {
        // The old value is copied into a string before the variable changes, because setenv and
        // unsetenv may invalidate the pointer getenv returned.
        const char* old = std::getenv(name);
        hadValue = old != nullptr;
        if (old)
            previous = old;
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    // A variable that did not exist is removed again rather than left empty. Objects nested on one
    // name unwind in reverse order, each putting back what it found.
    ~ScopedVariable()
    {
        if (hadValue)
            setenv(name, previous.c_str(), 1);
        else
            unsetenv(name);
    }
    // Only the pointer is kept, and the destructor reads it again, so the name must outlive the
    // object; the string literals used here do.
    const char* name;
    std::string previous;
    // Tells a variable that was unset from one set to an empty string; previous is empty in both
    // cases.
    bool hadValue;
};
} // namespace

TEST(Settings, DefaultsAreTheGameAsItAlwaysPlayed)
{
    // These are the values before any file is read. The field of view is held in degrees and the
    // camera's angle in radians (pi / 2.5 is 72 degrees), so that check converts and allows for
    // rounding, while the other floats must match exactly.
    const Settings defaults;
    EXPECT_EQ(defaults.mouseSensitivity, 1.0f);
    EXPECT_FALSE(defaults.invertMouse);
    // The camera's own angle, pi / 2.5.
    EXPECT_NEAR(defaults.fieldOfView * irr::core::DEGTORAD, irr::core::PI / 2.5f, 1e-6f);
    EXPECT_EQ(defaults.musicVolume, 0.3f);
    EXPECT_EQ(defaults.effectsVolume, 1.0f);
    EXPECT_FALSE(defaults.fullscreen);
    EXPECT_FALSE(defaults.desktopSize);
    EXPECT_EQ(defaults.width, 1024);
    EXPECT_EQ(defaults.height, 768);
    EXPECT_EQ(knobText(*findKnob("detail"), defaults), "auto");
    // Zero is no distance here: it hands the choice to the detail level, so it must stay a legal
    // value at the bottom of the knob's range.
    EXPECT_EQ(defaults.viewDistance, 0.0f); // as the detail level chooses
    EXPECT_TRUE(read("") == defaults);
}

// Separates two outcomes for a bad line: a number out of range is brought to a bound, while text
// that cannot be understood leaves the default. Either way exactly one problem is reported.
TEST(Settings, EachValueIsReadClampedOrRefused)
{
    struct Case
    {
        const char* line;
        const char* expected; // the knob's value afterwards, as the file writes it
        const char* problem;  // part of the one reported line, "" for none
    };
    // Each side of a resolution is clamped on its own: 99999999999999x99 becomes 2000x480, the
    // width lowered and the height raised. For max_fps the legal values are 0 and 10 to 1000, so
    // there is a gap to close: 5 and 0.5 go up to 10, but -3 goes to 0. Words are read in any
    // letter case, and a trailing carriage return or # comment is not part of the value.
    const Case cases[] = {
        {"mouse_sensitivity = 2.5", "2.5", ""},
        {"  mouse_sensitivity=0.1  # slow", "0.1", ""},
        {"mouse_sensitivity = 0", "0.1", "outside 0.1 to 10, using 0.1"},
        {"mouse_sensitivity = 1e9", "10", "outside 0.1 to 10, using 10"},
        {"mouse_sensitivity = fast", "1", "\"fast\" is not a number, keeping 1"},
        {"mouse_sensitivity = nan", "1", "is not a number"},
        {"mouse_sensitivity = 2x", "1", "is not a number"},
        {"mouse_sensitivity =", "1", "\"\" is not a number"},
        {"invert_mouse = TRUE", "true", ""},
        {"invert_mouse = yes", "true", ""},
        {"invert_mouse = 0", "false", ""},
        {"invert_mouse = maybe", "false", "neither true nor false"},
        {"field_of_view = 90\r", "90", ""},
        {"field_of_view = 200", "120", "outside 50 to 120, using 120"},
        {"music_volume = -1", "0", "outside 0 to 1, using 0"},
        {"effects_volume = 0.25", "0.25", ""},
        {"resolution = 1280x720", "1280x720", ""},
        {"resolution = Desktop", "desktop", ""},
        {"resolution = 320x200", "640x480", "using 640x480"},
        {"resolution = 99999999999999x99", "2000x480", "using 2000x480"},
        {"resolution = 800x", "1024x768", "is not WxH or desktop"},
        {"resolution = -800x600", "1024x768", "is not WxH or desktop"},
        {"detail = Medium", "medium", ""},
        {"detail = low", "low", ""},
        {"detail = ultra", "auto", "\"ultra\" is not auto, low, medium or high, keeping auto"},
        {"detail =", "auto", "\"\" is not auto"},
        {"max_fps = 60", "60", ""},
        {"max_fps = 0", "0", ""},
        {"max_fps = 10", "10", ""},
        {"max_fps = 5", "10", "5 is outside 10 to 1000 or 0, using 10"},
        {"max_fps = 0.5", "10", "outside 10 to 1000 or 0, using 10"},
        {"max_fps = -3", "0", "outside 10 to 1000 or 0, using 0"},
        {"max_fps = 5000", "1000", "outside 10 to 1000 or 0, using 1000"},
        {"view_distance = 450", "450", ""},
        {"view_distance = 5000", "3000", "outside 0 to 3000, using 3000"},
        {"fullscreen", "false", "expected key = value"},
        {"= 3", "false", "expected key = value"},
    };
    for (const Case& c : cases)
    {
        std::vector<std::string> problems;
        // The comment line put in front makes the tested line number 2, so the check on the
        // reported prefix also proves that comment lines are counted.
        const Settings settings = read(std::string("# mine\n") + c.line + "\n", &problems);
        std::string key = c.line;
        // Cuts the key out of the line: leading spaces go, then everything from the first space,
        // equals sign or carriage return. "  mouse_sensitivity=0.1  # slow" gives
        // "mouse_sensitivity", and "= 3" gives an empty key.
        key = key.substr(key.find_first_not_of(' '));
        key = key.substr(0, key.find_first_of(" =\r"));
        const Knob* knob = findKnob(key);
        // A line without a usable key has no knob whose value could be compared; its reported
        // problem is still checked below.
        if (knob)
            EXPECT_EQ(knobText(*knob, settings), c.expected) << c.line;
        if (std::string(c.problem).empty())
        {
            // The message is evaluated only when the check fails, and then problems has a first
            // entry to print.
            EXPECT_TRUE(problems.empty()) << c.line << ": " << problems[0];
            continue;
        }
        // Asserted rather than expected, because the next lines index the first problem.
        ASSERT_EQ(problems.size(), 1u) << c.line;
        // 15 is the length of "settings.ini:2:", so this compares the start of the message only;
        // what follows the prefix is searched separately.
        EXPECT_EQ(problems[0].compare(0, 15, "settings.ini:2:"), 0) << problems[0];
        EXPECT_NE(problems[0].find(c.problem), std::string::npos) << problems[0];
    }
}

// Three bad lines of different kinds come before a good one, so a reader that stopped at the first
// problem would miss effects_volume. Problems must arrive in line order, and the refused volume
// keeps 0.3 while the angle is clamped to 120.
TEST(Settings, UnknownKeysAreNamedAndTheRestIsRead)
{
    std::vector<std::string> problems;
    const Settings settings =
        read("music_volume = loud\nfield_of_view = 200\nmy_own = 5\neffects_volume = 0.5\n", &problems);
    ASSERT_EQ(problems.size(), 3u);
    EXPECT_EQ(problems[0].compare(0, 15, "settings.ini:1:"), 0);
    EXPECT_EQ(problems[1].compare(0, 15, "settings.ini:2:"), 0);
    EXPECT_EQ(problems[2], "settings.ini:3: unknown key \"my_own\", kept but not used");
    EXPECT_EQ(settings.musicVolume, 0.3f);
    EXPECT_EQ(settings.fieldOfView, 120.0f);
    EXPECT_EQ(settings.effectsVolume, 0.5f);
}

// A player's file comes back with only the changed values rewritten.
TEST(Settings, SavingKeepsCommentsUnknownKeysOrderAndUntouchedLines)
{
    // The text mixes what a writer could easily spoil: CRLF line ends, trailing comments, a key
    // without spaces around its equals sign, a key given twice, and a last line with no line end.
    // That last line must gain one before the absent knobs are appended, or the first of them
    // would run on from it.
    const std::string text = "# my settings\r\n"
                             "music_volume = loud   # too loud at night\r\n"
                             "my_own = 5\r\n"
                             "\r\n"
                             "field_of_view=200\r\n"
                             "mouse_sensitivity = 2 # mine\r\n"
                             "mouse_sensitivity = 3";
    // The writer gets both what was loaded and what holds now, and rewrites a present key only
    // where the two differ. The music volume was refused and loaded as 0.3, and is 0.3 still, so
    // its line stays "loud".
    const Settings loaded = read(text);
    Settings now = loaded;
    now.mouseSensitivity = 0.5f;
    now.effectsVolume = 0.75f;
    const std::string saved = writeSettings(text, loaded, now);
    // The bad music line and the clamped field of view stay as written: the
    // player changed neither; both sensitivity lines take the new value.
    EXPECT_EQ(saved, "# my settings\r\n"
                     "music_volume = loud   # too loud at night\r\n"
                     "my_own = 5\r\n"
                     "\r\n"
                     "field_of_view=200\r\n"
                     "mouse_sensitivity = 0.5 # mine\r\n"
                     "mouse_sensitivity = 0.5\n"
                     "# true: moving the mouse down looks up\n"
                     "invert_mouse = false\n"
                     "# loudness of the sound effects, 0 (silent) to 1\n"
                     "effects_volume = 0.75\n"
                     "# true: cover the whole screen at the desktop's own size\n"
                     "fullscreen = false\n"
                     "# the window's size as WxH (640x480 to 2000x2000), or desktop\n"
                     "resolution = 1024x768\n"
                     "# true: frames wait for the screen's refresh if the driver allows (next start)\n"
                     "vsync = true\n"
                     "# the most frames a second, 10 to 1000; 0: the screen's refresh rate\n"
                     "max_fps = 0\n"
                     "# the most frames a second in the menu and its panels, 10 to 1000\n"
                     "menu_fps = 60\n"
                     "# the interface's size, a factor from 0.5 to 3 on its growth with the window\n"
                     "ui_scale = 1\n"
                     "# true: a small mark mid-view in play, hidden while aiming\n"
                     "crosshair = false\n"
                     "# low, medium or high; auto: low on a software renderer, else high\n"
                     "detail = auto\n"
                     "# where the fog ends, in units up to 3000; 0: as the detail level chooses\n"
                     "view_distance = 0\n"
                     "# walks forward: a key (W, Up, Space, Mouse1) or place W, the key where W is on a US keyboard\n"
                     "key_forward = place W\n"
                     "# walks back: a key's name, or place S\n"
                     "key_back = place S\n"
                     "# steps left: a key's name, or place A\n"
                     "key_left = place A\n"
                     "# steps right: a key's name, or place D\n"
                     "key_right = place D\n"
                     "# fires: a key or Mouse1 (left), Mouse2 (right), Mouse3 (middle)\n"
                     "key_fire = Mouse1\n"
                     "# aims down the sights while held: a key or a mouse button\n"
                     "key_aim = Mouse2\n"
                     "# true: a pad found at start-up plays (sticks, triggers, Start, Back)\n"
                     "gamepad = true\n"
                     "# degrees a second the right stick turns at full tilt, 30 to 720\n"
                     "gamepad_look_speed = 180\n"
                     "# share of a stick's tilt that does nothing, 0 to 0.5\n"
                     "gamepad_dead_zone = 0.2\n"
                     "# true: pushing the right stick up looks down\n"
                     "gamepad_invert = false\n"
                     "# the game's words: auto (from the environment), en, fr, de, es, it, pt_BR, pl or ru\n"
                     "language = auto\n");
    // Reading back agrees even though bad lines were kept: "loud" is refused again and gives 0.3,
    // and 200 is clamped again to 120, just as in the loaded settings.
    EXPECT_TRUE(read(saved) == now);
}

TEST(Settings, ANewFileListsEveryKnobAndReadsBackAsSaved)
{
    Settings now;
    now.invertMouse = true;
    now.desktopSize = true;
    now.musicVolume = 0.05f;
    // With no earlier text there are no lines to preserve, so the result is a heading and the
    // whole table, including the knobs still at their defaults.
    const std::string saved = writeSettings("", Settings(), now);
    // Searching backwards from position 0 can match only at the very start, so a result of 0 means
    // "begins with".
    EXPECT_EQ(saved.rfind("# Skarrow's settings", 0), 0u);
    std::vector<std::string> problems;
    EXPECT_TRUE(read(saved, &problems) == now);
    EXPECT_TRUE(problems.empty());
    // The line breaks on both sides make the match a whole line, so the same words inside a help
    // comment would not count.
    EXPECT_NE(saved.find("\nresolution = desktop\n"), std::string::npos);
    EXPECT_NE(saved.find("\nmusic_volume = 0.05\n"), std::string::npos);
}

// Checks the two conversions, position to value and value to position, over the whole table, so a
// new number knob is covered as soon as it is added.
TEST(Settings, SlidersCoverEachRangeAndFindTheDefault)
{
    for (int i = 0; i < kKnobCount; ++i)
    {
        const Knob& knob = kKnobs[i];
        if (knob.type != KnobType::Number)
            continue;
        // The ends are compared exactly: a slider pushed fully over must give the limit itself,
        // without the rounding error a logarithmic scale could leave.
        EXPECT_EQ(sliderValue(knob, 0), knob.minimum) << knob.key;
        EXPECT_EQ(sliderValue(knob, knob.steps), knob.maximum) << knob.key;
        const Settings defaults;
        // The default must lie on a slider step. Were it between two, converting it to a position
        // and back would return a neighbouring value.
        const int home = sliderPosition(knob, defaults.*knob.number);
        EXPECT_NEAR(sliderValue(knob, home), defaults.*knob.number, 1e-6f) << knob.key;
        // Values must rise strictly, so that no step of the slider leaves the setting where it
        // was.
        for (int p = 1; p <= knob.steps; ++p)
            EXPECT_GT(sliderValue(knob, p), sliderValue(knob, p - 1)) << knob.key << " at " << p;
    }
    // Sensitivity is logarithmic: the default sits in the middle, and each
    // half multiplies by ten.
    const Knob& sensitivity = *findKnob("mouse_sensitivity");
    // The range 0.1 to 10 spans a factor of 100, so a share s of the way gives 0.1 * 100^s: 1 at
    // the half, 3.162 (the root of 10) at three quarters, and 0.316 at the quarter.
    EXPECT_EQ(sliderPosition(sensitivity, 1.0f), sensitivity.steps / 2);
    EXPECT_EQ(sliderPosition(sensitivity, std::sqrt(10.0f)), sensitivity.steps * 3 / 4);
    EXPECT_EQ(knobText(sensitivity, [&] { Settings s; s.mouseSensitivity = sliderValue(sensitivity, sensitivity.steps / 4); return s; }()), "0.316");
    EXPECT_EQ(sliderPosition(*findKnob("music_volume"), 0.3f), 30);
}

TEST(Settings, TheCommandLineWinsForOneRun)
{
    struct Case
    {
        std::vector<const char*> args;
        const char* file;
        bool fullscreen, desktop;
        int width, height;
    };
    // An -r beats the file's resolution, even "desktop", but not fullscreen: with "fullscreen =
    // true" the desktop's size is taken whatever size was given. Fullscreen counts from either
    // source, so -f also overrides the file's 1280x720.
    const Case cases[] = {
        {{}, "", false, false, 1024, 768},
        {{}, "resolution = 1280x720", false, false, 1280, 720},
        {{}, "resolution = desktop", false, true, 0, 0},
        {{}, "fullscreen = true\nresolution = 800x600", true, true, 0, 0},
        {{"-r", "800x600"}, "resolution = desktop\nfullscreen = true", true, true, 0, 0},
        {{"-r", "800x600"}, "resolution = desktop", false, false, 800, 600},
        {{"-f"}, "resolution = 1280x720", true, true, 0, 0},
        {{"-r", "1280x1024"}, "resolution = 800x600", false, false, 1280, 1024},
    };
    for (const Case& c : cases)
    {
        // The first argument is the program's name, as main receives it; the options start after
        // it.
        std::vector<const char*> argv = {"skarrow"};
        argv.insert(argv.end(), c.args.begin(), c.args.end());
        Options options = parseOptions(static_cast<int>(argv.size()), argv.data());
        // The command line is parsed first and the file applied to its result, so the file may
        // fill in only what the command line left open.
        applyWindowSettings(read(c.file), options);
        EXPECT_EQ(options.fullscreen, c.fullscreen) << c.file;
        EXPECT_EQ(options.desktopSize, c.desktop) << c.file;
        // At the desktop's size the width and height are not compared, so the zeros in those cases
        // claim nothing.
        if (!c.desktop)
        {
            EXPECT_EQ(options.width, c.width) << c.file;
            EXPECT_EQ(options.height, c.height) << c.file;
        }
    }
}

TEST(Settings, TheFileLivesInTheConfigFolder)
{
    {
        // The inner block ends this override before the next cases set the same variable.
        ScopedVariable config("XDG_CONFIG_HOME", "/somewhere/config");
        EXPECT_EQ(settingsPath(), "/somewhere/config/skarrow/settings.ini");
    }
    ScopedVariable home("HOME", "/home/player");
    // An empty or relative XDG_CONFIG_HOME counts as unset, so the path falls back to .config
    // under HOME; a relative one would otherwise depend on the folder the game was started from.
    for (const char* ignored : {"", "relative/config"})
    {
        ScopedVariable config("XDG_CONFIG_HOME", ignored);
        EXPECT_EQ(settingsPath(), "/home/player/.config/skarrow/settings.ini") << ignored;
    }
    ScopedVariable config("XDG_CONFIG_HOME", nullptr);
    EXPECT_EQ(settingsPath(), "/home/player/.config/skarrow/settings.ini");
    // Hides the HOME set above. With neither variable there is nowhere to put the file, and the
    // empty path says so. On leaving, this object brings back /home/player first, and then the
    // outer one restores the real value.
    ScopedVariable noHome("HOME", nullptr);
    EXPECT_EQ(settingsPath(), "");
}

TEST(Settings, SavingMakesTheFolderAndAFileThatCannotBeReadIsLeftAlone)
{
    TempDir dir;
    // Neither config nor skarrow exists yet: loading must give the defaults without complaint, and
    // saving must create both levels.
    SettingsFile file(dir.file("config/skarrow/settings.ini"));
    EXPECT_TRUE(file.load() == Settings());
    Settings now;
    now.fieldOfView = 95.0f;
    ASSERT_TRUE(file.save(now));
    struct stat info;
    ASSERT_EQ(stat(dir.file("config/skarrow").c_str(), &info), 0);
    // The mask drops the file type bits that stat reports along with the permissions, leaving
    // 0700: access for the owner alone.
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    // A second object on the same path has nothing in memory, so equality here proves what reached
    // the disk.
    EXPECT_TRUE(SettingsFile(file.path()).load() == now);

    // A file that is there but cannot be read (here a folder) is never
    // replaced by defaults the game fell back on.
    const std::string folder = dir.file("taken.ini");
    // A folder cannot be read as a file by anyone, root included, whereas removing the read
    // permission would not stop root.
    ASSERT_EQ(mkdir(folder.c_str(), 0700), 0);
    writeFile(folder + "/inside", "x");
    SettingsFile unreadable(folder);
    // The settings it returns are dropped; what matters is that the save after this failed load
    // reports false.
    unreadable.load();
    EXPECT_FALSE(unreadable.save(now));
    // The file inside shows that the folder was neither removed nor replaced.
    EXPECT_EQ(readFile(folder + "/inside"), "x");
}

TEST(Settings, UsageListsTheFileAndEveryKey)
{
    const std::string usage = usageText();
    EXPECT_EQ(usage.rfind(kUsageText, 0), 0u) << "the command line's lines come first, unchanged";
    EXPECT_NE(usage.find("skarrow/settings.ini"), std::string::npos);
    for (int i = 0; i < kKnobCount; ++i)
    {
        // The search takes the first match, so a key that begins another, as gamepad begins
        // gamepad_look_speed, has to be listed before the longer one; otherwise the longer key's
        // line would be checked against the wrong help.
        const std::string line = std::string("  ") + kKnobs[i].key;
        const size_t at = usage.find(line);
        ASSERT_NE(at, std::string::npos) << kKnobs[i].key;
        // Cuts out the one line, so that help or a default printed for another key cannot satisfy
        // the checks. If no line end follows, the count is still large enough to take the rest of
        // the text.
        const std::string rest = usage.substr(at, usage.find('\n', at) - at);
        EXPECT_NE(rest.find(kKnobs[i].help), std::string::npos) << rest;
        EXPECT_NE(rest.find(std::string("(default ") + kKnobs[i].fallback + ")"), std::string::npos) << rest;
    }
}

// The manual page's FILES entry for settings.ini names every key of the table,
// so a player reading it can write any of them.
TEST(Settings, TheManualPageNamesEveryKey)
{
    std::ifstream in(SKARROW_SOURCE_DIR "/dist/skarrow.6");
    const std::string page((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The second search starts where the first one matched. If the first finds nothing, starting
    // from npos finds nothing either, so the one assertion below covers a missing page, a missing
    // entry and entries in the wrong order.
    const size_t from = page.find("skarrow/settings.ini"), to = page.find("skarrow/scores", from);
    ASSERT_NE(to, std::string::npos) << "no settings.ini entry before the scores one";
    const std::string entry = page.substr(from, to - from);
    // The word boundaries matter because an underscore counts as part of a word:
    // gamepad_look_speed alone does not satisfy the search for gamepad.
    for (int i = 0; i < kKnobCount; ++i)
        EXPECT_TRUE(std::regex_search(entry, std::regex(std::string("\\b") + kKnobs[i].key + "\\b")))
            << kKnobs[i].key;
}

// Bindings in the file: a key by name, by place, a mouse button; a line that
// names no key, binds nothing, takes a menu key or a key another action has is
// refused in one line naming it, and that action keeps its default.
TEST(Settings, BindingsAreReadAndBadOnesRefusedLineByLine)
{
    using namespace irr;
    const struct
    {
        const char* text;
        const char* problem; // "" when the file reads cleanly
        // A second member of true means bound by place: {KEY_KEY_W, true} is what the file writes
        // as "place W", and {KEY_KEY_W, false} is plain "W".
        KeyBinding forward, fire, aim;
    } cases[] = {
        {"key_forward = F\n", "", {KEY_KEY_F, false}, {KEY_LBUTTON}, {KEY_RBUTTON}},
        {"key_forward = place Z\nkey_fire = space\nkey_aim = mouse3\n", "",
         {KEY_KEY_Z, true}, {KEY_SPACE}, {KEY_MBUTTON}},
        {"key_forward = Foo\n", "settings.ini:1: key_forward: \"Foo\" is no key, keeping place W",
         {KEY_KEY_W, true}, {KEY_LBUTTON}, {KEY_RBUTTON}},
        {"key_forward =\n", "settings.ini:1: key_forward: binds nothing, keeping place W",
         {KEY_KEY_W, true}, {KEY_LBUTTON}, {KEY_RBUTTON}},
        {"key_fire = Escape\n", "settings.ini:1: key_fire: Escape is kept for the menu, keeping Mouse1",
         {KEY_KEY_W, true}, {KEY_LBUTTON}, {KEY_RBUTTON}},
        // Mouse1 is the fire button's by default: the aim line is refused.
        {"# mine\nkey_aim = Mouse1\n", "settings.ini:2: key_aim: Mouse1 is key_fire's already, keeping Mouse2",
         {KEY_KEY_W, true}, {KEY_LBUTTON}, {KEY_RBUTTON}},
        // A swap written by hand is no collision.
        {"key_aim = Mouse1\nkey_fire = Mouse2\n", "", {KEY_KEY_W, true}, {KEY_RBUTTON}, {KEY_LBUTTON}},
        // Of two lines on one key the later is refused; what counts is the
        // file as a whole (W is free once forward moved to F).
        {"key_fire = W\nkey_forward = F\nkey_aim = F\n",
         "settings.ini:3: key_aim: F is key_forward's already, keeping Mouse2",
         {KEY_KEY_F, false}, {KEY_KEY_W, false}, {KEY_RBUTTON}},
        // Without a layout a place is its US key; a refusal that brings back a default
        // may refuse an earlier line in turn.
        {"key_aim = W\nkey_fire = Mouse2\n",
         "settings.ini:1: key_aim: W is key_forward's already, keeping Mouse2|"
         "settings.ini:2: key_fire: Mouse2 is key_aim's already, keeping Mouse1",
         {KEY_KEY_W, true}, {KEY_LBUTTON}, {KEY_RBUTTON}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.text);
        std::vector<std::string> problems;
        const Settings settings = read(c.text, &problems);
        // Several problems are joined with "|" to compare number, order and wording at once. In
        // the last case aim's W meets forward's place W, so aim returns to Mouse2; that is the
        // button fire asked for, so fire returns to Mouse1, and both lines are named.
        std::string said;
        for (const std::string& problem : problems)
            said += (said.empty() ? "" : "|") + problem;
        EXPECT_EQ(said, c.problem);
        EXPECT_TRUE(settings.keyForward == c.forward) << bindingText(settings.keyForward);
        EXPECT_TRUE(settings.keyFire == c.fire) << bindingText(settings.keyFire);
        EXPECT_TRUE(settings.keyAim == c.aim) << bindingText(settings.keyAim);
        // Whatever the file says, no two actions may end up on one key. Each pair is compared
        // once, including the actions the case does not mention, since a binding could also
        // collide with their defaults.
        for (int a = 0; a < kActionCount; ++a)
            for (int b = a + 1; b < kActionCount; ++b)
                EXPECT_FALSE(sameKey(settings.*actionKnob(a).binding, settings.*actionKnob(b).binding))
                    << actionKnob(a).key << " and " << actionKnob(b).key;
    }
}

// A line refused for taking another action's key must not come to life when
// that action moves: the file saved then reads back as the keys in force.
TEST(Settings, ARefusedBindingStaysRefusedWhenTheKeyItWantedIsFreed)
{
    using namespace irr;
    const std::string text = "# left where back is\nkey_left = S\n";
    const Settings loaded = read(text);
    // The rest depends on this refusal: S belongs to key_back by default, so key_left must have
    // kept place A.
    ASSERT_TRUE(loaded.keyLeft == (KeyBinding{KEY_KEY_A, true})) << bindingText(loaded.keyLeft);

    Settings now = loaded;
    // An empty result means the name was accepted and the binding stored. Back now uses Down,
    // which leaves S free for the refused line to claim on the next read.
    ASSERT_TRUE(readBinding("Down", now.keyBack).empty());
    // The left binding is the same in loaded and now, so the rule that unchanged values keep their
    // line would leave "key_left = S" in place. With S free, that line would be accepted when read
    // back and left would move from place A to S.
    const std::string saved = writeSettings(text, loaded, now);
    EXPECT_TRUE(read(saved) == now) << saved;
    EXPECT_EQ(saved.find("# left where back is\n"), 0u) << saved;

    // Nothing moved: the line is kept as the player wrote it.
    EXPECT_NE(writeSettings(text, loaded, loaded).find("key_left = S\n"), std::string::npos);
}
