#include "tree_design.h"

#include "files/design_reader.h"

using namespace irr;

void loadTreeDesign(io::IFileSystem* fs, scene::CTreeGenerator* generator, const std::string& xml)
{
    loadDesign(generator, fs, xml.data(), static_cast<unsigned>(xml.size()));
}

namespace
{
// Centre of a ring of `segments` vertices starting at `first` (the seam vertex is left out,
// so the ring's points are spread evenly around the centre).
core::vector3df ringCentre(const scene::CMeshBuffer<video::S3DVertex>& buffer, u32 first, int segments)
{
    core::vector3df sum;
    for (int i = 0; i < segments; ++i)
        sum += buffer.Vertices[first + i].Pos;
    return sum / static_cast<f32>(segments);
}
}

std::vector<TreeCylinder> treeCylinders(const scene::CMeshBuffer<video::S3DVertex>& buffer)
{
    std::vector<TreeCylinder> cylinders;
    u32 ip = 0;
    while (ip + 1 < buffer.Indices.size())
    {
        // The first triangle of a cylinder is b(0), t(0), b(1), and t(0) = b(0) + ring size.
        const u32 base = buffer.Indices[ip];
        const u32 ring = buffer.Indices[ip + 1] - base;
        TreeCylinder c;
        c.segments = static_cast<int>(ring) - 1;
        c.baseCentre = ringCentre(buffer, base, c.segments);
        c.tipCentre = ringCentre(buffer, base + ring, c.segments);
        c.baseRadius = buffer.Vertices[base].Pos.getDistanceFrom(c.baseCentre);
        c.tipRadius = buffer.Vertices[base + ring].Pos.getDistanceFrom(c.tipCentre);
        cylinders.push_back(c);
        ip += 6 * c.segments;
    }
    return cylinders;
}
