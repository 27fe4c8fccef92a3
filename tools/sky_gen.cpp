// The sky box: six images of one sky, each pixel coloured from the direction
// it is seen in, so the cube's edges meet without a seam.
#include "generators.h"
#include "image_util.h"
#include "noise.h"

#include <cmath>

using namespace irr;
using imageutil::mixColor;
using imageutil::smoothstep;

namespace
{
const unsigned kFaceSize = 512;
// The bottom face is below the horizon, the fog's colour alone: a few texels
// show it as well as a full face and keep 1 MB out of the driver.
const unsigned kBottomSize = 4;
// A side face's lower half is below the horizon too: its image holds the
// upper half, down to the horizon, and ends on a row of the fog, which the
// world's sky box stretches over the lower half (world.cpp, addSkyBox). Half
// the texels to decode at start and to keep in the driver.
const unsigned kSideRows = kFaceSize / 2;

struct Face
{
    const char* file;
    unsigned size; // the face's side in texels
    unsigned rows; // the image's rows, from the top
    // The direction of image point (a, b), both -1..1 from the left and top
    // edges: a sum of the three axes, each picked from (1, a, b) and a sign.
    int source[3]; // 0: the constant 1, 1: a, 2: b
    float sign[3];
};

// How the engine's sky box lays its images on the cube (x right, y up, z
// ahead): "left" faces +x, "front" faces -z, and the top image has +x at
// its bottom edge.
const Face kFaces[] = {
    {asset::kSkyLeft, kFaceSize, kSideRows, {0, 2, 1}, {1.f, -1.f, -1.f}},    // +x
    {asset::kSkyRight, kFaceSize, kSideRows, {0, 2, 1}, {-1.f, -1.f, 1.f}},   // -x
    {asset::kSkyBack, kFaceSize, kSideRows, {1, 2, 0}, {1.f, -1.f, 1.f}},     // +z
    {asset::kSkyFront, kFaceSize, kSideRows, {1, 2, 0}, {-1.f, -1.f, -1.f}},  // -z
    {asset::kSkyUp, kFaceSize, kFaceSize, {2, 0, 1}, {1.f, 1.f, -1.f}},       // +y
    {asset::kSkyDown, kBottomSize, kBottomSize, {2, 0, 1}, {-1.f, -1.f, -1.f}}, // -y
};

// Below the horizon the sky takes the fog's colour, so the far edge of the
// world fades into it.
const video::SColor kFog(255, 240, 240, 245);
const video::SColor kHorizon(255, 226, 232, 244);
const video::SColor kMidSky(255, 142, 180, 226);
const video::SColor kZenith(255, 64, 112, 196);
const video::SColor kCloudLit(255, 252, 252, 253);
const video::SColor kCloudShade(255, 196, 202, 214);
const video::SColor kSun(255, 255, 250, 232);

// Toward the scene's light, lowered so the sun shows above the hills.
const float kSunX = -0.5f, kSunY = 0.45f, kSunZ = -0.74f;

video::SColor skyColour(float x, float y, float z)
{
    if (y <= 0.f)
        return kFog;
    const float up = std::sqrt(y);
    video::SColor c = mixColor(kHorizon, kMidSky, smoothstep(0.f, 0.55f, up));
    c = mixColor(c, kZenith, smoothstep(0.5f, 1.f, up));

    const float sunLen = std::sqrt(kSunX * kSunX + kSunY * kSunY + kSunZ * kSunZ);
    const float towardSun = (x * kSunX + y * kSunY + z * kSunZ) / sunLen;
    const float glow = towardSun > 0.f ? std::pow(towardSun, 48.f) : 0.f;
    c = mixColor(c, kSun, 0.6f * glow + smoothstep(0.9990f, 0.9994f, towardSun));

    // Clouds on a flat layer overhead: the layer point seen in this direction.
    const float reach = 2.4f / (y + 0.12f);
    const float px = x * reach, pz = z * reach;
    const float cover = noise::fbm2(px, pz, 5, 131u);
    const float density = smoothstep(0.5f, 0.72f, cover) * smoothstep(0.02f, 0.25f, y);
    if (density > 0.f)
    {
        // The same layer a little further towards the sun: thicker there means shade here.
        const float shade = smoothstep(0.45f, 0.7f, noise::fbm2(px - 0.25f, pz - 0.37f, 3, 131u));
        c = mixColor(c, mixColor(kCloudLit, kCloudShade, shade), 0.92f * density);
    }

    // Haze thickens toward the horizon.
    return mixColor(c, kFog, 1.f - smoothstep(0.f, 0.12f, y));
}

bool writeFace(const AssetContext& ctx, const Face& face)
{
    const unsigned n = face.size;
    video::IImage* image = imageutil::makeImage(ctx, n, face.rows, false);
    if (image)
    {
        for (unsigned py = 0; py < face.rows; ++py)
            for (unsigned px = 0; px < n; ++px)
            {
                if (face.rows < n && py == face.rows - 1)
                {
                    image->setPixel(px, py, kFog);
                    continue;
                }
                const float values[3] = {1.f, 2.f * (px + 0.5f) / n - 1.f, 2.f * (py + 0.5f) / n - 1.f};
                const float dx = face.sign[0] * values[face.source[0]];
                const float dy = face.sign[1] * values[face.source[1]];
                const float dz = face.sign[2] * values[face.source[2]];
                const float len = std::sqrt(dx * dx + dy * dy + dz * dz);
                image->setPixel(px, py, skyColour(dx / len, dy / len, dz / len));
            }
    }
    return imageutil::saveImage(ctx, image, face.file);
}
} // namespace

bool generateSky(const AssetContext& ctx)
{
    bool ok = true;
    for (const Face& face : kFaces)
        ok = writeFace(ctx, face) && ok;
    return ok;
}
