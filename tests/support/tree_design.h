#pragma once
// Helpers for tree tests: designs written as text in the test, and a reader for
// the cylinders of a generated mesh.
#include <irrlicht.h>
#include <string>
#include <vector>

#include "scene/CTreeGenerator.h"

// Feeds a design document held in a string to the generator through the
// guarded reader, as the game does with data/pine.xml.
void loadTreeDesign(irr::io::IFileSystem* fs, irr::scene::CTreeGenerator* generator,
                    const std::string& xml);

// One tapered cylinder recovered from a generated mesh buffer.
struct TreeCylinder
{
    int segments;
    irr::core::vector3df baseCentre;
    irr::core::vector3df tipCentre;
    float baseRadius;
    float tipRadius;

    irr::core::vector3df axis() const { return (tipCentre - baseCentre).normalize(); }
    float length() const { return (tipCentre - baseCentre).getLength(); }
};

// Splits a tree mesh buffer into its cylinders, in generation order.
std::vector<TreeCylinder> treeCylinders(const irr::scene::CMeshBuffer<irr::video::S3DVertex>& buffer);
