// The heap keeps what a frame freed for the next frame's allocations of the same size.
#include "platform/heap_reuse.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <malloc.h>

namespace Tovik {
namespace {

// Under AddressSanitizer its own allocator serves malloc and free, and the C library's heap that mallinfo2
// reports stays empty: there is nothing to measure.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitizerHeap = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kSanitizerHeap = true;
#else
constexpr bool kSanitizerHeap = false;
#endif
#else
constexpr bool kSanitizerHeap = false;
#endif

// A block the size of a busy frame's scene, touched as the rasteriser touches it.
void* TouchedBlock(size_t bytes)
{
    void* block = std::malloc(bytes);
    if (block)
        std::memset(block, 0x5A, bytes);
    return block;
}

TEST(HeapReuse, AFreedFrameBlockStaysInTheHeapForTheNextFrame)
{
    if (kSanitizerHeap)
        GTEST_SKIP() << "the sanitizer's allocator stands in for the C library's heap";
    KeepFreedHeapForReuse();
    KeepFreedHeapForReuse(); // a second call changes nothing
    constexpr size_t kBlock = size_t(4) << 20;
    static_assert(kBlock < kHeapMappedFrom && kBlock < kHeapKeptFree);
    std::free(TouchedBlock(kBlock));
    const struct mallinfo2 afterFirst = mallinfo2();
    // Still the process's: neither unmapped nor trimmed from the heap's top.
    EXPECT_GE(afterFirst.fordblks, kBlock);
    void* second = TouchedBlock(kBlock);
    ASSERT_NE(second, nullptr);
    const struct mallinfo2 duringSecond = mallinfo2();
    std::free(second);
    // The second frame's block came from what the first one freed: the heap did not grow for it.
    EXPECT_EQ(duringSecond.arena, afterFirst.arena);
    EXPECT_EQ(duringSecond.hblkhd, afterFirst.hblkhd);
}

} // namespace
} // namespace Tovik
