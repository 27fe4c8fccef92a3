// Every game recorded, and a recorded game watched again: the world replays
// the steps from the same start, so it comes to the same kills and score.
#include "game.h"

#include "files/asset_files.h"
#include "input/input.h"
#include "player.h"
#include "replay/replay_folder.h"
#include "replay/replay_playback.h"
#include "screen/ui_scale.h"
#include "world/random.h"

#include <algorithm>
#include <cwchar>
#include <iterator>

#ifndef SKARROW_VERSION_TEXT
// Used when the build defines no version; watch compares it like any other version text.
#define SKARROW_VERSION_TEXT "unknown"
#endif

using namespace irr;

// Takes down the state a game begins from. watch calls this too, to hold a replay's version and
// tree design against those of the running game.
ReplayStart Game::replayStart() const
{
    ReplayStart start;
    start.gameVersion = SKARROW_VERSION_TEXT;
    start.clones = static_cast<std::uint32_t>(clones);
    start.trees = static_cast<std::uint32_t>(trees);
    start.designCrc = fileCrc(asset::kTreeDesign);
    // The generator's state at this moment; watch puts the recorded one back before it calls
    // start().
    start.seed = gameRandomState();
    const core::vector3df eye = camera->getPosition();
    start.eye[0] = eye.X;
    start.eye[1] = eye.Y;
    start.eye[2] = eye.Z;
    start.pitch = player->rotation.X;
    start.yaw = player->rotation.Y;
    return start;
}

bool Game::watch(const Replay& replay, std::string& why)
{
    // Both checks come before anything is changed, so a refused replay leaves the game as it was,
    // with the reason in why.
    const ReplayStart here = replayStart();
    if (replay.start.gameVersion != here.gameVersion)
    {
        why = "was recorded by Skarrow " + replay.start.gameVersion + ", this is Skarrow " +
              here.gameVersion;
        return false;
    }
    if (replay.start.designCrc != here.designCrc)
    {
        why = "was recorded with another tree design than " + std::string(asset::kTreeDesign);
        return false;
    }
    playback.reset(new ReplayPlayback(replay));
    // Saved before the next line overwrites it with the recorded crowd's size.
    playback->homeClones = clones;
    clones = static_cast<int>(replay.start.clones);
    setGameRandomState(static_cast<unsigned long>(replay.start.seed));
    start();
    const ReplayStart& from = replay.start;
    // Set after start(), so that the recorded place and look hold whatever start() does to them.
    // The camera itself turns with the player's next update, which copies this rotation to it.
    camera->setPosition(core::vector3df(from.eye[0], from.eye[1], from.eye[2]));
    player->rotation.set(from.pitch, from.yaw, 0.0f);
    return true;
}

void Game::keepReplay()
{
    const ReplayResult result{player->kills, player->score, player->shots, time};
    const Replay& game = recorder.finish(result);
    std::vector<std::string> rows;
    // These are the names watchRow looks for, so both must build them alike. The newest row has
    // its time negative, but replayName drops the sign: 3 kills, score 45 and -62.5 give
    // "3-45-62.5.replay", the same as the name made below from the positive time.
    for (auto entry = scores.begin();
         entry != scores.end() && rows.size() < static_cast<size_t>(kReplayedRows); ++entry)
        rows.push_back(replayName(entry->kills, entry->score, entry->time));
    keepReplays(replayFolder(kScoresFile), game, replayName(player->kills, player->score, time),
                rows);
}

void Game::updateWatchKeys()
{
    if (input->pressed(KEY_SPACE))
        playback->paused = !playback->paused;
    const struct
    {
        EKEY_CODE key;
        float speed;
    } paces[] = {{KEY_KEY_1, 1.0f}, {KEY_KEY_2, 2.0f}, {KEY_KEY_4, 4.0f}};
    for (const auto& pace : paces)
        if (input->pressed(pace.key))
            playback->speed = pace.speed;
}

bool Game::chooseScoreRow(bool click)
{
    // The same limit as in keepReplay: rows further down have no replay of their own kept.
    const int rows = static_cast<int>(std::min<size_t>(scores.size(), kReplayedRows));
    if (click)
    {
        // A click beside the rows falls through to the keys below.
        for (int index = 0; index < rows; ++index)
        {
            const core::rect<s32> row = scoreRow(index);
            if (row.isPointInside(cursor->getPosition()))
            {
                chosenRow = index;
                watchRow(index);
                return true;
            }
        }
    }
    if (rows == 0)
        return false;
    if (input->pressed(KEY_DOWN))
        chosenRow = chosenRow < 0 ? 0 : std::min(chosenRow + 1, rows - 1);
    if (input->pressed(KEY_UP))
        chosenRow = chosenRow < 0 ? rows - 1 : std::max(chosenRow - 1, 0);
    // Catches both no choice yet and a row past the end of a shorter table; Escape and Enter are
    // then left unclaimed.
    if (chosenRow < 0 || chosenRow >= rows)
    {
        chosenRow = -1;
        return false;
    }
    if (input->pressed(KEY_ESCAPE))
    {
        chosenRow = -1;
        return true;
    }
    if (input->pressed(KEY_RETURN))
    {
        watchRow(chosenRow);
        return true;
    }
    return input->pressed(KEY_DOWN) || input->pressed(KEY_UP);
}

// The index must be below scores.size(), as std::advance does not stop at the end; chooseScoreRow
// keeps to that.
void Game::watchRow(int index)
{
    auto entry = scores.begin();
    std::advance(entry, index);
    const std::string path =
        replayFolder(kScoresFile) + "/" + replayName(entry->kills, entry->score, entry->time);
    Replay replay;
    std::string why;
    if (!readReplay(path, replay, why))
    {
        // This reason is shown as it stands, while the one from watch is only the end of a
        // sentence and gets the path put before it.
        showNote(core::stringw(why.c_str()));
        return;
    }
    if (!watch(replay, why))
        showNote(core::stringw(("The replay \"" + path + "\" " + why).c_str()));
}

void Game::drawWatching()
{
    // Each text must fit in 96 characters with its terminator: swprintf fails on a longer one
    // instead of cutting it.
    wchar_t line[96];
    if (playback->away)
        std::swprintf(line, 96, L"Replay: the player's window was away here");
    else if (playback->paused)
        std::swprintf(line, 96, L"Replay, paused: Space plays on, Escape returns to the menu");
    else
        std::swprintf(line, 96, L"Replay at %dx: Space pauses, 1 2 4 the pace, Escape returns",
                      static_cast<int>(playback->speed));
    drawTextC(font, width / 2, height - scaled(60, ui), video::SColor(255, 255, 255, 255), L"%ls",
              line);
}
