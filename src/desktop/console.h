#pragma once
// The console is for the player's eyes only: whatever became of the standard
// output and error (a launcher's log that is gone, `skarrow | head`, a full
// disk, closed descriptors), the game plays on and ends as it always does.

// Ignores SIGPIPE, so that a write to a pipe whose reader has gone fails
// quietly instead of ending the game, and puts /dev/null on a closed standard
// input, output or error, so that no file or connection the game opens later
// takes that number and receives the console's lines. Call it first in main.
void keepConsoleHarmless();
