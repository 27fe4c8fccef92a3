#pragma once
// A picture file's pixels (a screenshot, a saved frame), read through the
// engine's image loader on a null device of its own.
#include <irrlicht.h>

#include <string>

struct PictureFile
{
    explicit PictureFile(const std::string& file);
    ~PictureFile();
    PictureFile(const PictureFile&) = delete;
    PictureFile& operator=(const PictureFile&) = delete;

    // Red, green and blue added up, from 0 to 765.
    int brightness(int x, int y) const;

    irr::IrrlichtDevice* device;
    irr::video::IImage* image = nullptr; // null when the file could not be read
};
