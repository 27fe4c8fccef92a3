// The coach gun: a side-by-side double-barrelled shotgun with external hammers
// and a wooden stock. Its origin is at the breech; the barrels run 0.37 along
// +z and their sighting rib and front bead sit 0.16 above the origin, so the
// gun lines up with the view when held 0.16 below the eye.
#include "generators.h"
#include "gun_model.h"
#include "mesh_shapes.h"
#include "palette.h"

using namespace irr;

namespace
{
const video::SColor kMetal(255, 70, 72, 82);
const video::SColor kBore(255, 10, 10, 10);
const video::SColor kWood(255, 140, 78, 34);
const video::SColor kDarkWood(255, 100, 52, 22);
const video::SColor kBrass(255, 230, 190, 70);

const video::SColor* const kColours[] = {&kMetal, &kBore, &kWood, &kDarkWood, &kBrass};

Palette gunPalette()
{
    Palette palette;
    for (const video::SColor* colour : kColours)
        palette.uv(*colour);
    return palette;
}

ShapeStyle style(const video::SColor& colour)
{
    static Palette palette = gunPalette();
    return ShapeStyle{colour, palette.uv(colour), 0, -1};
}

const float kBarrelRadius = 0.016f;
const float kBarrelY = 0.13f;
const float kBarrelEnd = 0.37f;

void addBarrels(XMeshBuilder& mesh)
{
    const ShapeStyle metal = style(kMetal);
    const ShapeStyle bore = style(kBore);
    for (int s = 0; s < 2; ++s)
    {
        const float x = s == 0 ? -kBarrelRadius : kBarrelRadius;
        addCylinder(mesh, metal, bore, {x, kBarrelY, 0.0f}, {x, kBarrelY, kBarrelEnd},
                    kBarrelRadius, 12);
    }
    // The rib between the barrels and the bead at its front end.
    addBox(mesh, metal, {-0.005f, kBarrelY, 0.0f}, {0.005f, 0.152f, kBarrelEnd - 0.005f});
    addEllipsoid(mesh, style(kBrass), {0, 0.155f, kBarrelEnd - 0.012f},
                 {0.005f, 0.005f, 0.005f}, 6, 4);
}

void addAction(XMeshBuilder& mesh)
{
    const ShapeStyle metal = style(kMetal);
    addBox(mesh, metal, {-0.034f, 0.09f, -0.075f}, {0.034f, 0.148f, 0.0f});
    // External hammers, cocked back.
    for (int s = 0; s < 2; ++s)
    {
        const float x = s == 0 ? -0.02f : 0.02f;
        const core::vector3df hammer[8] = {
            {x - 0.005f, 0.125f, -0.07f},  {x + 0.005f, 0.125f, -0.07f},
            {x + 0.005f, 0.125f, -0.052f}, {x - 0.005f, 0.125f, -0.052f},
            {x - 0.005f, 0.149f, -0.09f},  {x + 0.005f, 0.149f, -0.09f},
            {x + 0.005f, 0.149f, -0.078f}, {x - 0.005f, 0.149f, -0.078f}};
        addBlock(mesh, metal, hammer);
    }
    // Trigger guard and triggers.
    addBox(mesh, metal, {-0.004f, 0.045f, -0.07f}, {0.004f, 0.052f, -0.01f});
    addBox(mesh, metal, {-0.004f, 0.045f, -0.014f}, {0.004f, 0.09f, -0.006f});
    addBox(mesh, metal, {-0.003f, 0.06f, -0.045f}, {0.003f, 0.09f, -0.038f});
}

void addWood(XMeshBuilder& mesh)
{
    const ShapeStyle wood = style(kWood);
    // Forend under the barrels.
    const core::vector3df forend[8] = {
        {-0.03f, 0.088f, 0.0f},  {0.03f, 0.088f, 0.0f},  {0.03f, 0.118f, 0.0f},
        {-0.03f, 0.118f, 0.0f},  {-0.026f, 0.1f, 0.24f}, {0.026f, 0.1f, 0.24f},
        {0.026f, 0.118f, 0.24f}, {-0.026f, 0.118f, 0.24f}};
    addBlock(mesh, wood, forend);
    // Stock: a narrow wrist behind the action, then a butt that drops steeply,
    // so that with the gun aimed (held out and tipped up about the bead) the
    // butt falls below the bottom of the view and only a slim strip shows.
    const core::vector3df wrist[8] = {
        {-0.026f, 0.085f, -0.075f}, {0.026f, 0.085f, -0.075f}, {0.026f, 0.138f, -0.075f},
        {-0.026f, 0.138f, -0.075f}, {-0.02f, 0.0f, -0.15f},    {0.02f, 0.0f, -0.15f},
        {0.02f, 0.055f, -0.15f},    {-0.02f, 0.055f, -0.15f}};
    addBlock(mesh, wood, wrist);
    const core::vector3df butt[8] = {
        {-0.02f, 0.0f, -0.15f},     {0.02f, 0.0f, -0.15f},     {0.02f, 0.055f, -0.15f},
        {-0.02f, 0.055f, -0.15f},   {-0.025f, -0.08f, -0.235f}, {0.025f, -0.08f, -0.235f},
        {0.025f, 0.045f, -0.235f},  {-0.025f, 0.045f, -0.235f}};
    addBlock(mesh, wood, butt);
    addBox(mesh, style(kDarkWood), {-0.026f, -0.082f, -0.243f}, {0.026f, 0.047f, -0.235f});
}
} // namespace

XMeshBuilder buildGun()
{
    XMeshBuilder mesh;
    mesh.addMaterial(XMaterial{video::SColorf(1, 1, 1, 1), 20.0f,
                               video::SColorf(0.3f, 0.3f, 0.3f), video::SColorf(0, 0, 0),
                               asset::fileName(asset::kGunTexture)});
    addBarrels(mesh);
    addAction(mesh);
    addWood(mesh);
    return mesh;
}

bool generateGun(const AssetContext& ctx)
{
    return gunPalette().write(ctx.driver, ctx.path(asset::kGunTexture)) &&
           buildGun().write(ctx.path(asset::kGunMesh), "CoachGun");
}
