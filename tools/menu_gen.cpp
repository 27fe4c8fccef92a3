#include "generators.h"

bool generateMenuImages(const AssetContext&) { return true; } // not written yet
