// The low-level drawing interface: the renderer, its resources (textures, render targets, vertex and index
// buffers, vertex definitions), the device-reset callback and the matrix helpers of the default transforms.
#pragma once

#include "core/math_types.h"
#include "renderer/renderer_types.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Tovik {

class IRendererRes {
public:
    virtual ~IRendererRes() = default;
    // Frees the device data; the object stays usable for a later re-creation.
    virtual void Release() = 0;
    // True when the data survives a device reset without Release.
    virtual bool IsManaged() = 0;
    virtual RendererResType GetType() = 0;
};

class ITexture : public IRendererRes {
public:
    virtual uint32_t GetFormat() = 0;
    virtual uint16_t GetWidth() = 0;
    virtual void* Lock(uint16_t* pitch) = 0;
    virtual bool Unlock() = 0;
    virtual uint16_t GetHeight() = 0;
    virtual uint32_t GetDataSize() = 0;
    virtual bool IsLoaded() = 0;
    virtual const std::string& GetName() = 0;
    virtual bool GetFlag() = 0;
    // The frame number of the last frame that counted the texture in the per-frame statistics.
    virtual uint32_t GetFrameStamp() = 0;
    // True when every pixel the texture holds is known to be fully opaque (alpha 255); false when any is
    // not or nobody looked.
    virtual bool IsOpaque() { return false; }
};

class IRenderTarget : public IRendererRes {
public:
    // The texture a render texture draws into; empty for a window.
    virtual std::shared_ptr<ITexture> GetTexture() = 0;
    virtual uint16_t GetWidth() = 0;
    virtual uint16_t GetHeight() = 0;
    virtual bool Resize(uint16_t width, uint16_t height) = 0;
    // Copies width x height 32-bit pixels, tightly packed, into the buffer of size bytes.
    virtual bool ReadPixels(uint8_t* buffer, uint32_t size) = 0;
    virtual bool CopyToTexture(bool keepBackup) = 0;
};

class IVertexDef : public IRendererRes {
public:
    virtual uint32_t GetStride() = 0;
    virtual uint32_t GetFlags() = 0;
    // The offset of one element (VERTEX_POSITION, VERTEX_NORMAL, ...); 0 for any other code.
    virtual uint32_t GetElementOffset(uint32_t element) = 0;
    // Selects the definition on the device.
    virtual bool Apply() = 0;
};

class IVertexBuffer : public IRendererRes {
public:
    // The address of vertex first; null when first + count exceeds the vertex count or there is no data.
    virtual void* Lock(uint32_t first, uint32_t count) = 0;
    // Copies count vertices of the buffer's stride to vertex first, with the bound of Lock.
    virtual bool Write(uint32_t first, uint32_t count, const void* data) = 0;
    virtual void Unlock() = 0;
    virtual uint32_t GetCount() = 0;
    virtual uint32_t GetStride() = 0;
    virtual uint32_t GetElementOffset(uint32_t element) = 0;
    virtual std::shared_ptr<IVertexDef> GetVertexDef() = 0;
};

class IIndexBuffer : public IRendererRes {
public:
    virtual uint32_t GetCount() = 0;
    // 2 or 4.
    virtual uint8_t GetIndexSize() = 0;
    virtual uint16_t* Lock16(uint32_t first, uint32_t count) = 0;
    virtual uint32_t* Lock32(uint32_t first, uint32_t count) = 0;
    virtual bool Write16(uint32_t first, uint32_t count, const uint16_t* data) = 0;
    virtual bool Write32(uint32_t first, uint32_t count, const uint32_t* data) = 0;
    virtual void Unlock() = 0;
};

class IRendererCallback {
public:
    virtual ~IRendererCallback() = default;
    // Event 1: the backend re-created its device resources after a device reset.
    virtual void OnRendererEvent(int event) = 0;
};

// The renderer. Render-state setters store the value, mark the state dirty when it changed and return the
// value before the call; per-stage setters ignore a stage index at or above the stage count.
class IRenderer {
public:
    virtual ~IRenderer() = default;

    // Device and lifecycle.
    virtual bool Init(const OsData& window, int width, int height) = 0;
    virtual bool Shutdown() = 0;
    virtual void SetCallback(const std::shared_ptr<IRendererCallback>& callback) = 0;
    virtual bool IsAdapterInvalid() = 0;
    virtual bool EnumerateDisplayModes(std::vector<DisplayMode>& modes) = 0;
    virtual bool EnableHalfPixelOffset(bool enable) = 0;
    virtual bool SetFullScreen(bool fullScreen, int width, int height) = 0;
    virtual bool SetFullScreen(bool fullScreen) = 0;
    virtual bool SetVSync(bool enable) = 0;

    // Render-state setters.
    virtual bool EnableAlphaBlend(bool enable) = 0;
    virtual bool EnableAlphaTest(bool enable) = 0;
    virtual bool EnableZBuffer(bool enable) = 0;
    virtual bool EnableZWrite(bool enable) = 0;
    virtual bool EnableLightening(bool enable) = 0;
    virtual bool EnableDarkenMode(bool enable) = 0;
    virtual DrawMode SetDrawMode(DrawMode mode) = 0;
    virtual CullMode SetCullMode(CullMode mode) = 0;
    virtual CompareFunc SetAlphaCmpFunc(CompareFunc func) = 0;
    virtual float SetAlphaRefVal(float value) = 0;
    virtual WrapMode SetTextureWrapU(uint8_t stage, WrapMode mode) = 0;
    virtual WrapMode SetTextureWrapV(uint8_t stage, WrapMode mode) = 0;
    virtual TextureFilter SetMinFilter(uint8_t stage, TextureFilter filter) = 0;
    virtual TextureFilter SetMagFilter(uint8_t stage, TextureFilter filter) = 0;
    virtual StageArg SetColorArg(uint8_t stage, uint32_t which, StageArg arg) = 0;
    virtual StageArg SetAlphaArg(uint8_t stage, uint32_t which, StageArg arg) = 0;
    virtual color SetStageConstColor(uint8_t stage, const color& value) = 0;
    virtual bool EnableStage(uint8_t stage, bool enable) = 0;
    virtual StageOp SetColorOp(uint8_t stage, StageOp op) = 0;
    virtual StageOp SetAlphaOp(uint8_t stage, StageOp op) = 0;
    virtual uint8_t SetTexCoordsIndex(uint8_t stage, uint8_t index) = 0;
    virtual matrix4 SetViewTransform(const matrix4& m) = 0;
    virtual matrix4 SetProjTransform(const matrix4& m) = 0;
    virtual matrix4 SetWorldTransform(const matrix4& m) = 0;
    virtual color SetBlendColor(const color& value) = 0;
    virtual color SetClearColor(const color& value) = 0;
    // Returns the texture bound before (not owned), null for a bad stage.
    virtual ITexture* SetTexture(uint8_t stage, const std::shared_ptr<ITexture>& texture) = 0;
    // An empty handle, or any call inside a scene, selects the default render window.
    virtual std::shared_ptr<IRenderTarget> SetRenderTarget(const std::shared_ptr<IRenderTarget>& target) = 0;
    virtual void SetViewport(int x, int y, int width, int height) = 0;
    // Limits the draws and clears that follow to the target's pixels x <= px < x + width, y <= py < y +
    // height (rows from the top), or lifts the limit (enable false). False where the backend cannot limit
    // them: it then draws as if no limit were set.
    virtual bool SetScissorRect(bool, int, int, int, int) { return false; }
    virtual BlendFactor SetSrcBlend(BlendFactor factor) = 0;
    virtual BlendFactor SetDstBlend(BlendFactor factor) = 0;
    virtual BlendOp SetBlendOp(BlendOp op) = 0;
    virtual void SetTextureCacheLimit(uint32_t bytes) = 0;
    virtual color SetAmbientColor(const color& value) = 0;
    virtual float SetDarkenFactor(float factor) = 0;

    // Getters: the stored values.
    virtual const color& GetBlendColor() = 0;
    virtual const color& GetAmbientColor() = 0;
    virtual const matrix4& GetViewTransform() = 0;
    virtual const matrix4& GetProjTransform() = 0;
    virtual const matrix4& GetWorldTransform() = 0;
    virtual int GetRendererType() = 0;
    virtual DrawMode GetDrawMode() = 0;
    virtual CullMode GetCullMode() = 0;
    virtual uint32_t GetMaxTextureSize() = 0;
    virtual float GetAlphaRefVal() = 0;
    virtual void GetViewport(int& x, int& y, int& width, int& height) = 0;
    virtual BlendFactor GetSrcBlend() = 0;
    virtual BlendFactor GetDstBlend() = 0;
    virtual BlendOp GetBlendOp() = 0;
    virtual std::shared_ptr<IRenderTarget> GetRenderWindow() = 0;
    virtual std::shared_ptr<IRenderTarget> GetRenderTarget() = 0;
    virtual float GetDarkenFactor() = 0;
    virtual bool IsVSyncEnabled() = 0;
    virtual bool IsFullScreen() = 0;
    virtual bool HasVertexColorSupport() = 0;
    virtual bool ReservedQuery1() = 0;
    virtual bool ReservedQuery2() = 0;
    virtual bool IsAlphaBlendEnabled() = 0;
    virtual bool IsAlphaTestEnabled() = 0;
    virtual bool IsZBufferEnabled() = 0;
    virtual bool IsZWriteEnabled() = 0;
    virtual bool IsDarkenModeEnabled() = 0;
    virtual bool IsStageEnabled(uint8_t stage) = 0;
    virtual CompareFunc GetAlphaCmpFunc() = 0;
    virtual WrapMode GetTextureWrapU(uint8_t stage) = 0;
    virtual WrapMode GetTextureWrapV(uint8_t stage) = 0;
    virtual StageOp GetColorOp(uint8_t stage) = 0;
    virtual StageOp GetAlphaOp(uint8_t stage) = 0;
    virtual uint8_t GetTexCoordsIndex(uint8_t stage) = 0;
    virtual const color& GetStageConstColor(uint8_t stage) = 0;
    virtual StageArg GetColorArg(uint8_t stage, uint32_t which) = 0;
    virtual StageArg GetAlphaArg(uint8_t stage, uint32_t which) = 0;
    virtual const color& GetClearColor() = 0;
    virtual const RendererStatistics& GetStatistics() = 0;
    virtual uint32_t GetTextureCacheLimit() = 0;
    virtual bool HasNpotSupport() = 0;
    virtual void ClearTextureCache() = 0;
    // Texture files a map is about to ask for: the backend may read and decode them ahead on worker
    // threads; the textures are still made when asked for, in that order.
    virtual void PrefetchTextures(const std::vector<std::string>&) {}
    // Forgets the files decoded ahead and not asked for.
    virtual void DropPrefetchedTextures() {}

    // Frame and drawing.
    virtual void Clear(bool color, bool depth) = 0;
    virtual bool BeginScene() = 0;
    virtual bool EndScene() = 0;
    virtual bool SetVertexBuffer(const std::shared_ptr<IVertexBuffer>& buffer) = 0;
    virtual bool SetIndexBuffer(const std::shared_ptr<IIndexBuffer>& buffer) = 0;
    virtual void RenderIndexed(PrimitiveType type, int baseVertex, uint32_t vertexCount, uint32_t firstIndex,
                               uint32_t primitiveCount) = 0;
    virtual void RenderIndexed(PrimitiveType type, int baseVertex, uint32_t vertexCount) = 0;
    virtual void Render(PrimitiveType type, uint32_t firstVertex, uint32_t primitiveCount) = 0;
    virtual void Render(PrimitiveType type) = 0;

    // Factories; empty handles on failure.
    virtual std::shared_ptr<IVertexDef> CreateVertexDef(uint32_t flags) = 0;
    virtual std::shared_ptr<IVertexBuffer> CreateVertexBuffer(uint32_t flags, uint32_t vertexCount) = 0;
    virtual std::shared_ptr<IVertexBuffer> CreateVertexBuffer(const std::shared_ptr<IVertexDef>& definition,
                                                              uint32_t vertexCount) = 0;
    virtual std::shared_ptr<IIndexBuffer> CreateIndexBuffer(uint32_t indexCount, bool use32Bit) = 0;
    virtual std::shared_ptr<IRenderTarget> CreateRenderWindow(const OsData& window) = 0;
    virtual std::shared_ptr<IRenderTarget> CreateRenderTexture(int width, int height, const char* name) = 0;
    virtual std::shared_ptr<ITexture> CreateTexture(const char* fileName) = 0;
    virtual std::shared_ptr<ITexture> CreateTexture(int width, int height, const void* pixels,
                                                    uint32_t format) = 0;
    virtual std::shared_ptr<ITexture> CreateTexture(int width, int height, const void* pixels) = 0;
    virtual std::shared_ptr<IRendererRes> CreateReservedResource(const char* name) = 0;

    // Window snapshot, diagnostics and locking.
    virtual bool StoreWindowSnapshot(int width, int height) = 0;
    virtual bool DrawWindowSnapshot() = 0;
    virtual void DumpResources() = 0;
    virtual void Lock() = 0;
    virtual void Unlock() = 0;
};

// Right-handed orthographic projection of 0..width, 0..height (y downwards) onto -1..1, 1..-1. False,
// leaving out unchanged, when width or height is not positive.
bool MakeOrthoMatrix(matrix4& out, float width, float height, float nearPlane, float farPlane);
// Left-handed perspective projection; angle in radians. False when the half angle's sine is below 0.001 in
// size or far equals near.
bool MakePerspectiveMatrix(matrix4& out, float angle, float aspect, float nearPlane, float farPlane);
// Left-handed look-at view.
void MakeLookAtMatrix(matrix4& out, const vec3& eye, const vec3& target, const vec3& up);

} // namespace Tovik
