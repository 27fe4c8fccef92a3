#include "generators.h"

bool generateWater(const AssetContext&) { return true; } // not written yet
bool generateParticle(const AssetContext&) { return true; } // not written yet
