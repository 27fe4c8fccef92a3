#pragma once
// A folder the game can run in without touching the source tree: a fresh
// temporary folder holding a link named "data" to the game's data/, so the game
// finds its assets by their usual paths while whatever it writes (the "scores"
// file) lands in the scratch folder and goes with it.
#include "temp_dir.h"

#include <string>

class ScratchFolder : public TempDir
{
public:
    // StayOutside: for a child process started in path(). WorkInIt: this
    // process works in the folder while it lives.
    enum Use
    {
        StayOutside,
        WorkInIt
    };

    explicit ScratchFolder(Use use = StayOutside);
    ~ScratchFolder(); // back to the previous working folder before the folder goes

    // The folder and its data link are there (and, with WorkInIt, entered).
    bool ready() const { return isReady; }

    // The settings file of a game run in the folder (GameProcess points
    // XDG_CONFIG_HOME at its config/), and that file written with the text.
    std::string settingsFile() const { return file("config/skarrow/settings.ini"); }
    void writeSettings(const std::string& text) const;

private:
    std::string previous; // the working folder to return to; empty when not entered
    bool isReady = false;
};
