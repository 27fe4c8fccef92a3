#pragma once
// Opens a tree design for the engine's XML reader without letting a damaged
// document crash it.
#include <irrlicht.h>

namespace irr
{
namespace scene
{
class CTreeGenerator;
}
} // namespace irr

// The engine's reader runs past the end of a document that stops inside a tag
// or a comment (names are scanned up to a blank, '=' or '>', end tags and
// comments up to their '>', all with no check for the end of the text). These
// readers hand it the document, up to its first NUL, followed by a line end and
// one more '>' than the document has '<', in the document's own encoding, which
// ends every such scan inside the buffer; after a complete document they are
// only ignored text.
// A "<!" comment or "<![" section too short for the reader's length arithmetic
// is turned into a declaration it skips.
// Both return null when there is nothing to read.
irr::io::IXMLReader* createDesignReader(irr::io::IFileSystem* fs, const irr::io::path& file);
irr::io::IXMLReader* createDesignReader(irr::io::IFileSystem* fs, const void* data,
                                        unsigned size);

// Reads a tree design into the generator through the guarded reader: the one
// way every part of the game, its tools and its tests load a design. False,
// with the generator unchanged, when there is nothing to read.
bool loadDesign(irr::scene::CTreeGenerator* generator, irr::io::IFileSystem* fs,
                const irr::io::path& file);
bool loadDesign(irr::scene::CTreeGenerator* generator, irr::io::IFileSystem* fs,
                const void* data, unsigned size);
