// The resource classes every backend extends: the texture with its cache links, the render target, the
// index buffer and the vertex definition with its element layout.
#pragma once

#include "renderer/renderer.h"

namespace Tovik {

class cRendererCommon;

class cTexture : public ITexture {
public:
    cTexture() = default;
    ~cTexture() override = default;
    cTexture(const cTexture&) = delete;
    cTexture& operator=(const cTexture&) = delete;

    bool IsManaged() override { return m_managed != 0; }
    RendererResType GetType() override { return RES_TEXTURE; }
    uint32_t GetFormat() override { return m_format; }
    uint16_t GetWidth() override { return m_width; }
    uint16_t GetHeight() override { return m_height; }
    uint32_t GetDataSize() override { return m_dataSize; }
    bool IsLoaded() override { return m_loaded != 0; }
    const std::string& GetName() override { return m_name; }
    bool GetFlag() override { return m_flag != 0; }
    uint32_t GetFrameStamp() override { return m_frameStamp; }

    bool IsCacheable() const { return m_cacheable != 0; }
    void SetCacheable(bool cacheable) { m_cacheable = cacheable ? 1 : 0; }
    void SetName(const std::string& name) { m_name = name; }

protected:
    friend class cRendererCommon;

    uint32_t m_format = TEXTURE_FORMAT_ARGB8888;
    uint8_t m_managed = 1;
    uint8_t m_loaded = 0;
    uint8_t m_cacheable = 0;
    uint8_t m_flag = 1;
    uint16_t m_width = 0;
    uint16_t m_height = 0;
    uint16_t m_levelCount = 0;
    uint32_t m_frameStamp = 0;
    uint32_t m_dataSize = 0;
    // Links of the renderer's texture cache list.
    cTexture* m_cacheNext = nullptr;
    cTexture* m_cachePrev = nullptr;
    std::string m_name;
};

class cRenderTarget : public IRenderTarget {
public:
    uint16_t GetWidth() override { return m_width; }
    uint16_t GetHeight() override { return m_height; }

    // Called by the backend only.
    virtual bool BeginDraw() = 0;
    virtual bool EndDraw() = 0;
    virtual bool FlipBuffer() = 0;

protected:
    // A render texture's resize, the same on every backend: refused for a size of nothing or a texture not
    // made yet, nothing to do at the size it has, else the target is released and made again at the new
    // size by the backend's recreate.
    template <class Recreate>
    bool ResizeTexture(uint16_t width, uint16_t height, bool made, Recreate recreate)
    {
        if (width == 0 || height == 0 || !made)
            return false;
        if (width == m_width && height == m_height)
            return true;
        Release();
        m_width = width;
        m_height = height;
        return recreate();
    }

    uint16_t m_width = 0;
    uint16_t m_height = 0;
};

class cIndexBuffer : public IIndexBuffer {
public:
    RendererResType GetType() override { return RES_INDEX_BUFFER; }
    uint32_t GetCount() override { return m_count; }
    uint8_t GetIndexSize() override { return m_indexSize; }
    virtual uint32_t GetFrameStamp() { return m_frameStamp; }

protected:
    uint32_t m_frameStamp = 0;
    uint8_t m_indexSize = 2;
    uint32_t m_count = 0;
};

class cVertexDef : public IVertexDef {
public:
    // Lays the elements of the flags out in order: position, normal, diffuse, specular, texture coordinates.
    explicit cVertexDef(uint32_t flags);

    void Release() override {}
    bool IsManaged() override { return true; }
    RendererResType GetType() override { return RES_VERTEX_DEF; }
    uint32_t GetStride() override { return m_stride; }
    uint32_t GetFlags() override { return m_flags; }
    uint32_t GetElementOffset(uint32_t element) override;

protected:
    uint32_t m_flags = 0;
    uint32_t m_stride = 0;
    uint32_t m_positionOffset = 0;
    uint32_t m_normalOffset = 0;
    uint32_t m_diffuseOffset = 0;
    uint32_t m_specularOffset = 0;
    uint32_t m_texCoordOffset = 0;
    uint32_t m_reservedOffset1 = 0;
    uint32_t m_reservedOffset2 = 0;
};

} // namespace Tovik
