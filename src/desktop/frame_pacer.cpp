#include "frame_pacer.h"

#include "refresh_rate.h"
#include "shutdown.h"
#include "text/translate.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdio>
#include <thread>

using namespace irr;

IrrlichtDevice* createPacedDevice(const SIrrlichtCreationParameters& parameters,
                                  bool& vsyncHolds)
{
    vsyncHolds = parameters.Vsync;
    if (!parameters.Vsync)
        return createDeviceEx(parameters);
    forgiveWindowSystemErrors(true);
    IrrlichtDevice* device = createDeviceEx(parameters);
    // The refusal comes back from the X server some time after the request.
    if (device)
        XSync(static_cast<Display*>(
                  device->getVideoDriver()->getExposedVideoData().OpenGLLinux.X11Display),
              False);
    if (forgiveWindowSystemErrors(false) > 0)
    {
        vsyncHolds = false;
        std::printf("%s", tr("The graphics driver turned vertical sync down; frames are not held to the "
                             "screen's refresh\n"));
    }
    return device;
}

FramePlan planFrame(const WindowView& window, float maxFps)
{
    const double background = 1.0 / kBackgroundFps;
    // Paused, in front too: the picture stands until the player plays on, and
    // drawing it again and again would only burn a core.
    const bool resting = window.minimised || window.covered || window.paused;
    if (resting)
        // One frame more when the rest begins, so the picture left on screen
        // is the paused one, and one whenever the window system lost it. What
        // the game wants shown is drawn at the background's rate, and the rest
        // begins again after it, so that its last frame goes too.
        return FramePlan{!window.restShown || window.exposed || window.wanted, background,
                         !window.wanted};
    double seconds = 0.0;
    if (maxFps > 0.0f)
        seconds = 1.0 / (maxFps < 10.0f ? 10.0 : static_cast<double>(maxFps));
    if (!window.inFront && seconds < background)
        seconds = background;
    // The loop still wakes at the frame rate, so that what the player does
    // shows in the next frame; only the drawing waits for something new.
    return FramePlan{!window.unchanged || window.exposed, seconds, false};
}

float frontFps(bool menu, float menuFps, float maxFps, bool vsyncHolds, double refreshRate)
{
    if (menu)
        return maxFps > 0.0f && maxFps < menuFps ? maxFps : menuFps;
    if (maxFps > 0.0f || vsyncHolds)
        return maxFps;
    return static_cast<float>(refreshRate);
}

FramePacer::FramePacer(IrrlichtDevice* device, bool vsyncHolds)
    : device(device), vsyncHolds(vsyncHolds), refreshRate(screenRefreshRate(device)),
      frameStart(Clock::now())
{
    const video::SExposedVideoData& data = device->getVideoDriver()->getExposedVideoData();
    const Window window = static_cast<Window>(data.OpenGLLinux.X11Window);
    if (!data.OpenGLLinux.X11Display || window == 0)
        return; // not an X window: nothing to hear
    Display* own = XOpenDisplay(XDisplayString(static_cast<Display*>(data.OpenGLLinux.X11Display)));
    if (!own)
        return;
    // Another client may listen to a window's events too; only this mask is ours.
    XSelectInput(own, window, VisibilityChangeMask | ExposureMask);
    XFlush(own);
    display = own;
}

FramePacer::~FramePacer()
{
    if (display)
        XCloseDisplay(static_cast<Display*>(display));
}

void FramePacer::readVisibility()
{
    // A lost picture counts for one frame, while covered keeps its value until the next visibility
    // event.
    exposed = false;
    if (!display)
        return;
    Display* own = static_cast<Display*>(display);
    while (XPending(own) > 0)
    {
        XEvent event;
        XNextEvent(own, &event);
        if (event.type == VisibilityNotify)
            covered = event.xvisibility.state == VisibilityFullyObscured;
        else if (event.type == Expose)
            exposed = true;
    }
}

float FramePacer::frontFps(bool menu, float menuFps, float maxFps) const
{
    return ::frontFps(menu, menuFps, maxFps, vsyncHolds, refreshRate);
}

bool FramePacer::startFrame(bool inFront, bool paused, float fps, bool wanted, bool unchanged)
{
    frameStart = Clock::now();
    readVisibility();
    const WindowView window{inFront, device->isWindowMinimized(), paused, restShown, covered,
                            exposed, wanted, unchanged};
    plan = planFrame(window, fps);
    restShown = plan.resting;
    return plan.draw;
}

void FramePacer::finishFrame()
{
    if (plan.seconds <= 0.0)
        return;
    // Counted from the frame's start: at 0.1 s, a frame that took 30 ms sleeps 70 ms, and one that
    // overran does not sleep.
    const auto next = frameStart + std::chrono::duration_cast<Clock::duration>(
                                       std::chrono::duration<double>(plan.seconds));
    std::this_thread::sleep_until(next);
}
