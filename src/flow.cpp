// The frame step and the switches between the menu and play.
#include "game.h"

#include "audio/music.h"
#include "input/input.h"
#include "input/pointer.h"
#include "player.h"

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

// Flies the camera round the orbit, never into the ground.
static void updateMenuCamera(Game& game, float dt)
{
    MenuOrbit& orbit = *game.orbit;
    scene::ICameraSceneNode* camera = game.world->camera();
    const float f = kOrbitPull * dt;
    const core::vector3df target = camera->getTarget() * (1.0f - f) + orbit.centre * f;

    core::vector3df p(std::cos(orbit.angle) * orbit.radius + orbit.centre.X, orbit.height,
                      std::sin(orbit.angle) * orbit.radius + orbit.centre.Z);
    const float circleGround = game.groundHeight(p.X, p.Z) + kCircleClearance;
    if (p.Y < circleGround)
        p.Y = circleGround;

    core::vector3df q = camera->getPosition() * (1.0f - f) + p * f;
    const float cameraGround = game.groundHeight(q.X, q.Z) + kCameraClearance;
    if (q.Y < cameraGround)
        q.Y = cameraGround;

    camera->setPosition(q);
    camera->setTarget(target);
    orbit.angle += dt * kOrbitTurn;
}

int Game::update(float dt)
{
    if (music)
        music->update();
    watchLayout(dt);
    if (input->pressed(KEY_F12))
        screenshotWanted = true;
    if (paused)
        return updatePaused(); // before the clock: nothing that runs on game time moves
    time += dt;

    if (menu)
    {
        if (fade < 1.0f)
            fade += kFadeRate * dt;
        world->update(dt);
        updateMenuCamera(*this, dt);
        scores.watch(dt);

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
    player->update(dt);
    world->update(dt);
    if (input->pressed(KEY_ESCAPE))
        end();
    input->clearLastKey();
    return 0;
}

void Game::start()
{
    if (world->crowd().alive() < clones)
        refillCrowd();
    menu = false;
    paused = false;
    cursor->setVisible(false);
    mouseDelta(); // drops the motion gathered while the menu showed
    time = 0.0f;
    player->reset();
    scores.markAllSeen();
}

void Game::end()
{
    menu = true;
    paused = false;
    cursor->setVisible(true);
    player->hide();
    // Saved now rather than at exit, so that a later crash, kill or power cut
    // cannot lose this game; merged into the file as it stands, so that no game
    // another copy saved meanwhile is lost either.
    const HighScore entry{player->kills, player->score, -time, player->accuracy};
    scores.record(entry, ScoreTable::kFile);

    const core::vector3df at = world->camera()->getPosition();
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
