#include "height_field.h"

#include "image_util.h"
#include "noise.h"

#include <algorithm>
#include <cmath>

using namespace irr;
using imageutil::mix;
using imageutil::smoothstep;

namespace
{
struct Lake
{
    float x, z, radius; // the shore lies at about 0.75 of the radius
};

// Away from the crowd's drop strip and the menu camera's circle.
const Lake kLakes[] = {
    {430.f, 300.f, 90.f}, {760.f, 560.f, 130.f}, {300.f, 720.f, 110.f},
    {640.f, 880.f, 80.f}, {120.f, 440.f, 60.f},
};

const float kLakeBed = ground::kWaterLevel - 4.f; // below the water; clamped to 0
const float kDryGround = 5.f; // the least height kept where the game needs dry land
const float kMaxHeight = 75.f;

// The crowd's drop row, with a margin around it.
const float kCrowdRowStart = static_cast<float>(ground::kCrowdRowX);
const float kCrowdRowEnd = static_cast<float>(ground::kCrowdRowX + ground::kCrowdRowLength);
const float kRowMargin = 10.f;

float distance(float ax, float az, float bx, float bz)
{
    return std::sqrt((ax - bx) * (ax - bx) + (az - bz) * (az - bz));
}

// Distance from a point to a rectangle (0 inside).
float distanceToRect(float x, float z, float x0, float z0, float x1, float z1)
{
    const float dx = std::max(std::max(x0 - x, 0.f), x - x1);
    const float dz = std::max(std::max(z0 - z, 0.f), z - z1);
    return std::sqrt(dx * dx + dz * dz);
}

float hills(float x, float z)
{
    const float rolling = noise::fbm2(x / 260.f, z / 260.f, 5, 11u);
    float h = 4.f + 34.f * smoothstep(0.3f, 0.8f, rolling);
    const float ridge = 1.f - std::fabs(2.f * noise::fbm2(x / 170.f + 7.3f, z / 170.f, 4, 23u) - 1.f);
    h += 10.f * ridge * ridge * ridge;
    // A gentler bowl where the menu camera circles, so hills do not hide the view.
    const float calm = 1.f - smoothstep(60.f, 170.f, distance(x, z, ground::kMenuCentreX, ground::kMenuCentreZ));
    h = mix(h, 6.f + 0.4f * (h - 4.f), calm);
    // A rim of higher ground closes the square in.
    const float edge = std::min(std::min(x, z), std::min(ground::kSize - x, ground::kSize - z));
    const float rim = 1.f - smoothstep(0.f, 140.f, edge);
    return h + 24.f * rim * rim;
}

float carveLakes(float h, float x, float z)
{
    for (const Lake& lake : kLakes)
    {
        // A wobble in the distance makes the shores irregular.
        const float wobble = 1.f + 0.36f * (noise::value2(x / 40.f, z / 40.f, 37u) - 0.5f);
        const float d = distance(x, z, lake.x, lake.z) / lake.radius * wobble;
        h = mix(h, kLakeBed, 1.f - smoothstep(0.4f, 1.f, d));
    }
    return h;
}

float keepDry(float h, float x, float z)
{
    const float toStrip = distanceToRect(x, z, kCrowdRowStart - kRowMargin, ground::kCrowdRowZ - kRowMargin,
                                         kCrowdRowEnd + kRowMargin, ground::kCrowdRowZ + kRowMargin);
    const float toMenuPoint = distance(x, z, ground::kMenuCentreX, ground::kMenuCentreZ);
    const float need = 1.f - smoothstep(10.f, 50.f, std::min(toStrip, toMenuPoint));
    return h < kDryGround ? mix(h, kDryGround, need) : h;
}
} // namespace

HeightField::HeightField() : heights(static_cast<size_t>(kSize) * kSize)
{
    for (int j = 0; j < kSize; ++j)
        for (int i = 0; i < kSize; ++i)
            heights[static_cast<size_t>(j) * kSize + i] = decode(encode(shape(i * kCellSize, j * kCellSize)));
}

float HeightField::shape(float x, float z)
{
    const float h = keepDry(carveLakes(hills(x, z), x, z), x, z);
    return std::min(std::max(h, 0.f), kMaxHeight);
}

float HeightField::at(float x, float z) const
{
    const float last = static_cast<float>(kSize - 1);
    const float fx = std::min(std::max(x / kCellSize, 0.f), last);
    const float fz = std::min(std::max(z / kCellSize, 0.f), last);
    const int i = std::min(static_cast<int>(fx), kSize - 2);
    const int j = std::min(static_cast<int>(fz), kSize - 2);
    const float tx = fx - i;
    const float tz = fz - j;
    const float top = mix(vertex(i, j), vertex(i + 1, j), tx);
    const float bottom = mix(vertex(i, j + 1), vertex(i + 1, j + 1), tx);
    return mix(top, bottom, tz);
}

video::SColor HeightField::encode(float height)
{
    const float steps = std::min(std::max(height / (0.5f * kHeightScale), 0.f), 510.f);
    const u32 halfSteps = static_cast<u32>(steps + 0.5f);
    const u32 low = halfSteps / 2;
    const u32 high = low + halfSteps % 2;
    return video::SColor(255, low, high, high);
}

float HeightField::decode(const video::SColor& pixel) { return pixel.getLightness() * kHeightScale; }
