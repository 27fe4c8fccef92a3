// The generated meshes read back through the engine's .x loader: the two Vumo
// models (skinned, sized, facing +z, a walk that loops), the coach gun (its
// sights on the line of view), their colours, and the writer's animation keys.
#include "null_device.h"
#include "temp_dir.h"
#include "xfile_writer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

using namespace irr;

namespace
{
// Tests rely on the order: index 0 is the detailed model, index 1 the low one.
const char* const kVumoFiles[] = {"data/vumo.x", "data/vumo_low.x"};

struct MeshTest : ::testing::Test
{
    // The scene manager's mesh cache owns what it returns, so tests never drop a mesh.
    scene::IAnimatedMesh* load(const char* file) { return nd.smgr->getMesh(file); }
    // Null both when the file doesn't load and when the mesh has no skeleton, so callers assert
    // the result before using it.
    scene::ISkinnedMesh* skinned(const char* file)
    {
        scene::IAnimatedMesh* mesh = load(file);
        return mesh && mesh->getMeshType() == scene::EAMT_SKINNED
                   ? static_cast<scene::ISkinnedMesh*>(mesh)
                   : nullptr;
    }
    static u32 triangles(scene::IMesh* mesh)
    {
        u32 count = 0;
        for (u32 i = 0; i < mesh->getMeshBufferCount(); ++i)
            count += mesh->getMeshBuffer(i)->getIndexCount() / 3;
        return count;
    }
    // Model-space joint positions at a frame, by joint name, as a scene node
    // without blending shows them.
    std::map<std::string, core::vector3df> pose(scene::ISkinnedMesh* mesh, float frame)
    {
        // The node stands unmoved at the scene's origin, so a joint's absolute position is also
        // its position in the model.
        scene::IAnimatedMeshSceneNode* node = nd.smgr->addAnimatedMeshSceneNode(mesh);
        node->setCurrentFrame(frame);
        // The frame has to be set first, since this places the joints for the current frame.
        node->animateJoints(true);
        std::map<std::string, core::vector3df> joints;
        for (u32 i = 0; i < node->getJointCount(); ++i)
        {
            scene::IBoneSceneNode* joint = node->getJointNode(i);
            // Copies the position under the joint's name, so two poses can be compared joint by
            // joint without relying on their order.
            joints[joint->getName()] = joint->getAbsolutePosition();
        }
        // The joints belong to the node and go with it; only the copied positions are left.
        node->remove();
        return joints;
    }

    NullDevice nd;
};

TEST_F(MeshTest, BothVumoModelsAreSkinnedWithTheSameSkeletonAndClips)
{
    scene::ISkinnedMesh* high = skinned(kVumoFiles[0]);
    scene::ISkinnedMesh* low = skinned(kVumoFiles[1]);
    ASSERT_NE(high, nullptr);
    ASSERT_NE(low, nullptr);
    // Frame 0 is the idle pose and frames 1 to 21 the walk, which makes 22.
    EXPECT_GE(high->getFrameCount(), 22u);
    EXPECT_EQ(low->getFrameCount(), high->getFrameCount());
    ASSERT_EQ(low->getJointCount(), high->getJointCount());
    EXPECT_GE(high->getJointCount(), 10u);
    for (u32 i = 0; i < high->getJointCount(); ++i)
        EXPECT_STREQ(low->getJointName(i), high->getJointName(i));
    // The idle pose, a frame inside the walk, and one halfway between two frames, where the engine
    // must blend the keys of both models alike.
    for (float frame : {0.0f, 6.0f, 13.5f})
        EXPECT_EQ(pose(low, frame), pose(high, frame));
    // The low model must have less than a quarter of the triangles: 400 in it call for more than
    // 1600 in the other.
    EXPECT_LT(triangles(low) * 4, triangles(high));
    EXPECT_GT(triangles(low), 100u);
}

TEST_F(MeshTest, VumoStandsTwoUnitsTallOnItsFeetLookingAlongZ)
{
    for (const char* file : kVumoFiles)
    {
        SCOPED_TRACE(file);
        scene::IAnimatedMesh* mesh = load(file);
        ASSERT_NE(mesh, nullptr);
        const core::aabbox3df box = mesh->getBoundingBox();
        // The origin is at the soles, so a Vumo placed at ground height stands on it.
        EXPECT_NEAR(box.MinEdge.Y, 0.0f, 0.01f);
        EXPECT_GT(box.MaxEdge.Y, 1.9f); // a level shot from eye height 2 is a head shot
        EXPECT_LT(box.MaxEdge.Y, 2.1f);
        EXPECT_LT(box.getExtent().X, 1.0f);
        // The pupils, the only near-black parts, sit on the face at +z.
        int pupils = 0;
        for (u32 b = 0; b < mesh->getMeshBufferCount(); ++b)
        {
            scene::IMeshBuffer* buffer = mesh->getMeshBuffer(b);
            // The cast below is only right for this vertex type; the others are larger and would
            // be read out of step.
            ASSERT_EQ(buffer->getVertexType(), video::EVT_STANDARD);
            const video::S3DVertex* v = static_cast<const video::S3DVertex*>(buffer->getVertices());
            for (u32 i = 0; i < buffer->getVertexCount(); ++i)
            {
                // Luminance runs from 0 to 255, so anything brighter than 40 is taken for skin,
                // cloth or the like and passed over.
                if (v[i].Color.getLuminance() > 40.0f)
                    continue;
                ++pupils;
                EXPECT_GT(v[i].Pos.Z, 0.15f);
                EXPECT_GT(v[i].Pos.Y, 1.6f);
            }
        }
        // Without this a model with no dark vertices at all would pass.
        EXPECT_GT(pupils, 0);
    }
}

// Frames 1..21 are one cycle: 21 repeats 1, so the engine's jump from 21 back
// to 1 shows no pop, and no frame jerks from its neighbour.
TEST_F(MeshTest, WalkCycleLoopsSmoothlyAndSwapsTheLegs)
{
    scene::ISkinnedMesh* mesh = skinned(kVumoFiles[0]);
    ASSERT_NE(mesh, nullptr);
    const auto first = pose(mesh, 1.0f);
    const auto last = pose(mesh, 21.0f);
    // Looks each joint up by name with at(), which throws if the last pose lacks it.
    for (const auto& joint : first)
        EXPECT_LT(joint.second.getDistanceFrom(last.at(joint.first)), 1e-3f) << joint.first;

    // Compares 1 with 2 up to 20 with 21. As 21 equals 1, that covers every step of the loop, the
    // jump back included.
    for (int frame = 1; frame < 21; ++frame)
    {
        const auto a = pose(mesh, static_cast<float>(frame));
        const auto b = pose(mesh, static_cast<float>(frame + 1));
        float lowest = 10.0f;
        for (const auto& joint : a)
        {
            EXPECT_LT(joint.second.getDistanceFrom(b.at(joint.first)), 0.25f)
                << joint.first << " at frame " << frame;
        }
        // Takes the lower of the two feet, since the other may be lifted in mid-stride. The joint
        // sits a little above the sole, hence a height between 0.05 and 0.2 and not 0.
        lowest = std::min(a.at("FootL").Y, a.at("FootR").Y);
        EXPECT_GT(lowest, 0.05f) << "frame " << frame; // the feet stay on the ground
        EXPECT_LT(lowest, 0.2f) << "frame " << frame;
    }
    // The cycle is 20 frames long. Frame 6 is a quarter of it after frame 1, with the left foot
    // forward, and frame 16 is half a cycle later, with the legs swapped.
    const auto left = pose(mesh, 6.0f);
    EXPECT_GT(left.at("FootL").Z, 0.2f);
    EXPECT_LT(left.at("FootR").Z, -0.2f);
    const auto right = pose(mesh, 16.0f);
    EXPECT_GT(right.at("FootR").Z, 0.2f);
    EXPECT_LT(right.at("FootL").Z, -0.2f);
    // Frame 0 lies outside the cycle: both feet are level under the body.
    const auto idle = pose(mesh, 0.0f);
    EXPECT_NEAR(idle.at("FootL").Z, 0.0f, 1e-3f);
    EXPECT_NEAR(idle.at("FootR").Z, 0.0f, 1e-3f);
}

TEST_F(MeshTest, EveryVumoVertexFollowsItsBonesWithFullWeight)
{
    for (const char* file : kVumoFiles)
    {
        SCOPED_TRACE(file);
        scene::ISkinnedMesh* mesh = skinned(file);
        ASSERT_NE(mesh, nullptr);
        // Sums weights by buffer and vertex number, because the mesh stores them by joint and one
        // vertex may hang on several.
        std::map<std::pair<u32, u32>, float> total;
        const core::array<scene::ISkinnedMesh::SJoint*>& joints = mesh->getAllJoints();
        for (u32 j = 0; j < joints.size(); ++j)
        {
            for (u32 k = 0; k < joints[j]->Weights.size(); ++k)
            {
                const scene::ISkinnedMesh::SWeight& w = joints[j]->Weights[k];
                // A new entry starts at 0, so weights of 0.7 and 0.3 from two joints end at 1.
                total[{w.buffer_id, w.vertex_id}] += w.strength;
            }
        }
        size_t vertices = 0;
        for (u32 b = 0; b < mesh->getMeshBufferCount(); ++b)
            vertices += mesh->getMeshBuffer(b)->getVertexCount();
        // A vertex that no joint moves has no entry in the map, so it shows up here as a smaller
        // size and not in the loop below.
        EXPECT_EQ(total.size(), vertices);
        for (const auto& entry : total)
            EXPECT_NEAR(entry.second, 1.0f, 1e-4f);
    }
}

// With back faces culled, a triangle whose front faces inwards leaves a hole.
TEST_F(MeshTest, EveryTriangleFacesOutwards)
{
    for (const char* file : {"data/vumo.x", "data/vumo_low.x", "data/coach_gun.x"})
    {
        SCOPED_TRACE(file);
        scene::IAnimatedMesh* mesh = load(file);
        ASSERT_NE(mesh, nullptr);
        for (u32 b = 0; b < mesh->getMeshBufferCount(); ++b)
        {
            scene::IMeshBuffer* buffer = mesh->getMeshBuffer(b);
            EXPECT_TRUE(buffer->getMaterial().Lighting);
            EXPECT_TRUE(buffer->getMaterial().BackfaceCulling);
            const video::S3DVertex* v = static_cast<const video::S3DVertex*>(buffer->getVertices());
            const u16* index = buffer->getIndices();
            int inwards = 0;
            // The i + 2 bound keeps a leftover index or two at the end from being read as a
            // triangle.
            for (u32 i = 0; i + 2 < buffer->getIndexCount(); i += 3)
            {
                const video::S3DVertex& a = v[index[i]];
                const video::S3DVertex& b2 = v[index[i + 1]];
                const video::S3DVertex& c = v[index[i + 2]];
                // The engine draws clockwise triangles as front faces, and in its left-handed
                // space this product points out of the front. Corners (0,0,0), (0,1,0), (1,0,0)
                // give (0,0,-1), towards a viewer looking along +z.
                const core::vector3df face = (b2.Pos - a.Pos).crossProduct(c.Pos - a.Pos);
                // Measured against the sum of the corner normals, which point outwards on the
                // surface. A triangle with no area gives 0 and counts as a failure too.
                if (face.dotProduct(a.Normal + b2.Normal + c.Normal) <= 0.0f)
                    ++inwards;
            }
            EXPECT_EQ(inwards, 0);
        }
    }
}

// The strong ambient light would wash vertex colours out; the swatch texture
// beside each mesh carries the colours, and every vertex must land on its own.
TEST_F(MeshTest, TextureSwatchesMatchTheVertexColours)
{
    struct Case
    {
        const char* mesh;
        const char* texture;
    } cases[] = {{"data/vumo.x", "data/vumo.png"},
                 {"data/vumo_low.x", "data/vumo.png"},
                 {"data/coach_gun.x", "data/coach_gun.png"}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mesh);
        scene::IAnimatedMesh* mesh = load(c.mesh);
        ASSERT_NE(mesh, nullptr);
        // Loaded a second time as an image, so its pixels can be read directly without going
        // through the driver's texture.
        video::IImage* image = nd.driver->createImageFromFile(c.texture);
        ASSERT_NE(image, nullptr);
        const core::dimension2du size = image->getDimension();
        for (u32 b = 0; b < mesh->getMeshBufferCount(); ++b)
        {
            scene::IMeshBuffer* buffer = mesh->getMeshBuffer(b);
            video::ITexture* texture = buffer->getMaterial().getTexture(0);
            ASSERT_NE(texture, nullptr);
            // Adding 5 skips "data/" and leaves the bare file name, as the engine may hold the
            // path in its resolved form.
            EXPECT_NE(std::string(texture->getName().getPath().c_str()).find(c.texture + 5),
                      std::string::npos);
            const video::S3DVertex* v = static_cast<const video::S3DVertex*>(buffer->getVertices());
            int wrong = 0;
            for (u32 i = 0; i < buffer->getVertexCount(); ++i)
            {
                // Cuts down to the texel that holds the coordinate: 0.5 on a width of 64 gives 32.
                // A coordinate of 1 would already be outside the image.
                const u32 x = static_cast<u32>(v[i].TCoords.X * static_cast<float>(size.Width));
                const u32 y = static_cast<u32>(v[i].TCoords.Y * static_cast<float>(size.Height));
                const video::SColor texel = image->getPixel(x, y);
                // The match must be exact in all three colours; alpha isn't compared.
                if (texel.getRed() != v[i].Color.getRed() ||
                    texel.getGreen() != v[i].Color.getGreen() ||
                    texel.getBlue() != v[i].Color.getBlue())
                    ++wrong;
            }
            EXPECT_EQ(wrong, 0);
        }
        // The image was created here and is ours to drop, unlike the mesh and its texture.
        image->drop();
    }
}

// The gun hangs off the camera at (0, -0.16, 0.3) when aimed: its barrels run
// forward from the origin and nothing rises above the sights 0.16 up.
TEST_F(MeshTest, GunRunsForwardWithItsSightsOnTheLineOfView)
{
    scene::IAnimatedMesh* gun = load("data/coach_gun.x");
    ASSERT_NE(gun, nullptr);
    EXPECT_LE(gun->getFrameCount(), 1u); // no animation
    const core::aabbox3df box = gun->getBoundingBox();
    EXPECT_NEAR(box.getExtent().Z, 0.6f, 0.05f);
    EXPECT_LT(box.getExtent().X, 0.1f);
    // The two limits together place the gun mostly ahead of its origin: with a length of 0.6 it
    // might run from -0.25 to 0.35.
    EXPECT_GT(box.MaxEdge.Z, 0.3f);
    EXPECT_GT(box.MinEdge.Z, -0.3f);
    EXPECT_NEAR(box.MaxEdge.Y, 0.16f, 0.01f);
    // Starts below any sight height, so a gun with nothing beyond z 0.3 fails the last check.
    float sightsAhead = -1.0f;
    for (u32 b = 0; b < gun->getMeshBufferCount(); ++b)
    {
        scene::IMeshBuffer* buffer = gun->getMeshBuffer(b);
        const video::S3DVertex* v = static_cast<const video::S3DVertex*>(buffer->getVertices());
        for (u32 i = 0; i < buffer->getVertexCount(); ++i)
        {
            // Looks only at the muzzle end. The box's top could come from the rear sight alone,
            // and the line of view needs both at the same height.
            if (v[i].Pos.Z > 0.3f)
                sightsAhead = std::max(sightsAhead, v[i].Pos.Y);
        }
    }
    EXPECT_NEAR(sightsAhead, 0.16f, 0.01f); // the front bead
}

// The writer's matrix keys: a child joint swings the way the rotation says.
TEST_F(MeshTest, WrittenAnimationKeysTurnJointsAsBuilt)
{
    // Builds the smallest leg that shows a swing: two bones and one triangle with a corner on the
    // hip and two on the knee.
    XMeshBuilder builder;
    const int hip = builder.addBone("Hip", -1, core::vector3df(0, 1, 0));
    // The position is in model space and not relative to the hip, so the knee lies one unit
    // straight below it and frame 0 must show it at (0, 0, 0).
    const int knee = builder.addBone("Knee", hip, core::vector3df(0, 0, 0));
    const int a = builder.addVertex(XVertex{{0, 1, 0}, {0, 0, -1}, {}, {}, hip});
    const int b = builder.addVertex(XVertex{{0, 0, 0}, {0, 0, -1}, {}, {}, knee});
    const int c = builder.addVertex(XVertex{{1, 0, 0}, {0, 0, -1}, {}, {}, knee});
    builder.addMaterial(XMaterial{video::SColorf(1, 1, 1), 0, {}, {}, ""});
    builder.addTriangle(a, b, c, 0);
    builder.setFrameCount(4); // the engine shows frames 0 to count - 2
    // Turning -90 degrees about x swings the knee's offset from the hip, (0, -1, 0), to (0, 0, 1).
    // With the hip at (0, 1, 0) the knee lands at (0, 1, 1).
    builder.setRotation(1, hip, core::vector3df(-90, 0, 0));
    builder.setRotation(2, hip, core::vector3df(0, 0, 90));
    // At frame 2 the turn about z takes the same offset to (1, 0, 0), so the knee is at (1, 1, 0),
    // and the root's lift of 0.5 makes it (1, 1.5, 0).
    builder.setRootOffset(2, core::vector3df(0, 0.5f, 0));
    // Declared in the test's own scope, so the folder is there for the writing and for the loading
    // after it.
    TempDir dir;
    ASSERT_TRUE(builder.write(dir.file("leg.x"), "Leg"));

    scene::ISkinnedMesh* mesh = skinned(dir.file("leg.x").c_str());
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(mesh->getJointCount(), 2u); // the mesh itself adds no joint
    struct Case
    {
        float frame;
        core::vector3df knee;
    } cases[] = {{0, {0, 0, 0}}, {1, {0, 1, 1}}, {2, {1, 1.5f, 0}}};
    // Each frame gets a fresh node through pose(), so no case depends on the one before.
    for (const Case& k : cases)
    {
        const core::vector3df at = pose(mesh, k.frame).at("Knee");
        EXPECT_NEAR(at.X, k.knee.X, 1e-4f) << "frame " << k.frame;
        EXPECT_NEAR(at.Y, k.knee.Y, 1e-4f) << "frame " << k.frame;
        EXPECT_NEAR(at.Z, k.knee.Z, 1e-4f) << "frame " << k.frame;
    }
}
} // namespace
