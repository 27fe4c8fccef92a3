/*
 * Settles on a refresh rate in steps. With RandR 1.2 or later it works the rate out from the
 * timings of the mode on the CRTC that overlaps the window most; failing that it takes the
 * screen's configured rate, and last the fixed fallback. Both readers return 0 when they learn
 * nothing, which the plausible range rejects, so one check decides each step. The display is
 * borrowed from the engine's device and stays open.
 */
#include "refresh_rate.h"

#include <X11/Xlib.h>
#include <X11/extensions/Xrandr.h>

using namespace irr;

namespace
{
// Rates outside this are a server's placeholder, not a screen.
const double kLowestRate = 20.0, kHighestRate = 1000.0;

bool plausible(double rate)
{
    return rate >= kLowestRate && rate <= kHighestRate;
}

// The area of the window that the rectangle covers, in pixels.
long overlap(int x, int y, int width, int height, const XRRCrtcInfo& crtc)
{
    const long left = x > crtc.x ? x : crtc.x;
    const long top = y > crtc.y ? y : crtc.y;
    const long right = x + width < crtc.x + static_cast<long>(crtc.width)
                           ? x + width
                           : crtc.x + static_cast<long>(crtc.width);
    const long bottom = y + height < crtc.y + static_cast<long>(crtc.height)
                            ? y + height
                            : crtc.y + static_cast<long>(crtc.height);
    // A window at x 1800, 400 wide, on a CRTC spanning 0 to 1920 shares 1920 - 1800 = 120 columns.
    // Without the test, two negative spans would multiply to a positive area.
    return right > left && bottom > top ? (right - left) * (bottom - top) : 0;
}

// The rate of the monitor (CRTC) that shows most of the window; 0 when none says.
double monitorRate(Display* display, Window window)
{
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display, window, &attributes))
        return 0.0;
    int x = 0, y = 0;
    Window child;
    // The attributes place the window relative to its parent, which may be a window manager's
    // frame; CRTCs are placed on the root, so the corner is translated there first.
    XTranslateCoordinates(display, window, attributes.root, 0, 0, &x, &y, &child);
    XRRScreenResources* resources = XRRGetScreenResourcesCurrent(display, attributes.root);
    if (!resources)
        return 0.0;
    double rate = 0.0;
    // Below 0, so that a lit CRTC showing none of the window can still give a rate, while one
    // without a mode, scored -1, never can.
    long most = -1;
    for (int c = 0; c < resources->ncrtc; ++c)
    {
        XRRCrtcInfo* crtc = XRRGetCrtcInfo(display, resources, resources->crtcs[c]);
        if (!crtc)
            continue;
        const long shown = crtc->mode != None
                               ? overlap(x, y, attributes.width, attributes.height, *crtc)
                               : -1;
        // Finding the mode raises most to shown, which also ends this loop; on equal overlap the
        // earlier CRTC keeps its place.
        for (int m = 0; m < resources->nmode && shown > most; ++m)
        {
            const XRRModeInfo& mode = resources->modes[m];
            if (mode.id != crtc->mode)
                continue;
            rate = modeRefreshRate(mode.dotClock, mode.hTotal, mode.vTotal,
                                   (mode.modeFlags & RR_Interlace) != 0,
                                   (mode.modeFlags & RR_DoubleScan) != 0);
            most = shown;
        }
        XRRFreeCrtcInfo(crtc);
    }
    XRRFreeScreenResources(resources);
    return rate;
}

// The screen's rate as RandR 1.1 reports it, for servers without monitors' modes.
double configuredRate(Display* display, Window window)
{
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display, window, &attributes))
        return 0.0;
    XRRScreenConfiguration* config = XRRGetScreenInfo(display, attributes.root);
    if (!config)
        return 0.0;
    const double rate = XRRConfigCurrentRate(config);
    XRRFreeScreenConfigInfo(config);
    return rate;
}
} // namespace

double modeRefreshRate(unsigned long dotClock, unsigned int hTotal, unsigned int vTotal,
                       bool interlaced, bool doubleScan)
{
    if (dotClock == 0 || hTotal == 0 || vTotal == 0)
        return 0.0;
    double lines = static_cast<double>(vTotal);
    if (interlaced)
        lines /= 2.0; // two fields a frame: each sweep shows half the lines
    if (doubleScan)
        lines *= 2.0; // every line is drawn twice
    // 74250000 Hz with totals of 2200 by 1125, interlaced: 74250000 / (2200 * 562.5) = 60.
    return static_cast<double>(dotClock) / (static_cast<double>(hTotal) * lines);
}

double screenRefreshRate(IrrlichtDevice* device)
{
    const video::SExposedVideoData& data = device->getVideoDriver()->getExposedVideoData();
    Display* display = static_cast<Display*>(data.OpenGLLinux.X11Display);
    const Window window = static_cast<Window>(data.OpenGLLinux.X11Window);
    int event = 0, error = 0;
    if (!display || window == 0 || !XRRQueryExtension(display, &event, &error))
        return kFallbackRefreshRate;
    int major = 0, minor = 0;
    XRRQueryVersion(display, &major, &minor);
    if (major > 1 || (major == 1 && minor >= 2))
    {
        const double rate = monitorRate(display, window);
        if (plausible(rate))
            return rate;
    }
    const double rate = configuredRate(display, window);
    return plausible(rate) ? rate : kFallbackRefreshRate;
}
