#include "generators.h"

bool generateFireSound(const AssetContext&) { return true; } // not written yet
