/*
 * Plays and observes a game window from outside its process. Shell tools run through runCommand
 * find windows and press keys, each command carrying its own DISPLAY so the caller's environment
 * is left alone; closing a window and opening a second client go straight through Xlib. The play
 * helpers chain these steps with fixed pauses, as no key press is confirmed. Screenshots are
 * measured on a sample grid, read through a null device created for each call.
 */
#include "window_session.h"

#include <X11/Xlib.h>
#include <irrlicht.h>

#include <sys/wait.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <regex>
#include <set>
#include <thread>

namespace
{
std::string trim(std::string text)
{
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' '))
        text.pop_back();
    return text;
}
} // namespace

void sleepSeconds(double seconds)
{
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
}

// Gives -1 when the pipe can't be opened or the command did not exit normally, for instance when a
// signal killed it. Output is filled even when the command fails, but is left as it was when no
// pipe opened.
int runCommand(const std::string& command, std::string* output)
{
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return -1;
    std::string text;
    char chunk[512];
    // Reading to the end before pclose keeps a command with much output from blocking on a full
    // pipe.
    while (fgets(chunk, sizeof chunk, pipe))
        text += chunk;
    const int raw = pclose(pipe);
    if (output)
        *output = text;
    return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
}

// Each field is searched on its own, so one that xwininfo does not print keeps its default: -1 for
// the position, 0 for the size.
Geometry windowGeometry(const std::string& display, const std::string& window)
{
    std::string text;
    runCommand("DISPLAY=" + display + " xwininfo -id " + window, &text);
    Geometry g;
    std::smatch m;
    if (std::regex_search(text, m, std::regex(R"(Absolute upper-left X:\s+(-?\d+))")))
        g.x = std::stoi(m[1]);
    if (std::regex_search(text, m, std::regex(R"(Absolute upper-left Y:\s+(-?\d+))")))
        g.y = std::stoi(m[1]);
    if (std::regex_search(text, m, std::regex(R"(Width:\s+(\d+))")))
        g.width = std::stoi(m[1]);
    if (std::regex_search(text, m, std::regex(R"(Height:\s+(\d+))")))
        g.height = std::stoi(m[1]);
    return g;
}

int xdotool(const std::string& display, const std::string& args)
{
    return runCommand("DISPLAY=" + display + " xdotool " + args + " 2>/dev/null");
}

// The key stays down in the X server between two separate xdotool runs.
void holdKey(const std::string& display, const std::string& key, double seconds)
{
    xdotool(display, "keydown " + key);
    sleepSeconds(seconds);
    xdotool(display, "keyup " + key);
}

// Counts only the sleeps, so the real wait is longer by the time the searches take. With seconds
// at zero or below it returns "" without searching.
std::string waitForWindow(const std::string& display, const std::string& name, double seconds)
{
    for (double waited = 0; waited < seconds; waited += 0.2)
    {
        std::string ids;
        runCommand("DISPLAY=" + display + " xdotool search --name '" + name + "' 2>/dev/null", &ids);
        ids = trim(ids);
        // Several windows may match, one id to a line; the first is taken.
        if (!ids.empty())
            return ids.substr(0, ids.find('\n'));
        sleepSeconds(0.2);
    }
    return "";
}

std::string windowName(const std::string& display, const std::string& window)
{
    std::string name;
    runCommand("DISPLAY=" + display + " xdotool getwindowname " + window + " 2>/dev/null", &name);
    return trim(name);
}

bool closeWindow(const std::string& display, const std::string& window)
{
    Display* x = XOpenDisplay(display.c_str());
    if (!x)
        return false;
    // Expects a decimal id, as xdotool prints it; a hexadecimal "0x..." would parse as 0.
    const Window id = std::strtoul(window.c_str(), nullptr, 10);
    XEvent event = {};
    event.xclient.type = ClientMessage;
    event.xclient.window = id;
    event.xclient.message_type = XInternAtom(x, "WM_PROTOCOLS", True);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(x, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    // With an empty event mask the X server delivers the event to the client that created the
    // window.
    const Status sent = XSendEvent(x, id, False, NoEventMask, &event);
    XFlush(x);
    XCloseDisplay(x);
    // Nonzero means the request was sent, not that the window has closed.
    return sent != 0;
}

void endTheGameAndQuit(const std::string& display)
{
    xdotool(display, "key Escape");
    sleepSeconds(1);
    xdotool(display, "key Escape");
}

// True tells only that the window appeared; the results of the key presses are not checked.
bool playOneQuickGame(const std::string& display, int width, int height)
{
    if (waitForWindow(display, "Skarrow", 180).empty())
        return false;
    sleepSeconds(2);
    xdotool(display, "mousemove " + std::to_string(width / 2) + " " + std::to_string(height / 2));
    holdKey(display, "Return");
    sleepSeconds(2);
    xdotool(display, "key Escape"); // ends the game
    sleepSeconds(1.5);
    return true;
}

bool playOneGameAndQuit(const std::string& display, int width, int height)
{
    if (!playOneQuickGame(display, width, height))
        return false;
    xdotool(display, "key Escape"); // quits from the menu
    return true;
}

OtherClient::OtherClient(const std::string& display) : connection(XOpenDisplay(display.c_str()))
{
    Display* x = static_cast<Display*>(connection);
    if (!x)
        return;
    const Window window = XCreateSimpleWindow(x, DefaultRootWindow(x), 0, 0, 200, 150, 0, 0,
                                              WhitePixel(x, DefaultScreen(x)));
    XStoreName(x, window, "Other client");
    XMapWindow(x, window);
    // No event loop runs here, so without the flush the requests could sit in Xlib's buffer and
    // the window would not show.
    XFlush(x);
}

// Closing the connection also makes the server destroy the window.
OtherClient::~OtherClient()
{
    if (connection)
        XCloseDisplay(static_cast<Display*>(connection));
}

namespace
{
irr::video::IImage* loadImage(irr::video::IVideoDriver* driver, const std::string& file)
{
    return driver->createImageFromFile(file.c_str());
}

const int kGrid = 48;
} // namespace

ImageStats imageStats(const std::string& file)
{
    ImageStats stats;
    irr::IrrlichtDevice* device = irr::createDevice(irr::video::EDT_NULL);
    device->getLogger()->setLogLevel(irr::ELL_NONE);
    irr::video::IImage* image = loadImage(device->getVideoDriver(), file);
    if (image)
    {
        stats.loaded = true;
        std::set<irr::u32> colours;
        double sum = 0;
        const irr::core::dimension2du size = image->getDimension();
        for (int gy = 0; gy < kGrid; ++gy)
            for (int gx = 0; gx < kGrid; ++gx)
            {
                // Multiplying before dividing spreads the samples and keeps them inside: at width
                // 320, column 1 reads x = 6 and column 47 reads x = 313.
                const irr::video::SColor c =
                    image->getPixel(size.Width * gx / kGrid, size.Height * gy / kGrid);
                // Keeps the top four bits of each channel and drops alpha, so near shades count
                // once: red 0x12 and 0x1F both become 0x10.
                colours.insert(c.color & 0x00F0F0F0u);
                sum += (c.getRed() + c.getGreen() + c.getBlue()) / 3.0;
            }
        stats.distinctColours = static_cast<int>(colours.size());
        stats.meanBrightness = sum / (kGrid * kGrid);
        image->drop();
    }
    device->drop();
    return stats;
}

// Returns 0 as well when an image fails to load or the sizes differ, so a caller expecting no
// difference should check loading separately, as imageStats does.
double imageDifference(const std::string& a, const std::string& b, Region region)
{
    irr::IrrlichtDevice* device = irr::createDevice(irr::video::EDT_NULL);
    device->getLogger()->setLogLevel(irr::ELL_NONE);
    irr::video::IImage* first = loadImage(device->getVideoDriver(), a);
    irr::video::IImage* second = loadImage(device->getVideoDriver(), b);
    double share = 0;
    if (first && second && first->getDimension() == second->getDimension())
    {
        const irr::core::dimension2du size = first->getDimension();
        if (region.right < 0)
            region = Region{0, 0, int(size.Width) - 1, int(size.Height) - 1};
        // Both edges are inclusive: left 100 and right 147 give a width of 48, which samples each
        // column once. A narrower region reads some pixels repeatedly. Nothing clamps the region,
        // so it must lie within the image.
        const int width = region.right - region.left + 1, height = region.bottom - region.top + 1;
        int differing = 0;
        for (int gy = 0; gy < kGrid; ++gy)
            for (int gx = 0; gx < kGrid; ++gx)
            {
                const irr::u32 x = region.left + width * gx / kGrid;
                const irr::u32 y = region.top + height * gy / kGrid;
                const irr::video::SColor p = first->getPixel(x, y), q = second->getPixel(x, y);
                const int delta = std::abs(int(p.getRed()) - int(q.getRed())) +
                                  std::abs(int(p.getGreen()) - int(q.getGreen())) +
                                  std::abs(int(p.getBlue()) - int(q.getBlue()));
                // The limit is on the sum of the three channels: a change of 10 in each gives 30
                // and is ignored, 11 in each gives 33 and counts.
                if (delta > 30)
                    ++differing;
            }
        share = static_cast<double>(differing) / (kGrid * kGrid);
    }
    // Either image may be null on its own, so each is dropped separately.
    if (first)
        first->drop();
    if (second)
        second->drop();
    device->drop();
    return share;
}
