#include "ground_ray.h"

#include "ground_grid.h"

#include <cmath>

using namespace irr;

namespace
{
// The terrain's grid as drawn: placed and scaled, row x and column z.
struct Grid
{
    const GroundGrid& vertices;
    s32 size;
    s32 patchSize; // cells along a patch's side
    core::vector3df position;
    core::vector3df scale;

    core::vector3df at(s32 x, s32 z) const { return vertices.position(x, z); }
};

// The line and what the engine works out of it once for all its triangles.
struct Probe
{
    explicit Probe(const core::line3df& line)
        : line(line), direction(line.getVector().normalize()), lengthSQ(line.getLengthSQ()),
          low(line.start), high(line.start)
    {
        low.X = core::min_(line.start.X, line.end.X);
        low.Y = core::min_(line.start.Y, line.end.Y);
        low.Z = core::min_(line.start.Z, line.end.Z);
        high.X = core::max_(line.start.X, line.end.X);
        high.Y = core::max_(line.start.Y, line.end.Y);
        high.Z = core::max_(line.start.Z, line.end.Z);
    }

    const core::line3df line;
    const core::vector3df direction;
    const f32 lengthSQ;
    core::vector3df low, high;

    bool found = false;
    f32 nearest = 0.0f;
    long long nearestOrder = 0;
    core::vector3df point;
};

// Whether the three values lie wholly below low or above high.
bool outside(f32 low, f32 high, f32 a, f32 b, f32 c)
{
    return (low > a && low > b && low > c) || (high < a && high < b && high < c);
}

// Whether the triangle lies wholly to one side of the line's box, as the
// collision manager skips it.
bool outsideBox(const Probe& probe, const core::triangle3df& t)
{
    return outside(probe.low.X, probe.high.X, t.pointA.X, t.pointB.X, t.pointC.X) ||
           outside(probe.low.Y, probe.high.Y, t.pointA.Y, t.pointB.Y, t.pointC.Y) ||
           outside(probe.low.Z, probe.high.Z, t.pointA.Z, t.pointB.Z, t.pointC.Z);
}

// One triangle, `order` its place in the engine's list: of two points at the
// same distance the engine keeps the one it met first.
void tryTriangle(Probe& probe, const core::triangle3df& triangle, long long order)
{
    if (outsideBox(probe, triangle))
        return;
    core::vector3df hit;
    if (!triangle.getIntersectionWithLine(probe.line.start, probe.direction, hit))
        return;
    const f32 fromStart = hit.getDistanceFromSQ(probe.line.start);
    const f32 fromEnd = hit.getDistanceFromSQ(probe.line.end);
    if (!(fromStart < probe.lengthSQ && fromEnd < probe.lengthSQ))
        return;
    if (probe.found && (fromStart > probe.nearest ||
                        (fromStart == probe.nearest && order >= probe.nearestOrder)))
        return;
    probe.found = true;
    probe.nearest = fromStart;
    probe.nearestOrder = order;
    probe.point = hit;
}

// The cell's two triangles, corners in the engine's order; the engine lists
// patches x by z, and in a patch the cells x by z.
void tryCell(Probe& probe, const Grid& grid, scene::ITerrainSceneNode& terrain, s32 x, s32 z)
{
    if (x < 0 || z < 0 || x >= grid.size - 1 || z >= grid.size - 1)
        return;
    const s32 patchX = x / grid.patchSize, patchZ = z / grid.patchSize;
    if (!terrain.getBoundingBox(patchX, patchZ).intersectsWithLine(probe.line))
        return;
    const s32 patches = (grid.size - 1) / grid.patchSize;
    const long long cell = (static_cast<long long>(patchX) * patches + patchZ) * grid.patchSize *
                               grid.patchSize +
                           (x % grid.patchSize) * grid.patchSize + (z % grid.patchSize);
    const core::vector3df p11 = grid.at(x, z);
    const core::vector3df p21 = grid.at(x, z + 1);
    const core::vector3df p12 = grid.at(x + 1, z);
    const core::vector3df p22 = grid.at(x + 1, z + 1);
    tryTriangle(probe, core::triangle3df(p12, p11, p22), cell * 2);
    tryTriangle(probe, core::triangle3df(p22, p11, p21), cell * 2 + 1);
}
} // namespace

bool groundHit(const GroundGrid& vertices, scene::ITerrainSceneNode& terrain,
               const core::line3df& line, core::vector3df& point)
{
    const s32 size = vertices.side();
    // The patch's side: the terrain's first patch box spans it.
    const core::aabbox3df& firstPatch = terrain.getBoundingBox(0, 0);
    const core::vector3df scale = terrain.getScale();
    const s32 patchSize = static_cast<s32>(std::lround((firstPatch.MaxEdge.X - firstPatch.MinEdge.X) / scale.X));
    if (size < 2 || patchSize < 1 || (size - 1) % patchSize != 0)
        return false;
    const Grid grid{vertices, size, patchSize, terrain.getPosition(), scale};

    // Cells under the line, every half cell along it and the ring around each:
    // every cell the line passes over is among them, whatever the rounding.
    Probe probe(line);
    const f32 x0 = (line.start.X - grid.position.X) / grid.scale.X;
    const f32 z0 = (line.start.Z - grid.position.Z) / grid.scale.Z;
    const f32 x1 = (line.end.X - grid.position.X) / grid.scale.X;
    const f32 z1 = (line.end.Z - grid.position.Z) / grid.scale.Z;
    const int steps = 1 + static_cast<int>(std::ceil(2.0f * core::max_(std::fabs(x1 - x0), std::fabs(z1 - z0))));
    s32 lastX = -1000000, lastZ = -1000000;
    for (int i = 0; i <= steps; ++i)
    {
        const f32 t = static_cast<f32>(i) / steps;
        const s32 cx = core::floor32(x0 + (x1 - x0) * t);
        const s32 cz = core::floor32(z0 + (z1 - z0) * t);
        if (cx == lastX && cz == lastZ)
            continue;
        lastX = cx;
        lastZ = cz;
        for (s32 dx = -1; dx <= 1; ++dx)
            for (s32 dz = -1; dz <= 1; ++dz)
                tryCell(probe, grid, terrain, cx + dx, cz + dz);
    }
    if (probe.found)
        point = probe.point;
    return probe.found;
}
