// A game is its inputs: the same synthesized keys, clicks and mouse motion
// give the same game at any frame rate, detail level and window size, and the
// game's own replay, watched at another frame rate or pace, comes to it again.
// The real game on the null driver, a crowd on its row and the real ray.
#include "files/replay_file.h"
#include "game_world.h"
#include "player.h"
#include "replay/replay_folder.h"
#include "world/random.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <memory>

using namespace irr;

namespace
{
const int kClones = 60;

// What a game came to, and where it left the player.
struct Outcome
{
    int kills = 0, score = 0, shots = 0;
    float time = 0.0f;
    core::vector3df eye;
    core::vector3df rotation;
};

bool operator==(const Outcome& a, const Outcome& b)
{
    return a.kills == b.kills && a.score == b.score && a.shots == b.shots && a.time == b.time &&
           a.eye == b.eye && a.rotation == b.rotation;
}

std::ostream& operator<<(std::ostream& out, const Outcome& o)
{
    return out << o.kills << " kills, score " << o.score << ", " << o.shots << " shots, " << o.time
               << " s, eye " << o.eye.X << "," << o.eye.Y << "," << o.eye.Z << ", yaw "
               << o.rotation.Y << ", pitch " << o.rotation.X;
}

// What the player does, at a time of the game in seconds. Every time is a
// whole number of twentieths, so a frame starts there at 20, 60 and 300
// frames a second, and none is a whole number of quarters, where a step of
// the clock ends and a nanosecond of a float frame time would decide.
struct Act
{
    float at;
    enum
    {
        KeyDown,
        KeyUp,
        Click,
        ButtonDown,
        ButtonUp,
        AimDown,
        AimUp,
        Look,
        LoseWindow, // another window takes the focus: play pauses
        PlayOn      // Enter, back in the window
    } what;
    EKEY_CODE key;
    int dx, dy; // pixels, for Look
};

const Act kScript[] = {
    {0.10f, Act::KeyDown, KEY_KEY_W, 0, 0},   {0.60f, Act::KeyUp, KEY_KEY_W, 0, 0},
    {1.10f, Act::Click, KEY_KEY_CODES_COUNT, 0, 0},
    {1.35f, Act::Look, KEY_KEY_CODES_COUNT, 30, 0},
    {1.45f, Act::AimDown, KEY_KEY_CODES_COUNT, 0, 0},
    {2.15f, Act::Click, KEY_KEY_CODES_COUNT, 0, 0},
    {2.40f, Act::Look, KEY_KEY_CODES_COUNT, -60, 4},
    {3.20f, Act::Click, KEY_KEY_CODES_COUNT, 0, 0},
    {3.30f, Act::AimUp, KEY_KEY_CODES_COUNT, 0, 0},
    {3.45f, Act::KeyDown, KEY_KEY_D, 0, 0},   {3.95f, Act::KeyUp, KEY_KEY_D, 0, 0},
    {4.30f, Act::ButtonDown, KEY_KEY_CODES_COUNT, 0, 0},
    {4.80f, Act::Look, KEY_KEY_CODES_COUNT, 40, 10},
    {5.05f, Act::LoseWindow, KEY_KEY_CODES_COUNT, 0, 0},
    {5.40f, Act::PlayOn, KEY_KEY_CODES_COUNT, 0, 0},
    {5.45f, Act::ButtonDown, KEY_KEY_CODES_COUNT, 0, 0},
    {5.60f, Act::Look, KEY_KEY_CODES_COUNT, -80, -6},
    {6.70f, Act::ButtonUp, KEY_KEY_CODES_COUNT, 0, 0},
    {7.10f, Act::KeyDown, KEY_KEY_A, 0, 0},   {7.60f, Act::KeyUp, KEY_KEY_A, 0, 0},
    {8.15f, Act::Click, KEY_KEY_CODES_COUNT, 0, 0},
    {8.40f, Act::Look, KEY_KEY_CODES_COUNT, 25, 0},
    {9.05f, Act::Click, KEY_KEY_CODES_COUNT, 0, 0},
};
const float kEndAt = 9.60f; // Escape

struct Machine
{
    const char* name;
    int fps;
    Detail detail;
    int width, height;
};

// A world of its own in a scratch folder, from the same random state.
std::unique_ptr<GameWorld> freshWorld(const Machine& run)
{
    resetGameRandom();
    std::unique_ptr<GameWorld> world(new GameWorld(kClones, run.width, run.height));
    world->game->settings.detail = static_cast<int>(run.detail);
    world->game->world->applyDetail(world->game->settings);
    return world;
}

Outcome outcomeOf(Game& game)
{
    return Outcome{game.player->kills, game.player->score, game.player->shots, game.session.time(),
                   game.world->camera()->getPosition(), game.player->rotation};
}

void perform(GameWorld& world, const Act& act)
{
    Game& game = *world.game;
    switch (act.what)
    {
    case Act::KeyDown: world.key(act.key, true); break;
    case Act::KeyUp: world.key(act.key, false); break;
    case Act::Click:
        world.mouse(EMIE_LMOUSE_PRESSED_DOWN);
        world.mouse(EMIE_LMOUSE_LEFT_UP);
        break;
    case Act::ButtonDown: world.mouse(EMIE_LMOUSE_PRESSED_DOWN); break;
    case Act::ButtonUp: world.mouse(EMIE_LMOUSE_LEFT_UP); break;
    case Act::AimDown: world.mouse(EMIE_RMOUSE_PRESSED_DOWN); break;
    case Act::AimUp: world.mouse(EMIE_RMOUSE_LEFT_UP); break;
    case Act::Look:
        world.nd.cursor->setPosition(game.screen->width() / 2 + act.dx, game.screen->height() / 2 + act.dy);
        break;
    case Act::LoseWindow: game.windowLost(); break;
    case Act::PlayOn:
        world.key(KEY_RETURN, true);
        world.key(KEY_RETURN, false);
        break;
    }
}

// Plays the script from a spot before the crowd's row at the setup's frame
// rate, ends the game with Escape and says what it came to.
Outcome playScript(GameWorld& world, int fps)
{
    Game& game = *world.game;
    game.world->camera()->setPosition(core::vector3df(110.0f, 0.0f, 102.0f));
    game.player->rotation.set(3.0f, 0.0f, 0.0f); // a little down, towards the row
    game.start();
    size_t next = 0;
    Outcome outcome;
    for (int frame = 0;; ++frame)
    {
        const double now = static_cast<double>(frame) / fps;
        while (next < sizeof kScript / sizeof kScript[0] && kScript[next].at <= now + 1e-6)
            perform(world, kScript[next++]);
        if (now + 1e-6 >= kEndAt)
        {
            world.key(KEY_ESCAPE, true);
            world.key(KEY_ESCAPE, false);
            world.step(1.0f / fps);
            outcome = outcomeOf(game);
            break;
        }
        world.step(static_cast<float>(static_cast<double>(frame + 1) / fps - now));
    }
    EXPECT_TRUE(game.menu) << "Escape ended the game";
    return outcome;
}

// Watches a replay at a frame rate and pace until it ends on its own.
Outcome watchReplay(GameWorld& world, const Replay& replay, int fps, float pace)
{
    Game& game = *world.game;
    std::string why;
    EXPECT_TRUE(game.watch(replay, "last.replay", why)) << why;
    if (pace == 2.0f)
        world.key(KEY_KEY_2, true);
    if (pace == 4.0f)
        world.key(KEY_KEY_4, true);
    for (int frame = 0; frame < 100 * fps && !game.menu; ++frame)
        world.step(1.0f / fps);
    EXPECT_TRUE(game.menu) << "the replay ended by itself";
    return outcomeOf(game);
}
} // namespace

TEST(FixedClock, TheSameInputsGiveTheSameGameAtAnyFrameRateDetailAndWindow)
{
    const Machine setups[] = {
        {"60 fps, high", 60, Detail::High, 1024, 768},
        {"20 fps, high", 20, Detail::High, 1024, 768},
        {"300 fps, high", 300, Detail::High, 1024, 768},
        {"60 fps, low", 60, Detail::Low, 1024, 768},
        {"20 fps, low, 1280x720", 20, Detail::Low, 1280, 720},
    };
    Outcome first;
    for (const Machine& run : setups)
    {
        SCOPED_TRACE(run.name);
        std::unique_ptr<GameWorld> world = freshWorld(run);
        ASSERT_TRUE(world->ready);
        const Outcome outcome = playScript(*world, run.fps);
        if (&run == &setups[0])
        {
            first = outcome;
            // The script must reach the crowd and miss too, or it tells little.
            ASSERT_GT(outcome.kills, 0) << outcome;
            ASSERT_GT(outcome.shots, outcome.kills) << outcome;
            // The steps up to Escape, less the pause's.
            EXPECT_EQ(outcome.time, (1228.0f - 45.0f) / 128.0f);
        }
        EXPECT_EQ(outcome, first);
    }
}

// The game's own replay, read back from its folder, is that game again:
// watched at another frame rate, at 4x, at low detail.
TEST(Replay, TheLastGamesReplayComesToTheSameGame)
{
    const Machine live{"live", 60, Detail::High, 1024, 768};
    std::unique_ptr<GameWorld> world = freshWorld(live);
    ASSERT_TRUE(world->ready);
    const Outcome played = playScript(*world, live.fps);
    Replay replay;
    std::string why;
    ASSERT_TRUE(readReplay(world->folder.file("replays/last.replay"), replay, why)) << why;
    EXPECT_EQ(replay.result.kills, played.kills);
    EXPECT_EQ(replay.result.score, played.score);
    EXPECT_EQ(replay.result.time, played.time);
    EXPECT_EQ(replay.start.clones, static_cast<std::uint32_t>(kClones));
    std::uint64_t pausedSteps = 0;
    for (const StepRun& run : replay.runs)
        if (run.input.paused)
            pausedSteps += run.count;
    EXPECT_EQ(pausedSteps, 45u) << "the pause is kept where and as long as it was";
    // The table's one row has its replay too.
    const std::string row = replayName(played.kills, played.score, played.time);
    EXPECT_EQ(readFile(world->folder.file("replays/" + row)),
              readFile(world->folder.file("replays/last.replay")));
    world.reset();

    const struct
    {
        Machine run;
        float pace;
    } watches[] = {
        {{"45 fps", 45, Detail::High, 1024, 768}, 1.0f},
        {{"30 fps at 4x, low", 30, Detail::Low, 800, 600}, 4.0f},
        {{"144 fps at 2x", 144, Detail::Medium, 1024, 768}, 2.0f},
    };
    for (const auto& watch : watches)
    {
        SCOPED_TRACE(watch.run.name);
        std::unique_ptr<GameWorld> viewer = freshWorld(watch.run);
        ASSERT_TRUE(viewer->ready);
        gameRand(); // the menu drew from the sequence: the replay puts it back
        const Outcome watched = watchReplay(*viewer, replay, watch.run.fps, watch.pace);
        EXPECT_EQ(watched, played);
        // Watching is no new game: the table and the replays stay as they were.
        EXPECT_TRUE(viewer->game->scores.entries().empty());
        EXPECT_EQ(readFile(viewer->folder.file("replays/last.replay")), "");
    }
}

// The table's rows are watched from the menu, by the keys or a click, and
// watching comes back to the menu by itself or by Escape; a row without its
// replay says so and the menu stays.
TEST(Replay, ARowOfTheTableIsWatchedFromTheMenu)
{
    const Machine live{"live", 60, Detail::High, 1024, 768};
    std::unique_ptr<GameWorld> world = freshWorld(live);
    ASSERT_TRUE(world->ready);
    Game& game = *world->game;
    const Outcome played = playScript(*world, live.fps);
    ASSERT_EQ(game.scores.entries().size(), 1u);
    auto press = [&](EKEY_CODE key) {
        world->key(key, true);
        world->key(key, false);
        world->step(1.0f / 60);
    };

    press(KEY_DOWN);
    EXPECT_EQ(game.session.chosenRow(), 0);
    EXPECT_TRUE(game.menu);
    press(KEY_RETURN);
    ASSERT_FALSE(game.menu);
    ASSERT_TRUE(game.session.watching());
    press(KEY_SPACE); // pauses the replay: nothing moves
    const float pausedAt = game.session.time();
    const core::vector3df eye = game.world->camera()->getPosition();
    world->step(0.25f, 8);
    EXPECT_EQ(game.session.time(), pausedAt);
    EXPECT_EQ(game.world->camera()->getPosition(), eye);
    press(KEY_SPACE);
    EXPECT_GT(game.session.time(), pausedAt);
    press(KEY_KEY_4);
    const float before = game.session.time();
    world->step(1.0f / 16);
    EXPECT_EQ(game.session.time() - before, 0.25f) << "4x: a sixteenth of a second is a quarter of the game's";
    for (int frame = 0; frame < 60 * 60 && !game.menu; ++frame)
        world->step(1.0f / 60);
    EXPECT_TRUE(game.menu) << "the replay ended by itself";
    EXPECT_EQ(outcomeOf(game), played);
    EXPECT_EQ(game.scores.entries().size(), 1u) << "watching is no new game";

    const core::rect<s32> row = game.screen->scoreRow(0);
    world->nd.cursor->setPosition(row.getCenter());
    world->mouse(EMIE_LMOUSE_PRESSED_DOWN);
    world->mouse(EMIE_LMOUSE_LEFT_UP);
    world->step(1.0f / 60);
    ASSERT_FALSE(game.menu) << "a click on the row watches it";
    world->step(1.0f / 60, 30);
    press(KEY_ESCAPE);
    EXPECT_TRUE(game.menu);
    EXPECT_FALSE(game.session.watching());
    EXPECT_EQ(game.scores.entries().size(), 1u);

    std::remove(world->folder.file("replays/" + replayName(played.kills, played.score, played.time)).c_str());
    press(KEY_RETURN); // the row is still chosen
    EXPECT_TRUE(game.menu);
    EXPECT_NE(std::wstring(game.screen->note().c_str()).find(L"could not be read"), std::wstring::npos);
    press(KEY_ESCAPE); // lets go of the row, and does not quit
    EXPECT_EQ(game.session.chosenRow(), -1);
    EXPECT_EQ(world->step(1.0f / 60), 0);
}
