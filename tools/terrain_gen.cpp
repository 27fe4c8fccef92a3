#include "generators.h"

bool generateTerrain(const AssetContext&) { return true; } // not written yet
bool generateTerrainTextures(const AssetContext&) { return true; } // not written yet
