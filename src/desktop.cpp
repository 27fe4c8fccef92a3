#include "desktop.h"

using namespace irr;

core::dimension2du desktopResolution()
{
    const core::dimension2du fallback(1024, 768);
    // A null device opens no window, yet its video mode list asks the X
    // server for the desktop's size.
    IrrlichtDevice* device = createDevice(video::EDT_NULL);
    if (!device)
        return fallback;
    core::dimension2du size = fallback;
    if (video::IVideoModeList* modes = device->getVideoModeList())
    {
        const core::dimension2du desktop = modes->getDesktopResolution();
        if (desktop.Width > 0 && desktop.Height > 0)
            size = desktop;
    }
    device->drop();
    return size;
}
