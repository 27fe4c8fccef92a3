// Waits on an X display for a window whose name contains a text and then for
// the first picture in it (more than a few colours over a grid of its pixels),
// and prints when that was, in milliseconds of the realtime clock: the
// moment a peer's first screen shows, for one that says nothing of its frames.
//
// Usage: first_picture DISPLAY NAME TIMEOUT_SECONDS
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>
#include <thread>

namespace
{
long long nowMs()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// The first window below root whose name contains the text, depth first; 0 when none.
Window findWindow(Display* display, Window root, const char* name)
{
    Window parent, *children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(display, root, &root, &parent, &children, &count))
        return 0;
    Window found = 0;
    for (unsigned i = 0; i < count && !found; ++i)
    {
        char* title = nullptr;
        if (XFetchName(display, children[i], &title) && title)
        {
            if (std::strstr(title, name))
                found = children[i];
            XFree(title);
        }
        if (!found)
            found = findWindow(display, children[i], name);
    }
    if (children)
        XFree(children);
    return found;
}

// How many colours a 16x16 grid of the window's pixels shows; 0 when it cannot be read.
int gridColours(Display* display, Window window)
{
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display, window, &attributes) || attributes.map_state != IsViewable)
        return 0;
    XImage* image = XGetImage(display, window, 0, 0, static_cast<unsigned>(attributes.width),
                              static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap);
    if (!image)
        return 0;
    std::set<unsigned long> colours;
    for (int gy = 0; gy < 16; ++gy)
        for (int gx = 0; gx < 16; ++gx)
            colours.insert(XGetPixel(image, attributes.width * gx / 16, attributes.height * gy / 16));
    XDestroyImage(image);
    return static_cast<int>(colours.size());
}

int quietErrors(Display*, XErrorEvent*) { return 0; } // a window may go between two calls
} // namespace

int main(int argc, char** argv)
{
    if (argc != 4)
    {
        std::fprintf(stderr, "usage: first_picture DISPLAY NAME TIMEOUT_SECONDS\n");
        return 2;
    }
    Display* display = XOpenDisplay(argv[1]);
    if (!display)
    {
        std::fprintf(stderr, "first_picture: cannot open display %s\n", argv[1]);
        return 1;
    }
    XSetErrorHandler(quietErrors);
    const long long end = nowMs() + static_cast<long long>(std::atof(argv[3]) * 1000);
    Window window = 0;
    while (nowMs() < end)
    {
        if (!window)
            window = findWindow(display, DefaultRootWindow(display), argv[2]);
        if (window && gridColours(display, window) > 8)
        {
            std::printf("%lld\n", nowMs());
            return 0;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    std::fprintf(stderr, "first_picture: no picture in a window named \"%s\"\n", argv[2]);
    return 1;
}
