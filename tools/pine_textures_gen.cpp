#include "generators.h"

bool generatePineTextures(const AssetContext&) { return true; } // not written yet
