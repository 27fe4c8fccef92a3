#pragma once
// Smooth and flat primitives for the asset meshes, added to an XMeshBuilder.
// Every triangle is wound so that its front faces away from the shape.
#include "xfile_writer.h"

// The look of one part: its colour (as vertex colour and as the texture
// coordinates of its swatch), material and the bone that carries it.
struct ShapeStyle
{
    irr::video::SColor colour;
    irr::core::vector2df uv;
    int material;
    int bone; // -1 for an unskinned mesh
};

// An axis-aligned ellipsoid; `around` segments round the y axis, `rings` from
// pole to pole.
void addEllipsoid(XMeshBuilder& mesh, const ShapeStyle& style, const irr::core::vector3df& centre,
                  const irr::core::vector3df& radii, int around, int rings);

// A capsule: a cylinder from a to b with half-spheres on both ends.
void addCapsule(XMeshBuilder& mesh, const ShapeStyle& style, const irr::core::vector3df& a,
                const irr::core::vector3df& b, float radius, int around, int halfRings);

// A closed cylinder from a to b with flat caps; the caps take `capStyle`.
void addCylinder(XMeshBuilder& mesh, const ShapeStyle& style, const ShapeStyle& capStyle,
                 const irr::core::vector3df& a, const irr::core::vector3df& b, float radius,
                 int around);

// A six-sided block from eight corners, flat shaded: corners 0-3 are one end
// (going round), 4-7 the other end in the same order.
void addBlock(XMeshBuilder& mesh, const ShapeStyle& style, const irr::core::vector3df corners[8]);

// An axis-aligned box.
void addBox(XMeshBuilder& mesh, const ShapeStyle& style, const irr::core::vector3df& low,
            const irr::core::vector3df& high);
