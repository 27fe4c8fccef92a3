/*
 * Sets one Mesa environment variable, keeping any value already present.
 */
#include "unused_shaders.h"

#include <cstdlib>

void skipUnusedShaders()
{
    setenv("MESA_EXTENSION_OVERRIDE", "-GL_ARB_vertex_program -GL_ARB_fragment_program", 0);
}
