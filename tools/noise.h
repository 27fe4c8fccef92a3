#pragma once
// Value noise for the generated images. Only integer hashing and plain float
// arithmetic, so every run writes the same bytes.
namespace noise
{
// A lattice value in 0..1 for the integer point (x, y) and a seed.
float hash2(int x, int y, unsigned seed);

// Smooth noise in 0..1. With period > 0 the lattice wraps every `period`
// units, so an image of whole periods tiles without a seam.
float value2(float x, float y, unsigned seed, int period = 0);

// Several octaves of value2 (each twice the frequency, half the weight),
// normalised to 0..1. A period wraps the first octave; the others follow.
float fbm2(float x, float y, int octaves, unsigned seed, int period = 0);
} // namespace noise
