#pragma once
// Real-window testing: a private Xvfb display, the game as a child process
// (both from the test kit), and the tools a player's hands and eyes would be
// (xdotool, screenshots).
#include "game_process.h"
#include "scratch_folder.h"
#include "screenshot.h"
#include "window_manager.h"
#include "xvfb.h"

#include <string>

// A screen of its own with openbox managing its windows, and a scratch folder
// for the game: where the focus, fullscreen and pacing tests play.
struct ManagedScreen
{
    explicit ManagedScreen(const char* screen) : xvfb(screen), openbox(xvfb.display()) {}
    bool ready() const { return xvfb.running() && openbox.running() && folder.ready(); }

    Xvfb xvfb;
    WindowManager openbox;
    ScratchFolder folder;
};

// Runs a shell command; returns its exit status and fills its standard output.
int runCommand(const std::string& command, std::string* output = nullptr);

// Waits for a window whose name contains the text; returns its id or "".
std::string waitForWindow(const std::string& display, const std::string& name, double seconds);
std::string windowName(const std::string& display, const std::string& window);
// Asks the window to close as a window manager would (WM_DELETE_WINDOW).
bool closeWindow(const std::string& display, const std::string& window);
// Where a window's inside lies on the screen and its size, as xwininfo reports
// them (xdotool's position is off by the frame a window manager adds).
struct Geometry
{
    int x = -1, y = -1, width = 0, height = 0;
};
Geometry windowGeometry(const std::string& display, const std::string& window);
// Runs xdotool with the arguments on the display.
int xdotool(const std::string& display, const std::string& args);
// Holds a key (an xdotool key name) down for a while, so that a frame sees it.
void holdKey(const std::string& display, const std::string& key, double seconds = 1.0);
// In play or paused, Escape ends the game and, with the menu back a second
// later, another Escape quits it.
void endTheGameAndQuit(const std::string& display);
// With the pointer in the middle of a small window (no window manager: keys go
// to the window under the pointer), starts a game from the menu and ends it at
// once; the menu shows again. False when no game window appeared.
bool playOneQuickGame(const std::string& display, int width = 320, int height = 240);
// The same, then quits from the menu.
bool playOneGameAndQuit(const std::string& display, int width = 320, int height = 240);
// Another X client with a small window of its own, named "Other client", as a
// chat or a browser would be; it stays until the object goes.
class OtherClient
{
public:
    explicit OtherClient(const std::string& display);
    ~OtherClient();
    OtherClient(const OtherClient&) = delete;
    OtherClient& operator=(const OtherClient&) = delete;

private:
    void* connection; // the client's own Display
};

// Simple measures of a screenshot (read through the engine's image loader).
struct ImageStats
{
    bool loaded = false;
    int distinctColours = 0; // among a sample grid of pixels
    double meanBrightness = 0;
};
ImageStats imageStats(const std::string& file);
// Share of sample pixels that differ clearly between two screenshots, over the
// whole image or inside the rectangle (left, top, right, bottom) in pixels.
struct Region
{
    int left = 0, top = 0, right = -1, bottom = -1; // right < 0: the whole image
};
double imageDifference(const std::string& a, const std::string& b, Region region = Region());

void sleepSeconds(double seconds);
