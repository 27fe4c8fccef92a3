#include "kept_texels.h"

#if defined(__linux__)
#include <sys/mman.h>
#include <unistd.h>
#define SKARROW_PAGES_GO_BACK 1
#endif

#include <cstdint>

using namespace irr;

namespace
{
// The whole pages inside the bytes given go back to the system; the partial
// pages at either end may hold the allocator's notes and stay.
void givePagesBack(void* bytes, size_t size)
{
#ifdef SKARROW_PAGES_GO_BACK
    const uintptr_t page = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
    const uintptr_t begin = (reinterpret_cast<uintptr_t>(bytes) + page - 1) & ~(page - 1);
    const uintptr_t end = (reinterpret_cast<uintptr_t>(bytes) + size) & ~(page - 1);
    if (end > begin)
        madvise(reinterpret_cast<void*>(begin), end - begin, MADV_DONTNEED);
#else
    (void)bytes;
    (void)size;
#endif
}

void releaseCopy(video::ITexture* texture)
{
    if (!texture || texture->isRenderTarget())
        return; // a render target's lock would read its picture back
    // A read-only lock hands over the kept copy as it is and sends nothing
    // back on unlock.
    void* texels = texture->lock(video::ETLM_READ_ONLY);
    if (texels)
        givePagesBack(texels, static_cast<size_t>(texture->getPitch()) * texture->getSize().Height);
    texture->unlock();
}
} // namespace

void KeptTexels::release(video::IVideoDriver* driver)
{
    const u32 count = driver->getTextureCount();
    if (count == textureCount || driver->getDriverType() != video::EDT_OPENGL)
        return;
    textureCount = count;
    for (u32 i = 0; i < count; ++i)
        releaseCopy(driver->getTextureByIndex(i));
}
