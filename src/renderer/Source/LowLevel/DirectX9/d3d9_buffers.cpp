// The Direct3D 9 backend's vertex definitions, vertex buffers and index buffers.
#include "renderer/Source/LowLevel/DirectX9/d3d9_buffers.h"

#include "renderer/Source/LowLevel/DirectX9/d3d9_base_renderer.h"

#include <cstring>

namespace Tovik {

using namespace D3D9;

// Turns vertex flags into a Direct3D format code and manages vertex and index buffers on the
// current renderer's device. A buffer is filled by Create and then Write, or by Lock, direct
// writing and Unlock. Create and Release report each buffer to the renderer's accounting, once
// when it is made and once when it goes. Range and size checks are done in 64 bits before Direct3D
// is called, and failures come back as false or null.
cD3D9VertexDef::cD3D9VertexDef(uint32_t flags) : cVertexDef(flags)
{
    if (flags & VERTEX_POSITION)
        m_fvf |= FVF_XYZ;
    if (flags & VERTEX_NORMAL)
        m_fvf |= FVF_NORMAL;
    if (flags & VERTEX_DIFFUSE)
        m_fvf |= FVF_DIFFUSE;
    if (flags & VERTEX_SPECULAR)
        m_fvf |= FVF_SPECULAR;
    // The texture part is a masked value with exclusive settings, so it is compared as a whole and
    // not bit by bit. Any other value adds no texture coordinates to the format.
    if ((flags & VERTEX_TEX_MASK) == VERTEX_TEX1)
        m_fvf |= FVF_TEX1;
    else if ((flags & VERTEX_TEX_MASK) == VERTEX_TEX2)
        m_fvf |= FVF_TEX2;
}

bool cD3D9VertexDef::Apply()
{
    cD3D9BaseRenderer* r = GetCurrentD3D9Renderer();
    if (!r || !r->GetDevice())
        return false;
    return r->CheckDXCall(r->GetDevice()->SetFVF(m_fvf), __FILE__, __func__, __LINE__);
}

// ---- vertex buffer ----

cD3D9VertexBuffer::~cD3D9VertexBuffer()
{
    // Release goes first so that the accounting call inside it still sees the definition, and with
    // it the stride.
    Release();
    m_definition.reset();
}

bool cD3D9VertexBuffer::Create(const std::shared_ptr<IVertexDef>& definition, uint32_t count)
{
    cD3D9BaseRenderer* r = GetCurrentD3D9Renderer();
    // An existing buffer is refused, not replaced: call Release before creating again.
    if (!r || !r->GetDevice() || m_buffer || !definition)
        return false;
    auto* def = dynamic_cast<cD3D9VertexDef*>(definition.get());
    // The 64-bit product keeps the limit honest: 200,000,000 vertices of 32 bytes are
    // 6,400,000,000 bytes, which 32 bits would wrap to 2,105,032,704, just under the limit.
    uint64_t bytes = uint64_t(count) * definition->GetStride();
    if (!def || bytes == 0 || bytes > 0x7FFFFFFF)
        return false;
    // Write-only memory must not be read through a locked pointer. Without hardware vertex
    // processing the buffer must be marked for software processing.
    uint32_t usage =
        USAGE_WRITEONLY | (r->HasHardwareTnL() ? 0u : static_cast<uint32_t>(USAGE_SOFTWAREPROCESSING));
    // The managed pool keeps a system-memory copy, so the contents survive a device reset without
    // being written again.
    if (r->GetDevice()->CreateVertexBuffer(static_cast<uint32_t>(bytes), usage, def->GetFvf(), POOL_MANAGED,
                                           &m_buffer, nullptr) < 0) {
        m_buffer = nullptr;
        return false;
    }
    // Definition and count are set before the accounting call, which receives this object and can
    // ask for its size.
    m_definition = definition;
    m_count = count;
    r->AccountVertexBuffer(this, false);
    return true;
}

void cD3D9VertexBuffer::Release()
{
    if (m_buffer) {
        m_buffer->Release();
        m_buffer = nullptr;
        // The buffer can outlive the renderer; the COM reference is still released and just the
        // accounting is skipped.
        if (cD3D9BaseRenderer* r = GetCurrentD3D9Renderer())
            r->AccountVertexBuffer(this, true);
    }
    // Cleared after the accounting so that the old count was still readable there. The definition
    // stays, so GetStride keeps answering after a release.
    m_count = 0;
}

void* cD3D9VertexBuffer::Lock(uint32_t first, uint32_t count)
{
    // Adding in 64 bits stops a wrap: first 0xFFFFFFFF with count 2 would give 1 in 32 bits and
    // pass.
    if (!m_buffer || uint64_t(first) + count > m_count)
        return nullptr;
    uint32_t stride = GetStride();
    void* data = nullptr;
    // Direct3D takes bytes: first 10, count 4 and stride 32 lock 128 bytes at offset 320. The
    // products fit 32 bits because Create limited the whole buffer.
    if (m_buffer->Lock(first * stride, count * stride, &data, 0) < 0)
        return nullptr;
    return data;
}

bool cD3D9VertexBuffer::Write(uint32_t first, uint32_t count, const void* data)
{
    if (!data)
        return false;
    void* target = Lock(first, count);
    if (!target)
        return false;
    // The source must hold count * stride bytes in the definition's layout; its length cannot be
    // checked here.
    std::memcpy(target, data, size_t(count) * GetStride());
    Unlock();
    return true;
}

void cD3D9VertexBuffer::Unlock()
{
    if (m_buffer)
        m_buffer->Unlock();
}

uint32_t cD3D9VertexBuffer::GetStride()
{
    return m_definition ? m_definition->GetStride() : 0;
}

uint32_t cD3D9VertexBuffer::GetElementOffset(uint32_t element)
{
    // An element at the start of the vertex also has offset 0, so 0 alone does not show that the
    // definition is missing.
    return m_definition ? m_definition->GetElementOffset(element) : 0;
}

// ---- index buffer ----

cD3D9IndexBuffer::~cD3D9IndexBuffer()
{
    Release();
}

bool cD3D9IndexBuffer::Create(uint32_t count, bool use32Bit)
{
    cD3D9BaseRenderer* r = GetCurrentD3D9Renderer();
    if (!r || !r->GetDevice() || m_buffer)
        return false;
    uint8_t size = use32Bit ? 4 : 2;
    uint64_t bytes = uint64_t(count) * size;
    // Rejects an empty buffer as well as one too large.
    if (bytes == 0 || bytes > 0x7FFFFFFF)
        return false;
    if (r->GetDevice()->CreateIndexBuffer(static_cast<uint32_t>(bytes), USAGE_WRITEONLY,
                                          use32Bit ? FMT_INDEX32 : FMT_INDEX16, POOL_MANAGED, &m_buffer,
                                          nullptr) < 0) {
        m_buffer = nullptr;
        return false;
    }
    m_indexSize = size;
    m_count = count;
    r->AccountIndexBuffer(this, false);
    return true;
}

void cD3D9IndexBuffer::Release()
{
    if (m_buffer) {
        m_buffer->Release();
        m_buffer = nullptr;
        if (cD3D9BaseRenderer* r = GetCurrentD3D9Renderer())
            r->AccountIndexBuffer(this, true);
    }
    m_count = 0;
}

void* cD3D9IndexBuffer::LockRange(uint32_t first, uint32_t count, uint8_t size)
{
    // The width must match the one given to Create: Lock16 on a 32-bit buffer returns null, so
    // indices are never written at the wrong size.
    if (!m_buffer || m_indexSize != size || uint64_t(first) + count > m_count)
        return nullptr;
    void* data = nullptr;
    // Three 16-bit indices from index 6 lock 6 bytes at offset 12.
    if (m_buffer->Lock(first * size, count * size, &data, 0) < 0)
        return nullptr;
    return data;
}

uint16_t* cD3D9IndexBuffer::Lock16(uint32_t first, uint32_t count)
{
    return static_cast<uint16_t*>(LockRange(first, count, 2));
}

uint32_t* cD3D9IndexBuffer::Lock32(uint32_t first, uint32_t count)
{
    return static_cast<uint32_t*>(LockRange(first, count, 4));
}

bool cD3D9IndexBuffer::Write16(uint32_t first, uint32_t count, const uint16_t* data)
{
    // Null data skips the lock, so the early return leaves nothing to unlock.
    uint16_t* target = data ? Lock16(first, count) : nullptr;
    if (!target)
        return false;
    std::memcpy(target, data, size_t(count) * 2);
    Unlock();
    return true;
}

bool cD3D9IndexBuffer::Write32(uint32_t first, uint32_t count, const uint32_t* data)
{
    uint32_t* target = data ? Lock32(first, count) : nullptr;
    if (!target)
        return false;
    std::memcpy(target, data, size_t(count) * 4);
    Unlock();
    return true;
}

void cD3D9IndexBuffer::Unlock()
{
    if (m_buffer)
        m_buffer->Unlock();
}

} // namespace Tovik
