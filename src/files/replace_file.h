#pragma once
// Crash-safe replacement of a whole file, for every file the game and the asset
// tool write (the high scores, each generated asset). The old file stays as it
// was until the new content is complete and on disk: a crash, a kill or a full
// disk never leaves half a file that a later run would trust.
#include <string>

// Writes `content` to "<path>.tmp" in the same folder, checks every write,
// flushes it to disk (fsync) and renames it over `path`. On any failure removes
// the temporary file, keeps the old file and returns false. Prints nothing: the
// caller names what could not be saved.
bool replaceFile(const std::string& path, const std::string& content);
