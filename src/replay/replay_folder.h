#pragma once
// The folder "replays" beside the scores file: the last game as
// "last.replay", and every game the high-score table shows under a name made
// of its row ("12-340-95.3828.replay": kills, score, time as the scores file
// writes it). A game that leaves the table takes its replay with it.
#include "files/replay_file.h"

#include <string>
#include <vector>

// The rows of the table the menu shows, and so the games whose replays are kept.
const int kReplayedRows = 10;
constexpr const char* kLastReplay = "last.replay";

// The folder beside a scores file.
std::string replayFolder(const std::string& scoresFile);
// The file name of a row's replay.
std::string replayName(int kills, int score, float time);

// Writes the last game and, when its row is among rows, its own replay; removes
// the replays of games no longer in rows. False, after one line, when a file
// could not be written.
bool keepReplays(const std::string& folder, const Replay& game, const std::string& gameRow,
                 const std::vector<std::string>& rows);
