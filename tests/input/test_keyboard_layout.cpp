// What the keys in W A S D's places type on the layouts players use, read
// from a real X server (Xvfb) the way the game reads it, and followed when
// the layout changes under a connection that stays open; bindings that share
// a key found on the layout the player really has.
#include "input/controls.h"
#include "input/input.h"
#include "input/key_names.h"
#include "input/keyboard_layout.h"
#include "null_device.h"
#include "settings/settings_file.h"
#include "window_session.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <X11/Xlib.h> // after gtest: its macros (None, Bool) would break gtest's names

using namespace irr;

namespace
{
// A private X server whose layout the test sets, and a connection to it.
struct LayoutOnX : ::testing::Test
{
    void SetUp() override
    {
        ASSERT_TRUE(xvfb.running());
        display = XOpenDisplay(xvfb.display().c_str());
        ASSERT_NE(display, nullptr);
    }
    void TearDown() override
    {
        if (display)
            XCloseDisplay(display);
    }
    void use(const std::string& layout)
    {
        ASSERT_EQ(runCommand("setxkbmap -display " + xvfb.display() + " " + layout), 0);
    }

    Xvfb xvfb;
    Display* display = nullptr;
};
// The layout's own tests, under the name they have always had.
using KeyboardLayoutOnX = LayoutOnX;
} // namespace

TEST_F(KeyboardLayoutOnX, WasdPlacesTypeWhatEachLayoutPutsThere)
{
    KeyboardLayout layout(display);

    const struct
    {
        const char* layout;
        EKEY_CODE w, a, s, d;
    } cases[] = {
        {"us", KEY_KEY_W, KEY_KEY_A, KEY_KEY_S, KEY_KEY_D},
        {"fr", KEY_KEY_Z, KEY_KEY_Q, KEY_KEY_S, KEY_KEY_D},
        {"de", KEY_KEY_W, KEY_KEY_A, KEY_KEY_S, KEY_KEY_D},
        {"be", KEY_KEY_Z, KEY_KEY_Q, KEY_KEY_S, KEY_KEY_D},
        {"us dvorak", KEY_COMMA, KEY_KEY_A, KEY_KEY_O, KEY_KEY_E},
        {"us colemak", KEY_KEY_W, KEY_KEY_A, KEY_KEY_R, KEY_KEY_S},
        {"us", KEY_KEY_W, KEY_KEY_A, KEY_KEY_S, KEY_KEY_D},
    };
    EKEY_CODE before[4] = {KEY_KEY_W, KEY_KEY_A, KEY_KEY_S, KEY_KEY_D};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.layout);
        ASSERT_NO_FATAL_FAILURE(use(c.layout));
        const bool moved = c.w != before[0] || c.a != before[1] || c.s != before[2] || c.d != before[3];
        if (moved)
            EXPECT_TRUE(layout.refresh()) << "the change was not seen";
        else
            layout.refresh();
        EXPECT_FALSE(layout.refresh()) << "no change since the last look";
        before[0] = c.w, before[1] = c.a, before[2] = c.s, before[3] = c.d;
        EXPECT_EQ(keyName(layout.at(KEY_KEY_W)), keyName(c.w));
        EXPECT_EQ(keyName(layout.at(KEY_KEY_A)), keyName(c.a));
        EXPECT_EQ(keyName(layout.at(KEY_KEY_S)), keyName(c.s));
        EXPECT_EQ(keyName(layout.at(KEY_KEY_D)), keyName(c.d));
        EXPECT_EQ(layout.at(KEY_UP), KEY_UP); // no place: as it is
    }
}

// A settings file is checked for two actions on one key on the layout the
// player has: on AZERTY Z is where the forward place is and W is a key of its
// own; on Dvorak the forward place types Comma and the back place O.
TEST_F(LayoutOnX, SharedKeysInTheSettingsAreFoundOnThePlayersLayout)
{
    const struct
    {
        const char* layout;
        const char* text;
        const char* problem;
        const char* back; // key_back as read
    } cases[] = {
        {"fr", "key_back = Z\n",
         "settings.ini:1: key_back: Z is key_forward's already (place W is Z on this keyboard), "
         "keeping place S",
         "place S"},
        {"fr", "key_back = W\n", "", "W"},
        {"fr", "key_back = Q\n",
         "settings.ini:1: key_back: Q is key_left's already (place A is Q on this keyboard), keeping place S",
         "place S"},
        {"fr", "key_back = A\n", "", "A"},
        // Two places of one US key mean the same key on every layout.
        {"fr", "key_back = place W\n",
         "settings.ini:1: key_back: place W (Z on this keyboard) is key_forward's already, keeping place S",
         "place S"},
        {"us dvorak", "key_back = Comma\n",
         "settings.ini:1: key_back: Comma is key_forward's already (place W is Comma on this keyboard), "
         "keeping place S",
         "place S"},
        {"us dvorak", "key_forward = O\n",
         "settings.ini:1: key_forward: O is key_back's already (place S is O on this keyboard), keeping place W",
         "place S"},
        {"us dvorak", "key_back = W\n", "", "W"},
        {"us dvorak", "key_back = S\n", "", "S"},
        {"us", "key_back = W\n", "settings.ini:1: key_back: W is key_forward's already, keeping place S",
         "place S"},
        {"us", "key_back = Z\n", "", "Z"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::string(c.layout) + ": " + c.text);
        use(c.layout);
        const KeyboardLayout layout(display);
        std::vector<std::string> problems;
        const Settings settings = readSettings(c.text, "settings.ini", &problems, layout);
        std::string said;
        for (const std::string& problem : problems)
            said += (said.empty() ? "" : "|") + problem;
        EXPECT_EQ(said, c.problem);
        EXPECT_EQ(bindingText(settings.keyBack), c.back);
        for (int a = 0; a < kActionCount; ++a)
            for (int b = a + 1; b < kActionCount; ++b)
                EXPECT_NE(layout.keyOf(settings.*actionKnob(a).binding),
                          layout.keyOf(settings.*actionKnob(b).binding))
                    << actionKnob(a).key << " and " << actionKnob(b).key;
    }
    use("us");
}

// A switch of layout in play that puts a key named in the file where a place
// now is: the place keeps its key, the other action walks on its default,
// one line says so once, and the file's key comes back with the layout. The
// connection looked at the layout before the first switch, as the game's does.
TEST_F(LayoutOnX, ASwitchThatPutsANamedKeyOnAPlaceLetsThePlaceKeepIt)
{
    use("us");
    NullDevice nd;
    Input input;
    Controls controls(nd.driver, input); // the game's keys, on the server's layout
    controls.useLayout(std::unique_ptr<KeyboardLayout>(new KeyboardLayout(display)));
    std::vector<std::string> problems;
    const Settings settings =
        readSettings("key_back = Z\nkey_left = Comma\n", "settings.ini", &problems, *controls.keyboardLayout());
    ASSERT_TRUE(problems.empty());
    controls.bindKeys(settings);

    const int forward = static_cast<int>(Action::Forward), back = static_cast<int>(Action::Back),
              left = static_cast<int>(Action::Left);
    const struct
    {
        const char* layout;
        EKEY_CODE forward, back, left;
        const char* said;
    } cases[] = {
        {"fr", KEY_KEY_Z, KEY_KEY_S, KEY_COMMA,
         "key_back: Z is key_forward's on this keyboard (place W), using place S\n"},
        {"us dvorak", KEY_COMMA, KEY_KEY_Z, KEY_KEY_A,
         "key_left: Comma is key_forward's on this keyboard (place W), using place A\n"},
        {"us dvorak", KEY_COMMA, KEY_KEY_Z, KEY_KEY_A, ""}, // a second look says nothing
        {"us", KEY_KEY_W, KEY_KEY_Z, KEY_COMMA, ""},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.layout);
        use(c.layout);
        testing::internal::CaptureStdout();
        controls.watchLayout(1.0f, settings); // the game's look once a second
        controls.bindKeys(settings); // the panel or the options bind again: nothing new to say
        EXPECT_EQ(testing::internal::GetCapturedStdout(), c.said);
        EXPECT_EQ(input.bound[forward], c.forward);
        EXPECT_EQ(input.bound[back], c.back);
        EXPECT_EQ(input.bound[left], c.left);
    }
    EXPECT_EQ(bindingText(settings.keyBack), "Z") << "the settings stay as written";
    EXPECT_EQ(bindingText(settings.keyLeft), "Comma");
}

// A place whose key types a letter the engine has no code for is named as
// its key cap prints it, in capitals; every other place has no label of its own.
TEST_F(KeyboardLayoutOnX, PlacesWithoutAnEngineKeyAreNamedAsTheirCapsPrintThem)
{
    KeyboardLayout layout(display);
    const struct
    {
        const char* layout;
        EKEY_CODE place;
        const char* label;
    } cases[] = {
        // us first: a fresh server's first switch reaches a connection late, as above.
        {"us", KEY_KEY_2, ""},  {"fr", KEY_KEY_2, "É"}, {"fr", KEY_KEY_7, "È"}, {"fr", KEY_KEY_9, "Ç"}, {"fr", KEY_KEY_0, "À"},
        {"fr", KEY_KEY_W, ""},  // Z: the engine's own
        {"de", KEY_OEM_1, "Ö"}, {"de", KEY_OEM_7, "Ä"}, {"de", KEY_MINUS, "ß"},
        {"us", KEY_KEY_2, ""},
    };
    for (const auto& c : cases)
    {
        ASSERT_NO_FATAL_FAILURE(use(c.layout));
        layout.refresh();
        EXPECT_EQ(layout.label(c.place), c.label) << c.layout << " " << keyName(c.place);
    }
}
