// The null renderer backend: owns no device and draws nothing, but keeps the whole render-state cache and
// resource registries, and resources that hold their sizes and data in plain memory, so the engine runs
// unchanged without a graphics device.
#pragma once

#include "renderer/renderer_common.h"
#include "renderer/renderer_resources.h"

#include <vector>

namespace Tovik {

// True while the current renderer is a null renderer; null resources act only then.
bool IsNullRendererCurrent();

// Serves as the base of both null targets. Drawing, copying and flipping report success without
// doing anything, so a caller's begin, draw and end sequence runs through. Reading pixels is the
// exception, because there is no image to hand back.
class cNullRenderTarget : public cRenderTarget {
public:
    void Release() override {}
    // Returns false and leaves the buffer as it was, so a caller has to test the result before
    // using the bytes.
    bool ReadPixels(uint8_t*, uint32_t) override { return false; }
    bool CopyToTexture(bool) override { return true; }
    bool BeginDraw() override { return true; }
    bool EndDraw() override { return true; }
    bool FlipBuffer() override { return true; }
};

class cNullRenderWindow : public cNullRenderTarget {
public:
    cNullRenderWindow(uint16_t width, uint16_t height);

    bool IsManaged() override { return false; }
    RendererResType GetType() override { return RES_RENDER_WINDOW; }
    // A window has no texture behind it, so the pointer is empty and must be tested before use.
    std::shared_ptr<ITexture> GetTexture() override { return {}; }
    bool Resize(uint16_t width, uint16_t height) override;
    virtual bool IsValid();
};

// Shares ownership of its texture through m_texture, so the texture lives at least as long as this
// target refers to it. It overrides the empty Release of the base because it does have something
// to let go of.
class cNullRenderTexture : public cNullRenderTarget {
public:
    void Release() override;
    bool IsManaged() override { return false; }
    RendererResType GetType() override { return RES_RENDER_TEXTURE; }
    std::shared_ptr<ITexture> GetTexture() override { return m_texture; }
    bool Resize(uint16_t width, uint16_t height) override;
    virtual bool Create(uint16_t width, uint16_t height, const std::shared_ptr<ITexture>& texture);
    virtual bool Recreate();

private:
    std::shared_ptr<ITexture> m_texture;
};

// Keeps its contents in m_data, so a buffer can be locked and written with no device present. The
// shared vertex definition stays alive as long as m_definition holds it.
class cNullVertexBuffer : public IVertexBuffer {
public:
    void Release() override;
    bool IsManaged() override { return true; }
    RendererResType GetType() override { return RES_VERTEX_BUFFER; }
    void* Lock(uint32_t first, uint32_t count) override;
    bool Write(uint32_t first, uint32_t count, const void* data) override;
    // Empty, so nothing may be left for this call to finish: whatever a lock or write needs has to
    // happen in Lock and Write.
    void Unlock() override {}
    uint32_t GetCount() override { return m_count; }
    uint32_t GetStride() override;
    uint32_t GetElementOffset(uint32_t element) override;
    std::shared_ptr<IVertexDef> GetVertexDef() override { return m_definition; }
    virtual bool Create(const std::shared_ptr<IVertexDef>& definition, uint32_t count);
    virtual uint32_t GetFrameStamp() { return m_frameStamp; }

private:
    uint32_t m_frameStamp = 0;
    uint32_t m_count = 0;
    uint32_t m_dataSize = 0;
    std::shared_ptr<IVertexDef> m_definition;
    std::vector<uint8_t> m_data;
};

// One byte vector serves both index widths, and m_indexSize says which one the buffer was made
// for. It starts at 2, the byte size of the uint16_t that Lock16 and Write16 deal in.
class cNullIndexBuffer : public IIndexBuffer {
public:
    void Release() override;
    bool IsManaged() override { return true; }
    RendererResType GetType() override { return RES_INDEX_BUFFER; }
    uint32_t GetCount() override { return m_count; }
    uint8_t GetIndexSize() override { return m_indexSize; }
    uint16_t* Lock16(uint32_t first, uint32_t count) override;
    uint32_t* Lock32(uint32_t first, uint32_t count) override;
    bool Write16(uint32_t first, uint32_t count, const uint16_t* data) override;
    bool Write32(uint32_t first, uint32_t count, const uint32_t* data) override;
    void Unlock() override {}
    virtual bool Create(uint32_t count, bool use32Bit);
    virtual uint32_t GetFrameStamp() { return m_frameStamp; }

private:
    // Takes the element size along with the range, so the same test can serve the 16-bit and the
    // 32-bit calls.
    bool InRange(uint32_t first, uint32_t count, uint8_t size) const;

    uint32_t m_frameStamp = 0;
    uint8_t m_indexSize = 2;
    uint32_t m_count = 0;
    std::vector<uint8_t> m_data;
};

class cNullVertexDef : public cVertexDef {
public:
    explicit cNullVertexDef(uint32_t flags) : cVertexDef(flags) {}
    // There is no device to bind the layout to, so success is the whole answer.
    bool Apply() override { return true; }
};

class cNullRenderer : public cRendererCommon {
public:
    cNullRenderer() = default;
    ~cNullRenderer() override;

    bool Init(const OsData& window, int width, int height) override;
    bool Shutdown() override;
    // Succeeds without adding a mode, so the list stays as the caller passed it and may well be
    // empty.
    bool EnumerateDisplayModes(std::vector<DisplayMode>&) override { return true; }
    bool EnableHalfPixelOffset(bool) override { return true; }
    // Both forms accept the request, yet IsFullScreen goes on answering false. Code that waits for
    // the mode to change after a true result would wait forever.
    bool SetFullScreen(bool, int, int) override { return true; }
    bool SetFullScreen(bool) override { return true; }
    bool SetVSync(bool) override { return true; }
    int GetRendererType() override { return RENDERER_NULL; }
    bool IsFullScreen() override { return false; }
    void Clear(bool, bool) override {}
    bool BeginScene() override;
    bool EndScene() override;
    void RenderIndexed(PrimitiveType, int, uint32_t, uint32_t, uint32_t) override {}
    void RenderIndexed(PrimitiveType, int, uint32_t) override {}
    void Render(PrimitiveType, uint32_t, uint32_t) override {}
    void Render(PrimitiveType) override {}

    std::shared_ptr<IVertexDef> CreateVertexDef(uint32_t flags) override;
    // Declaring this overload hides the base's other functions of the same name, so the using line
    // below is needed to keep them callable on a cNullRenderer. CreateTexture needs the same.
    std::shared_ptr<IVertexBuffer> CreateVertexBuffer(const std::shared_ptr<IVertexDef>& definition,
                                                      uint32_t vertexCount) override;
    using cRendererCommon::CreateVertexBuffer;
    std::shared_ptr<IIndexBuffer> CreateIndexBuffer(uint32_t indexCount, bool use32Bit) override;
    std::shared_ptr<IRenderTarget> CreateRenderWindow(const OsData& window) override;
    std::shared_ptr<IRenderTarget> CreateRenderTexture(int width, int height, const char* name) override;
    std::shared_ptr<ITexture> CreateTexture(const char* fileName) override;
    std::shared_ptr<ITexture> CreateTexture(int width, int height, const void* pixels,
                                            uint32_t format) override;
    using cRendererCommon::CreateTexture;

    void DumpResources() override {}
    void Lock() override {}
    void Unlock() override {}

    // Makes a default window of that size unless one exists (an existing one keeps its size).
    virtual void CreateDefaultWindow(int width, int height);
};

} // namespace Tovik
