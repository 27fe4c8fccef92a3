#pragma once
// A headless engine device (the null driver) for tests: scene manager, mesh and
// image loading, terrain and collision, no window.
#include "fake_cursor.h"

#include <irrlicht.h>

struct NullDevice
{
    NullDevice();
    ~NullDevice();
    NullDevice(const NullDevice&) = delete;
    NullDevice& operator=(const NullDevice&) = delete;

    irr::IrrlichtDevice* device;
    irr::video::IVideoDriver* driver;
    irr::scene::ISceneManager* smgr;
    irr::gui::IGUIEnvironment* gui;
    irr::io::IFileSystem* fs;
    FakeCursor* cursor; // a cursor whose position the test sets
};
