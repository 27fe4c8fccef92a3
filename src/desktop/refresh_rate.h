#pragma once
// How many pictures a second the player's screen shows, as the X server tells
// it: where vertical sync does not hold frames, play is held to that instead,
// since a frame the screen never shows is work thrown away.
#include <irrlicht.h>

// The rate the game assumes when the X server does not say (Xvfb reports 0).
const double kFallbackRefreshRate = 60.0;

// A video mode's refresh rate in Hz from its timings, as the X server keeps
// them (dot clock in Hz, totals in pixels and lines); 0 when they cannot say,
// as for a virtual screen whose modes have no timings.
double modeRefreshRate(unsigned long dotClock, unsigned int hTotal, unsigned int vTotal,
                       bool interlaced, bool doubleScan);

// The refresh rate of the screen that shows most of the window, read through
// XRandR (the monitor's mode, else the screen's configured rate);
// kFallbackRefreshRate when there is no X display or it does not say.
double screenRefreshRate(irr::IrrlichtDevice* device);
