// What the keys in W A S D's places type on the layouts players use, read
// from a real X server (Xvfb) the way the game reads it, and followed when
// the layout changes under a connection that stays open.
#include "input/key_names.h"
#include "input/keyboard_layout.h"
#include "window_session.h"

#include <gtest/gtest.h>

#include <X11/Xlib.h> // after gtest: its macros (None, Bool) would break gtest's names

using namespace irr;

TEST(KeyboardLayoutOnX, WasdPlacesTypeWhatEachLayoutPutsThere)
{
    Xvfb xvfb;
    ASSERT_TRUE(xvfb.running());
    Display* display = XOpenDisplay(xvfb.display().c_str());
    ASSERT_NE(display, nullptr);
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
        ASSERT_EQ(runCommand("setxkbmap -display " + xvfb.display() + " " + c.layout), 0);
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
    XCloseDisplay(display);
}

// A place whose key types a letter the engine has no code for is named as
// its key cap prints it, in capitals; every other place has no label of its own.
TEST(KeyboardLayoutOnX, PlacesWithoutAnEngineKeyAreNamedAsTheirCapsPrintThem)
{
    Xvfb xvfb;
    ASSERT_TRUE(xvfb.running());
    Display* display = XOpenDisplay(xvfb.display().c_str());
    ASSERT_NE(display, nullptr);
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
        ASSERT_EQ(runCommand("setxkbmap -display " + xvfb.display() + " " + c.layout), 0);
        layout.refresh();
        EXPECT_EQ(layout.label(c.place), c.label) << c.layout << " " << keyName(c.place);
    }
    XCloseDisplay(display);
}
