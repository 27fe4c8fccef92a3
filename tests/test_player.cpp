// The player: trigger and cooldown, multiplier, walking, looking, the gun kick
// and scoring, on a whole world built by Game::init on the null driver.
#include "game_world.h"
#include "manager.h"
#include "input/keyboard_layout.h"
#include "player.h"
#include "world/detail.h"
#include "world/ground.h"
#include "vumo.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace irr;

namespace
{
struct PlayerTest : ::testing::Test
{
    void SetUp() override
    {
        ASSERT_TRUE(world.ready);
        game().start();
    }

    Game& game() { return *world.game; }
    Player& player() { return *game().player; }

    // Puts the eye over open ground in the crowd's strip, looking along +z.
    void standAt(float x, float z, float pitch = 0.0f)
    {
        game().world->camera()->setPosition(core::vector3df(x, game().world->groundHeight(x, z) + 2.0f, z));
        player().rotation.set(pitch, 0, 0);
        world.step(0.0f); // applies the view and lets the scene update the camera
    }
    float horizontalTravel(const core::vector3df& from)
    {
        const core::vector3df to = game().world->camera()->getPosition();
        return core::vector2df(to.X - from.X, to.Z - from.Z).getLength();
    }
    // Moves the cursor away from the window centre before the next frame.
    void moveMouse(int dx, int dy) { world.nd.cursor->setPosition(512 + dx, 384 + dy); }

    GameWorld world{1};
};
} // namespace

TEST_F(PlayerTest, HeldTriggerFiresAfterTheFirstFullSecondThenOncePerSecond)
{
    game().world->camera()->setPosition(core::vector3df(500, 400, 500));
    player().rotation.set(-80, 0, 0); // into the sky: nothing is hit
    world.input.mouse[0] = true;
    world.step(0.25f, 4);
    EXPECT_EQ(player().shots, 0);
    world.step(0.25f);
    EXPECT_EQ(player().shots, 1);
    world.step(0.25f, 8);
    EXPECT_EQ(player().shots, 3);
}

TEST_F(PlayerTest, TappingFasterThanTheCooldownFiresNoExtraShots)
{
    player().rotation.set(-80, 0, 0);
    for (int frame = 0; frame < 13; ++frame)
    {
        world.input.mouse[0] = frame % 2 == 0;
        world.step(0.25f);
    }
    EXPECT_LE(player().shots, 3);
    EXPECT_GE(player().shots, 2);
}

// A click shorter than a frame fires once when the gun is ready, and not at
// all while it is not: the once-a-second rule holds for quick clicks too.
TEST_F(PlayerTest, AClickWithinOneFrameFiresOneShotOnceTheGunIsReady)
{
    player().rotation.set(-80, 0, 0);
    auto click = [&] {
        world.mouse(EMIE_LMOUSE_PRESSED_DOWN);
        world.mouse(EMIE_LMOUSE_LEFT_UP);
        world.step(0.1f);
    };
    click(); // within the first second of play
    EXPECT_EQ(player().shots, 0);
    world.step(0.1f, 10);
    click();
    EXPECT_EQ(player().shots, 1);
    world.step(0.1f, 3);
    EXPECT_EQ(player().shots, 1) << "a click is one shot, not a held trigger";
    click(); // 0.4 s after the shot
    EXPECT_EQ(player().shots, 1);
    world.step(0.1f, 10);
    click();
    EXPECT_EQ(player().shots, 2);
}

// Bindings from the settings: the keys named walk, the default keys no
// longer; by place on the layout the player has; the arrow keys beside them.
TEST_F(PlayerTest, WalkingFollowsTheBindingsAndTheLayoutsPlaces)
{
    auto travel = [&](EKEY_CODE key) {
        standAt(500, 500);
        const core::vector3df from = game().world->camera()->getPosition();
        world.key(key, true);
        world.step(0.1f, 5);
        world.key(key, false);
        world.step(0.0f);
        return game().world->camera()->getPosition().Z - from.Z; // forward is +z here
    };
    EXPECT_NEAR(travel(KEY_KEY_W), 5.0f, 0.2f);
    EXPECT_NEAR(travel(KEY_UP), 5.0f, 0.2f);
    EXPECT_NEAR(travel(KEY_KEY_S), -5.0f, 0.2f);

    readBinding("F", game().settings.keyForward);
    game().applySettings();
    EXPECT_NEAR(travel(KEY_KEY_F), 5.0f, 0.2f);
    EXPECT_NEAR(travel(KEY_KEY_W), 0.0f, 1e-4f);
    EXPECT_NEAR(travel(KEY_UP), 5.0f, 0.2f);

    // A French layout: the key in W's place types Z.
    readBinding("place W", game().settings.keyForward);
    game().controls->boundKey(KeyBinding()); // makes the layout
    game().controls->keyboardLayout()->setPlace(KEY_KEY_W, KEY_KEY_Z);
    game().applySettings();
    EXPECT_NEAR(travel(KEY_KEY_Z), 5.0f, 0.2f);
    EXPECT_NEAR(travel(KEY_KEY_W), 0.0f, 1e-4f);

    // An arrow bound to another action does that alone.
    readBinding("Up", game().settings.keyAim);
    game().applySettings();
    EXPECT_NEAR(travel(KEY_UP), 0.0f, 1e-4f);
}

TEST_F(PlayerTest, MultiplierDecaysAPointEveryThreeSecondsToExactlyOne)
{
    player().multiplier = 3.0f;
    world.step(0.25f, 12);
    EXPECT_NEAR(player().multiplier, 2.0f, 1e-4f);
    world.step(0.25f, 14);
    EXPECT_EQ(player().multiplier, 1.0f);
    player().multiplier = 0.5f;
    world.step(0.1f);
    EXPECT_EQ(player().multiplier, 1.0f);
}

TEST_F(PlayerTest, WalkingSpeedsFollowKeysAndAimButNotPitch)
{
    const struct
    {
        const char* name;
        EKEY_CODE keys[2];
        bool aimed;
        float pitch;
        float speed;
    } cases[] = {
        {"W", {KEY_KEY_W, KEY_KEY_W}, false, 0.0f, 10.0f},
        {"Up arrow", {KEY_UP, KEY_UP}, false, 0.0f, 10.0f},
        {"W and A", {KEY_KEY_W, KEY_KEY_A}, false, 0.0f, std::sqrt(2.0f) * 10.0f},
        {"S and D", {KEY_KEY_S, KEY_KEY_D}, false, 0.0f, std::sqrt(2.0f) * 10.0f},
        {"W aimed", {KEY_KEY_W, KEY_KEY_W}, true, 0.0f, 5.0f},
        // Looking down at a Vumo or up at a hill top, the stride stays the same.
        {"W looking down", {KEY_KEY_W, KEY_KEY_W}, false, 80.0f, 10.0f},
        {"S looking up", {KEY_KEY_S, KEY_KEY_S}, false, -60.0f, 10.0f},
        {"A looking down", {KEY_KEY_A, KEY_KEY_A}, false, 45.0f, 10.0f},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        standAt(400.0f, 120.0f, c.pitch);
        player().aim = c.aimed ? 1.0f : 0.0f;
        world.input.mouse[1] = c.aimed;
        const core::vector3df from = game().world->camera()->getPosition();
        for (EKEY_CODE key : c.keys)
            world.key(key, true);
        world.step(0.25f, 4);
        for (EKEY_CODE key : c.keys)
            world.key(key, false);
        EXPECT_NEAR(horizontalTravel(from), c.speed, 0.01f);
        const core::vector3df at = game().world->camera()->getPosition();
        EXPECT_FLOAT_EQ(at.Y, game().world->groundHeight(at.X, at.Z) + 2.0f);
    }
}

// Beyond the terrain there is only the sea: the player stops at its edge, on the ground.
TEST_F(PlayerTest, WalkingStopsAtTheEdgeOfTheTerrain)
{
    const struct
    {
        float x, z, yaw;
        EKEY_CODE key;
        float endX, endZ;
    } cases[] = {
        {300.0f, 5.0f, 0.0f, KEY_KEY_S, 300.0f, 0.0f},
        {5.0f, 300.0f, 0.0f, KEY_KEY_A, 0.0f, 300.0f},
        {1019.0f, 700.0f, 90.0f, KEY_UP, 1024.0f, 700.0f},
        {700.0f, 1019.0f, 90.0f, KEY_KEY_A, 700.0f, 1024.0f},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.z);
        standAt(c.x, c.z);
        player().rotation.Y = c.yaw;
        world.step(0.0f);
        world.key(c.key, true);
        world.step(0.25f, 8);
        world.key(c.key, false);
        const core::vector3df at = game().world->camera()->getPosition();
        EXPECT_NEAR(at.X, c.endX, 1e-3f);
        EXPECT_NEAR(at.Z, c.endZ, 1e-3f);
        EXPECT_FLOAT_EQ(at.Y, game().world->groundHeight(at.X, at.Z) + 2.0f);
    }
}

TEST_F(PlayerTest, PitchStopsAtEightyDegreesAndYawIsUnbounded)
{
    for (int frame = 0; frame < 3; ++frame)
    {
        moveMouse(1000, 1000);
        world.step(0.1f);
    }
    EXPECT_EQ(player().rotation.X, 80.0f);
    EXPECT_FLOAT_EQ(player().rotation.Y, 600.0f);
    moveMouse(0, -1000);
    world.step(0.1f);
    EXPECT_EQ(player().rotation.X, -80.0f);
    EXPECT_EQ(game().world->camera()->getRotation(), player().rotation);
}

TEST_F(PlayerTest, GunKicksForOneSecondThenRestsAtTheHip)
{
    ASSERT_NE(player().gun, nullptr);
    EXPECT_TRUE(player().gun->isVisible());
    player().rotation.set(-80, 0, 0);
    player().fire();
    world.step(0.125f);
    EXPECT_LT(player().gun->getRotation().X, -1.0f);
    world.step(0.125f, 6);
    EXPECT_GE(player().kick, 0.0f);
    world.step(0.125f);
    EXPECT_EQ(player().kick, -1.0f);
    EXPECT_EQ(player().gun->getRotation(), core::vector3df(0, 0, 0));
    EXPECT_EQ(player().gun->getPosition(), player().hipPosition);
}

TEST(ShotPoints, LongShotsThenHeadShotsThenAnyKill)
{
    const struct
    {
        float distance, hitHeight, feetHeight;
        int points;
    } cases[] = {
        {100.5f, 0.0f, 0.0f, 15}, {100.5f, 9.0f, 0.0f, 15}, // a long shot wins over the head
        {100.0f, 2.0f, 0.0f, 20},                           // exactly 100 is not long
        {30.0f, 11.5f, 10.0f, 5},                           // exactly 1.5 up is not the head
        {30.0f, 11.6f, 10.0f, 20}, {30.0f, 10.2f, 10.0f, 5},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Player::shotPoints(c.distance, c.hitHeight, c.feetHeight), c.points)
            << c.distance << " " << c.hitHeight << " " << c.feetHeight;
}

TEST_F(PlayerTest, AHeadShotKillScoresByTheFlooredMultiplierAndRaisesIt)
{
    standAt(400.0f, 120.0f);
    Vumo& vumo = *game().world->crowd().vumos().front();
    const core::vector3df eye = game().world->camera()->getPosition();
    vumo.position.set(400.0f, eye.Y - 2.0f, 135.0f); // a level shot meets it at its head
    player().multiplier = 2.9f;
    player().fire();
    EXPECT_EQ(vumo.health, 0.0f);
    EXPECT_EQ(player().score, 40);
    EXPECT_FLOAT_EQ(player().multiplier, 3.9f);
    EXPECT_EQ(player().kills, 1);
    EXPECT_EQ(player().accuracy, 1.0f);
}

// A Vumo 200 units away is drawn as an impostor at every detail level, and
// takes its steps a few times a second: a shot aimed at where it stands kills
// it all the same, at its head or its body, whatever the level.
TEST_F(PlayerTest, AShotAtAFarVumoKillsItAtEveryDetailLevel)
{
    struct Case
    {
        Detail level;
        float aimHeight; // above its feet
    } cases[] = {{Detail::High, 1.0f}, {Detail::Low, 1.0f}, {Detail::Medium, 1.85f}, {Detail::Low, 1.85f}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << detailName(c.level) << " at " << c.aimHeight);
        game().settings.detail = static_cast<int>(c.level);
        game().applySettings();
        game().start();
        standAt(400.0f, 120.0f);
        const core::vector3df eye = game().world->camera()->getPosition();
        // A place of dry ground 200 units off that the eye sees over the hills.
        core::vector3df feet;
        bool seen = false;
        for (float degrees = 0.0f; degrees < 360.0f && !seen; degrees += 10.0f)
        {
            feet.set(eye.X + 200.0f * std::sin(degrees * core::DEGTORAD), 0.0f,
                     eye.Z + 200.0f * std::cos(degrees * core::DEGTORAD));
            feet.Y = game().world->groundHeight(feet.X, feet.Z);
            const core::vector3df way = feet + core::vector3df(0, c.aimHeight, 0) - eye;
            seen = feet.Y > ground::kWaterLevel + 1.0f &&
                   game().ray(eye, way / way.getLength()).distance > way.getLength() + 1.0f;
        }
        ASSERT_TRUE(seen);
        Vumo& vumo = *game().world->crowd().vumos().front();
        vumo.position = feet;
        vumo.wanderTarget = feet;
        vumo.wanderTime = 1000.0f;
        world.step(1.0f / 60.0f, 30); // half a second of its far steps
        ASSERT_GT(vumo.health, 0.0f);
        const core::vector3df aim = vumo.position + core::vector3df(0.0f, c.aimHeight, 0.0f) - eye;
        player().rotation.set(-std::atan2(aim.Y, core::vector2df(aim.X, aim.Z).getLength()) * core::RADTODEG,
                              std::atan2(aim.X, aim.Z) * core::RADTODEG, 0.0f);
        player().multiplier = 1.0f;
        player().fire();
        EXPECT_EQ(vumo.health, 0.0f);
        EXPECT_EQ(player().score, 15); // a long shot, wherever it meets the body
    }
}

TEST_F(PlayerTest, AMissLowersTheMultiplierButNotBelowOne)
{
    game().world->camera()->setPosition(core::vector3df(500, 400, 500));
    player().rotation.set(-80, 0, 0);
    world.step(0.0f);
    player().multiplier = 1.5f;
    player().fire();
    EXPECT_EQ(player().multiplier, 1.0f);
    EXPECT_EQ(player().accuracy, 0.0f);
    EXPECT_EQ(player().shots, 1);
    player().fire();
    EXPECT_EQ(player().multiplier, 1.0f);
}
