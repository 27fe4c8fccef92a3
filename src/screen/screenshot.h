#pragma once
// Where F12's pictures go and what they are called.
#include <ctime>
#include <string>

// $XDG_PICTURES_DIR/Skarrow, else $HOME/Pictures/Skarrow ("" when neither is set).
std::string screenshotFolder();
// Skarrow-YYYY-MM-DD_HH-MM-SS.png for the local time, with -2, -3 ... before
// the extension for the later pictures of the same second.
std::string screenshotName(std::time_t when, int sameSecond);
// Makes the folder and the folders above it; false when it is not there after.
bool makeFolders(const std::string& folder);
