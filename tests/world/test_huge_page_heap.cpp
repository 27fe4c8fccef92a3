// The forest's heap is marked for transparent huge pages as it grows, and the
// heap keeps working normally around the marking.
#include "world/huge_page_heap.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#define SKARROW_FOREIGN_ALLOCATOR 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define SKARROW_FOREIGN_ALLOCATOR 1
#endif
#endif

namespace
{
// Bytes of the process's mappings that carry the huge-page advice ("hg").
long long advisedBytes()
{
    std::ifstream maps("/proc/self/smaps");
    long long total = 0;
    long long size = 0;
    std::string line;
    while (std::getline(maps, line))
    {
        if (line.rfind("Size:", 0) == 0)
            size = std::atoll(line.c_str() + 5) * 1024;
        else if (line.rfind("VmFlags:", 0) == 0 && line.find(" hg") != std::string::npos)
            total += size;
    }
    return total;
}

// Like a forest: many blocks of tens of kilobytes, written as they are made.
std::vector<char*> fillHeap(size_t blocks, HugePageHeap& heap)
{
    std::vector<char*> kept;
    for (size_t i = 0; i < blocks; ++i)
    {
        char* block = static_cast<char*>(std::malloc(60 * 1024));
        std::memset(block, int(i), 60 * 1024);
        kept.push_back(block);
        heap.adviseGrowth();
    }
    return kept;
}
} // namespace

TEST(HugePageHeap, MarksWhatTheHeapGrowsByAndKeepsTheBlocksIntact)
{
#ifdef SKARROW_FOREIGN_ALLOCATOR
    GTEST_SKIP() << "the sanitizer's allocator does not grow the program break";
#else
    const long long before = advisedBytes();
    std::vector<char*> kept;
    {
        HugePageHeap heap;
        kept = fillHeap(2000, heap); // about 120 MB
        EXPECT_GE(advisedBytes() - before, 64ll << 20);
    }
    for (size_t i = 0; i < kept.size(); ++i)
    {
        ASSERT_EQ(kept[i][0], char(i));
        ASSERT_EQ(kept[i][60 * 1024 - 1], char(i));
        std::free(kept[i]);
    }
    // Back to the usual small steps: a later small allocation works as ever.
    void* small = std::malloc(100);
    EXPECT_NE(small, nullptr);
    std::free(small);
#endif
}
