// The pine's far impostor: one tree of our own design, grown by the game's own
// generator and drawn from the side by the software rasterizer, framed exactly as
// the tree node stretches the image over its quad, so a far tree keeps the near
// tree's silhouette and colour.
#include "generators.h"
#include "pine_raster.h"

#include "files/design_reader.h"
#include "scene/CTreeGenerator.h"

#include <cmath>
#include <cstdio>

using namespace irr;

namespace
{
const int kImpostorSize = 256; // pixels, both ways
const int kSamples = 4;        // per pixel and axis
const s32 kImpostorSeed = 12345;

// The game's lighting of the bark: ambient 0.6 and a sun far above whose small
// radius leaves about a tenth of its light at the forest.
const float kAmbient = 0.6f;
const float kSunShare = 0.1f;
const core::vector3df kSunDirection = core::vector3df(-100.0f, 1000.0f, -100.0f).normalize();

// The tree node's impostor width: the box's horizontal diagonal times |(1, 0, 1)|
// (an unrotated, unscaled node) times 0.71428573, halved.
const float kHalfWidthFactor = 1.41421356f * 0.71428573f * 0.5f;

// Maps model space to the supersampled picture of a camera looking along +z: the
// quad's texture u = 0 lies at +x, its v = 0 at the top of the box height.
struct Frame
{
    float halfWidth;
    float height;
    int pixels;

    RasterVertex place(const core::vector3df& p, float u, float v, const RasterColour& colour) const
    {
        return {(halfWidth - p.X) / (2.0f * halfWidth) * pixels, (height - p.Y) / height * pixels, p.Z, u, v, colour};
    }
};

void drawBark(RasterTarget& target, const Frame& frame, const scene::CMeshBuffer<video::S3DVertex>& mesh,
              const RasterTexture& bark)
{
    const u32 count = mesh.Indices.size() - mesh.Indices.size() % 3;
    RasterVertex corners[3];
    for (u32 i = 0; i < count; i += 3)
    {
        for (u32 k = 0; k < 3; ++k)
        {
            const video::S3DVertex& v = mesh.Vertices[mesh.Indices[i + k]];
            const float light = kAmbient + kSunShare * core::max_(0.0f, v.Normal.dotProduct(kSunDirection));
            corners[k] = frame.place(v.Pos, v.TCoords.X, v.TCoords.Y, RasterColour{light, light, light, 1.0f});
        }
        target.drawTriangle(corners[0], corners[1], corners[2], bark);
    }
}

// Each leaf as the billboard group aims it at a camera looking along +z.
void drawLeaves(RasterTarget& target, const Frame& frame, const core::array<scene::STreeLeaf>& leaves,
                const RasterTexture& needles)
{
    const core::vector3df view(0.0f, 0.0f, 1.0f);
    const core::vector3df up(0.0f, 1.0f, 0.0f);
    for (u32 i = 0; i < leaves.size(); ++i)
    {
        const scene::STreeLeaf& leaf = leaves[i];
        core::vector3df h = leaf.HasAxis ? leaf.Axis.crossProduct(view) : up.crossProduct(view);
        core::vector3df v = leaf.HasAxis ? leaf.Axis : view.crossProduct(h);
        const float a = leaf.Roll * core::DEGTORAD;
        const core::vector3df rolledH = h * std::cos(a) + v * std::sin(a);
        v = h * -std::sin(a) + v * std::cos(a);
        h = rolledH * (leaf.Size.Width * 0.5f);
        v *= leaf.Size.Height * 0.5f;

        const RasterColour tint = {leaf.Color.getRed() / 255.0f, leaf.Color.getGreen() / 255.0f,
                                   leaf.Color.getBlue() / 255.0f, leaf.Color.getAlpha() / 255.0f};
        const RasterVertex topLeft = frame.place(leaf.Position - h + v, 0.0f, 0.0f, tint);
        const RasterVertex topRight = frame.place(leaf.Position + h + v, 1.0f, 0.0f, tint);
        const RasterVertex bottomRight = frame.place(leaf.Position + h - v, 1.0f, 1.0f, tint);
        const RasterVertex bottomLeft = frame.place(leaf.Position - h - v, 0.0f, 1.0f, tint);
        target.drawTriangle(topLeft, topRight, bottomRight, needles);
        target.drawTriangle(bottomRight, bottomLeft, topLeft, needles);
    }
}

scene::STreeMesh* growPine(const AssetContext& ctx)
{
    const std::string design = ctx.path(asset::kTreeDesign);
    scene::CTreeGenerator* generator = new scene::CTreeGenerator(ctx.device->getSceneManager());
    if (!loadDesign(generator, ctx.device->getFileSystem(), design.c_str()))
    {
        std::printf("Cannot read the tree design %s\n", design.c_str());
        generator->drop();
        return nullptr;
    }
    scene::STreeMesh* tree = generator->generateTree(8, kImpostorSeed, true, 0);
    generator->drop();
    if (tree->MeshBuffer->getVertexCount() == 0)
    {
        std::printf("The tree design %s grows no tree\n", design.c_str());
        tree->drop();
        return nullptr;
    }
    return tree;
}
} // namespace

bool generatePineImpostor(const AssetContext& ctx)
{
    RasterTexture bark;
    RasterTexture needles;
    if (!bark.load(ctx.driver, ctx.path(asset::kPineBark)) || !needles.load(ctx.driver, ctx.path(asset::kPineLeaf)))
    {
        std::printf("Cannot read pinebark.png or pineleaf.png in %s\n", ctx.dir.c_str());
        return false;
    }
    scene::STreeMesh* tree = growPine(ctx);
    if (!tree)
        return false;

    const core::aabbox3df& box = tree->MeshBuffer->getBoundingBox();
    const core::vector3df extent = box.MaxEdge - box.MinEdge;
    Frame frame;
    frame.halfWidth = std::sqrt(extent.X * extent.X + extent.Z * extent.Z) * kHalfWidthFactor;
    frame.height = extent.Y;
    frame.pixels = kImpostorSize * kSamples;

    RasterTarget target(frame.pixels, frame.pixels);
    drawBark(target, frame, *tree->MeshBuffer, bark);
    drawLeaves(target, frame, tree->Leaves, needles);
    tree->drop();

    const std::vector<RasterColour> pixels = target.downsample(kSamples, target.coveredMean());
    return writeRasterImage(ctx.driver, ctx.path(asset::kPineImpostor), kImpostorSize, kImpostorSize, pixels);
}
