/*
 * Decodes one picture through a null device and keeps both until destruction.
 */
#include "picture_file.h"

using namespace irr;

PictureFile::PictureFile(const std::string& file) : device(createDevice(video::EDT_NULL))
{
    device->getLogger()->setLogLevel(ELL_NONE);
    image = device->getVideoDriver()->createImageFromFile(file.c_str());
}

PictureFile::~PictureFile()
{
    // createImageFromFile hands over a reference, released here before its device goes.
    if (image)
        image->drop();
    device->drop();
}

int PictureFile::brightness(int x, int y) const
{
    const video::SColor p = image->getPixel(static_cast<u32>(x), static_cast<u32>(y));
    return static_cast<int>(p.getRed() + p.getGreen() + p.getBlue());
}
