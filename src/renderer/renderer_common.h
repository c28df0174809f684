// The device-independent half of every renderer backend: the render-state cache, the resource registry,
// the vertex-definition and texture name maps, the texture cache, dynamic names, statistics totals and the
// process-wide current renderer; and CreateBackendRenderer, which picks the backend.
#pragma once

#include "renderer/renderer.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Tovik {

// Keeps the render state, the resource records and the statistics in plain members, so the inline
// queries here answer without asking a device. A backend derives from cRendererCommon, calls
// MakeCurrent at the end of its Init, reads the two dirty flags before it applies the cached
// state, and resets them with ClearDirtyFlags. The registry, the texture name map and the stages
// hold weak pointers and so keep no resource alive, while render targets and vertex definitions
// are held strongly. Cached textures have no handle left, so the cache reaches them through raw
// pointers and the links inside cTexture.
class cTexture;

class cRendererCommon : public IRenderer {
public:
    cRendererCommon();
    ~cRendererCommon() override;
    // A copy would hold the same raw cache pointers and list ends, and two renderers would then
    // manage the same textures.
    cRendererCommon(const cRendererCommon&) = delete;
    cRendererCommon& operator=(const cRendererCommon&) = delete;

    bool Shutdown() override;
    void SetCallback(const std::shared_ptr<IRendererCallback>& callback) override;
    bool IsAdapterInvalid() override { return m_adapterInvalid != 0; }

    bool EnableAlphaBlend(bool enable) override;
    bool EnableAlphaTest(bool enable) override;
    bool EnableZBuffer(bool enable) override;
    bool EnableZWrite(bool enable) override;
    bool EnableLightening(bool enable) override;
    bool EnableDarkenMode(bool enable) override;
    DrawMode SetDrawMode(DrawMode mode) override;
    CullMode SetCullMode(CullMode mode) override;
    CompareFunc SetAlphaCmpFunc(CompareFunc func) override;
    float SetAlphaRefVal(float value) override;
    WrapMode SetTextureWrapU(uint8_t stage, WrapMode mode) override;
    WrapMode SetTextureWrapV(uint8_t stage, WrapMode mode) override;
    TextureFilter SetMinFilter(uint8_t stage, TextureFilter filter) override;
    TextureFilter SetMagFilter(uint8_t stage, TextureFilter filter) override;
    // The argument index, which, picks one of the two slots in StageState::colorArg, so it can
    // only be 0 or 1; alpha arguments work the same way.
    StageArg SetColorArg(uint8_t stage, uint32_t which, StageArg arg) override;
    StageArg SetAlphaArg(uint8_t stage, uint32_t which, StageArg arg) override;
    color SetStageConstColor(uint8_t stage, const color& value) override;
    bool EnableStage(uint8_t stage, bool enable) override;
    StageOp SetColorOp(uint8_t stage, StageOp op) override;
    StageOp SetAlphaOp(uint8_t stage, StageOp op) override;
    uint8_t SetTexCoordsIndex(uint8_t stage, uint8_t index) override;
    matrix4 SetViewTransform(const matrix4& m) override;
    matrix4 SetProjTransform(const matrix4& m) override;
    matrix4 SetWorldTransform(const matrix4& m) override;
    color SetBlendColor(const color& value) override;
    color SetClearColor(const color& value) override;
    // The result is a raw pointer and keeps nothing alive; a caller that wants to hold on to the
    // texture needs a shared handle.
    ITexture* SetTexture(uint8_t stage, const std::shared_ptr<ITexture>& texture) override;
    std::shared_ptr<IRenderTarget> SetRenderTarget(const std::shared_ptr<IRenderTarget>& target) override;
    void SetViewport(int x, int y, int width, int height) override;
    BlendFactor SetSrcBlend(BlendFactor factor) override;
    BlendFactor SetDstBlend(BlendFactor factor) override;
    BlendOp SetBlendOp(BlendOp op) override;
    void SetTextureCacheLimit(uint32_t bytes) override;
    color SetAmbientColor(const color& value) override;
    float SetDarkenFactor(float factor) override;

    // The getters that return a reference expose the member itself, so the value seen through it
    // changes with the member. Copy it first when it has to be restored later.
    const color& GetBlendColor() override { return m_blendColor; }
    const color& GetAmbientColor() override { return m_ambientColor; }
    const matrix4& GetViewTransform() override { return m_view; }
    const matrix4& GetProjTransform() override { return m_proj; }
    const matrix4& GetWorldTransform() override { return m_world; }
    // State is stored as plain uint32_t and cast back on the way out; a stored 2 reads as
    // DRAW_SOLID.
    DrawMode GetDrawMode() override { return static_cast<DrawMode>(m_drawMode); }
    CullMode GetCullMode() override { return static_cast<CullMode>(m_cullMode); }
    uint32_t GetMaxTextureSize() override { return m_maxTextureSize; }
    float GetAlphaRefVal() override { return m_alphaRef; }
    void GetViewport(int& x, int& y, int& width, int& height) override;
    BlendFactor GetSrcBlend() override { return static_cast<BlendFactor>(m_srcBlend); }
    BlendFactor GetDstBlend() override { return static_cast<BlendFactor>(m_dstBlend); }
    BlendOp GetBlendOp() override { return static_cast<BlendOp>(m_blendOp); }
    std::shared_ptr<IRenderTarget> GetRenderWindow() override { return m_defaultWindow; }
    std::shared_ptr<IRenderTarget> GetRenderTarget() override { return m_currentTarget; }
    float GetDarkenFactor() override { return m_darkenFactor; }
    bool IsVSyncEnabled() override { return m_vsync != 0; }
    bool IsFullScreen() override { return m_fullScreen != 0; }
    bool HasVertexColorSupport() override { return m_vertexColor != 0; }
    bool ReservedQuery1() override { return false; }
    bool ReservedQuery2() override { return false; }
    bool IsAlphaBlendEnabled() override { return m_alphaBlend != 0; }
    bool IsAlphaTestEnabled() override { return m_alphaTest != 0; }
    bool IsZBufferEnabled() override { return m_zBuffer != 0; }
    bool IsZWriteEnabled() override { return m_zWrite != 0; }
    bool IsDarkenModeEnabled() override { return m_darkenMode != 0; }
    bool IsStageEnabled(uint8_t stage) override;
    CompareFunc GetAlphaCmpFunc() override { return static_cast<CompareFunc>(m_alphaFunc); }
    WrapMode GetTextureWrapU(uint8_t stage) override;
    WrapMode GetTextureWrapV(uint8_t stage) override;
    StageOp GetColorOp(uint8_t stage) override;
    StageOp GetAlphaOp(uint8_t stage) override;
    uint8_t GetTexCoordsIndex(uint8_t stage) override;
    const color& GetStageConstColor(uint8_t stage) override;
    StageArg GetColorArg(uint8_t stage, uint32_t which) override;
    StageArg GetAlphaArg(uint8_t stage, uint32_t which) override;
    const color& GetClearColor() override { return m_clearColor; }
    const RendererStatistics& GetStatistics() override { return m_stats; }
    // The limit lives in the statistics record rather than in a member of its own, and starts at
    // 33554432 bytes (32 x 1024 x 1024).
    uint32_t GetTextureCacheLimit() override { return m_stats.textureCacheLimit; }
    bool HasNpotSupport() override { return m_npotSupport != 0; }
    void ClearTextureCache() override;

    bool SetVertexBuffer(const std::shared_ptr<IVertexBuffer>& buffer) override;
    bool SetIndexBuffer(const std::shared_ptr<IIndexBuffer>& buffer) override;

    // Overriding one overload hides the others of that name in the base class; the using
    // declaration below brings them back. CreateTexture needs the same.
    std::shared_ptr<IVertexBuffer> CreateVertexBuffer(uint32_t flags, uint32_t vertexCount) override;
    using IRenderer::CreateVertexBuffer;
    std::shared_ptr<ITexture> CreateTexture(int width, int height, const void* pixels) override;
    using IRenderer::CreateTexture;
    // This default creates nothing and returns an empty pointer, so callers have to test the
    // result.
    std::shared_ptr<IRendererRes> CreateReservedResource(const char*) override { return {}; }

    // These defaults report that nothing was stored or drawn; a backend with snapshots overrides
    // both.
    bool StoreWindowSnapshot(int, int) override { return false; }
    bool DrawWindowSnapshot() override { return false; }
    void DumpResources() override {}

    // Operations added after those of the interface.
    virtual void SetReservedResource(const std::shared_ptr<IRendererRes>& resource);
    virtual bool HasHardwareTnL() { return m_hardwareTnL != 0; }
    virtual bool HasVSyncSupport() { return m_vsyncSupport != 0; }
    virtual bool HasLowResCursor() { return m_lowResCursor != 0; }
    virtual bool HasColorCursor() { return m_colorCursor != 0; }
    virtual bool ReservedQuery3() { return m_reservedFlag != 0; }
    virtual std::shared_ptr<IRendererRes> CreateReservedResource(int, int, const char*) { return {}; }
    virtual std::shared_ptr<IRendererRes> CreateReservedResource(int, int, uint32_t) { return {}; }
    virtual std::shared_ptr<IRendererRes> CreateReservedResource(std::shared_ptr<IRendererRes> first,
                                                                 std::shared_ptr<IRendererRes> second);
    // Drops the registry and name-map entries of resources that are gone; live entries keep their order.
    virtual void PurgeResources();

    // The renderer that completed Init last, until its Shutdown; null otherwise.
    static cRendererCommon* GetCurrentRenderer();

    // Statistics accounting: adds (remove false) or subtracts one object and its bytes.
    void AccountTexture(ITexture* texture, bool remove);
    void AccountVertexBuffer(IVertexBuffer* buffer, bool remove);
    void AccountIndexBuffer(IIndexBuffer* buffer, bool remove);

    // "##DYN##RES##" followed by the counter in at least four digits; the counter then moves on.
    std::string MakeDynamicName();
    // The live texture registered under the name, or empty.
    std::shared_ptr<ITexture> FindTexture(const std::string& name);
    // Only a weak pointer goes into the registry, so the caller must keep its own handle or the
    // resource is gone at once.
    void RegisterResource(const std::shared_ptr<IRendererRes>& resource);
    // Points the texture name map's entry for the name at the texture.
    void RegisterTextureName(const std::string& name, const std::shared_ptr<ITexture>& texture);
    // Removes a texture from the cache and hands it out again with the texture deleter; empty when absent.
    std::shared_ptr<ITexture> TakeCachedTexture(const std::string& name);

    // The deleters of the handles the factories give out.
    static void DeleteResource(IRendererRes* resource);
    // Static, because a shared_ptr deleter is called with nothing but the pointer. It takes a
    // cTexture since the cacheable flag and the cache links are members of that class.
    static void DeleteTexture(cTexture* texture);

    // Dirty flags the backend reads before applying the cached state.
    bool IsStateDirty() const { return m_dirty != 0; }
    // Kept apart from the general flag so that a backend can tell changed matrices from other
    // changed state.
    bool AreTransformsDirty() const { return m_transformsDirty != 0; }
    // Resets both flags together, so call it only once state and transforms have both been
    // applied; otherwise the pending change goes unnoticed.
    void ClearDirtyFlags()
    {
        m_dirty = 0;
        m_transformsDirty = 0;
    }

    uint32_t GetStageCount() const { return m_stageCount; }
    uint32_t GetFrameCount() const { return m_frameCount; }
    // Counts entries whose resource is gone as well: with three registered and one released, it
    // stays 3 until PurgeResources runs.
    size_t GetRegistrySize() const { return m_registry.size(); }
    // The registry's entries in order (empty pointers for resources that are gone).
    std::vector<std::shared_ptr<IRendererRes>> GetRegisteredResources() const;

protected:
    static constexpr uint32_t kMaxStages = 8;

    struct StageState {
        uint32_t minFilter = FILTER_LINEAR;
        uint32_t magFilter = FILTER_LINEAR;
        uint8_t texCoordIndex = 0;
        uint32_t colorOp = STAGEOP_MODULATE;
        uint32_t alphaOp = STAGEOP_MODULATE;
        // Weak, so binding a texture to a stage does not keep it alive; lock it and check for
        // empty before use.
        std::weak_ptr<ITexture> texture;
        uint32_t wrapU = WRAP_CLAMP;
        uint32_t wrapV = WRAP_CLAMP;
        // With the default modulate operation, these arguments multiply the texture by the result
        // of the previous stage.
        uint32_t colorArg[2] = {STAGEARG_TEXTURE, STAGEARG_CURRENT};
        uint32_t alphaArg[2] = {STAGEARG_TEXTURE, STAGEARG_CURRENT};
        color constColor{1, 1, 1, 1};
        uint8_t enabled = 0;
    };

    // Makes this renderer the current one; the backend's Init calls it last.
    void MakeCurrent();
    // The first test is the renderer's own stage limit, the second the bounds of m_stages. With
    // m_stageCount at 1 only stage 0 passes; with a count of 16, stage 8 would still be refused.
    bool IsStageValid(uint8_t stage) const { return stage < m_stageCount && stage < kMaxStages; }
    // Puts a texture whose last handle went into the cache.
    void CacheTexture(cTexture* texture);
    void EvictTextures(uint32_t need);
    void UnlinkCachedTexture(cTexture* texture);

    StageState m_stages[kMaxStages];

    // With the factor below and BLENDOP_ADD this is ordinary transparency: a source alpha of 0.25
    // gives 0.25 of the source plus 0.75 of the destination.
    uint32_t m_srcBlend = BLEND_SRC_ALPHA;
    uint32_t m_dstBlend = BLEND_INV_SRC_ALPHA;
    uint32_t m_drawMode = DRAW_SOLID;
    uint32_t m_cullMode = CULL_NONE;
    uint32_t m_blendOp = BLENDOP_ADD;
    // Both dirty flags start set, so the first check finds work and the defaults reach the device.
    uint8_t m_dirty = 1;
    uint8_t m_transformsDirty = 1;
    uint8_t m_alphaBlend = 1;
    uint8_t m_alphaTest = 0;
    uint8_t m_vsync = 0;
    uint8_t m_lighting = 0;
    uint8_t m_zBuffer = 0;
    uint8_t m_zWrite = 1;
    uint8_t m_darkenMode = 0;
    color m_blendColor{0, 0, 0, 0};
    color m_clearColor{0, 0, 0, 1};
    color m_ambientColor{1, 1, 1, 1};
    float m_alphaRef = 0.0f;
    float m_darkenFactor = 0.9f;
    // Passes at any reference value, so turning the alpha test on rejects nothing until another
    // function is set.
    uint32_t m_alphaFunc = CMP_ALWAYS;

    // The bound buffers are weak too: either can expire between being set and being drawn, so lock
    // before use.
    std::weak_ptr<IVertexBuffer> m_vertexBuffer;
    std::weak_ptr<IIndexBuffer> m_indexBuffer;
    // This pointer keeps its resource alive, while the weak one below does not.
    std::shared_ptr<IRendererRes> m_reservedShared;
    std::weak_ptr<IRendererRes> m_reservedWeak;

    int m_viewportX = 0;
    int m_viewportY = 0;
    int m_viewportWidth = 0;
    int m_viewportHeight = 0;

    matrix4 m_proj;
    matrix4 m_world;
    matrix4 m_view;

    // Also holds the texture cache's limit, byte total and count, so resetting the whole record
    // would lose those along with the per-frame figures.
    RendererStatistics m_stats;

    // Until a backend raises it, stage 0 is the only one IsStageValid accepts.
    uint32_t m_stageCount = 1;
    uint32_t m_maxTextureSize = 1024;
    uint32_t m_maxRenderTargets = 1;
    // A value of 7 yields "##DYN##RES##0007"; four digits is a minimum width, so larger numbers
    // lengthen the name.
    uint32_t m_dynamicNameCounter = 0;
    uint32_t m_frameCount = 0;

    uint8_t m_npotSupport = 0;
    uint8_t m_reservedFlag = 0;
    uint8_t m_inScene = 0;
    uint8_t m_fullScreen = 0;
    uint8_t m_hardwareTnL = 1;
    uint8_t m_lowResCursor = 0;
    uint8_t m_colorCursor = 0;
    uint8_t m_vsyncSupport = 1;
    uint8_t m_vertexColor = 1;
    uint8_t m_adapterInvalid = 0;

    // Both target pointers are strong. When they name the same object, dropping one does not
    // release it.
    std::shared_ptr<IRenderTarget> m_defaultWindow;
    std::shared_ptr<IRenderTarget> m_currentTarget;

    std::vector<std::weak_ptr<IRendererRes>> m_registry;
    // Strong pointers, unlike the registry and the name map: a definition lives at least as long
    // as its entry.
    std::map<uint32_t, std::shared_ptr<IVertexDef>> m_vertexDefs;
    // An entry can outlast its texture, so finding a name does not prove that the texture still
    // exists.
    std::map<std::string, std::weak_ptr<ITexture>> m_textureNames;

    // These raw pointers own nothing by themselves. A texture has to leave both this map and the
    // list before it is deleted or handed out, or a dangling pointer stays behind.
    std::map<std::string, cTexture*> m_cacheMap;
    // Ends of a doubly linked list threaded through m_cacheNext and m_cachePrev of each texture;
    // both are null while the cache is empty.
    cTexture* m_cacheHead = nullptr;
    cTexture* m_cacheTail = nullptr;

    // Weak, so whoever sets the callback has to keep it alive; lock it before each call.
    std::weak_ptr<IRendererCallback> m_callback;
};

// Builds the backend for a renderer type. Types 0, 6 and 7 ask for the device backend; while none can start
// on this machine they get the null backend, as every other type does.
std::shared_ptr<IRenderer> CreateBackendRenderer(int rendererType);

} // namespace Tovik
