#include "desktop.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

using namespace irr;

namespace
{
const core::dimension2du kFallbackSize(1024, 768);

core::dimension2du engineDesktopSize()
{
    SIrrlichtCreationParameters parameters;
    parameters.DriverType = video::EDT_NULL;
    parameters.LoggingLevel = ELL_NONE; // its greeting and warnings are no news to the player
    IrrlichtDevice* device = createDeviceEx(parameters);
    if (!device)
        return core::dimension2du(0, 0);
    const core::dimension2du size = device->getVideoModeList()->getDesktopResolution();
    device->drop();
    return size;
}

core::dimension2du screenSize()
{
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return core::dimension2du(0, 0);
    const int screen = DefaultScreen(display);
    const core::dimension2du size(static_cast<u32>(DisplayWidth(display, screen)),
                                  static_cast<u32>(DisplayHeight(display, screen)));
    XCloseDisplay(display);
    return size;
}

bool known(const core::dimension2du& size)
{
    return size.Width > 0 && size.Height > 0;
}
} // namespace

core::dimension2du desktopResolution()
{
    const core::dimension2du engine = engineDesktopSize();
    if (known(engine))
        return engine;
    const core::dimension2du screen = screenSize();
    return known(screen) ? screen : kFallbackSize;
}

void coverDesktop(IrrlichtDevice* device)
{
    const video::SExposedVideoData& data = device->getVideoDriver()->getExposedVideoData();
    Display* display = static_cast<Display*>(data.OpenGLLinux.X11Display);
    const Window window = static_cast<Window>(data.OpenGLLinux.X11Window);
    if (!display || !window)
        return;
    const Atom state = XInternAtom(display, "_NET_WM_STATE", False);
    const Atom fullscreen = XInternAtom(display, "_NET_WM_STATE_FULLSCREEN", False);
    // The window is already mapped: a window manager takes the change as a
    // message to the root window. The property covers one that has not yet
    // taken the window on and reads it when it does.
    XChangeProperty(display, window, state, XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&fullscreen), 1);
    XEvent event = {};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = state;
    event.xclient.format = 32;
    event.xclient.data.l[0] = 1; // _NET_WM_STATE_ADD
    event.xclient.data.l[1] = static_cast<long>(fullscreen);
    event.xclient.data.l[3] = 1; // from a normal application
    XSendEvent(display, DefaultRootWindow(display), False,
               SubstructureRedirectMask | SubstructureNotifyMask, &event);
    XFlush(display);
}
