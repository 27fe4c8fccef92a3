/*
 * Turns a model gathered piece by piece (bones, materials, vertices, triangles, poses) into a
 * text-format DirectX X file. The add methods hand out indices, and later calls refer to bones,
 * vertices and materials by them. Bones come first, then setFrameCount, which sizes the pose
 * tables, then the poses. text builds the whole file in one string: the mesh with its skin
 * weights, the bone hierarchy, then the animation, and write passes that string to writeAssetFile.
 * The small put helpers keep the format's separators right, since a reader depends on each comma
 * and semicolon.
 */
#include "xfile_writer.h"

#include "asset_file.h"

#include <cmath>
#include <cstdio>
#include <initializer_list>

using namespace irr;

namespace
{
// Fixed notation with six decimals keeps the files the same on every run.
void put(std::string& out, float value)
{
    char text[32];
    // Tiny values would print as "-0.000000"; write them as zero.
    const double v = std::fabs(value) < 5e-7f ? 0.0 : static_cast<double>(value);
    // The decimal point relies on the default "C" numeric locale; a decimal comma would read as a
    // list separator.
    std::snprintf(text, sizeof(text), "%.6f", v);
    out += text;
}

void put(std::string& out, int value)
{
    out += std::to_string(value);
}

void indent(std::string& out, int depth)
{
    out.append(static_cast<size_t>(depth), ' ');
}

// Sixteen numbers in the engine's (and the format's) memory order, ";;" after.
void putMatrix(std::string& out, const core::matrix4& m)
{
    for (int i = 0; i < 16; ++i)
    {
        put(out, m[i]);
        out += i < 15 ? "," : ";;";
    }
}

// The fields of one record (a vector, a colour), each followed by ";".
void putFields(std::string& out, std::initializer_list<float> fields)
{
    for (float field : fields)
    {
        put(out, field);
        out += ";";
    }
}

void putVector(std::string& out, const core::vector3df& v)
{
    putFields(out, {v.X, v.Y, v.Z});
}

// "," between the elements of a list and ";" after the last one.
const char* listEnd(size_t i, size_t count);

// A list with one entry a vertex: the count, then each entry as putEntry writes
// it, each on its own line after the indentation.
template <typename PutEntry>
void putPerVertex(std::string& out, size_t count, const char* indentation, PutEntry putEntry)
{
    out += indentation;
    put(out, static_cast<int>(count));
    out += ";\n";
    // Entries bring their own closing semicolons, so a vector in mid-list ends in ";," and the
    // last one in ";;". An empty list is just "0;".
    for (size_t i = 0; i < count; ++i)
    {
        out += indentation;
        putEntry(i);
        out += listEnd(i, count);
        out += "\n";
    }
}

const char* listEnd(size_t i, size_t count)
{
    return i + 1 < count ? "," : ";";
}

core::matrix4 translation(const core::vector3df& offset)
{
    core::matrix4 m;
    m.setTranslation(offset);
    return m;
}
} // namespace

// The joint is given in model space, not relative to the parent; localBind takes the difference. A
// negative parent makes a root.
int XMeshBuilder::addBone(const char* name, int parent, const core::vector3df& joint)
{
    bones.push_back(XBone{name, parent, joint});
    return static_cast<int>(bones.size()) - 1;
}

int XMeshBuilder::addMaterial(const XMaterial& material)
{
    materials.push_back(material);
    return static_cast<int>(materials.size()) - 1;
}

int XMeshBuilder::addVertex(const XVertex& vertex)
{
    verts.push_back(vertex);
    return static_cast<int>(verts.size()) - 1;
}

// Triangle t takes faces[3t] to faces[3t + 2] and faceMaterials[t], so both lists must grow
// together. The indices are written out as given, unchecked.
void XMeshBuilder::addTriangle(int a, int b, int c, int material)
{
    faces.push_back(a);
    faces.push_back(b);
    faces.push_back(c);
    faceMaterials.push_back(material);
}

// Call this after the last addBone: the rotations lie frame by frame with one slot a bone, so a
// bone added later would shift every index. With 13 bones, frame 2 of bone 3 is slot 2 * 13 + 3 =
// 29. Calling it again resets every pose to zero.
void XMeshBuilder::setFrameCount(int frames)
{
    frameCount = frames;
    rotations.assign(static_cast<size_t>(frames) * bones.size(), core::vector3df(0, 0, 0));
    rootOffsets.assign(static_cast<size_t>(frames), core::vector3df(0, 0, 0));
}

// The frame must be below the count given to setFrameCount and the bone an index from addBone;
// neither is checked.
void XMeshBuilder::setRotation(int frame, int bone, const core::vector3df& degrees)
{
    rotations[static_cast<size_t>(frame) * bones.size() + static_cast<size_t>(bone)] = degrees;
}

void XMeshBuilder::setRootOffset(int frame, const core::vector3df& offset)
{
    rootOffsets[static_cast<size_t>(frame)] = offset;
}

core::matrix4 XMeshBuilder::localBind(int bone) const
{
    const XBone& b = bones[static_cast<size_t>(bone)];
    const core::vector3df parentJoint =
        b.parent < 0 ? core::vector3df(0, 0, 0) : bones[static_cast<size_t>(b.parent)].joint;
    // Bones have no rotation in the bind pose, so the difference of the joints is the whole
    // transform: an arm at (0.3, 1.45, 0) gives a forearm at (0.32, 1.17, 0) the offset (0.02,
    // -0.28, 0).
    return translation(b.joint - parentJoint);
}

// The bone's pose at a frame relative to its parent: its rotation about its
// own joint, then the bind offset from the parent's joint.
core::matrix4 XMeshBuilder::localAt(int frame, int bone) const
{
    core::matrix4 m;
    m.setRotationDegrees(rotations[static_cast<size_t>(frame) * bones.size() +
                                   static_cast<size_t>(bone)]);
    core::vector3df offset = localBind(bone).getTranslation();
    // Only a root takes the frame's offset; its descendants move with it through the hierarchy,
    // and adding it to them too would count it twice.
    if (bones[static_cast<size_t>(bone)].parent < 0)
        offset += rootOffsets[static_cast<size_t>(frame)];
    m.setTranslation(offset);
    return m;
}

void XMeshBuilder::writeFrame(std::string& out, int bone, int depth) const
{
    indent(out, depth);
    out += "Frame " + bones[static_cast<size_t>(bone)].name + " {\n";
    indent(out, depth + 1);
    out += "FrameTransformMatrix {\n";
    indent(out, depth + 2);
    putMatrix(out, localBind(bone));
    out += "\n";
    indent(out, depth + 1);
    out += "}\n";
    // Children are found by scanning all the bones and are nested inside this frame's braces,
    // which is what makes them its children in the file.
    for (size_t child = 0; child < bones.size(); ++child)
    {
        if (bones[child].parent == bone)
            writeFrame(out, static_cast<int>(child), depth + 1);
    }
    indent(out, depth);
    out += "}\n";
}

void XMeshBuilder::writeMesh(std::string& out, const char* meshName) const
{
    const size_t triangles = faceMaterials.size();
    out += " Mesh " + std::string(meshName) + " {\n";
    putPerVertex(out, verts.size(), "  ", [&](size_t i) { putVector(out, verts[i].position); });
    // Kept as a string because it is written twice: normals are stored one a vertex, so the
    // normals' faces use the same indices as the mesh's.
    std::string faceList = "  " + std::to_string(triangles) + ";\n";
    for (size_t t = 0; t < triangles; ++t)
    {
        faceList += "  3;" + std::to_string(faces[3 * t]) + "," + std::to_string(faces[3 * t + 1]) +
                    "," + std::to_string(faces[3 * t + 2]) + ";" + listEnd(t, triangles) + "\n";
    }
    out += faceList;

    out += "  MeshNormals {\n";
    putPerVertex(out, verts.size(), "   ", [&](size_t i) { putVector(out, verts[i].normal); });
    out += faceList + "  }\n";

    out += "  MeshTextureCoords {\n";
    putPerVertex(out, verts.size(), "   ",
                 [&](size_t i) { putFields(out, {verts[i].uv.X, verts[i].uv.Y}); });
    out += "  }\n";

    out += "  MeshVertexColors {\n";
    putPerVertex(out, verts.size(), "   ", [&](size_t i) {
        // SColorf turns the 0 to 255 channels into the 0 to 1 range the format uses.
        const video::SColorf c(verts[i].colour);
        // Each colour names its vertex first. The extra semicolon after the fields closes the
        // nested colour record, before the list's own separator.
        out += std::to_string(i) + ";";
        putFields(out, {c.r, c.g, c.b, c.a});
        out += ";";
    });
    out += "  }\n";

    out += "  MeshMaterialList {\n   " + std::to_string(materials.size()) + ";\n   " +
           std::to_string(triangles) + ";\n";
    for (size_t t = 0; t < triangles; ++t)
        out += "   " + std::to_string(faceMaterials[t]) + listEnd(t, triangles) + "\n";
    for (const XMaterial& m : materials)
    {
        out += "   Material {\n    ";
        putFields(out, {m.diffuse.r, m.diffuse.g, m.diffuse.b, m.diffuse.a});
        out += ";\n    ";
        // The power is a plain number, not a nested record, so it takes one semicolon where the
        // colours around it take two.
        putFields(out, {m.power});
        out += "\n    ";
        putFields(out, {m.specular.r, m.specular.g, m.specular.b});
        out += ";\n    ";
        putFields(out, {m.emissive.r, m.emissive.g, m.emissive.b});
        out += ";\n";
        if (!m.texture.empty())
            out += "    TextureFilename {\n     \"" + m.texture + "\";\n    }\n";
        out += "   }\n";
    }
    out += "  }\n";
    if (!bones.empty())
        writeSkin(out);
    out += " }\n";
}

// Rigid skinning: each vertex follows one bone with full weight. The offset
// matrix takes a bind-pose vertex into its bone's space.
void XMeshBuilder::writeSkin(std::string& out) const
{
    // At most one weight a vertex, and at most three a face, as each corner of a triangle may
    // follow a different bone.
    out += "  XSkinMeshHeader {\n   1;\n   3;\n   " + std::to_string(bones.size()) + ";\n  }\n";
    for (size_t b = 0; b < bones.size(); ++b)
    {
        std::vector<int> owned;
        for (size_t i = 0; i < verts.size(); ++i)
        {
            if (verts[i].bone == static_cast<int>(b))
                owned.push_back(static_cast<int>(i));
        }
        // The name ties the weights to the Frame that writeFrame gives the same name, so bone
        // names must be unique. A bone that owns no vertex still gets its block, with a count of
        // 0.
        out += "  SkinWeights {\n   \"" + bones[b].name + "\";\n   " +
               std::to_string(owned.size()) + ";\n";
        for (size_t i = 0; i < owned.size(); ++i)
            out += "   " + std::to_string(owned[i]) + listEnd(i, owned.size()) + "\n";
        for (size_t i = 0; i < owned.size(); ++i)
        {
            out += "   ";
            put(out, 1.0f);
            out += listEnd(i, owned.size());
            out += "\n";
        }
        out += "   ";
        // With no rotation in the bind pose, moving back by the joint is the full inverse: for a
        // joint at height 1.55, a vertex at 1.76 lands at 0.21 in the bone's space.
        putMatrix(out, translation(-bones[b].joint));
        out += "\n  }\n";
    }
}

void XMeshBuilder::writeAnimation(std::string& out) const
{
    out += "AnimationSet Clips {\n";
    for (size_t b = 0; b < bones.size(); ++b)
    {
        // Key type 4 means whole matrices, hence the 16 values announced before each one. Every
        // bone gets a key for every frame, even if it never moves.
        out += " Animation {\n  {" + bones[b].name + "}\n  AnimationKey {\n   4;\n   " +
               std::to_string(frameCount) + ";\n";
        for (int f = 0; f < frameCount; ++f)
        {
            out += "   " + std::to_string(f) + ";16;";
            putMatrix(out, localAt(f, static_cast<int>(b)));
            out += listEnd(static_cast<size_t>(f), static_cast<size_t>(frameCount));
            out += "\n";
        }
        out += "  }\n }\n";
    }
    out += "}\n";
}

std::string XMeshBuilder::text(const char* meshName) const
{
    std::string out = "xof 0303txt 0032\n\n";
    if (bones.empty())
    {
        // Without bones the mesh sits in a single frame whose identity matrix leaves its vertices
        // where they are.
        out += "Frame Body {\n FrameTransformMatrix {\n  ";
        putMatrix(out, core::matrix4());
        out += "\n }\n";
        writeMesh(out, meshName);
        out += "}\n\n";
    }
    else
    {
        // At the top level, so the engine makes no extra joint for it.
        writeMesh(out, meshName);
        out += "\n";
    }
    // Starts only from the roots, since writeFrame reaches the other bones through their parents.
    for (size_t b = 0; b < bones.size(); ++b)
    {
        if (bones[b].parent < 0)
            writeFrame(out, static_cast<int>(b), 0);
    }
    if (!bones.empty() && frameCount > 0)
    {
        out += "\n";
        writeAnimation(out);
    }
    return out;
}

bool XMeshBuilder::write(const std::string& path, const char* meshName) const
{
    return writeAssetFile(path, text(meshName));
}
