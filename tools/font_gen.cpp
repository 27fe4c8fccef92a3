#include "generators.h"

bool generateFont(const AssetContext&) { return true; } // not written yet
