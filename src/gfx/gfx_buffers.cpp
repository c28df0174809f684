// The shared vertex and index buffer managers and the range operations of the drawables.
#include "gfx/gfx_buffers.h"

#include "gfx/gfx_renderer.h"
#include "renderer/renderer.h"

#include <algorithm>

namespace Tovik {

namespace {
constexpr uint32_t kDefaultCapacity = 0x7FFF;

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

void SortBlocks(std::vector<SGfxFreeBlock>& blocks)
{
    std::sort(blocks.begin(), blocks.end(), [](const SGfxFreeBlock& a, const SGfxFreeBlock& b) {
        return a.Count != b.Count ? a.Count < b.Count : a.Start < b.Start;
    });
}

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

uint32_t PackArgb(const color& c)
{
    return (Component(c.a) << 24) | (Component(c.r) << 16) | (Component(c.g) << 8) | Component(c.b);
}

bool SGfxBufferSlot::AllocateBlock(int32_t count, int32_t& start)
{
    for (size_t i = 0; i < FreeBlocks.size(); ++i) {
        SGfxFreeBlock& block = FreeBlocks[i];
        if (block.Count < count)
            continue;
        start = block.Start;
        block.Start += count;
        block.Count -= count;
        if (block.Count == 0)
            FreeBlocks.erase(FreeBlocks.begin() + long(i));
        SortBlocks(FreeBlocks);
        return true;
    }
    return false;
}

bool SGfxBufferSlot::FreeBlock(int32_t start, int32_t count)
{
    int before = -1, after = -1, seen = 0;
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
        if (before >= 0) {
            FreeBlocks[size_t(before)].Count += FreeBlocks[size_t(after)].Count;
            FreeBlocks.erase(FreeBlocks.begin() + after);
        } else {
            FreeBlocks[size_t(after)].Start -= count;
            FreeBlocks[size_t(after)].Count += count;
        }
    }
    if (before < 0 && after < 0)
        FreeBlocks.push_back({start, count});
    SortBlocks(FreeBlocks);
    return true;
}

bool SGfxBufferSlot::IsWhollyFree() const
{
    return FreeBlocks.size() == 1 && FreeBlocks[0].Count == int32_t(Capacity);
}

CGfxVertexBufferManager::CGfxVertexBufferManager()
{
    m_capacities[GFX_FORMAT_TEX1] = 32767;
    m_capacities[GFX_FORMAT_TEX2] = 4095;
}

bool CGfxVertexBufferManager::Allocate(uint32_t format, uint32_t count, SGfxBufferRange& range)
{
    if (count == 0 || count > 0x7FFFFFFFu)
        return false;
    int firstEmpty = -1;
    for (size_t i = 0; i < m_slots.size(); ++i) {
        SGfxVertexBufferSlot& slot = m_slots[i];
        if (!slot.Buffer) {
            if (firstEmpty < 0)
                firstEmpty = int(i);
            continue;
        }
        int32_t start = 0;
        if (slot.Format == format && slot.AllocateBlock(int32_t(count), start)) {
            range = {start, int32_t(i), int32_t(count), true};
            return true;
        }
    }
    std::shared_ptr<IRenderer> backend = GetLowLevelRenderer();
    if (!backend)
        return false;
    auto found = m_capacities.find(format);
    const uint32_t capacity = found != m_capacities.end() ? found->second : kDefaultCapacity;
    const uint32_t size = std::max(capacity, count);
    std::shared_ptr<IVertexBuffer> buffer = backend->CreateVertexBuffer(format, size);
    if (!buffer)
        return false;
    SGfxVertexBufferSlot slot;
    slot.Buffer = buffer;
    std::shared_ptr<IVertexDef> definition = buffer->GetVertexDef();
    slot.Format = definition ? definition->GetFlags() : format;
    slot.Capacity = buffer->GetCount();
    slot.FreeBlocks.push_back({0, int32_t(slot.Capacity)});
    size_t index = 0;
    if (firstEmpty >= 0) {
        index = size_t(firstEmpty);
        m_slots[index] = std::move(slot);
    } else {
        index = m_slots.size();
        m_slots.push_back(std::move(slot));
    }
    int32_t start = 0;
    if (!m_slots[index].AllocateBlock(int32_t(count), start))
        return false;
    range = {start, int32_t(index), int32_t(count), true};
    return true;
}

void CGfxVertexBufferManager::Free(SGfxBufferRange& range)
{
    if (range.BufferIndex < 0 || size_t(range.BufferIndex) >= m_slots.size() || range.Count <= 0)
        return;
    m_slots[size_t(range.BufferIndex)].FreeBlock(range.Start, range.Count);
}

std::shared_ptr<IVertexBuffer> CGfxVertexBufferManager::GetBuffer(int32_t index) const
{
    if (index < 0 || size_t(index) >= m_slots.size())
        return {};
    return m_slots[size_t(index)].Buffer;
}

void CGfxVertexBufferManager::ReleaseEmptyBuffers()
{
    for (size_t i = m_slots.size(); i-- > 0;)
        if (m_slots[i].Buffer && m_slots[i].IsWhollyFree())
            m_slots[i].Buffer.reset();
}

void CGfxVertexBufferManager::ReleaseAllBuffers()
{
    for (SGfxVertexBufferSlot& slot : m_slots)
        slot.Buffer.reset();
}

void CGfxVertexBufferManager::RecreateBuffers()
{
    std::shared_ptr<IRenderer> backend = GetLowLevelRenderer();
    if (!backend)
        return;
    for (SGfxVertexBufferSlot& slot : m_slots)
        if (slot.Capacity != 0)
            slot.Buffer = backend->CreateVertexBuffer(slot.Format, slot.Capacity);
}

bool CGfxIndexBufferManager::Allocate(uint32_t count, bool is32Bit, SGfxBufferRange& range)
{
    if (count == 0 || count > 0x7FFFFFFFu)
        return false;
    int firstEmpty = -1;
    for (size_t i = 0; i < m_slots.size(); ++i) {
        SGfxIndexBufferSlot& slot = m_slots[i];
        if (!slot.Buffer) {
            if (firstEmpty < 0)
                firstEmpty = int(i);
            continue;
        }
        int32_t start = 0;
        if (slot.Is32Bit == is32Bit && slot.AllocateBlock(int32_t(count), start)) {
            range = {start, int32_t(i), int32_t(count), true};
            return true;
        }
    }
    std::shared_ptr<IRenderer> backend = GetLowLevelRenderer();
    if (!backend)
        return false;
    const uint32_t size = std::max(kDefaultCapacity, count);
    std::shared_ptr<IIndexBuffer> buffer = backend->CreateIndexBuffer(size, is32Bit);
    if (!buffer)
        return false;
    SGfxIndexBufferSlot slot;
    slot.Buffer = buffer;
    slot.Is32Bit = buffer->GetIndexSize() == 4;
    slot.Capacity = buffer->GetCount();
    slot.FreeBlocks.push_back({0, int32_t(slot.Capacity)});
    size_t index = 0;
    if (firstEmpty >= 0) {
        index = size_t(firstEmpty);
        m_slots[index] = std::move(slot);
    } else {
        index = m_slots.size();
        m_slots.push_back(std::move(slot));
    }
    int32_t start = 0;
    if (!m_slots[index].AllocateBlock(int32_t(count), start))
        return false;
    range = {start, int32_t(index), int32_t(count), true};
    return true;
}

void CGfxIndexBufferManager::Free(SGfxBufferRange& range)
{
    if (range.BufferIndex < 0 || size_t(range.BufferIndex) >= m_slots.size() || range.Count <= 0)
        return;
    m_slots[size_t(range.BufferIndex)].FreeBlock(range.Start, range.Count);
}

std::shared_ptr<IIndexBuffer> CGfxIndexBufferManager::GetBuffer(int32_t index) const
{
    if (index < 0 || size_t(index) >= m_slots.size())
        return {};
    return m_slots[size_t(index)].Buffer;
}

void CGfxIndexBufferManager::ReleaseEmptyBuffers()
{
    for (size_t i = m_slots.size(); i-- > 0;)
        if (m_slots[i].Buffer && m_slots[i].IsWhollyFree())
            m_slots[i].Buffer.reset();
}

void CGfxIndexBufferManager::ReleaseAllBuffers()
{
    for (SGfxIndexBufferSlot& slot : m_slots)
        slot.Buffer.reset();
}

void CGfxIndexBufferManager::RecreateBuffers()
{
    std::shared_ptr<IRenderer> backend = GetLowLevelRenderer();
    if (!backend)
        return;
    for (SGfxIndexBufferSlot& slot : m_slots)
        if (slot.Capacity != 0)
            slot.Buffer = backend->CreateIndexBuffer(slot.Capacity, slot.Is32Bit);
}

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

bool AllocateVertices(SGfxBufferRange& range, uint32_t format, uint32_t count)
{
    std::shared_ptr<CGfxVertexBufferManager> manager = GetVertexBufferManager();
    if (!manager)
        return false;
    ReleaseVertices(range);
    return manager->Allocate(format, count, range);
}

bool AllocateIndices(SGfxBufferRange& range, uint32_t count, bool is32Bit)
{
    std::shared_ptr<CGfxIndexBufferManager> manager = GetIndexBufferManager();
    if (!manager)
        return false;
    ReleaseIndices(range);
    return manager->Allocate(count, is32Bit, range);
}

void ReleaseVertices(SGfxBufferRange& range)
{
    if (range.BufferIndex == -1)
        return;
    if (std::shared_ptr<CGfxVertexBufferManager> manager = GetVertexBufferManager())
        manager->Free(range);
    range.BufferIndex = -1;
    range.Start = 0;
    range.Count = 0;
}

void ReleaseIndices(SGfxBufferRange& range)
{
    if (range.BufferIndex == -1)
        return;
    if (std::shared_ptr<CGfxIndexBufferManager> manager = GetIndexBufferManager())
        manager->Free(range);
    range.BufferIndex = -1;
    range.Start = 0;
    range.Count = 0;
}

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

bool WriteVertices(const SGfxBufferRange& range, uint32_t offset, uint32_t count, const void* data)
{
    std::shared_ptr<IVertexBuffer> buffer = GetVertexBuffer(range);
    if (!buffer || range.Start < 0 || offset + uint64_t(count) > uint64_t(range.Count))
        return false;
    return buffer->Write(uint32_t(range.Start) + offset, count, data);
}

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

std::shared_ptr<IVertexDef> GetVertexDef(const SGfxBufferRange& range)
{
    std::shared_ptr<IVertexBuffer> buffer = GetVertexBuffer(range);
    return buffer ? buffer->GetVertexDef() : nullptr;
}

} // namespace Tovik
