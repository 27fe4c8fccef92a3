// The pad: its dead zone and turn rate, and a whole game played through the
// engine's own joystick reports on the null driver (no pad on this machine).
#include "game_world.h"
#include "input/gamepad.h"
#include "player.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace irr;

TEST(Gamepad, TiltHasADeadZoneThenRisesToOneAtTheStop)
{
    const struct
    {
        s16 raw;
        float deadZone, tilt;
    } cases[] = {
        {0, 0.2f, 0.0f},          {6553, 0.2f, 0.0f},     {-6553, 0.2f, 0.0f},
        {32767, 0.2f, 1.0f},      {-32768, 0.2f, -1.0f},  {16384, 0.2f, 0.375f},
        {-16384, 0.2f, -0.375f},  {16384, 0.0f, 0.5f},    {100, 0.0f, 100.0f / 32767.0f},
        {32767, 0.5f, 1.0f},      {24576, 0.5f, 0.5f},    {32767, 1.0f, 0.0f},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(pad::tilt(c.raw, c.deadZone), c.tilt, 1e-3f)
            << c.raw << " with a dead zone of " << c.deadZone;
}

TEST(Gamepad, TurnRateIsTheSquareOfTheTiltTimesTheSpeed)
{
    const struct
    {
        float tilt, speed, rate;
    } cases[] = {
        {1.0f, 180.0f, 180.0f}, {-1.0f, 180.0f, -180.0f}, {0.5f, 180.0f, 45.0f},
        {-0.5f, 90.0f, -22.5f}, {0.0f, 720.0f, 0.0f},
    };
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(pad::turnRate(c.tilt, c.speed), c.rate);
}

namespace
{
// The reports of one pad at rest: sticks centred, triggers at the bottom.
SEvent restingPad()
{
    SEvent event;
    event.EventType = EET_JOYSTICK_INPUT_EVENT;
    event.JoystickEvent.Joystick = 0;
    event.JoystickEvent.ButtonStates = 0;
    event.JoystickEvent.POV = 65535;
    for (s16& axis : event.JoystickEvent.Axis)
        axis = 0;
    event.JoystickEvent.Axis[pad::kLeftTrigger] = -32767;
    event.JoystickEvent.Axis[pad::kRightTrigger] = -32767;
    return event;
}

struct PadGame : ::testing::Test
{
    void SetUp() override { ASSERT_TRUE(world.ready); }
    Game& game() { return *world.game; }
    // One frame in which the engine reports the pad as given.
    int frame(const SEvent& report, float dt = 0.1f)
    {
        world.input.OnEvent(report);
        return world.step(dt);
    }
    SEvent withButton(int button)
    {
        SEvent event = restingPad();
        event.JoystickEvent.ButtonStates = 1u << button;
        return event;
    }

    GameWorld world{1};
};
} // namespace

TEST_F(PadGame, StartPlaysAndBackEndsThenQuits)
{
    frame(restingPad());
    frame(withButton(pad::kStart));
    EXPECT_FALSE(game().menu);
    frame(withButton(pad::kStart)); // still held: no second press
    frame(restingPad());
    frame(withButton(pad::kBack));
    EXPECT_TRUE(game().menu);
    EXPECT_EQ(game().scores.entries().size(), 1u);
    frame(restingPad());
    EXPECT_EQ(frame(withButton(pad::kBack)), 1);
}

TEST_F(PadGame, LeftStickWalksRightStickTurnsRightTriggerFiresLeftAims)
{
    game().start();
    game().world->camera()->setPosition(core::vector3df(500, game().world->groundHeight(500, 500) + 2, 500));
    game().player->rotation.set(0, 0, 0); // looking along +z
    frame(restingPad(), 0.0f);
    const core::vector3df from = game().world->camera()->getPosition();

    SEvent walk = restingPad();
    walk.JoystickEvent.Axis[pad::kLeftY] = -32767; // full forward
    for (int i = 0; i < 10; ++i)
        frame(walk);
    const core::vector3df to = game().world->camera()->getPosition();
    EXPECT_NEAR(to.Z - from.Z, 10.0f, 0.5f); // ten units a second, as the key
    EXPECT_NEAR(to.X, from.X, 0.05f);

    // Half tilt right: a quarter of the look speed, 45 degrees a second.
    SEvent look = restingPad();
    look.JoystickEvent.Axis[pad::kRightX] =
        static_cast<s16>(32767 * (0.2f + 0.8f * 0.5f)); // half way past the dead zone
    const float yaw = game().player->rotation.Y;
    for (int i = 0; i < 10; ++i)
        frame(look);
    EXPECT_NEAR(game().player->rotation.Y - yaw, 45.0f, 0.5f);
    // Up looks up (pitch falls), the other way round when inverted.
    SEvent up = restingPad();
    up.JoystickEvent.Axis[pad::kRightY] = -32767;
    frame(up);
    EXPECT_LT(game().player->rotation.X, 0.0f);
    game().settings.gamepadInvert = true;
    game().player->rotation.X = 0;
    frame(up);
    EXPECT_GT(game().player->rotation.X, 0.0f);

    game().player->rotation.set(-80, 0, 0); // into the sky
    const int shots = game().player->shots;
    SEvent pull = restingPad();
    pull.JoystickEvent.Axis[pad::kRightTrigger] = 32767;
    pull.JoystickEvent.Axis[pad::kLeftTrigger] = 32767;
    frame(pull, 0.5f);
    EXPECT_EQ(game().player->shots, shots + 1);
    EXPECT_GT(game().player->aim, 0.0f);
}

TEST_F(PadGame, OffByTheSettingOrWithoutTriggersThePadDoesNothing)
{
    game().start();
    game().player->rotation.set(-80, 0, 0);
    world.step(1.0f, 2);
    // A pad without triggers reports them as 0, half way: that is no pull.
    SEvent noTriggers = restingPad();
    noTriggers.JoystickEvent.Axis[pad::kLeftTrigger] = 0;
    noTriggers.JoystickEvent.Axis[pad::kRightTrigger] = 0;
    frame(noTriggers);
    EXPECT_EQ(game().player->shots, 0);

    game().settings.gamepad = false;
    game().applySettings();
    const core::vector3df view = game().player->rotation;
    SEvent everything = withButton(pad::kBack);
    everything.JoystickEvent.Axis[pad::kRightX] = 32767;
    everything.JoystickEvent.Axis[pad::kRightTrigger] = 32767;
    frame(restingPad());
    frame(everything);
    EXPECT_FALSE(game().menu);
    EXPECT_EQ(game().player->shots, 0);
    EXPECT_EQ(game().player->rotation.Y, view.Y);
}
