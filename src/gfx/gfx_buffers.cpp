// The shared vertex and index buffer managers and the range operations of the drawables.
#include "gfx/gfx_buffers.h"

#include "gfx/gfx_renderer.h"
#include "renderer/renderer.h"

#include <algorithm>

namespace Tovik {

namespace {
// Counted in elements, not bytes: the vertex capacity for formats without an entry in
// m_capacities, and the smallest index buffer that is created.
constexpr uint32_t kDefaultCapacity = 0x7FFF;

// The reference is weak, so it does not keep the manager alive. Once the owner drops the manager,
// lock() gives null and the range operations find no manager.
std::weak_ptr<CGfxVertexBufferManager>& VertexManagerRef()
{
    static std::weak_ptr<CGfxVertexBufferManager> manager;
    return manager;
}

std::weak_ptr<CGfxIndexBufferManager>& IndexManagerRef()
{
    static std::weak_ptr<CGfxIndexBufferManager> manager;
    return manager;
}

// Ordering by size makes the first block that fits in AllocateBlock also the smallest that fits;
// equal sizes go by the lower start. The list has to be sorted again after each change of a block.
void SortBlocks(std::vector<SGfxFreeBlock>& blocks)
{
    std::sort(blocks.begin(), blocks.end(), [](const SGfxFreeBlock& a, const SGfxFreeBlock& b) {
        return a.Count != b.Count ? a.Count < b.Count : a.Start < b.Start;
    });
}

// The negated comparison also catches NaN, which, like a negative value, must not reach the cast
// to unsigned. For example 0.5 gives 127.5 and so 127, and anything from 1.0 up gives 255.
uint32_t Component(float value)
{
    const float scaled = value * 255.0f;
    if (!(scaled > 0.0f))
        return 0;
    if (scaled >= 255.0f)
        return 255;
    return uint32_t(scaled);
}
} // namespace

// Alpha takes the top byte, then red, green and blue, so opaque red is 0xFFFF0000.
uint32_t PackArgb(const color& c)
{
    return (Component(c.a) << 24) | (Component(c.r) << 16) | (Component(c.g) << 8) | Component(c.b);
}

// Takes the range from the front of the smallest block that is large enough. With free blocks
// {100, 10} and {0, 50} (start, count), a request for 20 skips the first, returns start 0 and
// leaves {20, 30}. When no block fits, start and the list stay unchanged.
bool SGfxBufferSlot::AllocateBlock(int32_t count, int32_t& start)
{
    for (size_t i = 0; i < FreeBlocks.size(); ++i) {
        SGfxFreeBlock& block = FreeBlocks[i];
        if (block.Count < count)
            continue;
        start = block.Start;
        block.Start += count;
        block.Count -= count;
        // Used-up blocks are removed so that the list holds no empty entries. The erase ends the
        // validity of the reference `block`, which must not be used after it.
        if (block.Count == 0)
            FreeBlocks.erase(FreeBlocks.begin() + long(i));
        SortBlocks(FreeBlocks);
        return true;
    }
    return false;
}

// The caller must pass a range exactly as it was handed out, and once only, since overlaps with
// free blocks are not checked. With {0, 10} and {30, 5} free, returning start 10, count 20 grows
// the first block to 30 and then joins the second, leaving {0, 35}.
bool SGfxBufferSlot::FreeBlock(int32_t start, int32_t count)
{
    int before = -1, after = -1, seen = 0;
    // At most one free block can end where the range starts and one can start where it ends, so
    // the search stops after two finds.
    for (size_t i = 0; i < FreeBlocks.size() && seen < 2; ++i) {
        if (FreeBlocks[i].Start == start + count) {
            after = int(i);
            ++seen;
        } else if (FreeBlocks[i].Start + FreeBlocks[i].Count == start) {
            before = int(i);
            ++seen;
        }
    }
    if (before >= 0)
        FreeBlocks[size_t(before)].Count += count;
    if (after >= 0) {
        // When both neighbours are free, the one before takes over the one after as well. The
        // erase comes last because it shifts the indices behind it.
        if (before >= 0) {
            FreeBlocks[size_t(before)].Count += FreeBlocks[size_t(after)].Count;
            FreeBlocks.erase(FreeBlocks.begin() + after);
        } else {
            // With just the following block free, that block is stretched backwards to cover the
            // range.
            FreeBlocks[size_t(after)].Start -= count;
            FreeBlocks[size_t(after)].Count += count;
        }
    }
    if (before < 0 && after < 0)
        FreeBlocks.push_back({start, count});
    SortBlocks(FreeBlocks);
    return true;
}

// One block of full size is enough as a test because FreeBlock joins neighbours on each return. A
// buffer in full use has an empty list and answers false.
bool SGfxBufferSlot::IsWhollyFree() const
{
    return FreeBlocks.size() == 1 && FreeBlocks[0].Count == int32_t(Capacity);
}

// The steps both managers share, over their own kind of slot (a vertex or an index buffer slot).
namespace {
// Looks for room in an existing buffer that `fits`; notes the first released slot on the way.
template <class Slot, class Fits>
bool AllocateInSlots(std::vector<Slot>& slots, uint32_t count, Fits fits, SGfxBufferRange& range,
                     int& firstEmpty)
{
    firstEmpty = -1;
    for (size_t i = 0; i < slots.size(); ++i) {
        Slot& slot = slots[i];
        // A released slot has no buffer but keeps its place in the vector, so it is passed over
        // here and offered for reuse.
        if (!slot.Buffer) {
            if (firstEmpty < 0)
                firstEmpty = int(i);
            continue;
        }
        int32_t start = 0;
        // The kind is tested first because AllocateBlock changes the free list as soon as it
        // succeeds.
        if (fits(slot) && slot.AllocateBlock(int32_t(count), start)) {
            // The range remembers the slot by its index and starts out dirty, as nothing has been
            // written to it yet.
            range = {start, int32_t(i), int32_t(count), true};
            return true;
        }
    }
    return false;
}

// Puts a fresh slot in the first released place (or at the end) and takes the range from it.
template <class Slot>
bool AllocateInNewSlot(std::vector<Slot>& slots, Slot slot, int firstEmpty, uint32_t count,
                       SGfxBufferRange& range)
{
    // A new buffer begins as a single free block that spans its whole capacity.
    slot.FreeBlocks.push_back({0, int32_t(slot.Capacity)});
    size_t index = 0;
    // Filling a released place leaves the other slots at their indices, which live ranges hold in
    // BufferIndex. For the same reason slots are not erased from the vector.
    if (firstEmpty >= 0) {
        index = size_t(firstEmpty);
        slots[index] = std::move(slot);
    } else {
        index = slots.size();
        slots.push_back(std::move(slot));
    }
    int32_t start = 0;
    // This fails when the renderer made a buffer smaller than the request.
    if (!slots[index].AllocateBlock(int32_t(count), start))
        return false;
    range = {start, int32_t(index), int32_t(count), true};
    return true;
}

template <class Slot> void FreeInSlots(std::vector<Slot>& slots, const SGfxBufferRange& range)
{
    // A range that was never allocated has index -1 and is ignored here. The range itself is not
    // reset; ReleaseRange does that.
    if (range.BufferIndex < 0 || size_t(range.BufferIndex) >= slots.size() || range.Count <= 0)
        return;
    slots[size_t(range.BufferIndex)].FreeBlock(range.Start, range.Count);
}

// The answer is also null for a slot whose buffer has been released, so callers have to test it
// even for a valid index.
template <class Slot> decltype(Slot::Buffer) SlotBuffer(const std::vector<Slot>& slots, int32_t index)
{
    if (index < 0 || size_t(index) >= slots.size())
        return {};
    return slots[size_t(index)].Buffer;
}

template <class Slot> void ReleaseEmptySlots(std::vector<Slot>& slots)
{
    // Only the buffer goes: the slot, its capacity and its free list stay, so the indices of other
    // ranges remain right. The decrement inside the condition lets the unsigned index reach 0
    // without wrapping.
    for (size_t i = slots.size(); i-- > 0;)
        if (slots[i].Buffer && slots[i].IsWhollyFree())
            slots[i].Buffer.reset();
}

template <class Slot> void ReleaseAllSlots(std::vector<Slot>& slots)
{
    // The free lists are kept, so ranges in use still name their places once RecreateSlots has put
    // new buffers behind them.
    for (Slot& slot : slots)
        slot.Buffer.reset();
}

// Creates the buffer of every slot that once had one again, with `create(backend, slot)`.
template <class Slot, class Create> void RecreateSlots(std::vector<Slot>& slots, Create create)
{
    std::shared_ptr<IRenderer> backend = GetLowLevelRenderer();
    if (!backend)
        return;
    // The stored capacity gives the new buffer its old size, so existing starts and counts still
    // fit. Slots emptied by ReleaseEmptySlots get a buffer again too. Nothing is written to the
    // new buffers here.
    for (Slot& slot : slots)
        if (slot.Capacity != 0)
            slot.Buffer = create(*backend, slot);
}
} // namespace

// Capacities are in vertices. Formats not listed here fall back to kDefaultCapacity.
CGfxVertexBufferManager::CGfxVertexBufferManager()
{
    m_capacities[GFX_FORMAT_TEX1] = 32767;
    m_capacities[GFX_FORMAT_TEX2] = 4095;
}

// Existing buffers of the same format are tried first, and a new one is created only when none has
// room. Counts above 0x7FFFFFFF are refused because ranges and free blocks use int32_t.
bool CGfxVertexBufferManager::Allocate(uint32_t format, uint32_t count, SGfxBufferRange& range)
{
    if (count == 0 || count > 0x7FFFFFFFu)
        return false;
    int firstEmpty = -1;
    auto fits = [format](const SGfxVertexBufferSlot& slot) { return slot.Format == format; };
    if (AllocateInSlots(m_slots, count, fits, range, firstEmpty))
        return true;
    std::shared_ptr<IRenderer> backend = GetLowLevelRenderer();
    if (!backend)
        return false;
    auto found = m_capacities.find(format);
    const uint32_t capacity = found != m_capacities.end() ? found->second : kDefaultCapacity;
    // A request larger than the usual capacity gets a buffer of its own size: 5000 vertices of
    // GFX_FORMAT_TEX2 give max(4095, 5000) = 5000.
    const uint32_t size = std::max(capacity, count);
    std::shared_ptr<IVertexBuffer> buffer = backend->CreateVertexBuffer(format, size);
    if (!buffer)
        return false;
    SGfxVertexBufferSlot slot;
    slot.Buffer = buffer;
    std::shared_ptr<IVertexDef> definition = buffer->GetVertexDef();
    // Format and capacity are read back from the buffer, so later matches and the free list go by
    // what the renderer really made. The requested format is used only when there is no vertex
    // definition.
    slot.Format = definition ? definition->GetFlags() : format;
    slot.Capacity = buffer->GetCount();
    return AllocateInNewSlot(m_slots, std::move(slot), firstEmpty, count, range);
}

void CGfxVertexBufferManager::Free(SGfxBufferRange& range)
{
    FreeInSlots(m_slots, range);
}

std::shared_ptr<IVertexBuffer> CGfxVertexBufferManager::GetBuffer(int32_t index) const
{
    return SlotBuffer(m_slots, index);
}

void CGfxVertexBufferManager::ReleaseEmptyBuffers()
{
    ReleaseEmptySlots(m_slots);
}

void CGfxVertexBufferManager::ReleaseAllBuffers()
{
    ReleaseAllSlots(m_slots);
}

void CGfxVertexBufferManager::RecreateBuffers()
{
    RecreateSlots(m_slots, [](IRenderer& backend, const SGfxVertexBufferSlot& slot) {
        return backend.CreateVertexBuffer(slot.Format, slot.Capacity);
    });
}

// Works like the vertex version, with the index width in place of the format: 16-bit and 32-bit
// indices do not share a buffer.
bool CGfxIndexBufferManager::Allocate(uint32_t count, bool is32Bit, SGfxBufferRange& range)
{
    if (count == 0 || count > 0x7FFFFFFFu)
        return false;
    int firstEmpty = -1;
    auto fits = [is32Bit](const SGfxIndexBufferSlot& slot) { return slot.Is32Bit == is32Bit; };
    if (AllocateInSlots(m_slots, count, fits, range, firstEmpty))
        return true;
    std::shared_ptr<IRenderer> backend = GetLowLevelRenderer();
    if (!backend)
        return false;
    const uint32_t size = std::max(kDefaultCapacity, count);
    std::shared_ptr<IIndexBuffer> buffer = backend->CreateIndexBuffer(size, is32Bit);
    if (!buffer)
        return false;
    SGfxIndexBufferSlot slot;
    slot.Buffer = buffer;
    // An index size of 4 bytes marks the slot as 32-bit, whatever width was asked for.
    slot.Is32Bit = buffer->GetIndexSize() == 4;
    slot.Capacity = buffer->GetCount();
    return AllocateInNewSlot(m_slots, std::move(slot), firstEmpty, count, range);
}

void CGfxIndexBufferManager::Free(SGfxBufferRange& range)
{
    FreeInSlots(m_slots, range);
}

std::shared_ptr<IIndexBuffer> CGfxIndexBufferManager::GetBuffer(int32_t index) const
{
    return SlotBuffer(m_slots, index);
}

void CGfxIndexBufferManager::ReleaseEmptyBuffers()
{
    ReleaseEmptySlots(m_slots);
}

void CGfxIndexBufferManager::ReleaseAllBuffers()
{
    ReleaseAllSlots(m_slots);
}

void CGfxIndexBufferManager::RecreateBuffers()
{
    RecreateSlots(m_slots, [](IRenderer& backend, const SGfxIndexBufferSlot& slot) {
        return backend.CreateIndexBuffer(slot.Capacity, slot.Is32Bit);
    });
}

// Only a weak reference is kept, so the caller must hold on to the manager for as long as ranges
// are used.
void SetVertexBufferManager(const std::shared_ptr<CGfxVertexBufferManager>& manager)
{
    VertexManagerRef() = manager;
}

void SetIndexBufferManager(const std::shared_ptr<CGfxIndexBufferManager>& manager)
{
    IndexManagerRef() = manager;
}

std::shared_ptr<CGfxVertexBufferManager> GetVertexBufferManager()
{
    return VertexManagerRef().lock();
}

std::shared_ptr<CGfxIndexBufferManager> GetIndexBufferManager()
{
    return IndexManagerRef().lock();
}

// Without a manager the old range is left as it is. Otherwise it is released first, so its room
// can serve the new request; its contents are not carried over, and if the allocation then fails
// the range ends up empty.
bool AllocateVertices(SGfxBufferRange& range, uint32_t format, uint32_t count)
{
    std::shared_ptr<CGfxVertexBufferManager> manager = GetVertexBufferManager();
    if (!manager)
        return false;
    ReleaseVertices(range);
    return manager->Allocate(format, count, range);
}

// Follows the same order as AllocateVertices: manager check, release, then the new allocation.
bool AllocateIndices(SGfxBufferRange& range, uint32_t count, bool is32Bit)
{
    std::shared_ptr<CGfxIndexBufferManager> manager = GetIndexBufferManager();
    if (!manager)
        return false;
    ReleaseIndices(range);
    return manager->Allocate(count, is32Bit, range);
}

namespace {
// Hands a range back to its manager (when there is one) and leaves the range empty.
template <class Manager> void ReleaseRange(SGfxBufferRange& range, std::shared_ptr<Manager> (*getManager)())
{
    // Index -1 marks an empty range. Since the index is set to -1 below, releasing twice does not
    // put the same block on the free list twice.
    if (range.BufferIndex == -1)
        return;
    if (std::shared_ptr<Manager> manager = getManager())
        manager->Free(range);
    // The fields are reset even when the manager is already gone, so the range cannot point into a
    // later manager's buffers.
    range.BufferIndex = -1;
    range.Start = 0;
    range.Count = 0;
}
} // namespace

void ReleaseVertices(SGfxBufferRange& range)
{
    ReleaseRange(range, &GetVertexBufferManager);
}

void ReleaseIndices(SGfxBufferRange& range)
{
    ReleaseRange(range, &GetIndexBufferManager);
}

// False for an empty range, without a manager, and while the slot's buffer is released.
bool HasVertexBuffer(const SGfxBufferRange& range)
{
    return GetVertexBuffer(range) != nullptr;
}

bool HasIndexBuffer(const SGfxBufferRange& range)
{
    return GetIndexBuffer(range) != nullptr;
}

std::shared_ptr<IVertexBuffer> GetVertexBuffer(const SGfxBufferRange& range)
{
    std::shared_ptr<CGfxVertexBufferManager> manager = GetVertexBufferManager();
    return manager ? manager->GetBuffer(range.BufferIndex) : nullptr;
}

std::shared_ptr<IIndexBuffer> GetIndexBuffer(const SGfxBufferRange& range)
{
    std::shared_ptr<CGfxIndexBufferManager> manager = GetIndexBufferManager();
    return manager ? manager->GetBuffer(range.BufferIndex) : nullptr;
}

// The offset counts from the start of the range, which is added only for the call on the shared
// buffer. The limit keeps a write out of neighbouring ranges: with Count 100, offset 90 and count
// 10 pass, but count 11 is refused.
bool WriteVertices(const SGfxBufferRange& range, uint32_t offset, uint32_t count, const void* data)
{
    std::shared_ptr<IVertexBuffer> buffer = GetVertexBuffer(range);
    // The sum is taken in 64 bits so that a large offset plus count cannot wrap round and pass the
    // test.
    if (!buffer || range.Start < 0 || offset + uint64_t(count) > uint64_t(range.Count))
        return false;
    return buffer->Write(uint32_t(range.Start) + offset, count, data);
}

// Offset and count are in indices, not bytes, with the same limits as WriteVertices.
bool WriteIndices(const SGfxBufferRange& range, uint32_t offset, uint32_t count, const uint16_t* data)
{
    std::shared_ptr<IIndexBuffer> buffer = GetIndexBuffer(range);
    if (!buffer || range.Start < 0 || offset + uint64_t(count) > uint64_t(range.Count))
        return false;
    return buffer->Write16(uint32_t(range.Start) + offset, count, data);
}

bool WriteIndices32(const SGfxBufferRange& range, uint32_t offset, uint32_t count, const uint32_t* data)
{
    std::shared_ptr<IIndexBuffer> buffer = GetIndexBuffer(range);
    if (!buffer || range.Start < 0 || offset + uint64_t(count) > uint64_t(range.Count))
        return false;
    return buffer->Write32(uint32_t(range.Start) + offset, count, data);
}

// The definition comes from the shared buffer, so ranges in the same buffer have the same one; it
// is null when there is no buffer.
std::shared_ptr<IVertexDef> GetVertexDef(const SGfxBufferRange& range)
{
    std::shared_ptr<IVertexBuffer> buffer = GetVertexBuffer(range);
    return buffer ? buffer->GetVertexDef() : nullptr;
}

} // namespace Tovik
