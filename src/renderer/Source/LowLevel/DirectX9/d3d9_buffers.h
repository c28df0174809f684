// The Direct3D 9 backend's vertex definitions (flexible vertex formats), vertex buffers and index buffers.
#pragma once

#include "renderer/renderer_resources.h"

namespace Tovik {

namespace D3D9 {
// Declares the vertex format and buffer classes that a Direct3D 9 renderer creates and binds. The
// forward declarations let the buffers hold Direct3D pointers without including its header. Each
// buffer is empty until Create succeeds, and empty again after Release.
class VertexBuffer;
class IndexBuffer;
} // namespace D3D9

class cD3D9VertexDef : public cVertexDef {
public:
    // The element layout of the flags, with the format code of the elements present.
    explicit cD3D9VertexDef(uint32_t flags);
    // Sets the format code on the device.
    bool Apply() override;
    virtual uint32_t GetFvf() { return m_fvf; }

private:
    // Starts at 0 because the constructor adds the format bits one by one with OR.
    uint32_t m_fvf = 0;
};

class cD3D9VertexBuffer : public IVertexBuffer {
public:
    ~cD3D9VertexBuffer() override;
    void Release() override;
    // Matches the managed pool that Create asks for; change both together.
    bool IsManaged() override { return true; }
    RendererResType GetType() override { return RES_VERTEX_BUFFER; }
    void* Lock(uint32_t first, uint32_t count) override;
    bool Write(uint32_t first, uint32_t count, const void* data) override;
    void Unlock() override;
    // Zero before Create and after Release, so it also tells whether there is anything to draw.
    uint32_t GetCount() override { return m_count; }
    uint32_t GetStride() override;
    uint32_t GetElementOffset(uint32_t element) override;
    std::shared_ptr<IVertexDef> GetVertexDef() override { return m_definition; }

    virtual bool Create(const std::shared_ptr<IVertexDef>& definition, uint32_t count);
    virtual uint32_t GetFrameStamp() { return m_frameStamp; }

    // Plain storage for the caller: locking, writing and releasing leave the stamp unchanged.
    void SetFrameStamp(uint32_t stamp) { m_frameStamp = stamp; }
    D3D9::VertexBuffer* GetBuffer() const { return m_buffer; }

private:
    uint32_t m_frameStamp = 0;
    uint32_t m_count = 0;
    // Owns one COM reference, given up in Release, which the destructor also calls.
    D3D9::VertexBuffer* m_buffer = nullptr;
    std::shared_ptr<IVertexDef> m_definition;
};

// The element count and index width live in the cIndexBuffer base; Create sets both.
class cD3D9IndexBuffer : public cIndexBuffer {
public:
    ~cD3D9IndexBuffer() override;
    void Release() override;
    bool IsManaged() override { return true; }
    uint16_t* Lock16(uint32_t first, uint32_t count) override;
    uint32_t* Lock32(uint32_t first, uint32_t count) override;
    bool Write16(uint32_t first, uint32_t count, const uint16_t* data) override;
    bool Write32(uint32_t first, uint32_t count, const uint32_t* data) override;
    void Unlock() override;
    uint32_t GetFrameStamp() override { return m_frameStamp; }
    virtual bool Create(uint32_t count, bool use32Bit);

    void SetFrameStamp(uint32_t stamp) { m_frameStamp = stamp; }
    D3D9::IndexBuffer* GetBuffer() const { return m_buffer; }

private:
    // Shared by Lock16 and Lock32; size is the index width in bytes, 2 or 4.
    void* LockRange(uint32_t first, uint32_t count, uint8_t size);
    D3D9::IndexBuffer* m_buffer = nullptr;
};

} // namespace Tovik
