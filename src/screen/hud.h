#pragma once
// The arithmetic of the HUD and the score panel, kept apart from the driver
// calls so it can be checked without pixels.
#include <irrlicht.h>

// The menu blend as drawn: smoothstep of the fade value, kept within 0..1.
float blendOf(float fade);

// Vertical offset of the HUD bar: 0 in play, -50 with the menu fully shown.
int hudOffset(float s);

// Corner points of the multiplier ring, clockwise from the top, as far as the
// fractional part of the multiplier reaches. Returns how many were written.
const int kMaxGaugePoints = 40;
int gaugePoints(float multiplier, int offset, irr::core::position2d<irr::s32>* points);

// "m:ss" of a score-table time, as the panel shows it: rounded to the second.
void formatScoreTime(float time, wchar_t* text, int size);

// The most rows the score panel lists.
const int kScoreRows = 10;
