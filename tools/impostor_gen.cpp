#include "generators.h"

bool generatePineImpostor(const AssetContext&) { return true; } // not written yet
