#pragma once
// Small helpers shared by the image generators.
#include "asset_context.h"

namespace imageutil
{
// A new image of the given size, cleared to transparent black; RGBA when
// `alpha`, else RGB. The caller passes it to saveImage.
irr::video::IImage* makeImage(const AssetContext& ctx, unsigned width, unsigned height, bool alpha);

// Writes the image into the data folder under `name` (the extension picks the
// format; `quality` is the JPEG quality) and drops it. Prints one line on failure.
bool saveImage(const AssetContext& ctx, irr::video::IImage* image, const char* name, int quality = 0);

float clamp01(float v);
float smoothstep(float edge0, float edge1, float x);
float mix(float a, float b, float t);

// A colour channel value 0..255 from a float, rounded and clamped.
irr::u32 channel(float v);

// Per channel (alpha too) blend from a to b by t in 0..1.
irr::video::SColor mixColor(const irr::video::SColor& a, const irr::video::SColor& b, float t);

// The colour scaled by `factor` (alpha kept), clamped to 255.
irr::video::SColor shade(const irr::video::SColor& c, float factor);

// Paints `colour` over the pixel with the given coverage (0..1), as a layer
// over what is there; transparent pixels take the colour's own alpha.
void paintOver(irr::video::IImage* image, int x, int y, const irr::video::SColor& colour, float coverage);
} // namespace imageutil
