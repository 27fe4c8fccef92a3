#pragma once
// The coach gun mesh, for the asset tool and for tests that look inside it.
#include "xfile_writer.h"

XMeshBuilder buildGun();
