// The Vumo clone: a round, friendly character in a cap, two units tall, feet
// at the origin, facing +z. Both detail levels share one skeleton and one
// animation: frame 0 stands idle, frames 1 to 21 walk one full cycle (two
// steps), frame 21 repeating frame 1 so the engine's loop back to 1 is seamless.
#include "generators.h"
#include "mesh_shapes.h"
#include "palette.h"
#include "vumo_model.h"

#include <cmath>

using namespace irr;

namespace
{
struct Detail
{
    int around;    // segments round the big parts
    int rings;     // rings of the big parts
    int smallAround;
    int smallRings;
    bool faceDetails; // nose, smile and badge
};

const Detail kHigh = {18, 12, 10, 6, true};
const Detail kLow = {7, 4, 4, 2, false};

const video::SColor kSkin(255, 255, 205, 160);
const video::SColor kCap(255, 255, 120, 20);
const video::SColor kShirt(255, 40, 170, 220);
const video::SColor kTrousers(255, 40, 60, 140);
const video::SColor kGloves(255, 250, 250, 250);
const video::SColor kShoes(255, 150, 50, 30);
const video::SColor kEyeWhite(255, 255, 255, 255);
const video::SColor kPupil(255, 20, 20, 30);
const video::SColor kMouth(255, 140, 30, 30);
const video::SColor kBadge(255, 255, 220, 40);

// Every colour of the clone, in a fixed order, so both detail levels share
// one swatch texture.
const video::SColor* const kColours[] = {&kSkin,   &kCap,   &kShirt,    &kTrousers,
                                         &kGloves, &kShoes, &kEyeWhite, &kPupil,
                                         &kMouth,  &kBadge};

Palette vumoPalette()
{
    Palette palette;
    for (const video::SColor* colour : kColours)
        palette.uv(*colour);
    return palette;
}

ShapeStyle style(const video::SColor& colour, int bone)
{
    static Palette palette = vumoPalette();
    return ShapeStyle{colour, palette.uv(colour), 0, bone};
}

struct Bones
{
    int hips, chest, head;
    int arm[2], foreArm[2], thigh[2], shin[2], foot[2];
};

Bones addSkeleton(XMeshBuilder& mesh)
{
    Bones b;
    b.hips = mesh.addBone("Hips", -1, core::vector3df(0, 0.95f, 0));
    b.chest = mesh.addBone("Chest", b.hips, core::vector3df(0, 1.2f, 0));
    b.head = mesh.addBone("Head", b.chest, core::vector3df(0, 1.55f, 0));
    const char* arms[2] = {"ArmL", "ArmR"};
    const char* foreArms[2] = {"ForeArmL", "ForeArmR"};
    const char* thighs[2] = {"ThighL", "ThighR"};
    const char* shins[2] = {"ShinL", "ShinR"};
    const char* feet[2] = {"FootL", "FootR"};
    for (int s = 0; s < 2; ++s)
    {
        const float x = s == 0 ? -1.0f : 1.0f; // left is -x when facing +z
        b.arm[s] = mesh.addBone(arms[s], b.chest, core::vector3df(0.3f * x, 1.45f, 0));
        b.foreArm[s] = mesh.addBone(foreArms[s], b.arm[s], core::vector3df(0.32f * x, 1.17f, 0));
        b.thigh[s] = mesh.addBone(thighs[s], b.hips, core::vector3df(0.13f * x, 0.93f, 0));
        b.shin[s] = mesh.addBone(shins[s], b.thigh[s], core::vector3df(0.13f * x, 0.5f, 0));
        b.foot[s] = mesh.addBone(feet[s], b.shin[s], core::vector3df(0.13f * x, 0.1f, 0));
    }
    return b;
}

// A point on the front of the head at (x, y), just proud of the skin.
core::vector3df onFace(float x, float y, float lift)
{
    const float dx = x / 0.22f, dy = (y - 1.76f) / 0.23f;
    const float z = 0.21f * std::sqrt(std::fmax(0.0f, 1.0f - dx * dx - dy * dy));
    return core::vector3df(x, y, z + lift);
}

void addHead(XMeshBuilder& mesh, const Bones& b, const Detail& d)
{
    const ShapeStyle skin = style(kSkin, b.head);
    const ShapeStyle cap = style(kCap, b.head);
    addCapsule(mesh, skin, {0, 1.45f, 0}, {0, 1.6f, 0}, 0.075f, d.smallAround, 2);
    addEllipsoid(mesh, skin, {0, 1.76f, 0}, {0.22f, 0.23f, 0.21f}, d.around, d.rings);
    addEllipsoid(mesh, cap, {0, 1.9f, -0.005f}, {0.228f, 0.11f, 0.218f}, d.around, d.rings / 2 + 2);
    addEllipsoid(mesh, cap, {0, 1.865f, 0.2f}, {0.16f, 0.022f, 0.11f}, d.around, 4);
    for (int s = 0; s < 2; ++s)
    {
        const float x = s == 0 ? -0.075f : 0.075f;
        const core::vector3df eye = onFace(x, 1.76f, -0.025f);
        addEllipsoid(mesh, style(kEyeWhite, b.head), eye, {0.055f, 0.066f, 0.04f},
                     d.smallAround, d.smallRings);
        addEllipsoid(mesh, style(kPupil, b.head), eye + core::vector3df(0, -0.005f, 0.03f),
                     {0.026f, 0.034f, 0.018f}, d.smallAround, d.smallRings);
    }
    if (!d.faceDetails)
        return;
    addEllipsoid(mesh, skin, onFace(0, 1.7f, 0.0f), {0.036f, 0.032f, 0.03f}, d.smallAround,
                 d.smallRings);
    // The smile: a chain of short capsules along an upward curve.
    const int links = 6;
    for (int i = 0; i < links; ++i)
    {
        const float x0 = -0.085f + 0.17f * static_cast<float>(i) / links;
        const float x1 = -0.085f + 0.17f * static_cast<float>(i + 1) / links;
        const core::vector3df p0 = onFace(x0, 1.635f + 5.0f * x0 * x0, -0.004f);
        const core::vector3df p1 = onFace(x1, 1.635f + 5.0f * x1 * x1, -0.004f);
        addCapsule(mesh, style(kMouth, b.head), p0, p1, 0.012f, 6, 1);
    }
}

void addBody(XMeshBuilder& mesh, const Bones& b, const Detail& d)
{
    addEllipsoid(mesh, style(kShirt, b.chest), {0, 1.26f, 0}, {0.25f, 0.29f, 0.17f},
                 d.around, d.rings);
    addEllipsoid(mesh, style(kTrousers, b.hips), {0, 0.98f, 0}, {0.23f, 0.15f, 0.16f},
                 d.around, d.rings);
    if (d.faceDetails)
    {
        addEllipsoid(mesh, style(kBadge, b.chest), {0.1f, 1.36f, 0.138f},
                     {0.05f, 0.05f, 0.025f}, d.smallAround, d.smallRings);
    }
    const int half = d.rings / 4 > 1 ? d.rings / 4 : 1;
    for (int s = 0; s < 2; ++s)
    {
        const float x = s == 0 ? -1.0f : 1.0f;
        addCapsule(mesh, style(kShirt, b.arm[s]), {0.3f * x, 1.45f, 0},
                   {0.32f * x, 1.17f, 0}, 0.075f, d.around / 2 + 1, half);
        addCapsule(mesh, style(kSkin, b.foreArm[s]), {0.32f * x, 1.17f, 0},
                   {0.33f * x, 0.94f, 0}, 0.062f, d.around / 2 + 1, half);
        addEllipsoid(mesh, style(kGloves, b.foreArm[s]), {0.335f * x, 0.87f, 0.0f},
                     {0.062f, 0.078f, 0.07f}, d.smallAround, d.smallRings);
        addCapsule(mesh, style(kTrousers, b.thigh[s]), {0.13f * x, 0.93f, 0},
                   {0.13f * x, 0.5f, 0}, 0.1f, d.around / 2 + 1, half);
        addCapsule(mesh, style(kTrousers, b.shin[s]), {0.13f * x, 0.5f, 0},
                   {0.13f * x, 0.15f, 0}, 0.08f, d.around / 2 + 1, half);
        addEllipsoid(mesh, style(kShoes, b.foot[s]), {0.13f * x, 0.07f, 0.05f},
                     {0.085f, 0.07f, 0.15f}, d.smallAround, d.smallRings);
    }
}

// One pose per frame: frame 0 idle, frames 1.. the walk at phase (frame-1)/20.
void addAnimation(XMeshBuilder& mesh, const Bones& b)
{
    mesh.setFrameCount(kVumoFrames);
    for (int s = 0; s < 2; ++s)
    {
        const float out = s == 0 ? -6.0f : 6.0f; // arms a little away from the body
        mesh.setRotation(0, b.arm[s], {0, 0, out});
        mesh.setRotation(0, b.foreArm[s], {-8.0f, 0, 0});
    }
    for (int f = 1; f < kVumoFrames; ++f)
    {
        const float p = 2.0f * core::PI * static_cast<float>(f - 1) / kVumoWalkLength;
        // The hips drop while both feet are down, so the feet stay near the ground.
        mesh.setRootOffset(f, {0, 0.09f * (std::fabs(std::cos(p)) - 1.0f), 0});
        mesh.setRotation(f, b.hips, {0, 7.0f * std::sin(p), 0});
        mesh.setRotation(f, b.chest, {4.0f, -10.0f * std::sin(p), 0});
        mesh.setRotation(f, b.head, {-4.0f, 3.0f * std::sin(p), 0});
        for (int s = 0; s < 2; ++s)
        {
            // The right side runs half a cycle behind the left.
            const float q = s == 0 ? p : p + core::PI;
            const float out = s == 0 ? -6.0f : 6.0f;
            const float thigh = -28.0f * std::sin(q); // negative swings forward
            const float shin = 5.0f + 45.0f * std::fmax(0.0f, std::cos(q));
            mesh.setRotation(f, b.thigh[s], {thigh, 0, 0});
            mesh.setRotation(f, b.shin[s], {shin, 0, 0});
            mesh.setRotation(f, b.foot[s], {-0.6f * (thigh + shin), 0, 0});
            mesh.setRotation(f, b.arm[s], {28.0f * std::sin(q), 0, out});
            mesh.setRotation(f, b.foreArm[s], {-20.0f - 10.0f * std::sin(q), 0, 0});
        }
    }
}
} // namespace

XMeshBuilder buildVumo(bool high)
{
    const Detail& d = high ? kHigh : kLow;
    XMeshBuilder mesh;
    const Bones b = addSkeleton(mesh);
    mesh.addMaterial(XMaterial{video::SColorf(1, 1, 1, 1), 8.0f, video::SColorf(0.1f, 0.1f, 0.1f),
                               video::SColorf(0, 0, 0), asset::fileName(asset::kVumoTexture)});
    addHead(mesh, b, d);
    addBody(mesh, b, d);
    addAnimation(mesh, b);
    return mesh;
}

bool generateVumo(const AssetContext& ctx)
{
    return vumoPalette().write(ctx.driver, ctx.path(asset::kVumoTexture)) &&
           buildVumo(true).write(ctx.path(asset::kVumoMesh), "Vumo") &&
           buildVumo(false).write(ctx.path(asset::kVumoLowMesh), "VumoLow");
}
