#include "crowd_impostors.h"

#include "crowd/impostor_atlas.h"
#include "crowd/impostor_mipmaps.h"

#include <cmath>

using namespace irr;

namespace
{
// The buffer's indices are 16 bits: four corners a quad reach 65536 at this many.
const u32 kMaxQuads = 65536 / 4;
const core::vector3df kUp(0.0f, 1.0f, 0.0f);
const video::SColor kWhite(255, 255, 255, 255); // the atlas's colours as they are

// Room for n elements, growing by at least half again so that a crowd that
// grows a Vumo at a time is not copied at every step.
template <typename T> void makeRoom(core::array<T>& list, u32 n)
{
    if (list.allocated_size() < n)
        list.reallocate(core::max_(n, list.allocated_size() + list.allocated_size() / 2));
}
} // namespace

CrowdImpostors::CrowdImpostors(video::IVideoDriver* driver) : driver(driver)
{
    // The engine says which file it could not open; the crowd is drawn without its far part.
    if (driver)
        atlas = loadImpostorAtlas(driver);
    material.MaterialType = video::EMT_TRANSPARENT_ALPHA_CHANNEL_REF;
    material.setTexture(0, atlas);
    // The atlas holds the light the model gets. The far crowd fades into the
    // fog with the land behind it; the fog starts beyond where models give way
    // to quads at every detail level's own view distance.
    material.Lighting = false;
    material.FogEnable = true;
    // A quad turns to the eye about the vertical only: from above it may show its back.
    material.BackfaceCulling = false;
    material.TextureLayer[0].TrilinearFilter = true;
    material.TextureLayer[0].TextureWrapU = video::ETC_CLAMP_TO_EDGE;
    material.TextureLayer[0].TextureWrapV = video::ETC_CLAMP_TO_EDGE;
    // The corners change every frame, the quads' indices only when the crowd grows.
    quads.setHardwareMappingHint(scene::EHM_STREAM, scene::EBT_VERTEX);
    quads.setHardwareMappingHint(scene::EHM_STATIC, scene::EBT_INDEX);
}

CrowdImpostors::~CrowdImpostors()
{
    if (driver)
        driver->removeHardwareBuffer(&quads); // the driver's copy refers to the buffer
}

void CrowdImpostors::begin()
{
    listed = 0;
}

void CrowdImpostors::add(const core::vector3df& feet, float headingDegrees, float frame)
{
    if (listed >= kMaxQuads)
        return;
    const FarVumo vumo = {feet, headingDegrees, frame};
    if (listed < vumos.size())
        vumos[listed] = vumo;
    else
        vumos.push_back(vumo);
    ++listed;
}

void CrowdImpostors::draw(video::IVideoDriver* driver, const scene::ICameraSceneNode& camera)
{
    if (listed == 0)
        return;
    const core::vector3df eye = camera.getAbsolutePosition();
    makeRoom(quads.Vertices, 4 * listed);
    quads.Vertices.set_used(4 * listed);
    for (u32 i = 0; i < listed; ++i)
        placeQuad(i, vumos[i], eye);
    coverIndices();
    quads.setDirty(scene::EBT_VERTEX);
    if (!atlas || !driver)
        return;
    driver->setTransform(video::ETS_WORLD, core::IdentityMatrix);
    driver->setMaterial(material);
    driver->drawMeshBuffer(&quads);
}

// The Vumo's quad upright at its feet and turned about the vertical to face the
// eye, showing the cell of the side the eye sees and of the pose it is in.
void CrowdImpostors::placeQuad(u32 index, const FarVumo& vumo, const core::vector3df& eye)
{
    using namespace impostorAtlas;
    const QuadShape& shape = quadShape();
    const core::rectf cell = cellCoords(viewFor(vumo.feet, vumo.heading, eye), poseFor(vumo.frame));
    const core::vector2df topLeft = cell.UpperLeftCorner, bottomRight = cell.LowerRightCorner;
    const core::vector2df topRight(bottomRight.X, topLeft.Y), bottomLeft(topLeft.X, bottomRight.Y);

    // The eye's right, as the atlas's pictures take it: y up, looking at the Vumo.
    core::vector3df toEye(eye.X - vumo.feet.X, 0.0f, eye.Z - vumo.feet.Z);
    const f32 lengthSQ = toEye.getLengthSQ();
    toEye = lengthSQ > 0.0f ? toEye * (1.0f / std::sqrt(lengthSQ)) : core::vector3df(0.0f, 0.0f, -1.0f);
    const core::vector3df right = core::vector3df(-toEye.Z, 0.0f, toEye.X) * shape.halfWidth;
    const core::vector3df bottom = vumo.feet + kUp * shape.bottom;
    const core::vector3df top = vumo.feet + kUp * shape.top;
    const core::vector3df& normal = toEye; // unlit: only tidy

    video::S3DVertex* corner = &quads.Vertices[4 * index];
    corner[0] = video::S3DVertex(top - right, normal, kWhite, topLeft);
    corner[1] = video::S3DVertex(top + right, normal, kWhite, topRight);
    corner[2] = video::S3DVertex(bottom + right, normal, kWhite, bottomRight);
    corner[3] = video::S3DVertex(bottom - right, normal, kWhite, bottomLeft);
}

// Two triangles a quad, for the first listed quads; the pattern never changes,
// so only a list longer than the last one's writes new indices.
void CrowdImpostors::coverIndices()
{
    const u32 wanted = 6 * listed;
    const u32 had = quads.Indices.size();
    if (wanted <= had)
    {
        quads.Indices.set_used(wanted);
        return;
    }
    makeRoom(quads.Indices, wanted);
    quads.Indices.set_used(wanted);
    for (u32 quad = had / 6; quad < listed; ++quad)
    {
        const u16 base = static_cast<u16>(4 * quad);
        u16* index = &quads.Indices[6 * quad];
        index[0] = base;
        index[1] = base + 1;
        index[2] = base + 2;
        index[3] = base + 2;
        index[4] = base + 3;
        index[5] = base;
    }
    quads.setDirty(scene::EBT_INDEX);
}
