/*
 * Computes repeatable noise from 0 to 1 out of integer hashes, with no stored state. value2 and
 * tiled2 share one interpolation and differ in the hash they pass to it, while fbm2 adds up
 * octaves of value2. A positive period makes the pattern tile, because lattice points are wrapped
 * before they are hashed.
 */
#include "noise.h"

#include <cmath>

namespace
{
int wrap(int v, int period)
{
    // A period of zero or less turns tiling off.
    if (period <= 0)
        return v;
    // The remainder keeps the sign of v: -1 with period 4 gives -1, corrected to 3.
    const int r = v % period;
    return r < 0 ? r + period : r;
}

// The slope is zero at 0 and 1, so neighbouring cells meet without a crease.
float fade(float t) { return t * t * (3.f - 2.f * t); }

// The value of the lattice point (x, y), both already wrapped.
using Lattice = float (*)(int x, int y, unsigned seed);

// Bilinear blend of the four lattice values around (x, y), eased by fade.
float smoothLattice(float x, float y, unsigned seed, int period, Lattice at)
{
    // floor, unlike a plain cast, rounds down below zero too: -0.3 belongs to cell -1 at 0.7.
    const float fx = std::floor(x);
    const float fy = std::floor(y);
    const int x0 = static_cast<int>(fx);
    const int y0 = static_cast<int>(fy);
    const float tx = fade(x - fx);
    const float ty = fade(y - fy);
    // Wrapping the far neighbour closes the tile: at x = 3.5 with period 4, column 3 blends into
    // column 0.
    const int xa = wrap(x0, period), xb = wrap(x0 + 1, period);
    const int ya = wrap(y0, period), yb = wrap(y0 + 1, period);
    const float a = at(xa, ya, seed);
    const float b = at(xb, ya, seed);
    const float c = at(xa, yb, seed);
    const float d = at(xb, yb, seed);
    const float top = a + (b - a) * tx;
    const float bottom = c + (d - c) * tx;
    return top + (bottom - top) * ty;
}

// hashPair takes no seed, so the salt shifts the coordinates instead.
float saltedPair(int x, int y, unsigned salt)
{
    return noise::hashPair(static_cast<std::uint32_t>(x) + salt * 131u,
                           static_cast<std::uint32_t>(y) + salt * 977u);
}
} // namespace

namespace noise
{
float hash2(int x, int y, unsigned seed)
{
    uint32_t h = static_cast<uint32_t>(x) * 0x8da6b343u;
    h ^= static_cast<uint32_t>(y) * 0xd8163841u;
    h ^= seed * 0xcb1ab31fu;
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    h ^= h >> 15;
    h *= 0x27d4eb2du;
    h ^= h >> 16;
    // A float holds 24 bits exactly, so both 0 and 1 can occur.
    return static_cast<float>(h & 0xffffffu) / 16777215.f;
}

float hashPair(std::uint32_t a, std::uint32_t b)
{
    // The last constant keeps the pair (0, 0) from hashing to zero.
    std::uint32_t h = a * 0x8da6b343u ^ b * 0xd8163841u ^ 0x9e3779b9u;
    h ^= h >> 15;
    h *= 0x2c1b3c6du;
    h ^= h >> 12;
    h *= 0x297a2d39u;
    h ^= h >> 15;
    return static_cast<float>(h & 0xffffffu) / static_cast<float>(0xffffff);
}

float value2(float x, float y, unsigned seed, int period)
{
    return smoothLattice(x, y, seed, period, hash2);
}

float tiled2(float x, float y, int period, std::uint32_t salt)
{
    return smoothLattice(x, y, salt, period, saltedPair);
}

float fbm2(float x, float y, int octaves, unsigned seed, int period)
{
    float sum = 0.f;
    float weight = 1.f;
    float total = 0.f;
    for (int i = 0; i < octaves; ++i)
    {
        sum += weight * value2(x, y, seed + 101u * static_cast<unsigned>(i), period);
        total += weight;
        weight *= 0.5f;
        x *= 2.f;
        y *= 2.f;
        // The period doubles with the coordinates, so every octave repeats over the same stretch
        // of the input.
        period *= 2;
    }
    // Brings the sum back to 0..1; three octaves weigh 1.75. At least one octave is required.
    return sum / total;
}
} // namespace noise
