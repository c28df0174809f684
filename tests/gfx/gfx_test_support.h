// Test fixtures of the graphics layer: an in-memory engine file system, a null backend that records the
// draw calls and the states they ran with, PNG files made by hand, and a fixture that runs the graphics
// renderer over them.
#pragma once

#include "gfx/gfx_renderer.h"
#include "renderer/Source/LowLevel/Null/null_renderer.h"
#include "support/memory_file_system.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace TovikTest {

using Bytes = std::vector<unsigned char>;

// A PNG of 8-bit RGBA pixels (stored zlib blocks); with perUnit non-zero it carries a "pHYs" chunk.
Bytes MakeRgbaPng(uint32_t width, uint32_t height, uint32_t argb, uint32_t perUnitX = 0,
                  uint32_t perUnitY = 0);

// Files served case-insensitively, with no language set; see MemoryFileSystem for short reads.
class FakeFileSystem : public MemoryFileSystem {
public:
    FakeFileSystem() : MemoryFileSystem(LowerCaseNames, "") {}
};

// One call the backend received, with the states it ran with.
struct RecordedCall {
    std::string kind; // "Render", "RenderIndexed", "Clear", "Viewport", "BeginScene", "EndScene"
    uint32_t primitive = 0;
    int base = 0;
    uint32_t vertexCount = 0;
    uint32_t first = 0;
    uint32_t count = 0;
    std::string texture0;
    Tovik::ITexture* texture0Ptr = nullptr;
    std::string texture1;
    Tovik::matrix4 world;
    Tovik::BlendFactor src = Tovik::BLEND_ZERO;
    Tovik::BlendFactor dst = Tovik::BLEND_ZERO;
    Tovik::BlendOp op = Tovik::BLENDOP_ADD;
    bool alphaTest = false;
    bool zBuffer = false;
    Tovik::StageArg colorArg00 = Tovik::STAGEARG_CURRENT;
    Tovik::IVertexBuffer* vertexBuffer = nullptr;
    Tovik::IIndexBuffer* indexBuffer = nullptr;
    int x = 0, y = 0, w = 0, h = 0;
    bool clearColor = false;
    Tovik::color clearValue;
};

class RecordingRenderer : public Tovik::cNullRenderer {
public:
    std::vector<RecordedCall> calls;
    std::vector<Tovik::DisplayMode> modes;
    bool failBeginScene = false;
    bool adapterInvalid = false;
    int type = Tovik::RENDERER_NULL;

    bool fullScreen = false;
    std::vector<uint32_t> lastPixels;

    int GetRendererType() override { return type; }
    bool SetFullScreen(bool on, int, int) override
    {
        fullScreen = on;
        return true;
    }
    bool IsFullScreen() override { return fullScreen; }
    std::shared_ptr<Tovik::ITexture> CreateTexture(int width, int height, const void* pixels,
                                                   uint32_t format) override
    {
        if (pixels && width > 0 && height > 0 && format == 0) {
            const auto* words = static_cast<const uint32_t*>(pixels);
            lastPixels.assign(words, words + size_t(width) * size_t(height));
        }
        return cNullRenderer::CreateTexture(width, height, pixels, format);
    }
    using cNullRenderer::CreateTexture;
    bool IsAdapterInvalid() override { return adapterInvalid; }
    bool EnumerateDisplayModes(std::vector<Tovik::DisplayMode>& out) override
    {
        out = modes;
        return true;
    }
    Tovik::ITexture* SetTexture(uint8_t stage, const std::shared_ptr<Tovik::ITexture>& texture) override;
    bool SetVertexBuffer(const std::shared_ptr<Tovik::IVertexBuffer>& buffer) override;
    bool SetIndexBuffer(const std::shared_ptr<Tovik::IIndexBuffer>& buffer) override;
    void Render(Tovik::PrimitiveType t, uint32_t first, uint32_t count) override;
    void RenderIndexed(Tovik::PrimitiveType t, int base, uint32_t vertexCount, uint32_t first,
                       uint32_t count) override;
    void Clear(bool color, bool depth) override;
    void SetViewport(int x, int y, int w, int h) override;
    bool BeginScene() override;
    bool EndScene() override;

    // Calls of one kind, in order.
    std::vector<RecordedCall> Draws() const;
    std::vector<RecordedCall> Of(const std::string& kind) const;

    std::shared_ptr<Tovik::ITexture> bound[8];
    std::shared_ptr<Tovik::IVertexBuffer> vertexBuffer;
    std::shared_ptr<Tovik::IIndexBuffer> indexBuffer;

private:
    RecordedCall Snapshot(const std::string& kind);
};

// Runs the graphics renderer over a recording null backend and a fake file system.
class GfxFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // The backend the renderer runs on now (a new one after a switch).
    RecordingRenderer& Backend() { return *backends.back(); }
    // Makes each backend the renderer asks for; a fixture overrides it to run on a subclass.
    virtual std::shared_ptr<RecordingRenderer> MakeBackend() { return std::make_shared<RecordingRenderer>(); }

    std::shared_ptr<FakeFileSystem> files = std::make_shared<FakeFileSystem>();
    std::shared_ptr<Tovik::CGfxRenderer> renderer;
    std::vector<std::shared_ptr<RecordingRenderer>> backends;
    std::vector<int> backendNumbers;
};

} // namespace TovikTest
