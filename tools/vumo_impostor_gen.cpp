// The far Vumo's atlas: the low-detail model (the one a Vumo beyond ten units
// shows) posed by the engine's own skinning, from eight sides in the idle pose
// and ten of the walk, drawn by the software rasterizer and lit as the game
// lights the model, so that a far Vumo keeps its near model's outline and colour.
#include "generators.h"
#include "pine_raster.h"

#include "crowd/impostor_atlas.h"

#include <cmath>
#include <cstdio>

using namespace irr;

namespace
{
const int kSamples = 4; // per pixel and axis

// The game's lighting of the model: ambient 0.6 on the material's white
// ambient, and the vertex colour (the engine's diffuse colour material) lit by
// the sun far above, whose small radius leaves about a tenth of its light. The
// sun stands at (-100, 1000, -100): its sideways seventh falls on a Vumo from a
// side that turns with the Vumo's heading, at under 1.5 percent of the colour,
// so only its fall from above is kept. The material's faint specular (0.1, at a
// tenth of the sun) is left out too.
const float kAmbient = 0.6f;
const float kSunShare = 0.1f;
const core::vector3df kSunDirection(0.0f, 1.0f, 0.0f);

float lit(u32 vertexChannel, float facing)
{
    return core::min_(1.0f, kAmbient + kSunShare * facing * static_cast<float>(vertexChannel) / 255.0f);
}

// Looks at the Vumo (feet at the origin) from the view's side without
// perspective, framed as CrowdImpostors stretches the cell over its quad.
struct ViewFrame
{
    core::vector3df toEye; // horizontal, unit
    core::vector3df right; // the picture's x, horizontal, unit
    float scale;           // supersampled pixels per unit

    explicit ViewFrame(int view)
    {
        const float a = impostorAtlas::viewAngle(view) * core::DEGTORAD;
        toEye.set(std::sin(a), 0.0f, std::cos(a));
        // The engine's right for a camera looking along -toEye with y up.
        right.set(-toEye.Z, 0.0f, toEye.X);
        scale = impostorAtlas::pixelsPerUnit() * kSamples;
    }

    RasterVertex place(const video::S3DVertex& v) const
    {
        const impostorAtlas::QuadShape& quad = impostorAtlas::quadShape();
        const float facing = core::max_(0.0f, v.Normal.dotProduct(kSunDirection));
        const RasterColour light = {lit(v.Color.getRed(), facing), lit(v.Color.getGreen(), facing),
                                    lit(v.Color.getBlue(), facing), 1.0f};
        return {(v.Pos.dotProduct(right) + quad.halfWidth) * scale, (quad.top - v.Pos.Y) * scale,
                -v.Pos.dotProduct(toEye), v.TCoords.X, v.TCoords.Y, light};
    }
};

// One cell: the skinned mesh as it stands now, from one view.
std::vector<RasterColour> drawCell(scene::ISkinnedMesh& mesh, int view, const RasterTexture& texture)
{
    const ViewFrame frame(view);
    RasterTarget target(impostorAtlas::kCellWidth * kSamples, impostorAtlas::kCellHeight * kSamples);
    core::array<scene::SSkinMeshBuffer*>& buffers = mesh.getMeshBuffers();
    for (u32 b = 0; b < buffers.size(); ++b)
    {
        scene::SSkinMeshBuffer& buffer = *buffers[b];
        const u16* indices = buffer.getIndices();
        const u32 count = buffer.getIndexCount() - buffer.getIndexCount() % 3;
        for (u32 i = 0; i < count; i += 3)
        {
            target.drawTriangle(frame.place(*buffer.getVertex(indices[i])),
                                frame.place(*buffer.getVertex(indices[i + 1])),
                                frame.place(*buffer.getVertex(indices[i + 2])), texture);
        }
    }
    // Transparent texels take the cell's mean colour, so filtering at the
    // silhouette blends towards the Vumo's colour rather than black.
    return target.downsample(kSamples, target.coveredMean());
}

void copyCell(std::vector<RasterColour>& atlas, const std::vector<RasterColour>& cell, int view, int pose)
{
    using namespace impostorAtlas;
    for (int y = 0; y < kCellHeight; ++y)
    {
        for (int x = 0; x < kCellWidth; ++x)
        {
            const size_t to = static_cast<size_t>(view * kCellHeight + y) * kSize + pose * kCellWidth + x;
            atlas[to] = cell[static_cast<size_t>(y) * kCellWidth + x];
        }
    }
}

scene::ISkinnedMesh* loadVumo(const AssetContext& ctx, const std::string& path)
{
    scene::IAnimatedMesh* mesh = ctx.device->getSceneManager()->getMesh(path.c_str());
    if (!mesh || mesh->getMeshType() != scene::EAMT_SKINNED)
    {
        std::printf("Cannot read the skinned Vumo mesh %s\n", path.c_str());
        return nullptr;
    }
    return static_cast<scene::ISkinnedMesh*>(mesh);
}
} // namespace

bool generateVumoImpostor(const AssetContext& ctx)
{
    using namespace impostorAtlas;
    RasterTexture texture;
    if (!texture.load(ctx.driver, ctx.path(asset::kVumoTexture)))
    {
        std::printf("Cannot read vumo.png in %s\n", ctx.dir.c_str());
        return false;
    }
    const std::string path = ctx.path(asset::kVumoLowMesh);
    scene::ISkinnedMesh* mesh = loadVumo(ctx, path);
    if (!mesh)
        return false;

    std::vector<RasterColour> atlas(static_cast<size_t>(kSize) * kSize, RasterColour{0, 0, 0, 0});
    for (int pose = 0; pose < kPoses; ++pose)
    {
        // The engine's own skinning, as the model's node poses it for a frame.
        mesh->animateMesh(poseFrame(pose), 1.0f);
        mesh->skinMesh();
        for (int view = 0; view < kViews; ++view)
            copyCell(atlas, drawCell(*mesh, view, texture), view, pose);
    }
    ctx.device->getSceneManager()->getMeshCache()->removeMesh(mesh);
    return writeRasterImage(ctx.driver, ctx.path(asset::kVumoFar), kSize, kSize, atlas);
}
