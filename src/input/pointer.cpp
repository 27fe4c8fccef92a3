#include "pointer.h"

#include <X11/Xlib.h>

using namespace irr;

void recentrePointer(video::IVideoDriver* driver, gui::ICursorControl* cursor,
                     const core::position2d<s32>& at, const core::position2d<s32>& centre)
{
    Display* display =
        driver ? static_cast<Display*>(driver->getExposedVideoData().OpenGLLinux.X11Display) : nullptr;
    if (!display)
    {
        cursor->setPosition(centre);
        return;
    }
    // With no windows named, the offsets move the pointer from where it is now.
    XWarpPointer(display, None, None, 0, 0, 0, 0, centre.X - at.X, centre.Y - at.Y);
    XFlush(display);
}
