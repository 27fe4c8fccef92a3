// The frame step and the switches between the menu and play.
#include "game.h"

#include "audio/music.h"
#include "input/input.h"
#include "player.h"
#include "world/start_spot.h"

#include <cmath>

using namespace irr;

int Game::update(float dt)
{
    if (music)
        music->update();
    controls->watchLayout(dt, settings);
    if (input->pressed(KEY_F12))
        screen->askScreenshot();
    if (paused)
        return updatePaused(); // before the clock: nothing that runs on game time moves
    time += dt;

    if (menu)
    {
        mainMenu->fadeIn(dt);
        world->update(dt);
        mainMenu->flyCamera(dt, *world);
        scores.watch(dt);

        // A click is a press since the last frame, so that one pressed and let
        // go between two frames counts too.
        const bool click = input->pressed(KEY_LBUTTON);
        const core::position2d<s32> pointer = screen->cursor()->getPosition();
        if (!mainMenu->panelOpen() && click && mainMenu->inside(Menu::Options, pointer))
            mainMenu->openOptions();
        if (mainMenu->panelOpen())
        {
            mainMenu->updatePanel();
            input->clearLastKey();
            return 0;
        }
        // These run one after the other on purpose: a frame may start and quit.
        if (input->pressed(KEY_RETURN))
            start();
        if (click && mainMenu->inside(Menu::Play, screen->cursor()->getPosition()))
            start();
        if (click && mainMenu->inside(Menu::Exit, screen->cursor()->getPosition()))
            return 1;
        if (input->pressed(KEY_ESCAPE))
            return 1;
        input->clearLastKey();
        return 0;
    }

    mainMenu->fadeOut(dt);
    player->update(dt);
    world->update(dt);
    if (input->pressed(KEY_ESCAPE))
        end();
    input->clearLastKey();
    return 0;
}

void Game::start()
{
    if (world->crowd().alive() < world->crowdSize())
        refillCrowd();
    menu = false;
    world->setInPlay(true);
    paused = false;
    screen->cursor()->setVisible(false);
    mouseDelta(); // drops the motion gathered while the menu showed
    // Play starts under the menu's camera, unless a trunk or a Vumo stands there.
    scene::ICameraSceneNode* camera = world->camera();
    const core::vector3df eye = camera->getPosition();
    const core::vector2df spot = startSpot(*world, core::vector2df(eye.X, eye.Z), Player::kBodyRadius);
    camera->setPosition(core::vector3df(spot.X, eye.Y, spot.Y));
    time = 0.0f;
    player->reset();
    scores.markAllSeen();
}

void Game::end()
{
    menu = true;
    world->setInPlay(false);
    paused = false;
    screen->cursor()->setVisible(true);
    player->hide();
    // Saved now rather than at exit, so that a later crash, kill or power cut
    // cannot lose this game; merged into the file as it stands, so that no game
    // another copy saved meanwhile is lost either.
    scores.record(player->entry(time), ScoreTable::kFile);
    mainMenu->returnToOrbit();
}

core::vector3df Game::mouseDelta()
{
    return instance->screen->pointerMotion();
}
