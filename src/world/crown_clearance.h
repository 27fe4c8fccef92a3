#pragma once
// How high a flying camera must keep to stay out of the crowns: the menu's
// camera circles low over the forest, and a view from inside a crown is a
// screen of needles.
#include <irrlicht.h>

class Forest;

// The least height at (x, z) that is clear of every crown there: the top of
// the highest tree whose box, widened by a margin, stands over the spot, plus
// that margin; 0 where no crown does.
float crownClearance(const Forest& forest, float x, float z);
