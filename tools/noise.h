#pragma once
// Hashes and value noise for the generated images. Only integer hashing and
// plain float arithmetic, so every run writes the same bytes.
#include <cstdint>

namespace noise
{
// A lattice value in 0..1 for the integer point (x, y) and a seed.
float hash2(int x, int y, unsigned seed);

// A second, independent hash of two integers to 0..1, for picking one value per
// thing (a bark plate's shade, a needle's angle). The pine textures are built on
// it: changing either hash changes the assets.
float hashPair(std::uint32_t a, std::uint32_t b);

// Smooth noise in 0..1. With period > 0 the lattice wraps every `period`
// units, so an image of whole periods tiles without a seam.
float value2(float x, float y, unsigned seed, int period = 0);

// Smooth noise in 0..1 like value2, but on hashPair's lattice: `salt` picks one
// of many independent fields. It wraps every `period` (> 0) units.
float tiled2(float x, float y, int period, std::uint32_t salt);

// Several octaves of value2 (each twice the frequency, half the weight),
// normalised to 0..1. A period wraps the first octave; the others follow.
float fbm2(float x, float y, int octaves, unsigned seed, int period = 0);
} // namespace noise
