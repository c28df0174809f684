// The Direct3D 9 backend's base: the Direct3D object and device, the display-mode list, window and full
// screen, the frame, device loss with reset and reload, the device-side copy of the render state with its
// setters, the buffers and the draw calls.
#pragma once

#include "platform/d3d9/d3d9.h"
#include "platform/thread.h"
#include "renderer/picture_prefetch.h"
#include "renderer/renderer_common.h"

#include <memory>
#include <string>
#include <vector>

namespace Tovik {

// Holds one Direct3D 9 device together with the data tied to it: the mode list, the present
// parameters, the bound target and a record of the device state in m_cache. Set-up goes from the
// Direct3D object to the device and then to resources, since each is made through the one before.
// The public overrides serve the renderer interface, and the Do... methods are the steps a derived
// class can replace. Resource classes such as the buffers find the renderer through
// GetCurrentD3D9Renderer and work on GetDevice, which is null until a device exists.
class cD3D9Texture;
class cD3D9RenderTarget;
class cD3D9RenderWindow;

// Abstract: a derived class has to supply InitStates, RestoreStageStates, ApplyStateChanges, the
// lighting switch and the texture-stage setters before it can be instantiated. A new pure virtual
// here therefore breaks each concrete backend until it is implemented there.
class cD3D9BaseRenderer : public cRendererCommon {
public:
    // Sixteen bits per field limit each value to 65535. Direct3D 9 uses a refresh rate of 0 for
    // the adapter's default, so 0 need not mean an unused entry.
    struct ModeEntry {
        uint16_t width = 0;
        uint16_t height = 0;
        uint16_t refreshRate = 0;
    };

    // The state last sent to the device.
    struct DeviceCache {
        // The per-stage arrays have 8 entries, so a stage index must be 0 to 7 before it is used
        // here; the uint8_t parameters of the setters admit larger values.
        TextureFilter minFilter[8] = {};
        TextureFilter magFilter[8] = {};
        // Plain pointers that do not keep a texture alive. An entry must be cleared before its
        // texture is destroyed, or it would dangle and could match a new texture at the same
        // address.
        cD3D9Texture* boundTexture[8] = {};
        WrapMode wrapU[8] = {};
        WrapMode wrapV[8] = {};
        uint8_t stageEnabled[8] = {};
        // With ONE, ZERO and ADD the blend gives source * 1 + destination * 0, so the source
        // simply replaces what is there.
        BlendFactor srcBlend = BLEND_ONE;
        BlendFactor dstBlend = BLEND_ZERO;
        BlendOp blendOp = BLENDOP_ADD;
        DrawMode drawMode = DRAW_SOLID;
        CullMode cullMode = CULL_COUNTER_CLOCKWISE;
        uint8_t alphaBlend = 0, alphaTest = 0, zEnable = 1, zWrite = 1;
        uint8_t dirty = 0;
        uint8_t halfPixelOffset = 0;
        color blendColor, clearColor, ambientColor;
        // Read as ARGB words, the first two start as transparent black and the ambient one as
        // opaque white.
        uint32_t packedBlendColor = 0, packedClearColor = 0, packedAmbient = 0xFFFFFFFFu;
        float alphaRef = 0.0f;
        CompareFunc alphaFunc = CMP_ALWAYS;
        // Unlike the texture pointers, these three share ownership, so the recorded definition and
        // buffers stay alive until they are replaced or reset here.
        std::shared_ptr<IVertexDef> vertexDef;
        std::shared_ptr<IVertexBuffer> vertexBuffer;
        std::shared_ptr<IIndexBuffer> indexBuffer;
        D3D9::Viewport viewport;
        matrix4 projection, world, view;
    };

    cD3D9BaseRenderer();
    ~cD3D9BaseRenderer() override;

    bool Init(const OsData& window, int width, int height) override;
    bool EnumerateDisplayModes(std::vector<DisplayMode>& modes) override;
    // Direct3D 9 puts pixel centres at whole coordinates, half a pixel away from texel centres.
    // Clip space is 2 units wide, so on a 640-pixel viewport half a pixel is 0.5 * 2 / 640 =
    // 1/640.
    bool EnableHalfPixelOffset(bool enable) override;
    bool SetScissorRect(bool enable, int x, int y, int width, int height) override;
    bool SetFullScreen(bool fullScreen, int width, int height) override;
    bool SetFullScreen(bool fullScreen) override;
    bool SetVSync(bool enable) override;
    bool IsFullScreen() override;
    void Clear(bool colour, bool depth) override;
    bool BeginScene() override;
    bool EndScene() override;
    // In Direct3D terms the last argument counts primitives, not indices: a triangle list of 2
    // primitives reads 6 indices from firstIndex on, and baseVertex is added to each index read.
    void RenderIndexed(PrimitiveType type, int baseVertex, uint32_t vertexCount, uint32_t firstIndex,
                       uint32_t primitiveCount) override;
    void RenderIndexed(PrimitiveType type, int baseVertex, uint32_t vertexCount) override;
    void Render(PrimitiveType type, uint32_t firstVertex, uint32_t primitiveCount) override;
    void Render(PrimitiveType type) override;
    // Declaring this overload hides the base class's others of the same name; the using line after
    // it keeps them callable on this type. CreateTexture needs the same.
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
    void Lock() override;
    void Unlock() override;

    // Operations the backend adds.
    virtual bool Resize(int width, int height);
    virtual bool HasDepthBuffer() { return m_depthBuffer != 0; }
    virtual bool SetVertexDef(const std::shared_ptr<IVertexDef>& definition);
    virtual void OnRenderTargetReleased(cD3D9RenderTarget* target);
    // Takes a raw pointer because the cache stores raw pointers, so a texture can pass itself in
    // even from its destructor, when no shared_ptr to it is left.
    virtual void UnbindTexture(cD3D9Texture* texture);
    virtual void CreateDefaultWindow();
    // Direct3D 9 keeps managed-pool resources across a device reset but refuses the reset while
    // default-pool ones are alive, which is why the two kinds have to be told apart.
    virtual void FreeD3DData(bool keepManaged);
    virtual void InitStates() = 0;
    virtual void RestoreStageStates() = 0;
    virtual void ApplyStateChanges() = 0;
    virtual void DoSetRenderTarget(const std::shared_ptr<IRenderTarget>& target);
    virtual void DoSetTexture(uint8_t stage, const std::shared_ptr<ITexture>& texture);
    virtual bool DoSetVertexBuffer(const std::shared_ptr<IVertexBuffer>& buffer);
    virtual bool DoSetIndexBuffer(const std::shared_ptr<IIndexBuffer>& buffer);
    virtual void DoEnableAlphaBlend(bool enable);
    virtual void DoEnableAlphaTest(bool enable);
    virtual void DoEnableZBuffer(bool enable);
    virtual void DoEnableZWrite(bool enable);
    virtual void DoSetDrawMode(DrawMode mode);
    virtual void DoSetCullMode(CullMode mode);
    virtual void DoSetAlphaCmpFunc(CompareFunc func);
    virtual void DoSetAlphaRefVal(float value);
    virtual void DoSetTextureWrapU(uint8_t stage, WrapMode mode);
    virtual void DoSetTextureWrapV(uint8_t stage, WrapMode mode);
    virtual void DoSetMinFilter(uint8_t stage, TextureFilter filter);
    virtual void DoSetMagFilter(uint8_t stage, TextureFilter filter);
    virtual void DoSetViewTransform(const matrix4& m);
    virtual void DoSetProjTransform(const matrix4& m);
    virtual void DoSetWorldTransform(const matrix4& m);
    virtual bool DoSetViewport(int x, int y, int width, int height);
    virtual void DoSetSrcBlend(BlendFactor factor);
    virtual void DoSetDstBlend(BlendFactor factor);
    virtual void DoSetBlendOp(BlendOp op);
    virtual void DoSetClearColor(const color& value);
    virtual void DoSetBlendColor(const color& value);
    virtual void DoSetAmbientColor(const color& value);
    virtual void DoEnableLightening(bool enable) = 0;
    virtual void DoSetTexCoordsIndex(uint8_t stage, uint8_t index) = 0;
    virtual void DoEnableStage(uint8_t stage, bool enable) = 0;
    virtual void DoSetColorOp(uint8_t stage, StageOp op) = 0;
    virtual void DoSetAlphaOp(uint8_t stage, StageOp op) = 0;
    virtual void DoSetColorArg(uint8_t stage, uint8_t which, StageArg arg) = 0;
    virtual void DoSetAlphaArg(uint8_t stage, uint8_t which, StageArg arg) = 0;
    virtual void DoSetStageConstColor(uint8_t stage, const color& value) = 0;

    // Not virtual.
    bool CreateD3D();
    // Callers pass __FILE__, __func__ and __LINE__ so that a failure can be tied to the call that
    // caused it. The boolean result can be returned directly, as cD3D9VertexDef::Apply does.
    bool CheckDXCall(D3D9::Result result, const char* file, const char* function, int line);
    // The three reference parameters correspond to the values CreateDevice takes, so the selection
    // comes first and its results are handed on.
    bool SelectDeviceInitMode(uint32_t& behaviourFlags, uint32_t& adapter, uint32_t& deviceType);
    bool CreateDevice(uint32_t behaviourFlags, uint32_t adapter, uint32_t deviceType);
    // Static, with the Direct3D object passed in, so modes can be listed without a device or a
    // renderer instance.
    static void EnumerateAdapterModes(D3D9::Direct3D* direct3D, uint32_t adapter,
                                      std::vector<ModeEntry>& modes);
    void CheckDisplayModes();
    int ValidateAdapter();
    bool ChangePresentPars(const D3D9::PresentParameters& parameters);
    void ReloadResources();
    bool ReleaseDevice();
    void ForceRenderState();
    // The cached system-memory surface of that format and size (owned by the renderer), or null.
    D3D9::Surface* GetMemorySurface(uint32_t format, uint16_t width, uint16_t height);
    // Direct3D 9 copies a render target into system memory when the surface has the target's size
    // and format, the same properties GetMemorySurface is asked for.
    bool CopyDataToMemTexture(cD3D9RenderTarget* target, D3D9::Surface* memory);
    std::shared_ptr<ITexture> CreateEmptyTexture(uint16_t width, uint16_t height, const char* name);
    // Full-screen size fitting: the last mode not larger than the request at exactly 60 Hz.
    void FitFullScreenSize(uint32_t& width, uint32_t& height) const;

    // For the backend's resources and tests.
    D3D9::Device* GetDevice() const { return m_device; }
    bool IsDeviceUsable() const { return m_deviceUsable != 0; }
    bool NeedsReload() const { return m_needsReload != 0; }
    int GetAdapterState() const { return m_adapterState; }
    uint32_t GetAdapter() const { return m_adapter; }
    const D3D9::PresentParameters& GetPresentParameters() const { return m_presentParameters; }
    const std::vector<ModeEntry>& GetDisplayModeList() const { return m_displayModes; }
    // The reference follows the live record and does not freeze it; copy the struct to compare the
    // state before and after a call.
    const DeviceCache& GetDeviceCache() const { return m_cache; }
    // The flag is inherited from cRendererCommon, unlike the other flags read here, which are
    // members of this class.
    bool IsInScene() const { return m_inScene != 0; }
    bool HasStageConstantSupport() const { return m_stageConstantSupport != 0; }
    // A plain function pointer, so the hook cannot carry captured state. It is null until set and
    // has to be tested before a call.
    void SetDumpResourcesHook(void (*hook)()) { m_dumpHook = hook; }

    void PrefetchTextures(const std::vector<std::string>& fileNames) override;
    void DropPrefetchedTextures() override;
    // The pixels of a texture file decoded ahead; false when it was not, or the decoder ahead declined it.
    bool TakePrefetchedPicture(const std::string& fileName, SDecodedPicture& picture);

protected:
    // The ARGB word of a colour: components times 255, truncated, red, green and blue masked to 8 bits.
    static uint32_t PackColor(const color& c);
    void ApplyFrameStatistics();
    bool CanDraw() const;
    // Makes the device viewport record the whole width x height target when it does not fit inside it.
    void FitViewportRecord(uint32_t width, uint32_t height);

    // Raw COM pointers: destroying the members releases nothing, so each reference needs an
    // explicit Release and the pointer a reset to null.
    D3D9::Direct3D* m_direct3D = nullptr;
    D3D9::Device* m_device = nullptr;
    uint8_t m_needsReload = 0;
    uint8_t m_deviceUsable = 0;
    uint8_t m_depthBuffer = 0;
    uint8_t m_stageConstantSupport = 0;
    int m_adapterState = 0;
    uintptr_t m_window = 0;
    DeviceCache m_cache;
    uint32_t m_adapter = 0;
    std::string m_adapterDeviceName;
    uintptr_t m_adapterMonitor = 0;
    D3D9::PresentParameters m_presentParameters;
    D3D9::Material m_material;
    D3D9::Caps m_caps;
    D3D9::Query* m_resourceQuery = nullptr;
    D3D9::ResourceManagerInfo m_resourceStats;
    // Shared ownership keeps the target alive while it is bound. It also keeps a default-pool
    // surface alive, so it has to be let go before a device reset.
    std::shared_ptr<cD3D9RenderTarget> m_boundTarget;
    std::vector<ModeEntry> m_displayModes;
    // There is room for one surface, so a pointer from GetMemorySurface should not be kept across
    // a request for another format or size.
    D3D9::Surface* m_memorySurface = nullptr;
    CCriticalSection m_lock;
    void (*m_dumpHook)() = nullptr;
    // Null until a prefetcher is created. As the last member it is destroyed first, while the lock
    // and the other members still exist.
    std::unique_ptr<CPicturePrefetch> m_prefetch;
};

// The renderer current now when it is a Direct3D 9 backend; null otherwise.
cD3D9BaseRenderer* GetCurrentD3D9Renderer();

} // namespace Tovik
