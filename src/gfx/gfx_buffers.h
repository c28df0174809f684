// Shared vertex and index buffers of the drawables: the managers that hand out ranges of a few large
// renderer buffers (best-fit free lists, merging of freed neighbours), the range handle and its operations.
#pragma once

#include "core/math_types.h"

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

namespace Tovik {

class IVertexBuffer;
class IIndexBuffer;
class IVertexDef;

// Vertex formats of the drawables.
enum : uint32_t {
    GFX_FORMAT_COLOR = 0x05, // position, diffuse: 16 bytes
    GFX_FORMAT_TEX1 = 0x15,  // position, diffuse, one UV set: 24 bytes
    GFX_FORMAT_TEX2 = 0x25,  // position, diffuse, two UV sets: 32 bytes
};

// A colour with components 0..1 as a 32-bit ARGB word, each component x 255 truncated toward zero.
uint32_t PackArgb(const color& c);

struct SGfxBufferRange {
    int32_t Start = -1;
    int32_t BufferIndex = -1;
    int32_t Count = -1;
    bool Dirty = true;
};

struct SGfxFreeBlock {
    int32_t Start = 0;
    int32_t Count = 0;
};

// The free list of one buffer.
struct SGfxBufferSlot {
    uint32_t Capacity = 0;
    std::vector<SGfxFreeBlock> FreeBlocks;

    bool AllocateBlock(int32_t count, int32_t& start);
    bool FreeBlock(int32_t start, int32_t count);
    bool IsWhollyFree() const;
};

struct SGfxVertexBufferSlot : SGfxBufferSlot {
    std::shared_ptr<IVertexBuffer> Buffer;
    uint32_t Format = 0;
};

struct SGfxIndexBufferSlot : SGfxBufferSlot {
    std::shared_ptr<IIndexBuffer> Buffer;
    bool Is32Bit = false;
};

class CGfxVertexBufferManager {
public:
    CGfxVertexBufferManager();

    bool Allocate(uint32_t format, uint32_t count, SGfxBufferRange& range);
    void Free(SGfxBufferRange& range);
    std::shared_ptr<IVertexBuffer> GetBuffer(int32_t index) const;
    void ReleaseEmptyBuffers();
    void ReleaseAllBuffers();
    void RecreateBuffers();

    const std::vector<SGfxVertexBufferSlot>& GetSlots() const { return m_slots; }

private:
    std::vector<SGfxVertexBufferSlot> m_slots;
    std::map<uint32_t, uint32_t> m_capacities;
};

class CGfxIndexBufferManager {
public:
    bool Allocate(uint32_t count, bool is32Bit, SGfxBufferRange& range);
    void Free(SGfxBufferRange& range);
    std::shared_ptr<IIndexBuffer> GetBuffer(int32_t index) const;
    void ReleaseEmptyBuffers();
    void ReleaseAllBuffers();
    void RecreateBuffers();

    const std::vector<SGfxIndexBufferSlot>& GetSlots() const { return m_slots; }

private:
    std::vector<SGfxIndexBufferSlot> m_slots;
};

void SetVertexBufferManager(const std::shared_ptr<CGfxVertexBufferManager>& manager);
void SetIndexBufferManager(const std::shared_ptr<CGfxIndexBufferManager>& manager);
std::shared_ptr<CGfxVertexBufferManager> GetVertexBufferManager();
std::shared_ptr<CGfxIndexBufferManager> GetIndexBufferManager();

// Range operations; each does nothing (or answers false or empty) without a manager.
bool AllocateVertices(SGfxBufferRange& range, uint32_t format, uint32_t count);
bool AllocateIndices(SGfxBufferRange& range, uint32_t count, bool is32Bit);
void ReleaseVertices(SGfxBufferRange& range);
void ReleaseIndices(SGfxBufferRange& range);
bool HasVertexBuffer(const SGfxBufferRange& range);
bool HasIndexBuffer(const SGfxBufferRange& range);
std::shared_ptr<IVertexBuffer> GetVertexBuffer(const SGfxBufferRange& range);
std::shared_ptr<IIndexBuffer> GetIndexBuffer(const SGfxBufferRange& range);
bool WriteVertices(const SGfxBufferRange& range, uint32_t offset, uint32_t count, const void* data);
// 16-bit indices into a 16-bit range; WriteIndices32 for ranges of 32-bit indices.
bool WriteIndices(const SGfxBufferRange& range, uint32_t offset, uint32_t count, const uint16_t* data);
bool WriteIndices32(const SGfxBufferRange& range, uint32_t offset, uint32_t count, const uint32_t* data);
std::shared_ptr<IVertexDef> GetVertexDef(const SGfxBufferRange& range);
inline void MarkDirty(SGfxBufferRange& range)
{
    range.Dirty = true;
}
inline void ClearDirty(SGfxBufferRange& range)
{
    range.Dirty = false;
}
inline bool IsDirty(const SGfxBufferRange& range)
{
    return range.Dirty;
}
inline int32_t GetStart(const SGfxBufferRange& range)
{
    return range.Start;
}

} // namespace Tovik
