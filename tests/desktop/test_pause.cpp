// Play stands still while the window is away: what stops, what is let go,
// what brings the game back and what ends it, on a whole world on the null
// driver. The window itself (focus, pointer) is tested in test_desktop.
#include "game_world.h"
#include "manager.h"
#include "player.h"
#include "recording_font.h"
#include "vumo.h"

#include <gtest/gtest.h>

#include <vector>

using namespace irr;

namespace
{
// Everything that runs on game time, to compare before and after a while.
struct GameTimeState
{
    float time;
    core::vector3df camera;
    std::vector<core::vector3df> crowd;
    float multiplier, cooldown, aim;
    int shots;
    std::vector<float> bursts;

    bool operator==(const GameTimeState& other) const
    {
        return time == other.time && camera == other.camera && crowd == other.crowd &&
               multiplier == other.multiplier && cooldown == other.cooldown &&
               aim == other.aim && shots == other.shots && bursts == other.bursts;
    }
};

struct Pause : ::testing::Test
{
    void SetUp() override { ASSERT_TRUE(world.ready); }

    Game& game() { return *world.game; }
    void startPlay()
    {
        world.key(KEY_RETURN, true);
        world.step(0.1f);
        world.key(KEY_RETURN, false);
        ASSERT_FALSE(game().menu);
    }
    GameTimeState state()
    {
        GameTimeState s{game().session.time(), game().world->camera()->getPosition(), {}, game().player->multiplier,
                        game().player->cooldown, game().player->aim, game().player->shots, {}};
        for (const Vumo* vumo : game().world->crowd().vumos())
            s.crowd.push_back(vumo->position);
        for (int i = 0; i < game().world->bursts().count; ++i)
            s.bursts.push_back(game().world->bursts().timers[i]);
        return s;
    }
    // Goes away while walking, firing and aiming, with a burst still emitting.
    void loseTheWindowInTheMiddleOfThings()
    {
        startPlay();
        world.key(KEY_KEY_W, true);
        world.mouse(EMIE_LMOUSE_PRESSED_DOWN);
        world.mouse(EMIE_RMOUSE_PRESSED_DOWN);
        world.step(0.1f, 15);
        game().player->multiplier = 3.5f;
        game().emitBurst(core::vector3df(300, 10, 300), video::SColorf(1, 0, 0), core::vector3df(0, 0.01f, 0),
                         0.05f, 0.2f, 5.0f);
        world.nd.cursor->setPosition(100, 90); // the player reaches for another window
        game().windowLost();
        game().screen->setActive(false);
    }

    GameWorld world{20};
};
} // namespace

TEST_F(Pause, AWindowLostInPlayStopsEverythingThatRunsOnGameTime)
{
    loseTheWindowInTheMiddleOfThings();
    EXPECT_TRUE(game().session.paused());
    EXPECT_TRUE(world.nd.cursor->Visible);
    EXPECT_FALSE(world.input.keys[KEY_KEY_W]);
    EXPECT_FALSE(world.input.mouse[0]);
    EXPECT_FALSE(world.input.mouse[1]);

    const GameTimeState before = state();
    EXPECT_GT(before.crowd.size(), 0u);
    world.step(0.5f, 20); // ten seconds away
    EXPECT_TRUE(state() == before);
    EXPECT_TRUE(game().session.paused());
    EXPECT_EQ(world.nd.cursor->Position, core::position2d<s32>(100, 90)); // never pulled back
}

TEST_F(Pause, EnterOrAClickInTheWindowPlaysOnWithoutAShotOrATurn)
{
    for (bool click : {false, true})
    {
        SCOPED_TRACE(click ? "click" : "Enter");
        loseTheWindowInTheMiddleOfThings();
        const core::vector3df view = game().player->rotation;
        const int shots = game().player->shots;

        // Keys and clicks that reach a window without the focus do not count.
        world.key(KEY_RETURN, true);
        world.key(KEY_RETURN, false);
        world.step(0.1f);
        EXPECT_TRUE(game().session.paused());

        game().screen->setActive(true);
        world.nd.cursor->setPosition(900, 700); // clicked far from the middle
        if (click)
        {
            world.mouse(EMIE_LMOUSE_PRESSED_DOWN); // and the button stays down a while
        }
        else
        {
            world.key(KEY_RETURN, true);
            world.key(KEY_RETURN, false);
        }
        world.step(0.1f);
        EXPECT_FALSE(game().session.paused());
        EXPECT_FALSE(world.nd.cursor->Visible);
        EXPECT_EQ(world.nd.cursor->Position, core::position2d<s32>(512, 384));
        world.step(0.1f, 30);
        EXPECT_EQ(game().player->rotation, view);
        EXPECT_EQ(game().player->shots, shots);
        world.mouse(EMIE_LMOUSE_LEFT_UP);

        world.key(KEY_ESCAPE, true);
        world.key(KEY_ESCAPE, false);
        world.step(0.1f);
        ASSERT_TRUE(game().menu);
    }
}

TEST_F(Pause, EscapeWhilePausedEndsTheGameWithoutThePausedTime)
{
    loseTheWindowInTheMiddleOfThings();
    const float played = game().session.time();
    world.step(0.5f, 20);
    game().screen->setActive(true);
    world.key(KEY_ESCAPE, true);
    world.key(KEY_ESCAPE, false);
    EXPECT_EQ(world.step(0.1f), 0);
    EXPECT_TRUE(game().menu);
    EXPECT_FALSE(game().session.paused());
    ASSERT_EQ(game().scores.entries().size(), 1u);
    EXPECT_FLOAT_EQ(game().scores.entries().front().time, -played);
}

// The menu never pauses and never moves the pointer, but nothing stays held.
TEST_F(Pause, AWindowLostInTheMenuLetsGoOfEveryKey)
{
    world.key(KEY_KEY_W, true);
    world.step(0.1f);
    world.nd.cursor->setPosition(100, 90);
    game().windowLost();
    EXPECT_FALSE(game().session.paused());
    EXPECT_FALSE(world.input.keys[KEY_KEY_W]);
    const float time = game().session.time();
    world.step(0.25f, 8);
    EXPECT_TRUE(game().menu);
    EXPECT_FLOAT_EQ(game().session.time(), time + 2.0f); // the menu runs on
    EXPECT_EQ(world.nd.cursor->Position, core::position2d<s32>(100, 90));
}

TEST_F(Pause, TheScreenSaysItIsPausedAndHowToGoOn)
{
    RecordingFont* font = new RecordingFont();
    gui::IGUIFont* own = game().screen->font();
    game().screen->setFont(font);
    startPlay();
    world.step(0.1f, 10);
    EXPECT_EQ(font->find(L"Paused"), nullptr);

    game().windowLost();
    font->texts.clear();
    world.step(0.1f);
    const DrawnText* title = font->find(L"Paused");
    const DrawnText* help = font->find(L"Click in the window or press Enter to play on");
    ASSERT_NE(title, nullptr);
    ASSERT_NE(help, nullptr);
    EXPECT_TRUE(help->centred);
    EXPECT_EQ(help->position.UpperLeftCorner.X, 512);
    EXPECT_NE(help->text.find(L"Escape to end the game"), std::wstring::npos);
    game().screen->setFont(own);
    font->drop();
}
