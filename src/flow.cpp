// The frame step and the switches between the menu and play.
#include "game.h"

#include "audio/music.h"
#include "input/input.h"
#include "input/pointer.h"
#include "manager.h"
#include "player.h"
#include "replay/replay_playback.h"

#include <cmath>

using namespace irr;

namespace
{
const float kFadeRate = 2.0f;       // the menu blend takes half a second
const float kOrbitPull = 0.1f;      // share of the remaining way per second
const float kOrbitTurn = 0.016666668f; // one radian per minute
const float kCircleClearance = 6.0f;
const float kCameraClearance = 1.0f;

bool inside(const core::rect<s32>& rect, const core::position2d<s32>& p)
{
    return rect.UpperLeftCorner.X <= p.X && p.X <= rect.LowerRightCorner.X &&
           rect.UpperLeftCorner.Y <= p.Y && p.Y <= rect.LowerRightCorner.Y;
}
} // namespace

// Counts the emit timers down; a burst stops emitting once its time is over,
// while its particles live on.
static void updateBursts(BurstPool& bursts, float dt)
{
    for (int i = 0; i < bursts.count; ++i)
    {
        if (bursts.timers[i] <= 0.0f)
            continue;
        bursts.timers[i] -= dt;
        if (bursts.timers[i] < 0.0f && bursts.nodes[i])
            bursts.nodes[i]->setEmitter(nullptr);
    }
}

// Flies the camera round the orbit, never into the ground.
static void updateMenuCamera(Game& game, float dt)
{
    MenuOrbit& orbit = *game.orbit;
    const float f = kOrbitPull * dt;
    const core::vector3df target = game.camera->getTarget() * (1.0f - f) + orbit.centre * f;

    core::vector3df p(std::cos(orbit.angle) * orbit.radius + orbit.centre.X, orbit.height,
                      std::sin(orbit.angle) * orbit.radius + orbit.centre.Z);
    const float circleGround = game.groundHeight(p.X, p.Z) + kCircleClearance;
    if (p.Y < circleGround)
        p.Y = circleGround;

    core::vector3df q = game.camera->getPosition() * (1.0f - f) + p * f;
    const float cameraGround = game.groundHeight(q.X, q.Z) + kCameraClearance;
    if (q.Y < cameraGround)
        q.Y = cameraGround;

    game.camera->setPosition(q);
    game.camera->setTarget(target);
    orbit.angle += dt * kOrbitTurn;
}

// One step of the world while the menu shows: the crowd wanders on.
static void menuStep(Game& game)
{
    game.time += FixedClock::kStep;
    game.vumoManager->update(FixedClock::kStep);
    updateBursts(*game.bursts, FixedClock::kStep);
}

// One step of play with the player's input for it, live (and recorded) or
// from the replay being watched, which ends with its last step.
static void playStep(Game& game)
{
    const float dt = FixedClock::kStep;
    StepInput in;
    if (game.playback)
    {
        if (game.playback->done()) // a game ended before its first step
        {
            game.end();
            return;
        }
        in = game.playback->next();
        game.playback->away = in.paused;
    }
    else
    {
        in = game.sampler.take(dt);
        game.recorder.add(in);
    }
    if (!in.paused)
    {
        game.time += dt;
        game.player->update(in, dt);
        game.vumoManager->update(dt);
        updateBursts(*game.bursts, dt);
    }
    if (game.playback && game.playback->done())
        game.end();
}

int Game::update(float dt)
{
    if (music)
        music->update();
    watchLayout(dt);
    if (input->pressed(KEY_F12))
        screenshotWanted = true;
    // Played on in this frame: the pointer was just put back in the middle,
    // which the window system may not report before the next frame.
    bool playedOn = false;
    if (paused)
    {
        const int result = updatePaused(dt); // nothing that runs on game time moves
        if (paused || menu)
            return result;
        playedOn = true;
    }

    if (menu)
    {
        if (fade < 1.0f)
            fade += kFadeRate * dt;
        for (int steps = clock.advance(dt); steps > 0; --steps)
            menuStep(*this);
        updateMenuCamera(*this, dt);
        watchScores(dt);

        // A click is a press since the last frame, so that one pressed and let
        // go between two frames counts too.
        const bool click = input->pressed(KEY_LBUTTON);
        const bool panelOpen = optionsPanel || controlsPanel;
        if (!panelOpen && click && inside(optionsButton->rect, cursor->getPosition()))
            openOptions();
        if (optionsPanel || controlsPanel)
        {
            // The panels have Enter, Escape and the clicks to themselves.
            if (controlsPanel)
                updateControls();
            else
                updateOptions();
            input->clearLastKey();
            return 0;
        }
        if (chooseScoreRow(click))
        {
            input->clearLastKey();
            return 0;
        }
        // These run one after the other on purpose: a frame may start and quit.
        if (input->pressed(KEY_RETURN))
            start();
        if (click && inside(playButton->rect, cursor->getPosition()))
            start();
        if (click && inside(exitButton->rect, cursor->getPosition()))
            return 1;
        if (input->pressed(KEY_ESCAPE))
            return 1;
        input->clearLastKey();
        return 0;
    }

    if (fade > 0.0f)
        fade -= kFadeRate * dt;
    // The game ends when Escape was pressed, before the steps of the time
    // since: how long it lasted must not depend on the frame rate.
    if (input->pressed(KEY_ESCAPE))
    {
        end();
        input->clearLastKey();
        return 0;
    }
    if (playback)
        updateWatchKeys();
    else
        sampler.gather(*input, settings, playedOn ? core::vector3df() : mouseDelta());
    for (int steps = clock.advance(playback ? dt * playback->pace() : dt); steps > 0 && !menu;
         --steps)
        playStep(*this);
    input->clearLastKey();
    return 0;
}

void Game::start()
{
    // Every game starts from the crowd's own row: what it starts from is then
    // the crowd's size and the random sequence's state, which its replay keeps.
    create();
    menu = false;
    paused = false;
    cursor->setVisible(false);
    mouseDelta(); // drops the motion gathered while the menu showed
    time = 0.0f;
    clock.reset();
    sampler.reset();
    if (!playback)
        recorder.begin(replayStart());
    player->reset();
    for (HighScore& entry : scores)
        entry.time = std::fabs(entry.time);
    for (HighScore& entry : unsavedScores)
        entry.time = std::fabs(entry.time);
}

void Game::end()
{
    menu = true;
    paused = false;
    cursor->setVisible(true);
    player->hide();
    if (playback)
    {
        // A game watched again is no new game.
        clones = playback->homeClones;
        playback.reset();
    }
    else
    {
        // Saved now rather than at exit, so that a later crash, kill or power
        // cut cannot lose this game; merged into the file as it stands, so that
        // no game another copy saved meanwhile is lost either.
        unsavedScores.push_back(HighScore{player->kills, player->score, -time, player->accuracy});
        mergeScores(kScoresFile);
        keepReplay();
    }

    const core::vector3df at = camera->getPosition();
    orbit->angle = std::atan2(at.Z - orbit->centre.Z, at.X - orbit->centre.X);
    orbit->height = 10.0f;
    orbit->radius = 100.0f;
}

core::vector3df Game::mouseDelta()
{
    Game* game = instance;
    const core::position2d<s32> centre(game->width / 2, game->height / 2);
    const core::position2d<s32> p = game->cursor->getPosition();
    recentrePointer(game->driver, game->cursor, p, centre);
    return core::vector3df(static_cast<f32>(p.X - centre.X), static_cast<f32>(p.Y - centre.Y),
                           0.0f);
}
