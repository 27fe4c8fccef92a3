#include "generators.h"

bool generateGun(const AssetContext&) { return true; } // not written yet
