// The tree design loader and the generator behind it: the fuzz input is the
// design document, read through the engine's XML reader from memory just as the
// game reads data/pine.xml; a tree is then grown from it.
#include "CTreeGenerator.h"
#include "design_reader.h"

#include <irrlicht.h>

#include <cstdint>
#include <cstdlib>

using namespace irr;

namespace
{
IrrlichtDevice* device = nullptr;

// Every index must address a vertex of its own buffer, and 16-bit indices
// cannot address more than 65,536 vertices.
void checkTree(scene::STreeMesh* mesh)
{
    const scene::CMeshBuffer<video::S3DVertex>* buffer = mesh->MeshBuffer;
    const u32 vertices = buffer->Vertices.size();
    if (vertices > 65536 || buffer->Indices.size() % 3 != 0)
        std::abort();
    for (u32 i = 0; i < buffer->Indices.size(); ++i)
        if (buffer->Indices[i] >= vertices)
            std::abort();
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    device = createDevice(video::EDT_NULL);
    if (!device)
        std::abort();
    device->getLogger()->setLogLevel(ELL_NONE);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    io::IFileSystem* fs = device->getFileSystem();
    io::IXMLReader* reader = createDesignReader(fs, data, unsigned(size));

    scene::CTreeGenerator* generator = new scene::CTreeGenerator(device->getSceneManager());
    generator->loadFromXML(reader);
    if (reader)
        reader->drop();

    // One of the two calls a tree node makes, the near or the far model: a big
    // tree takes milliseconds, and growing both would halve the runs for little.
    const s32 seed = s32(size * 2654435761u);
    const bool nearModel = size % 2 == 0;
    scene::STreeMesh* tree = nearModel ? generator->generateTree(8, seed, true, 0)
                                       : generator->generateTree(4, seed, false, 1);
    checkTree(tree);
    if (!nearModel && !tree->Leaves.empty())
        std::abort();
    tree->drop();
    generator->drop();
    return 0;
}
