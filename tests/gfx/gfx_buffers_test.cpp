// The shared vertex and index buffer managers: best fit, merging, empty-buffer release, slot reuse and
// re-creation after a backend switch.
#include "gfx_test_support.h"

#include "gfx/gfx_buffers.h"

using namespace Tovik;
using namespace TovikTest;

TEST(GfxFreeList, BestFitTakesTheSmallestBlockThenTheLowestStart)
{
    SGfxBufferSlot slot;
    slot.Capacity = 100;
    slot.FreeBlocks = {{50, 6}, {80, 6}, {0, 10}}; // kept sorted by count, then start
    int32_t start = -1;
    // Both blocks of 6 fit better than the block of 10, and the one at 50 starts lower. Taking 5
    // leaves a single element at 55, too small for the next request, which fills the block at 80
    // exactly.
    ASSERT_TRUE(slot.AllocateBlock(5, start));
    EXPECT_EQ(start, 50);
    ASSERT_TRUE(slot.AllocateBlock(6, start));
    EXPECT_EQ(start, 80);
    // The largest free block holds 10, so a request for 11 fails.
    EXPECT_FALSE(slot.AllocateBlock(11, start));
}

TEST(GfxFreeList, FreedNeighboursMergeBackIntoOneBlock)
{
    SGfxBufferSlot slot;
    slot.Capacity = 30;
    slot.FreeBlocks = {{0, 30}};
    int32_t a = 0, b = 0, c = 0;
    ASSERT_TRUE(slot.AllocateBlock(10, a));
    ASSERT_TRUE(slot.AllocateBlock(10, b));
    ASSERT_TRUE(slot.AllocateBlock(10, c));
    EXPECT_TRUE(slot.FreeBlocks.empty());
    // The blocks are freed out of order, so merging has to work in both directions: a joins the
    // free block after it, and c later joins the one before it.
    slot.FreeBlock(b, 10);
    slot.FreeBlock(a, 10);
    ASSERT_EQ(slot.FreeBlocks.size(), 1u);
    EXPECT_EQ(slot.FreeBlocks[0].Start, 0);
    EXPECT_EQ(slot.FreeBlocks[0].Count, 20);
    slot.FreeBlock(c, 10);
    EXPECT_TRUE(slot.IsWhollyFree());
}

TEST_F(GfxFixture, RangesShareBuffersByFormatOnly)
{
    SGfxBufferRange a, b, c;
    ASSERT_TRUE(AllocateVertices(a, GFX_FORMAT_TEX1, 6));
    ASSERT_TRUE(AllocateVertices(b, GFX_FORMAT_TEX1, 6));
    ASSERT_TRUE(AllocateVertices(c, GFX_FORMAT_COLOR, 6));
    EXPECT_EQ(a.BufferIndex, b.BufferIndex);
    // The second range follows the six vertices of the first in the same buffer.
    EXPECT_EQ(b.Start, 6);
    EXPECT_NE(c.BufferIndex, a.BufferIndex);
    EXPECT_TRUE(a.Dirty);
    EXPECT_EQ(GetVertexBuffer(a)->GetCount(), 32767u);
    EXPECT_EQ(GetVertexBuffer(c)->GetCount(), 32767u);
    SGfxBufferRange wide;
    ASSERT_TRUE(AllocateVertices(wide, GFX_FORMAT_TEX2, 1));
    // A request for one vertex still creates a buffer of the full standard size for its format.
    EXPECT_EQ(GetVertexBuffer(wide)->GetCount(), 4095u);
}

TEST_F(GfxFixture, LargeRequestGetsABufferOfExactlyItsSize)
{
    SGfxBufferRange big;
    // 40000 vertices exceed the standard 32767, so the range gets a buffer of its own.
    ASSERT_TRUE(AllocateVertices(big, GFX_FORMAT_TEX1, 40000));
    EXPECT_EQ(big.Start, 0);
    EXPECT_EQ(GetVertexBuffer(big)->GetCount(), 40000u);
}

TEST_F(GfxFixture, EmptyBufferIsDroppedAndItsSlotReused)
{
    SGfxBufferRange a;
    ASSERT_TRUE(AllocateVertices(a, GFX_FORMAT_TEX1, 6));
    ASSERT_EQ(a.BufferIndex, 0);
    ReleaseVertices(a);
    // The index of -1 marks the range as unallocated, which is what makes a repeated release
    // harmless.
    EXPECT_EQ(a.BufferIndex, -1);
    ReleaseVertices(a); // a second release changes nothing
    renderer->ReleaseFreeBuffers(false);
    EXPECT_EQ(GetVertexBufferManager()->GetBuffer(0), nullptr);
    SGfxBufferRange b;
    ASSERT_TRUE(AllocateVertices(b, GFX_FORMAT_COLOR, 4));
    // The emptied slot keeps its number and can take a buffer of another format, so the list does
    // not grow.
    EXPECT_EQ(b.BufferIndex, 0);
    EXPECT_EQ(GetVertexBufferManager()->GetSlots().size(), 1u);
}

TEST_F(GfxFixture, WritesStayInsideTheRange)
{
    SGfxBufferRange range;
    ASSERT_TRUE(AllocateVertices(range, GFX_FORMAT_COLOR, 2));
    const float data[12] = {};
    EXPECT_TRUE(WriteVertices(range, 0, 2, data));
    // Offset 1 plus 2 vertices would end at 3, past the range of 2. The index write below fails
    // likewise, since 2 + 2 is more than 3.
    EXPECT_FALSE(WriteVertices(range, 1, 2, data));
    SGfxBufferRange indices;
    ASSERT_TRUE(AllocateIndices(indices, 3, false));
    const uint16_t values[3] = {0, 1, 2};
    EXPECT_TRUE(WriteIndices(indices, 0, 3, values));
    EXPECT_FALSE(WriteIndices(indices, 2, 2, values));
}

TEST_F(GfxFixture, WithoutManagersRangeOperationsFail)
{
    renderer->Shutdown();
    renderer.reset();
    SGfxBufferRange range;
    EXPECT_FALSE(AllocateVertices(range, GFX_FORMAT_TEX1, 6));
    EXPECT_FALSE(HasVertexBuffer(range));
    // Even a write of no vertices reports failure here.
    EXPECT_FALSE(WriteVertices(range, 0, 0, nullptr));
}

TEST(GfxPacking, ComponentsTruncateTowardZero)
{
    // 0.5 times 255 is 127.5 and becomes 0x7F. Alpha is given last but packed into the top byte.
    EXPECT_EQ(PackArgb({1.0f, 0.5f, 0.0f, 1.0f}), 0xFFFF7F00u);
    EXPECT_EQ(PackArgb({0.0f, 0.0f, 1.0f, 0.0f}), 0x000000FFu);
}
