#pragma once
// Opens the gun and character meshes (.x text) for the engine's loader only
// when their structure holds together.
#include <irrlicht.h>

#include <cstddef>

// The engine's .x loader trusts every count and index in a file and scans
// numbers with no check for the end of its buffer: a file cut inside its face
// list crashes it, one cut elsewhere makes it read past the end. This check
// takes the text as the asset tool writes it: the "xof 0303txt 0032" header;
// frames with their matrices; meshes with vertices, triangles, normals,
// texture coordinates, vertex colours, a material list and skin weights; an
// animation set of matrix, rotation, scale or position keys. Every object is
// closed, every count matches the entries present, every index lies inside
// what it indexes, every number is plain decimal followed by its separator,
// and every bone named by a skin or an animation is a frame of the file.
// Anything else (comments, templates, other objects) is refused. `fault`,
// when given, receives a short reason for a refusal.
bool meshTextIntact(const char* text, size_t size, const char** fault = nullptr);

// The mesh of a file through the scene manager's cache, as getMesh gives it,
// but null when the file is missing, larger than any of ours, or fails the
// check above: the engine's loader only ever sees checked bytes.
irr::scene::IAnimatedMesh* loadCheckedMesh(irr::scene::ISceneManager* smgr,
                                           const irr::io::path& file);
