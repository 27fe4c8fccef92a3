#pragma once
// Start-up fills a few hundred megabytes with the forest's meshes and leaves,
// all in small arrays on the heap. Backed by 4 KiB pages that is tens of
// thousands of page faults, which on this kind of (virtual) machine cost more
// than growing the trees themselves; transparent huge pages need a five-hundredth
// of them. glibc asks the kernel for huge pages only when told so before the
// program starts (a tunable), so while a HugePageHeap lives the heap grows in
// large steps and each step is marked for huge pages as soon as it appears.
// Elsewhere (another C library, a sanitizer's or valgrind's allocator) it does
// nothing.
class HugePageHeap
{
public:
    HugePageHeap();
    ~HugePageHeap();

    // Marks for huge pages what the heap has grown by since the last call; cheap
    // when it has not grown. Call it after each large piece of work.
    void adviseGrowth();

    HugePageHeap(const HugePageHeap&) = delete;
    HugePageHeap& operator=(const HugePageHeap&) = delete;

private:
    char* advisedEnd; // the heap's end when it was last marked
};
