#pragma once
// Builds a mesh in memory and writes it in the DirectX .x text format that the
// engine's loader reads: one frame per bone, one mesh with normals, vertex
// colours, materials and rigid skin weights, and matrix animation keys.
#include <irrlicht.h>

#include <string>
#include <vector>

struct XBone
{
    std::string name;
    int parent;                 // index of the parent bone, -1 for a root
    irr::core::vector3df joint; // joint position in model space, bind pose
};

struct XMaterial
{
    irr::video::SColorf diffuse;
    float power;
    irr::video::SColorf specular;
    irr::video::SColorf emissive;
    std::string texture; // file name beside the mesh, "" for none
};

struct XVertex
{
    irr::core::vector3df position;
    irr::core::vector3df normal;
    irr::video::SColor colour;
    irr::core::vector2df uv;
    int bone; // the one bone that moves this vertex, -1 when unskinned
};

class XMeshBuilder
{
public:
    // Bones are added parents first; returns the new bone's index.
    int addBone(const char* name, int parent, const irr::core::vector3df& joint);
    int addMaterial(const XMaterial& material);
    int addVertex(const XVertex& vertex);
    // One triangle of material `material`; its front is the side from which
    // a, b, c run clockwise (the engine's convention).
    void addTriangle(int a, int b, int c, int material);

    // Animation: one local rotation (degrees) per bone and frame; frames are
    // added in order from 0.
    void setFrameCount(int frames);
    void setRotation(int frame, int bone, const irr::core::vector3df& degrees);
    // Extra lift of the root bone at a frame (the bob of a walk).
    void setRootOffset(int frame, const irr::core::vector3df& offset);

    const std::vector<XVertex>& vertices() const { return verts; }
    size_t triangleCount() const { return faces.size() / 3; }
    const std::vector<XBone>& skeleton() const { return bones; }

    // The whole file as text; frames, mesh and animation keys.
    std::string text(const char* meshName) const;
    // Writes text() to `path`; false (after printing one line) on failure.
    bool write(const std::string& path, const char* meshName) const;

private:
    irr::core::matrix4 localBind(int bone) const;
    irr::core::matrix4 localAt(int frame, int bone) const;
    void writeFrame(std::string& out, int bone, int depth) const;
    void writeMesh(std::string& out, const char* meshName) const;
    void writeSkin(std::string& out) const;
    void writeAnimation(std::string& out) const;

    std::vector<XBone> bones;
    std::vector<XMaterial> materials;
    std::vector<XVertex> verts;
    std::vector<int> faces;         // three vertex indices per triangle
    std::vector<int> faceMaterials; // one per triangle
    int frameCount = 0;
    std::vector<irr::core::vector3df> rotations;   // frame * bones + bone
    std::vector<irr::core::vector3df> rootOffsets; // one per frame
};
