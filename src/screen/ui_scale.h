#pragma once
// The interface's size: everything drawn over the world is laid out for a
// 1024x768 window and grows and shrinks with the window's height, times the
// player's ui_scale. Text is never stretched: it comes from the font made for
// the nearest size.
#include <irrlicht.h>

// The window height the interface's pixel positions are written for.
const int kReferenceHeight = 768;

// The factor on the interface's reference pixels for a window of that height;
// never below the smallest font's scale (0.7), whose text would not fit.
float interfaceScale(int windowHeight, float uiScale);

// A reference length in pixels at the scale, rounded to the nearest pixel.
int scaled(int pixels, float scale);

// The font file made for the size nearest the scale (the 1024x768 font at 1).
const char* fontFileFor(float scale);
// The scale that font is drawn at, for placing text lines.
float fontScaleFor(float scale);
