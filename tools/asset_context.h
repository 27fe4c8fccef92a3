#pragma once
// What every asset generator gets: the output folder and an engine null device,
// whose driver creates and writes images.
#include "files/asset_files.h"

#include <irrlicht.h>
#include <string>

struct AssetContext
{
    irr::IrrlichtDevice* device = nullptr;
    irr::video::IVideoDriver* driver = nullptr;
    std::string dir; // the data folder, without a trailing slash

    // Full path of a file in the data folder; a name as the game opens it
    // (asset::kVumoMesh) loses its folder.
    std::string path(const char* name) const { return dir + "/" + asset::fileName(name); }
};
