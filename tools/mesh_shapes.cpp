/*
 * Turns simple solids into vertices and triangles appended to an XMeshBuilder. Curved surfaces are
 * worked out as rings of points with smooth normals, which addRings joins; flat faces go through
 * addFlat, which gives all corners the face's own normal. Both paths end in addFacing, which
 * chooses the winding from an outward direction, so a shape must supply points in order and
 * normals that point away from it, but need not care which way round they run. Each shape adds its
 * own vertices and shares none with shapes added before.
 */
#include "mesh_shapes.h"

#include <cmath>

using namespace irr;

namespace
{
struct Point
{
    core::vector3df position;
    core::vector3df normal;
};

// Indexed by ring, then by position round the ring. All rings of one surface need the same number
// of points, as addRings pairs them by index.
typedef std::vector<std::vector<Point>> Rings;

int vertexOf(XMeshBuilder& mesh, const ShapeStyle& style, const Point& p)
{
    return mesh.addVertex(XVertex{p.position, p.normal, style.colour, style.uv, style.bone});
}

// Adds one triangle facing `outward`; slivers of no area are left out.
void addFacing(XMeshBuilder& mesh, int a, int b, int c, const core::vector3df& outward,
               int material)
{
    const std::vector<XVertex>& v = mesh.vertices();
    const core::vector3df pa = v[static_cast<size_t>(a)].position;
    // The cross product is twice the triangle's area in length, so the test below drops areas
    // under about 5e-8. That happens at the poles of ellipsoids and capsules, where a whole ring
    // falls on one point.
    const core::vector3df n = (v[static_cast<size_t>(b)].position - pa)
                                  .crossProduct(v[static_cast<size_t>(c)].position - pa);
    if (n.getLengthSQ() < 1e-14f)
        return;
    // Swapping b and c reverses the winding. For a (0,0,0), b (1,0,0), c (0,1,0) the cross product
    // is (0,0,1); with outward (0,0,-1) the product is -1 and the triangle is stored as a, c, b.
    if (n.dotProduct(outward) >= 0.0f)
        mesh.addTriangle(a, b, c, material);
    else
        mesh.addTriangle(a, c, b, material);
}

// Joins consecutive rings (each closed round) into a smooth surface.
void addRings(XMeshBuilder& mesh, const ShapeStyle& style, const Rings& rings)
{
    // Vertex indices in the same layout as the rings. Each point becomes one vertex used by the
    // strips on both sides of it, which is what keeps the shading smooth.
    std::vector<std::vector<int>> ids(rings.size());
    for (size_t r = 0; r < rings.size(); ++r)
    {
        for (const Point& p : rings[r])
            ids[r].push_back(vertexOf(mesh, style, p));
    }
    // Written as r + 1 < size because size() - 1 would wrap round to a huge number for an empty
    // list.
    for (size_t r = 0; r + 1 < rings.size(); ++r)
    {
        const size_t around = rings[r].size();
        for (size_t i = 0; i < around; ++i)
        {
            // The last point joins the first again: with 8 points, 7 pairs with 0. No seam
            // vertices are needed, since the whole part has a single texture coordinate.
            const size_t j = (i + 1) % around;
            // Only the sign of a dot product with this sum is used, so it need not be normalised.
            const core::vector3df outward = rings[r][i].normal + rings[r][j].normal +
                                            rings[r + 1][i].normal + rings[r + 1][j].normal;
            addFacing(mesh, ids[r][i], ids[r][j], ids[r + 1][j], outward, style.material);
            addFacing(mesh, ids[r][i], ids[r + 1][j], ids[r + 1][i], outward, style.material);
        }
    }
}

// Two unit vectors at right angles to `axis` and to each other.
void basis(const core::vector3df& axis, core::vector3df& u, core::vector3df& w)
{
    // A helper nearly parallel to the axis would give a cross product close to zero, so steep axes
    // use x instead of y. The axis must have unit length for the 0.9 limit to hold: (0,1,0) gives
    // u (0,0,-1) and w (-1,0,0).
    const core::vector3df helper =
        std::fabs(axis.Y) < 0.9f ? core::vector3df(0, 1, 0) : core::vector3df(1, 0, 0);
    u = axis.crossProduct(helper).normalize();
    w = axis.crossProduct(u).normalize();
}

// A flat polygon (convex, points going round) facing `outward`.
void addFlat(XMeshBuilder& mesh, const ShapeStyle& style, const std::vector<core::vector3df>& points,
             const core::vector3df& outward)
{
    // normalize() changes the vector it is called on, hence the copy of the const argument.
    const core::vector3df normal = core::vector3df(outward).normalize();
    std::vector<int> ids;
    for (const core::vector3df& p : points)
        ids.push_back(vertexOf(mesh, style, Point{p, normal}));
    // A fan from the first point: four points give 0,1,2 and 0,2,3. It covers the polygon
    // correctly only if that is convex; fewer than three points add no triangles.
    for (size_t i = 1; i + 1 < ids.size(); ++i)
        addFacing(mesh, ids[0], ids[i], ids[i + 1], normal, style.material);
}
} // namespace

void addEllipsoid(XMeshBuilder& mesh, const ShapeStyle& style, const core::vector3df& centre,
                  const core::vector3df& radii, int around, int rings)
{
    Rings surface;
    for (int r = 0; r <= rings; ++r)
    {
        // Runs from the bottom pole at 0 to the top pole at PI, both included, so there are rings
        // + 1 rings and `rings` must be at least 1.
        const float phi = core::PI * static_cast<float>(r) / static_cast<float>(rings);
        std::vector<Point> ring;
        for (int i = 0; i < around; ++i)
        {
            const float theta = 2.0f * core::PI * static_cast<float>(i) / static_cast<float>(around);
            const core::vector3df unit(std::sin(phi) * std::sin(theta), -std::cos(phi),
                                       std::sin(phi) * std::cos(theta));
            const core::vector3df offset(unit.X * radii.X, unit.Y * radii.Y, unit.Z * radii.Z);
            // Dividing by the radii, not multiplying, keeps the normal at right angles to a
            // stretched surface. With radii (2,1,1) and unit (0.71,0.71,0) it becomes about
            // (0.45,0.89,0), while the offset leans the other way. No radius may be zero.
            core::vector3df normal(unit.X / radii.X, unit.Y / radii.Y, unit.Z / radii.Z);
            ring.push_back(Point{centre + offset, normal.normalize()});
        }
        surface.push_back(ring);
    }
    addRings(mesh, style, surface);
}

void addCapsule(XMeshBuilder& mesh, const ShapeStyle& style, const core::vector3df& a,
                const core::vector3df& b, float radius, int around, int halfRings)
{
    // The ends must be apart, as the direction comes from their difference.
    const core::vector3df axis = (b - a).normalize();
    core::vector3df u, w;
    basis(axis, u, w);
    Rings surface;
    for (int r = 0; r <= 2 * halfRings + 1; ++r)
    {
        // Rings 0..halfRings close the end at a, the rest the end at b.
        const bool atB = r > halfRings;
        // The equator is made twice, once at each end, and the strip between the two is the
        // straight side. With halfRings 3, r = 3 and r = 4 both give step 3 and phi PI/2, the
        // first round a and the second round b.
        const int step = atB ? r - 1 : r;
        const float phi = core::PI * static_cast<float>(step) / static_cast<float>(2 * halfRings);
        const core::vector3df centre = atB ? b : a;
        std::vector<Point> ring;
        for (int i = 0; i < around; ++i)
        {
            const float theta = 2.0f * core::PI * static_cast<float>(i) / static_cast<float>(around);
            // Already of unit length, because axis, u and w are unit vectors at right angles. It
            // turns from -axis through the sideways direction to +axis.
            const core::vector3df normal =
                axis * -std::cos(phi) + (u * std::cos(theta) + w * std::sin(theta)) * std::sin(phi);
            ring.push_back(Point{centre + normal * radius, normal});
        }
        surface.push_back(ring);
    }
    addRings(mesh, style, surface);
}

void addCylinder(XMeshBuilder& mesh, const ShapeStyle& style, const ShapeStyle& capStyle,
                 const core::vector3df& a, const core::vector3df& b, float radius, int around)
{
    const core::vector3df axis = (b - a).normalize();
    core::vector3df u, w;
    basis(axis, u, w);
    Rings side(2);
    // The caps repeat the rim positions as separate vertices with their own normals, which keeps
    // the edge between side and cap sharp.
    std::vector<core::vector3df> capA, capB;
    for (int i = 0; i < around; ++i)
    {
        const float theta = 2.0f * core::PI * static_cast<float>(i) / static_cast<float>(around);
        const core::vector3df normal = u * std::cos(theta) + w * std::sin(theta);
        side[0].push_back(Point{a + normal * radius, normal});
        side[1].push_back(Point{b + normal * radius, normal});
        capA.push_back(a + normal * radius);
        capB.push_back(b + normal * radius);
    }
    addRings(mesh, style, side);
    addFlat(mesh, capStyle, capA, -axis);
    addFlat(mesh, capStyle, capB, axis);
}

void addBlock(XMeshBuilder& mesh, const ShapeStyle& style, const core::vector3df corners[8])
{
    core::vector3df middle(0, 0, 0);
    for (int i = 0; i < 8; ++i)
        middle += corners[i] * 0.125f;
    // The two ends, then the four sides between them. Each row must go round its face, as addFlat
    // builds a fan from it.
    const int sides[6][4] = {{0, 1, 2, 3}, {4, 5, 6, 7}, {0, 1, 5, 4},
                             {1, 2, 6, 5}, {2, 3, 7, 6}, {3, 0, 4, 7}};
    for (const auto& side : sides)
    {
        std::vector<core::vector3df> face;
        core::vector3df centre(0, 0, 0);
        for (int k = 0; k < 4; ++k)
        {
            face.push_back(corners[side[k]]);
            centre += corners[side[k]] * 0.25f;
        }
        // The normal comes from the first three corners, which must not lie on one line. It is
        // turned round if it points towards the block's middle, so the corners may run either way.
        core::vector3df normal = (face[1] - face[0]).crossProduct(face[2] - face[0]);
        if (normal.dotProduct(centre - middle) < 0.0f)
            normal = -normal;
        addFlat(mesh, style, face, normal);
    }
}

void addBox(XMeshBuilder& mesh, const ShapeStyle& style, const core::vector3df& low,
            const core::vector3df& high)
{
    // The order addBlock expects: round the end at low.Z, then the same way round at high.Z.
    // Swapped low and high values still give outward faces, since addBlock corrects the normals.
    const core::vector3df corners[8] = {
        {low.X, low.Y, low.Z},   {high.X, low.Y, low.Z},   {high.X, high.Y, low.Z},
        {low.X, high.Y, low.Z},  {low.X, low.Y, high.Z},   {high.X, low.Y, high.Z},
        {high.X, high.Y, high.Z}, {low.X, high.Y, high.Z}};
    addBlock(mesh, style, corners);
}
