#include "generators.h"

bool generateVumo(const AssetContext&) { return true; } // not written yet
