#pragma once
// How narrow an impostor quad's top edge can be for a given image: a tree's image
// narrows to its tip, and the clear corners beside the crown need not be rasterised.

#include <irrlicht.h>

#include <vector>

// The narrowest top edge, as a share of the full width (0 to 1), of a quad whose
// sides run straight up from the image's bottom corners and which still holds every
// point the alpha test lets through (alpha above one half), sampled as the renderer
// samples: bilinear, repeating at the edges, at every mipmap level (each a 2x2 box
// average of the one above). alpha holds width x height values from 0 to 1, row 0
// at the top of the image.
float impostorTopWidth(const std::vector<float>& alpha, int width, int height);

// The same for the image file at path; 1 (the whole rectangle) when it cannot be read.
float impostorTopWidth(irr::video::IVideoDriver* driver, const irr::io::path& path);
