// Names of keys both ways, bindings read from a settings value, and the
// places of a US keyboard that a binding by place stands for.
#include "input/key_names.h"
#include "input/keyboard_layout.h"

#include <gtest/gtest.h>

using namespace irr;

TEST(KeyNames, EveryNameReadsBackAsItsKeyInAnyCase)
{
    const struct
    {
        EKEY_CODE key;
        const char* name;
    } cases[] = {
        {KEY_KEY_W, "W"},        {KEY_KEY_Z, "Z"},          {KEY_KEY_0, "0"},
        {KEY_KEY_9, "9"},        {KEY_UP, "Up"},            {KEY_RIGHT, "Right"},
        {KEY_SPACE, "Space"},    {KEY_LSHIFT, "LeftShift"}, {KEY_RCONTROL, "RightCtrl"},
        {KEY_LMENU, "LeftAlt"},  {KEY_F1, "F1"},            {KEY_F12, "F12"},
        {KEY_NUMPAD0, "Num0"},   {KEY_NUMPAD9, "Num9"},     {KEY_COMMA, "Comma"},
        {KEY_OEM_1, "Semicolon"}, {KEY_PRIOR, "PageUp"},    {KEY_LBUTTON, "Mouse1"},
        {KEY_RBUTTON, "Mouse2"}, {KEY_MBUTTON, "Mouse3"},   {KEY_ESCAPE, "Escape"},
        {KEY_RETURN, "Enter"},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(keyName(c.key), c.name);
        EXPECT_EQ(keyFromName(c.name), c.key) << c.name;
        std::string shouted = c.name, quiet = c.name;
        for (char& ch : shouted)
            ch = static_cast<char>(std::toupper(ch));
        for (char& ch : quiet)
            ch = static_cast<char>(std::tolower(ch));
        EXPECT_EQ(keyFromName(shouted), c.key) << shouted;
        EXPECT_EQ(keyFromName(quiet), c.key) << quiet;
    }
    // Every key code the game names reads back as itself: no two share a name.
    for (int code = 0; code < KEY_KEY_CODES_COUNT; ++code)
    {
        const std::string name = keyName(static_cast<EKEY_CODE>(code));
        if (!name.empty())
            EXPECT_EQ(keyFromName(name), code) << name;
    }
}

TEST(KeyNames, OtherSpellingsAndNonsense)
{
    const struct
    {
        const char* name;
        EKEY_CODE key;
    } cases[] = {
        {"Return", KEY_RETURN}, {"esc", KEY_ESCAPE}, {",", KEY_COMMA}, {"=", KEY_PLUS},
        {"ctrl", KEY_LCONTROL}, {"Shift", KEY_LSHIFT}, {"f24", KEY_F24},
        {"", kNoKeyCode},       {"F0", kNoKeyCode},  {"F25", kNoKeyCode}, {"Num10", kNoKeyCode},
        {"WW", kNoKeyCode},     {"Mouse4", kNoKeyCode}, {"é", kNoKeyCode}, {"F99999999999", kNoKeyCode},
    };
    for (const auto& c : cases)
        EXPECT_EQ(keyFromName(c.name), c.key) << '"' << c.name << '"';
}

// A settings value: taken as a key, a button or a place, or refused with a
// reason, the binding unchanged.
TEST(KeyNames, BindingsReadFromTextOrSayWhyNot)
{
    const KeyBinding before{KEY_KEY_Q, false};
    const struct
    {
        const char* text;
        KeyBinding read;
        const char* problem;
    } cases[] = {
        {"F", {KEY_KEY_F, false}, ""},
        {"  space ", {KEY_SPACE, false}, ""},
        {"Mouse2", {KEY_RBUTTON, false}, ""},
        {"place W", {KEY_KEY_W, true}, ""},
        {"PLACE   comma", {KEY_COMMA, true}, ""},
        {"", before, "binds nothing"},
        {"   ", before, "binds nothing"},
        {"Foo", before, "\"Foo\" is no key"},
        {"place", before, "\"place\" is no key"},
        {"Escape", before, "Escape is kept for the menu"},
        {"return", before, "Enter is kept for the menu"},
        {"place Up", before, "\"place Up\" is no place on a keyboard"},
        {"place Mouse1", before, "\"place Mouse1\" is no place on a keyboard"},
    };
    for (const auto& c : cases)
    {
        KeyBinding binding = before;
        EXPECT_EQ(readBinding(c.text, binding), c.problem) << '"' << c.text << '"';
        EXPECT_TRUE(binding == c.read) << '"' << c.text << "\" read as " << bindingText(binding);
        if (*c.problem == 0)
        {
            KeyBinding again;
            EXPECT_EQ(readBinding(bindingText(binding), again), "");
            EXPECT_TRUE(again == binding) << bindingText(binding);
        }
    }
}

TEST(KeyboardLayout, PlacesAreTheUsKeysUntilALayoutSaysOtherwise)
{
    EXPECT_EQ(placeKeycode(KEY_KEY_W), 25);
    EXPECT_EQ(placeKeycode(KEY_KEY_A), 38);
    EXPECT_EQ(placeKeycode(KEY_KEY_S), 39);
    EXPECT_EQ(placeKeycode(KEY_KEY_D), 40);
    EXPECT_FALSE(hasPlace(KEY_UP));
    EXPECT_FALSE(hasPlace(KEY_LBUTTON));

    KeyboardLayout layout; // no display: the US layout
    EXPECT_EQ(layout.at(KEY_KEY_W), KEY_KEY_W);
    EXPECT_EQ(layout.at(KEY_UP), KEY_UP);
    EXPECT_FALSE(layout.refresh());
    layout.setPlace(KEY_KEY_W, KEY_KEY_Z); // French
    EXPECT_EQ(layout.at(KEY_KEY_W), KEY_KEY_Z);

    // Keysyms as the engine's X device names them (measured under Xvfb).
    EXPECT_EQ(keyOfKeysym('z'), KEY_KEY_Z);
    EXPECT_EQ(keyOfKeysym('Z'), KEY_KEY_Z);
    EXPECT_EQ(keyOfKeysym(','), KEY_COMMA);
    EXPECT_EQ(keyOfKeysym('='), KEY_PLUS);
    EXPECT_EQ(keyOfKeysym(0xe9), kNoKeyCode); // é: the engine has no code for it
}
