/*
 * Starts a null-driver device and borrows its parts, which live as long as the device; the cursor
 * is dropped separately.
 */
#include "null_device.h"

using namespace irr;

NullDevice::NullDevice()
{
    device = createDevice(video::EDT_NULL);
    device->getLogger()->setLogLevel(ELL_ERROR);
    driver = device->getVideoDriver();
    smgr = device->getSceneManager();
    gui = device->getGUIEnvironment();
    fs = device->getFileSystem();
    cursor = new FakeCursor();
}

NullDevice::~NullDevice()
{
    cursor->drop();
    device->drop();
}
