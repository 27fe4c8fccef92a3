// The frame step and the switches between the menu and play; every game
// recorded, and a recorded game watched again: the world replays the steps
// from the same start, so it comes to the same kills and score.
#include "game.h"

#include "audio/music.h"
#include "files/asset_files.h"
#include "input/input.h"
#include "player.h"
#include "replay/replay_folder.h"
#include "text/translate.h"
#include "world/random.h"
#include "world/start_spot.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#ifndef SKARROW_VERSION_TEXT
#define SKARROW_VERSION_TEXT "unknown"
#endif

using namespace irr;

namespace
{
// One step of the world while the menu shows: the crowd wanders on.
void menuStep(Game& game)
{
    game.session.tick();
    game.world->update(FixedClock::kStep);
}

// One step of play with the player's input for it, live (and recorded) or
// from the replay being watched, which ends with its last step.
void playStep(Game& game)
{
    const float dt = FixedClock::kStep;
    if (game.session.watchEnded()) // a game ended before its first step
    {
        game.end();
        return;
    }
    const StepInput in = game.session.next();
    if (!in.paused)
    {
        game.session.tick();
        game.player->update(in, dt);
        game.world->update(dt);
    }
    if (game.session.watchEnded())
        game.end();
}

// What a game started now starts from: the crowd's size, the forest, the
// tree design, this game's version and the random sequence's state.
ReplayStart replayStart(const Game& game)
{
    ReplayStart start;
    start.gameVersion = SKARROW_VERSION_TEXT;
    start.clones = static_cast<std::uint32_t>(game.world->crowdSize());
    start.trees = static_cast<std::uint32_t>(game.world->forestSize());
    start.designCrc = fileCrc(asset::kTreeDesign);
    start.seed = gameRandomState();
    const core::vector3df eye = game.world->camera()->getPosition();
    start.eye[0] = eye.X;
    start.eye[1] = eye.Y;
    start.eye[2] = eye.Z;
    start.pitch = game.player->rotation.X;
    start.yaw = game.player->rotation.Y;
    return start;
}

// Saves the game that just ended beside the scores: as the last game, and
// as its row's when the table shows it.
void keepReplay(Game& game)
{
    const Player& player = *game.player;
    const float time = game.session.time();
    const Replay& replay =
        game.session.finish(ReplayResult{player.kills, player.score, player.shots, time});
    std::vector<std::string> rows;
    const std::list<HighScore>& table = game.scores.entries();
    for (auto entry = table.begin();
         entry != table.end() && rows.size() < static_cast<size_t>(kReplayedRows); ++entry)
        rows.push_back(replayName(entry->kills, entry->score, entry->time));
    keepReplays(replayFolder(ScoreTable::kFile), replay,
                replayName(player.kills, player.score, time), rows);
}

// Watches the game of the table's row; a missing or bad replay is said in
// one line on the screen, and the menu stays.
void watchRow(Game& game, int index)
{
    auto entry = game.scores.entries().begin();
    std::advance(entry, index);
    const std::string path = replayFolder(ScoreTable::kFile) + "/" +
                             replayName(entry->kills, entry->score, entry->time);
    Replay replay;
    std::string why;
    if (!readReplay(path, replay, why))
    {
        game.screen->showNote(core::stringw(widen(why.c_str()).c_str()));
        return;
    }
    if (!game.watch(replay, path, why))
        game.screen->showNote(core::stringw(widen(why.c_str()).c_str()));
}

// In the menu: Up and Down choose a row of the high-score table, Enter or a
// click on a row watches its game; Escape lets go of the row. True when the
// frame's keys were the table's.
bool chooseScoreRow(Game& game, bool click)
{
    const int rows =
        static_cast<int>(std::min<size_t>(game.scores.entries().size(), kReplayedRows));
    int clicked = -1;
    if (click)
    {
        const core::position2d<s32> pointer = game.screen->cursor()->getPosition();
        for (int index = 0; index < rows && clicked < 0; ++index)
            if (game.screen->scoreRow(index).isPointInside(pointer))
                clicked = index;
    }
    const int row = game.session.chooseRow(*game.input, rows, clicked);
    if (row >= 0)
        watchRow(game, row);
    return row != Session::kNoRow;
}
} // namespace

int Game::update(float dt)
{
    if (music)
        music->update();
    controls->watchLayout(dt, settings);
    if (input->pressed(KEY_F12))
        screen->askScreenshot();
    // Played on in this frame: the pointer was just put back in the middle,
    // which the window system may not report before the next frame.
    bool playedOn = false;
    if (session.paused())
    {
        const int result = updatePaused(dt); // nothing that runs on game time moves
        if (session.paused() || menu)
            return result;
        playedOn = true;
    }

    if (menu)
    {
        mainMenu->fadeIn(dt);
        for (int steps = session.steps(dt); steps > 0; --steps)
            menuStep(*this);
        mainMenu->flyCamera(dt, *world);
        scores.watch(dt);

        // A click is a press since the last frame (one pressed and let go between
        // two frames counts too); the pointer, an X round trip, is asked on a click.
        const bool click = input->pressed(KEY_LBUTTON);
        if (click && !mainMenu->panelOpen() &&
            mainMenu->inside(Menu::Options, screen->cursor()->getPosition()))
            mainMenu->openOptions();
        if (mainMenu->panelOpen())
        {
            mainMenu->updatePanel();
            input->clearLastKey();
            return 0;
        }
        if (chooseScoreRow(*this, click))
        {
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
    // The game ends when Escape was pressed, before the steps of the time
    // since: how long it lasted must not depend on the frame rate.
    if (input->pressed(KEY_ESCAPE))
    {
        end();
        input->clearLastKey();
        return 0;
    }
    if (session.watching())
        session.updateWatchKeys(*input);
    else
        session.gather(*input, settings, playedOn ? core::vector3df() : mouseDelta());
    for (int steps = session.steps(dt); steps > 0 && !menu; --steps)
        playStep(*this);
    input->clearLastKey();
    return 0;
}

void Game::start()
{
    // Every game starts from the crowd's own row: what it starts from is then
    // the crowd's size and the random sequence's state, which its replay keeps.
    refillCrowd();
    menu = false;
    world->setInPlay(true);
    screen->cursor()->setVisible(false);
    mouseDelta(); // drops the motion gathered while the menu showed
    // Play starts under the menu's camera, unless a trunk or a Vumo stands there.
    scene::ICameraSceneNode* camera = world->camera();
    const core::vector3df eye = camera->getPosition();
    const core::vector2df spot = startSpot(*world, core::vector2df(eye.X, eye.Z), Player::kBodyRadius);
    camera->setPosition(core::vector3df(spot.X, eye.Y, spot.Y));
    session.begin();
    if (!session.watching())
        session.record(replayStart(*this));
    player->reset();
    scores.markAllSeen();
}

void Game::end()
{
    menu = true;
    world->setInPlay(false);
    session.playOn();
    screen->cursor()->setVisible(true);
    player->hide();
    if (session.watching())
    {
        // A game watched again is no new game.
        world->setCrowdSize(session.stopWatching());
    }
    else
    {
        // Saved now rather than at exit, so that a later crash, kill or power
        // cut cannot lose this game; merged into the file as it stands, so that
        // no game another copy saved meanwhile is lost either.
        scores.record(player->entry(session.time()), ScoreTable::kFile);
        keepReplay(*this);
    }
    mainMenu->returnToOrbit();
}

bool Game::watch(const Replay& replay, const std::string& name, std::string& why)
{
    const ReplayStart here = replayStart(*this);
    if (replay.start.gameVersion != here.gameVersion)
    {
        why = formatText(tr("The replay \"%s\" was recorded by Skarrow %s, this is Skarrow %s"),
                         name.c_str(), replay.start.gameVersion.c_str(), here.gameVersion.c_str());
        return false;
    }
    if (replay.start.designCrc != here.designCrc)
    {
        why = formatText(tr("The replay \"%s\" was recorded with another tree design than %s"),
                         name.c_str(), asset::kTreeDesign);
        return false;
    }
    session.watch(replay, world->crowdSize());
    world->setCrowdSize(static_cast<int>(replay.start.clones));
    setGameRandomState(static_cast<unsigned long>(replay.start.seed));
    start();
    const ReplayStart& from = replay.start;
    world->camera()->setPosition(core::vector3df(from.eye[0], from.eye[1], from.eye[2]));
    player->rotation.set(from.pitch, from.yaw, 0.0f);
    return true;
}

core::vector3df Game::mouseDelta()
{
    return instance->screen->pointerMotion();
}
