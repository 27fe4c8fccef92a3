// The Controls panel on a whole game on the null driver, worked by engine
// events as a player's hands would send them (through the receiver, then the
// GUI): a click on a binding and a key press bind it, a key bound elsewhere
// swaps with a line saying so, Escape cancels, Enter cannot be taken, and the
// buttons name the keys as the player's layout labels them.
#include "game_world.h"
#include "input/keyboard_layout.h"
#include "input_events.h"
#include "recording_font.h"
#include "settings/controls_panel.h"
#include "text/text_font.h"

#include <gtest/gtest.h>

#include <string>

using namespace irr;

namespace
{
const int kForward = static_cast<int>(Action::Forward);
const int kFire = static_cast<int>(Action::Fire);
const int kAim = static_cast<int>(Action::Aim);

struct ControlsPanelTest : ::testing::Test
{
    void SetUp() override
    {
        ASSERT_TRUE(world.ready);
        world.nd.device->setEventReceiver(&world.input); // the receiver first, then the GUI
        game().mainMenu->openOptions();
        game().mainMenu->openControls();
        ASSERT_NE(game().mainMenu->controlsPanel(), nullptr);
    }

    Game& game() { return *world.game; }
    ControlsPanel& panel() { return *game().mainMenu->controlsPanel(); }
    void post(SEvent event) { world.nd.device->postEventFromUser(event); }
    void mouse(EMOUSE_INPUT_EVENT what, core::position2d<s32> at) { post(mouseEvent(what, at.X, at.Y)); }
    // A click on a knob's control, then a frame.
    void click(const char* key)
    {
        const core::position2d<s32> at = panel().controlRect(key).getCenter();
        world.nd.cursor->setPosition(at);
        mouse(EMIE_MOUSE_MOVED, at);
        mouse(EMIE_LMOUSE_PRESSED_DOWN, at);
        mouse(EMIE_LMOUSE_LEFT_UP, at);
        world.step(0.05f);
    }
    void tap(EKEY_CODE code)
    {
        post(keyEvent(code, true));
        post(keyEvent(code, false));
        world.step(0.05f);
    }

    GameWorld world{0};
};
} // namespace

TEST_F(ControlsPanelTest, AClickAndAKeyBindAndAKeyTakenSwaps)
{
    EXPECT_EQ(panel().shownKey(kForward), L"W");
    click("key_forward");
    EXPECT_TRUE(panel().waiting());
    EXPECT_EQ(panel().shownKey(kForward), L"press a key...");
    tap(KEY_SPACE);
    EXPECT_FALSE(panel().waiting());
    EXPECT_TRUE(game().settings.keyForward == (KeyBinding{KEY_SPACE, false}));
    EXPECT_EQ(world.input.bound[kForward], KEY_SPACE);
    EXPECT_EQ(panel().shownKey(kForward), L"Space");
    world.step(0.05f, 2);
    EXPECT_FALSE(panel().waiting()) << "the Space also pressed the focused button";

    click("key_fire");
    tap(KEY_SPACE);
    EXPECT_TRUE(game().settings.keyFire == (KeyBinding{KEY_SPACE, false}));
    EXPECT_TRUE(game().settings.keyForward == (KeyBinding{KEY_LBUTTON, false}));
    EXPECT_EQ(panel().note(), L"Space was on Walk forward, which now has Mouse1");
    EXPECT_EQ(world.input.bound[kForward], KEY_LBUTTON);

    // A mouse button binds too; its release is the panel's, not a click.
    click("key_aim");
    const core::position2d<s32> far = panel().controlRect("key_forward").getCenter();
    mouse(EMIE_MMOUSE_PRESSED_DOWN, far);
    world.step(0.05f);
    mouse(EMIE_MMOUSE_LEFT_UP, far);
    world.step(0.05f);
    EXPECT_TRUE(game().settings.keyAim == (KeyBinding{KEY_MBUTTON, false}));
    EXPECT_FALSE(panel().waiting());
}

TEST_F(ControlsPanelTest, EscapeCancelsEnterCannotBeTakenAndEscapeThenLeaves)
{
    const Settings before = game().settings;
    click("key_aim");
    tap(KEY_RETURN);
    EXPECT_TRUE(panel().waiting());
    EXPECT_EQ(panel().note(), L"Enter is kept for the menu: press another key, or Escape");
    tap(KEY_ESCAPE);
    EXPECT_FALSE(panel().waiting());
    ASSERT_NE(game().mainMenu->controlsPanel(), nullptr) << "the Escape that cancels must not leave";
    EXPECT_EQ(panel().note(), L"Not changed");
    EXPECT_TRUE(game().settings == before);

    tap(KEY_ESCAPE);
    EXPECT_EQ(game().mainMenu->controlsPanel(), nullptr);
    ASSERT_NE(game().mainMenu->optionsPanel(), nullptr) << "Escape goes back to the options";
    tap(KEY_ESCAPE);
    EXPECT_EQ(game().mainMenu->optionsPanel(), nullptr);
    EXPECT_TRUE(game().menu);
}

// On a French layout the default forward key is the one in W's place, which
// its keyboard labels Z; a key bound by what it types shows as itself.
TEST_F(ControlsPanelTest, ButtonsNameTheKeysAsTheLayoutLabelsThem)
{
    game().controls->boundKey(KeyBinding());
    game().controls->keyboardLayout()->setPlace(KEY_KEY_W, KEY_KEY_Z);
    game().controls->keyboardLayout()->setPlace(KEY_KEY_A, KEY_KEY_Q);
    game().controls->bindKeys(game().settings);
    panel().showKeys(world.input);
    EXPECT_EQ(panel().shownKey(kForward), L"Z");
    EXPECT_EQ(panel().shownKey(static_cast<int>(Action::Left)), L"Q");
    EXPECT_EQ(panel().shownKey(kFire), L"Mouse1");

    // Pressing the key labelled Z for fire takes it from walking forward.
    click("key_fire");
    tap(KEY_KEY_Z);
    EXPECT_EQ(world.input.bound[kFire], KEY_KEY_Z);
    EXPECT_TRUE(game().settings.keyForward == (KeyBinding{KEY_LBUTTON, false}));
    EXPECT_EQ(panel().note(), L"Z was on Walk forward, which now has Mouse1");
}

// Pressing, for an action bound by place, the key its place types now keeps
// the binding by place, so that it follows the next switch of layout; the
// key in another place binds by what it types.
TEST_F(ControlsPanelTest, PressingTheKeyAPlaceMeansKeepsThePlace)
{
    const struct
    {
        const char* layout;
        EKEY_CODE wPlace; // what W's place types
        EKEY_CODE other;  // a key elsewhere, labelled W or close to it
    } cases[] = {
        {"us", KEY_KEY_W, KEY_KEY_Z},
        {"fr", KEY_KEY_Z, KEY_KEY_W},
        {"dvorak", KEY_COMMA, KEY_KEY_W},
    };
    game().controls->boundKey(KeyBinding());
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.layout);
        game().settings.keyForward = KeyBinding{KEY_KEY_W, true};
        game().controls->keyboardLayout()->setPlace(KEY_KEY_W, c.wPlace);
        game().controls->bindKeys(game().settings);
        panel().showKeys(world.input);
        click("key_forward");
        tap(c.wPlace);
        EXPECT_FALSE(panel().waiting());
        EXPECT_TRUE(game().settings.keyForward == (KeyBinding{KEY_KEY_W, true}))
            << bindingText(game().settings.keyForward);
        const std::string name = keyName(c.wPlace);
        EXPECT_EQ(panel().shownKey(kForward), std::wstring(name.begin(), name.end()));
        click("key_forward");
        tap(c.other);
        EXPECT_TRUE(game().settings.keyForward == (KeyBinding{c.other, false}))
            << bindingText(game().settings.keyForward);
    }
}

// A key bound by its place whose cap has an accent (É in 2's place on a
// French keyboard) is drawn on its button with its accent, from the font's
// own glyph.
TEST_F(ControlsPanelTest, AKeyWithAnAccentIsDrawnAsItsCapPrintsIt)
{
    game().controls->boundKey(KeyBinding());
    game().controls->keyboardLayout()->setLabel(KEY_KEY_2, "\xc3\x89"); // É, as the layout reads it from X
    game().settings.keyFire = KeyBinding{KEY_KEY_2, true};
    game().controls->bindKeys(game().settings);
    panel().showKeys(world.input);
    EXPECT_EQ(panel().shownKey(kFire), L"\u00c9");
    EXPECT_EQ(world.input.bound[kFire], KEY_KEY_2); // the key the engine reports for it
    const TextFont* font = dynamic_cast<const TextFont*>(game().screen->font());
    ASSERT_NE(font, nullptr);
    EXPECT_TRUE(font->covers(L"\u00c9"));

    // The panel draws it: the GUI's font sees the text.
    RecordingFont* recording = new RecordingFont();
    gui::IGUISkin* skin = world.nd.gui->getSkin();
    gui::IGUIFont* own = skin->getFont();
    own->grab();
    skin->setFont(recording);
    world.step(0.05f);
    EXPECT_NE(recording->find(L"\u00c9"), nullptr);
    skin->setFont(own);
    own->drop();
    recording->drop();
}
