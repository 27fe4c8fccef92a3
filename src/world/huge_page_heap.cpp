#include "huge_page_heap.h"

#include <cstdint>

#if defined(__GLIBC__) && defined(__linux__)
#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>
#define SKARROW_HUGE_PAGES 1
#endif

#ifdef SKARROW_HUGE_PAGES
namespace
{
// Each time the heap runs out it grows by this much beyond the request, so a
// step holds many whole huge pages that nothing has touched yet.
const int kGrowthStep = 32 << 20;
const int kUsualTopPad = 128 << 10; // glibc's own default
const uintptr_t kPageSize = 4096;

char* heapEnd()
{
    return static_cast<char*>(sbrk(0));
}
} // namespace

HugePageHeap::HugePageHeap() : advisedEnd(heapEnd())
{
    mallopt(M_TOP_PAD, kGrowthStep);
}

HugePageHeap::~HugePageHeap()
{
    adviseGrowth();
    mallopt(M_TOP_PAD, kUsualTopPad);
}

void HugePageHeap::adviseGrowth()
{
    char* end = heapEnd();
    if (end <= advisedEnd)
        return;
    const uintptr_t start =
        (reinterpret_cast<uintptr_t>(advisedEnd) + kPageSize - 1) & ~(kPageSize - 1);
    const uintptr_t stop = reinterpret_cast<uintptr_t>(end) & ~(kPageSize - 1);
    // Only advice: where the kernel declines, the heap simply stays on small pages.
    if (stop > start)
        madvise(reinterpret_cast<void*>(start), stop - start, MADV_HUGEPAGE);
    advisedEnd = end;
}
#else
HugePageHeap::HugePageHeap() : advisedEnd(nullptr) {}
HugePageHeap::~HugePageHeap() {}
void HugePageHeap::adviseGrowth() {}
#endif
