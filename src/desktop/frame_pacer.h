#pragma once
// How often the frame loop draws and how long it sleeps between frames: as
// fast as the player's cap (and vertical sync) allow while the window is in
// front, ten frames a second behind other windows, and no drawing at all while
// nothing on screen would change (minimised, fully covered, or paused, in
// front or not), only waking ten times a second for events and the focus
// coming back, and drawing again when the window system lost the picture or
// the game has something new to show.
#include <irrlicht.h>

#include <chrono>

// What the loop does with one frame.
struct FramePlan
{
    bool draw;      // draw the world and the interface again
    double seconds; // the least time from this frame's start to the next one's
    bool resting;   // nobody can see a change: once this frame is done, the rest is shown
};

// The window as the loop sees it.
struct WindowView
{
    bool inFront;   // has the focus, or has never been told either way
    bool minimised;
    bool paused;    // play stands still: nothing on screen would change
    bool restShown; // the last frame drawn already showed the window at rest
    bool covered;   // other windows hide all of it
    bool exposed;   // the window system lost some of its picture and asks for it again
    bool wanted = false; // the game has something to show at rest: a note, a picture to save
    bool unchanged = false; // seen: a frame drawn now would show the picture on screen already
};

// The most frames a second behind other windows, and the longest sleep while
// nothing is drawn: the loop still notices events ten times a second.
const double kBackgroundFps = 10.0;

// Makes the engine's device as asked; where the driver turns vertical sync
// down, the device is made all the same and vsyncHolds says that no frame
// waits for the screen's refresh (it is false too when none was asked for).
irr::IrrlichtDevice* createPacedDevice(const irr::SIrrlichtCreationParameters& parameters,
                                       bool& vsyncHolds);

// The plan for one frame. maxFps 0 (or below) is no cap; a cap below 10 is
// taken as 10.
FramePlan planFrame(const WindowView& window, float maxFps);

// The most frames a second in front, 0 for no cap. The menu and its panels
// change slowly: menuFps, or maxFps where that is lower. Play takes maxFps;
// with no cap set, the screen's refresh rate, unless vertical sync already
// holds every frame to it.
float frontFps(bool menu, float menuFps, float maxFps, bool vsyncHolds, double refreshRate);

class FramePacer
{
public:
    // vsyncHolds as createPacedDevice said; the screen's refresh rate is read once, here.
    FramePacer(irr::IrrlichtDevice* device, bool vsyncHolds);
    ~FramePacer();
    FramePacer(const FramePacer&) = delete;
    FramePacer& operator=(const FramePacer&) = delete;

    // frontFps for this device and screen.
    float frontFps(bool menu, float menuFps, float maxFps) const;
    // At the start of a frame, after the device's events and the game's
    // update: whether to draw it. inFront is the screen's active(), fps the
    // cap in front (frontFps); wanted asks for frames at rest, unchanged
    // says that this one would show nothing new (see WindowView).
    bool startFrame(bool inFront, bool paused, float fps, bool wanted = false,
                    bool unchanged = false);
    // At the end of a frame: sleeps away what is left of its share of time.
    void finishFrame();

private:
    using Clock = std::chrono::steady_clock;

    // Reads what the window system said about the window since the last frame.
    void readVisibility();

    irr::IrrlichtDevice* device;
    bool vsyncHolds;
    double refreshRate;
    Clock::time_point frameStart;
    FramePlan plan{true, 0.0, false};
    bool restShown = false;
    // A connection of our own that hears whether the window is covered and
    // when its picture is lost (the engine listens for neither); null where
    // there is no X display to ask.
    void* display = nullptr;
    bool covered = false;
    bool exposed = false;
};
