#include "vumo_poses.h"

#include "files/asset_files.h"
#include "files/mesh_guard.h"

#include <algorithm>
#include <cmath>

using namespace irr;

namespace
{
const char* const kModelFiles[2] = {asset::kVumoMesh, asset::kVumoLowMesh};
const int kFrames = VumoPoses::kLastFrame + 1;
// The frames alone, then every blend: from each frame to each frame in each
// share short of the whole.
const size_t kSlots = kFrames + kFrames * kFrames * (VumoPose::kBlendSteps - 1);

int clampFrame(float frame)
{
    return std::min(VumoPoses::kLastFrame, std::max(0, static_cast<int>(frame)));
}

// A copy of one skinned buffer in the Vumo's own space: the engine draws each
// buffer of a skinned mesh through its own transformation, which the copy takes in.
scene::SMeshBuffer* copyBuffer(scene::IMeshBuffer* source, const core::matrix4& transformation)
{
    scene::SMeshBuffer* copy = new scene::SMeshBuffer();
    copy->Material = source->getMaterial();
    // Fogged as the land behind it and as the far crowd's impostors, so a Vumo
    // keeps its colour where its model gives way to its impostor.
    copy->Material.FogEnable = true;
    const u32 vertexCount = source->getVertexCount();
    copy->Vertices.reallocate(vertexCount);
    const u8* vertices = static_cast<const u8*>(source->getVertices());
    const u32 stride = video::getVertexPitchFromType(source->getVertexType());
    for (u32 i = 0; i < vertexCount; ++i)
    {
        // Every vertex type of the engine begins with the standard vertex.
        video::S3DVertex vertex = *reinterpret_cast<const video::S3DVertex*>(vertices + i * stride);
        transformation.transformVect(vertex.Pos);
        transformation.rotateVect(vertex.Normal);
        vertex.Normal.normalize();
        copy->Vertices.push_back(vertex);
    }
    const u32 indexCount = source->getIndexCount();
    copy->Indices.reallocate(indexCount);
    const u16* indices = source->getIndices();
    for (u32 i = 0; i < indexCount; ++i)
        copy->Indices.push_back(indices[i]);
    copy->recalculateBoundingBox();
    // Skinned once and never changed: the driver keeps it on the card.
    copy->setHardwareMappingHint(scene::EHM_STATIC);
    return copy;
}
} // namespace

VumoPose VumoPose::of(float frame, float fromFrame, float weight)
{
    VumoPose pose;
    pose.frame = clampFrame(frame);
    pose.fromFrame = clampFrame(fromFrame);
    pose.blendStep = std::min(kBlendSteps, std::max(0, static_cast<int>(weight * kBlendSteps)));
    if (pose.blendStep == 0)
    {
        // None of the way yet: the frame it blends from, alone.
        pose.frame = pose.fromFrame;
        pose.blendStep = kBlendSteps;
    }
    if (pose.blendStep == kBlendSteps || pose.frame == pose.fromFrame)
    {
        pose.fromFrame = pose.frame;
        pose.blendStep = kBlendSteps;
    }
    return pose;
}

VumoPoses::VumoPoses(scene::ISceneManager* smgr)
{
    for (int i = 0; i < 2; ++i)
    {
        meshes[i] = loadCheckedMesh(smgr, kModelFiles[i]);
        if (meshes[i])
            meshes[i]->grab(); // a test may empty the mesh cache; the poses still need it
        cache[i].assign(kSlots, nullptr);
    }
}

VumoPoses::~VumoPoses()
{
    for (int i = 0; i < 2; ++i)
    {
        for (scene::SMesh* mesh : cache[i])
            if (mesh)
                mesh->drop();
        if (meshes[i])
            meshes[i]->drop();
    }
}

size_t VumoPoses::slot(const VumoPose& pose)
{
    if (pose.blendStep >= VumoPose::kBlendSteps)
        return static_cast<size_t>(pose.frame);
    return kFrames + (static_cast<size_t>(pose.blendStep - 1) * kFrames + pose.fromFrame) * kFrames +
           pose.frame;
}

const scene::SMesh* VumoPoses::pose(Model model, const VumoPose& pose)
{
    if (!meshes[model])
        return nullptr;
    scene::SMesh*& cached = cache[model][slot(pose)];
    if (!cached)
        cached = skin(model, pose);
    return cached;
}

scene::SMesh* VumoPoses::skin(Model model, const VumoPose& pose)
{
    ++skinCount;
    scene::SMesh* result = new scene::SMesh();
    scene::IAnimatedMesh* mesh = meshes[model];
    if (mesh->getMeshType() != scene::EAMT_SKINNED)
    {
        // A mesh without a skeleton has one shape in every frame.
        scene::IMesh* shape = mesh->getMesh(pose.frame);
        for (u32 i = 0; i < shape->getMeshBufferCount(); ++i)
        {
            scene::SMeshBuffer* copy = copyBuffer(shape->getMeshBuffer(i), core::IdentityMatrix);
            result->addMeshBuffer(copy);
            copy->drop();
        }
        result->recalculateBoundingBox();
        return result;
    }
    scene::ISkinnedMesh* skinned = static_cast<scene::ISkinnedMesh*>(mesh);
    // The engine skips a frame it animated last; a frame no pose names first
    // makes sure every joint takes the pose's frame.
    skinned->animateMesh(static_cast<f32>(kFrames) + 0.5f, 1.0f);
    if (pose.blendStep < VumoPose::kBlendSteps)
    {
        skinned->animateMesh(static_cast<f32>(pose.fromFrame), 1.0f);
        skinned->animateMesh(static_cast<f32>(pose.frame),
                             static_cast<f32>(pose.blendStep) / VumoPose::kBlendSteps);
    }
    else
    {
        skinned->animateMesh(static_cast<f32>(pose.frame), 1.0f);
    }
    skinned->skinMesh();
    core::array<scene::SSkinMeshBuffer*>& buffers = skinned->getMeshBuffers();
    for (u32 i = 0; i < buffers.size(); ++i)
    {
        scene::SMeshBuffer* copy = copyBuffer(buffers[i], buffers[i]->Transformation);
        result->addMeshBuffer(copy);
        copy->drop();
    }
    result->recalculateBoundingBox();
    return result;
}
