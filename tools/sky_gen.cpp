#include "generators.h"

bool generateSky(const AssetContext&) { return true; } // not written yet
