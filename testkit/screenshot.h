#pragma once
// Pictures of a private X display, as a player would see its screen.
#include "temp_dir.h"

#include <string>

// Takes a PNG screenshot of the whole screen.
bool screenshot(const std::string& display, const std::string& file);

// Takes one into the folder under the name and returns its path, or "" when
// no picture could be taken.
std::string screenshotIn(const TempDir& folder, const std::string& display,
                         const std::string& name);
