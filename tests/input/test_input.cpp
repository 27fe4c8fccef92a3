// Input level states, mouse motion and the menu layout arithmetic.
#include "game.h"
#include "input/input.h"
#include "input/key_names.h"
#include "null_device.h"

#include <gtest/gtest.h>

using namespace irr;

namespace
{
SEvent keyEvent(EKEY_CODE key, bool pressed, wchar_t character = 0)
{
    SEvent event;
    event.EventType = EET_KEY_INPUT_EVENT;
    event.KeyInput.Key = key;
    event.KeyInput.PressedDown = pressed;
    event.KeyInput.Char = character;
    event.KeyInput.Shift = false;
    event.KeyInput.Control = false;
    return event;
}

SEvent mouseEvent(EMOUSE_INPUT_EVENT what)
{
    SEvent event;
    event.EventType = EET_MOUSE_INPUT_EVENT;
    event.MouseInput.Event = what;
    event.MouseInput.X = 10;
    event.MouseInput.Y = 20;
    event.MouseInput.Wheel = 1.0f;
    event.MouseInput.ButtonStates = 0;
    return event;
}

// A Game without a world: enough for the layout and the cursor arithmetic.
struct BareGame
{
    BareGame(int width, int height)
    {
        game = Game::create(nd.driver, nd.smgr, &input, nd.gui, nd.cursor, nd.fs);
        game->screen->resize(width, height);
    }
    ~BareGame() { Game::destroy(); }

    NullDevice nd;
    Input input;
    Game* game;
};
} // namespace

TEST(Input, KeysAreLevelStatesAndLastKeyKeepsTheLatestPress)
{
    Input input;
    EXPECT_EQ(input.lastKey.Key, static_cast<EKEY_CODE>(0xFE));
    EXPECT_EQ(input.lastKey.Char, 0);

    EXPECT_FALSE(input.OnEvent(keyEvent(KEY_KEY_W, true, L'w')));
    input.OnEvent(keyEvent(KEY_KEY_A, true, L'a'));
    EXPECT_TRUE(input.keys[KEY_KEY_W]);
    EXPECT_TRUE(input.keys[KEY_KEY_A]);
    EXPECT_EQ(input.lastKey.Key, KEY_KEY_A);
    EXPECT_EQ(input.lastKey.Char, L'a');

    // A release clears the level but not the last key: a quick Escape still counts.
    input.OnEvent(keyEvent(KEY_ESCAPE, true));
    input.OnEvent(keyEvent(KEY_ESCAPE, false));
    EXPECT_FALSE(input.keys[KEY_ESCAPE]);
    EXPECT_EQ(input.lastKey.Key, KEY_ESCAPE);
    EXPECT_TRUE(input.keys[KEY_KEY_W]);

    input.clearLastKey();
    EXPECT_EQ(input.lastKey.Key, static_cast<EKEY_CODE>(0xFE));
}

TEST(Input, MouseButtonsFollowTheirPressAndReleaseEvents)
{
    const struct
    {
        EMOUSE_INPUT_EVENT down, up;
        int button;
    } buttons[] = {
        {EMIE_LMOUSE_PRESSED_DOWN, EMIE_LMOUSE_LEFT_UP, 0},
        {EMIE_RMOUSE_PRESSED_DOWN, EMIE_RMOUSE_LEFT_UP, 1},
        {EMIE_MMOUSE_PRESSED_DOWN, EMIE_MMOUSE_LEFT_UP, 2},
    };
    for (const auto& b : buttons)
    {
        Input input;
        EXPECT_FALSE(input.OnEvent(mouseEvent(b.down)));
        for (int i = 0; i < 8; ++i)
            EXPECT_EQ(input.mouse[i], i == b.button) << "button " << i;
        input.OnEvent(mouseEvent(b.up));
        EXPECT_FALSE(input.mouse[b.button]);
    }
}

// A click pressed and let go within one frame is still seen once; letting go
// of everything (the window went away) clears every state.
TEST(Input, AQuickClickIsKeptForOneFrameAndReleaseAllClearsEverything)
{
    Input input;
    input.OnEvent(mouseEvent(EMIE_LMOUSE_PRESSED_DOWN));
    input.OnEvent(mouseEvent(EMIE_LMOUSE_LEFT_UP));
    EXPECT_FALSE(input.mouse[0]);
    EXPECT_TRUE(input.pressed(KEY_LBUTTON));
    input.clearLastKey();
    EXPECT_FALSE(input.pressed(KEY_LBUTTON));
    input.OnEvent(mouseEvent(EMIE_RMOUSE_PRESSED_DOWN));
    EXPECT_FALSE(input.pressed(KEY_LBUTTON)); // only the left button clicks
    EXPECT_TRUE(input.pressed(KEY_RBUTTON));

    input.OnEvent(keyEvent(KEY_KEY_W, true, L'w'));
    input.OnEvent(mouseEvent(EMIE_LMOUSE_PRESSED_DOWN));
    input.releaseAll();
    EXPECT_FALSE(input.keys[KEY_KEY_W]);
    for (bool button : input.mouse)
        EXPECT_FALSE(button);
    EXPECT_FALSE(input.pressed(KEY_LBUTTON));
    EXPECT_FALSE(input.pressed(KEY_KEY_W));
    EXPECT_EQ(input.lastKey.Key, static_cast<EKEY_CODE>(0xFE));
}

// Each key and button: held while down; pressed once per frame for a press,
// even one let go before the frame; a repeat of a held key is no new press.
TEST(Input, EveryPressCountsOnceForTheFrameItFellIn)
{
    const struct
    {
        SEvent down, up;
        EKEY_CODE code;
    } cases[] = {
        {keyEvent(KEY_KEY_W, true), keyEvent(KEY_KEY_W, false), KEY_KEY_W},
        {keyEvent(KEY_ESCAPE, true), keyEvent(KEY_ESCAPE, false), KEY_ESCAPE},
        {keyEvent(KEY_SPACE, true), keyEvent(KEY_SPACE, false), KEY_SPACE},
        {mouseEvent(EMIE_LMOUSE_PRESSED_DOWN), mouseEvent(EMIE_LMOUSE_LEFT_UP), KEY_LBUTTON},
        {mouseEvent(EMIE_RMOUSE_PRESSED_DOWN), mouseEvent(EMIE_RMOUSE_LEFT_UP), KEY_RBUTTON},
        {mouseEvent(EMIE_MMOUSE_PRESSED_DOWN), mouseEvent(EMIE_MMOUSE_LEFT_UP), KEY_MBUTTON},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.code);
        Input input;
        input.OnEvent(c.down);
        input.OnEvent(c.up);
        EXPECT_FALSE(input.held(c.code));
        EXPECT_TRUE(input.pressed(c.code));
        EXPECT_EQ(input.lastPress, c.code);
        input.clearLastKey();
        EXPECT_FALSE(input.pressed(c.code));
        EXPECT_EQ(input.lastPress, kNoKeyCode);

        input.OnEvent(c.down);
        input.clearLastKey();
        input.OnEvent(c.down); // the engine's repeat of a held key
        EXPECT_TRUE(input.held(c.code));
        EXPECT_FALSE(input.pressed(c.code));
    }
}

TEST(Input, ActionsAskTheirKeysTheArrowsAndThePad)
{
    Input input;
    input.bound[static_cast<int>(Action::Forward)] = KEY_KEY_Z;
    input.bound[static_cast<int>(Action::Fire)] = KEY_SPACE;
    input.OnEvent(keyEvent(KEY_KEY_Z, true));
    EXPECT_TRUE(input.held(Action::Forward));
    EXPECT_FALSE(input.held(Action::Back));
    input.OnEvent(keyEvent(KEY_KEY_Z, false));
    input.OnEvent(keyEvent(KEY_DOWN, true));
    EXPECT_TRUE(input.held(Action::Back));
    input.bound[static_cast<int>(Action::Aim)] = KEY_DOWN; // taken: Down aims only
    EXPECT_FALSE(input.held(Action::Back));
    EXPECT_TRUE(input.held(Action::Aim));

    input.OnEvent(keyEvent(KEY_SPACE, true));
    input.OnEvent(keyEvent(KEY_SPACE, false));
    EXPECT_TRUE(input.pressed(Action::Fire));
    EXPECT_FALSE(input.held(Action::Fire));
    EXPECT_FALSE(input.pressed(KEY_LBUTTON));

    // Start and Back of the pad are Enter and Escape, once per press.
    SEvent pad;
    pad.EventType = EET_JOYSTICK_INPUT_EVENT;
    pad.JoystickEvent = SEvent::SJoystickEvent();
    pad.JoystickEvent.Joystick = 0;
    pad.JoystickEvent.ButtonStates = 1u << pad::kStart;
    input.clearLastKey();
    input.OnEvent(pad);
    EXPECT_TRUE(input.pressed(KEY_RETURN));
    input.clearLastKey();
    input.OnEvent(pad);
    EXPECT_FALSE(input.pressed(KEY_RETURN));
    pad.JoystickEvent.ButtonStates = 1u << pad::kBack;
    pad.JoystickEvent.Joystick = 1; // a second pad is not read
    input.OnEvent(pad);
    EXPECT_FALSE(input.pressed(KEY_ESCAPE));
}

// While a binding waits for its key, the GUI sees no key and no click.
TEST(Input, WhileSwallowingKeysAndButtonsAreKeptFromTheGui)
{
    Input input;
    EXPECT_FALSE(input.OnEvent(keyEvent(KEY_SPACE, true)));
    input.swallow = true;
    EXPECT_TRUE(input.OnEvent(keyEvent(KEY_SPACE, false)));
    EXPECT_TRUE(input.OnEvent(mouseEvent(EMIE_LMOUSE_PRESSED_DOWN)));
    EXPECT_FALSE(input.OnEvent(mouseEvent(EMIE_MOUSE_MOVED)));
    EXPECT_TRUE(input.pressed(KEY_LBUTTON));
}

TEST(Input, MotionWheelAndOtherEventsChangeNothing)
{
    Input input;
    input.OnEvent(mouseEvent(EMIE_MOUSE_MOVED));
    input.OnEvent(mouseEvent(EMIE_MOUSE_WHEEL));
    SEvent log;
    log.EventType = EET_LOG_TEXT_EVENT;
    log.LogEvent.Text = "hello";
    log.LogEvent.Level = ELL_INFORMATION;
    input.OnEvent(log);
    // A key code beyond the table, as only a synthesized event could send.
    input.OnEvent(keyEvent(static_cast<EKEY_CODE>(KEY_KEY_CODES_COUNT + 5), true));

    for (bool button : input.mouse)
        EXPECT_FALSE(button);
    for (int i = 0; i < KEY_KEY_CODES_COUNT; ++i)
        EXPECT_FALSE(input.keys[i]) << i;
}

TEST(MouseDelta, MeasuresFromTheCentreAndRecentres)
{
    BareGame bare(1023, 768); // odd width: the centre column is 511
    FakeCursor& cursor = *bare.nd.cursor;

    cursor.setPosition(511, 384);
    EXPECT_EQ(Game::mouseDelta(), core::vector3df(0, 0, 0));

    cursor.setPosition(500, 400);
    EXPECT_EQ(Game::mouseDelta(), core::vector3df(-11, 16, 0));
    EXPECT_EQ(cursor.Position, core::position2d<s32>(511, 384));
    EXPECT_EQ(Game::mouseDelta(), core::vector3df(0, 0, 0)); // second call in a frame
}

TEST(MenuLayout, ScreenPositionsAndButtonsFollowTheCentredFourByThreeArea)
{
    const struct
    {
        int width, height;
        core::position2d<s32> middle; // sPos(0.5, 0.4)
    } windows[] = {
        {1024, 768, {512, 307}},
        {800, 600, {400, 240}},
        {640, 600, {320, 240}}, // narrower than 4:3: the offset is -80
    };
    for (const auto& w : windows)
    {
        BareGame bare(w.width, w.height);
        EXPECT_EQ(bare.game->sPos(0.5f, 0.4f), w.middle) << w.width << "x" << w.height;
    }

    BareGame bare(1024, 768);
    const core::rect<s32> play(bare.game->sPos(0.7f, 0.8f), bare.game->sPos(0.825f, 0.883f));
    const core::rect<s32> exit(bare.game->sPos(0.175f, 0.8f), bare.game->sPos(0.3f, 0.883f));
    EXPECT_EQ(play, core::rect<s32>(716, 614, 844, 678));
    EXPECT_EQ(exit, core::rect<s32>(179, 614, 307, 678));
}

TEST(GameCreate, ASecondCreateReturnsTheSameGame)
{
    NullDevice nd;
    Input input;
    Game* first = Game::create(nd.driver, nd.smgr, &input, nd.gui, nd.cursor, nd.fs);
    Game* second = Game::create(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
    EXPECT_EQ(first, second);
    EXPECT_EQ(second->screen->videoDriver(), nd.driver);
    Game::destroy();
    EXPECT_EQ(Game::instance, nullptr);
}
