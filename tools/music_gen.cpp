#include "generators.h"

bool generateMusic(const AssetContext&) { return true; } // not written yet
