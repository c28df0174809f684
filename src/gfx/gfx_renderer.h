// The graphics renderer: IGfxRenderer and CGfxRenderer, the front-end that owns the backend, the graphics
// file system, the image manager and the shared buffer managers, makes every graphics object, keeps the
// per-frame submissions and renders the frame; and the process-wide access to it.
#pragma once

#include "core/math_types.h"
#include "renderer/renderer.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Tovik {

class IHost;
class IZull;
class IFileSystem;
class IZullAtlasManager;
class IGfxImage;
class IGfxFont;
class CGfxFont;
class CGfxFontManager;
class CGfxRendererDiagnostics;
class CGfxCoverPlanner;
struct SFontDesc;
class IGfxText2D;
class CGfxImage;
class CGfxImageManager;
class CGfxFileSystem;
class CGfxVertexBufferManager;
class CGfxIndexBufferManager;
class CGfxObject;
class IGfxObject;
class IGfxScene;
class IGfxScene2D;
class CGfxScene2D;
class IGfxViewport;
class CGfxViewport;
class IGfxRenderTarget;
class CGfxRenderTarget;
class IGfxRenderWindow;
class CGfxRenderWindow;
class IGfxRenderTexture;
class CGfxRenderTexture;
class IGfxImage2D;
class CGfxImage2D;
class IGfxWideImage2D;
class IGfxCustom2D;
class IGfxAnimatedCustom2D;
class IGfxParticleEmitter2D;
class IGfxChart2D;
class IStreamReader;

// One submission: scenes drawn into a viewport of a target.
struct RenderRequest {
    std::shared_ptr<IGfxRenderTarget> target;
    std::shared_ptr<IGfxViewport> viewport;
    std::vector<std::shared_ptr<IGfxScene>> scenes;
};

class IGfxRenderer {
public:
    virtual ~IGfxRenderer() = default;
    virtual std::shared_ptr<IGfxViewport> CreateViewport() = 0;
    virtual std::shared_ptr<IGfxScene2D> CreateScene2D() = 0;
    virtual std::shared_ptr<IGfxRenderWindow> CreateRenderWindow() = 0;
    virtual std::shared_ptr<IGfxRenderTexture> CreateRenderTexture(const std::string& name, int width,
                                                                   int height, bool keepBackup) = 0;
    virtual std::shared_ptr<IGfxText2D> CreateText2D() = 0;
    virtual std::shared_ptr<IGfxImage2D> CreateImage2D() = 0;
    virtual std::shared_ptr<IGfxWideImage2D> CreateWideImage2D() = 0;
    virtual std::shared_ptr<IGfxCustom2D> CreateCustom2D() = 0;
    virtual std::shared_ptr<IGfxAnimatedCustom2D> CreateAnimatedCustom2D() = 0;
    virtual std::shared_ptr<IGfxParticleEmitter2D> CreateParticleEmitter2D() = 0;
    virtual std::shared_ptr<IGfxChart2D> CreateChart2D() = 0;
    virtual uint32_t GetFrameTextureMemory() = 0;
    virtual bool ReleaseFreeBuffers(bool flushTextures) = 0;
    virtual void DrawWindowSnapshot() = 0;
    virtual void RequestWindowSnapshot() = 0;
    virtual void RequestFrameCapture() = 0;
    virtual void SetCursorImage(const std::shared_ptr<IGfxImage2D>& image) = 0;
    virtual void SetCursorHotSpot(const vec2& hotSpot) = 0;
    virtual bool Render() = 0;
    virtual int GetRendererType() = 0;
    virtual bool SwitchRenderer(int type) = 0;
    virtual bool IsVSyncEnabled() = 0;
    virtual bool SetVSync(bool enable) = 0;
    virtual std::shared_ptr<IGfxImage> GetImage(const std::string& name) = 0;
    virtual std::shared_ptr<IGfxFont> GetFont(const std::string& name) = 0;
    virtual bool IsFullScreen() = 0;
    virtual bool SetFullScreen(bool on) = 0;
    virtual std::shared_ptr<IGfxRenderWindow> GetPresentWindow() = 0;
    virtual bool SetPresentWindow(const std::shared_ptr<IGfxRenderWindow>& window) = 0;
    virtual bool SetResolution(int fullScreenWidth, int fullScreenHeight, int gameWidth, int gameHeight) = 0;
    virtual bool GetKeepAspect() = 0;
    virtual bool SetKeepAspect(bool keep) = 0;
    virtual bool GetDisplaySize(int& width, int& height) = 0;
    virtual void SetReservedValue(int value) = 0;
    virtual bool Shutdown() = 0;
    virtual bool ExecuteConsoleCommand(const std::string& command) = 0;
    virtual bool RenderScene(const std::shared_ptr<IGfxRenderTarget>& target,
                             const std::shared_ptr<IGfxViewport>& viewport,
                             const std::shared_ptr<IGfxScene>& scene) = 0;
    virtual bool RenderScenes(const std::shared_ptr<IGfxRenderTarget>& target,
                              const std::shared_ptr<IGfxViewport>& viewport,
                              const std::vector<std::shared_ptr<IGfxScene>>& scenes) = 0;
    virtual std::shared_ptr<IGfxScene2D> GetOverlayScene() = 0;
    virtual std::shared_ptr<IGfxRenderWindow> GetMainWindow() = 0;
    // Debug texts and lines shown in the overlay for one frame.
    virtual void DrawDebugTextCentered(const vec2& centre, const std::string& text, const color& colour) = 0;
    virtual void DrawDebugText(const std::string& text, const color& colour) = 0;
    virtual void DrawDebugLine(const vec2& from, const vec2& to, const color& colour) = 0;
    virtual bool ClearDebugLines() = 0;
    virtual bool EnumerateDisplayModes(std::vector<DisplayMode>& modes) = 0;
    virtual bool FindDisplayMode(uint32_t maxWidth, uint32_t maxHeight, uint16_t adapter, int& width,
                                 int& height) = 0;
    // Every font that is in use refreshes its pages.
    virtual bool ReloadFonts() = 0;
    virtual bool RegisterImage(const std::string& name, const void* pixels, int width, int height) = 0;
    virtual bool UnloadImage(const std::string& name) = 0;
    virtual bool SetDebugFlags(uint32_t bits, bool on) = 0;
    virtual bool AddDebugFlags(uint32_t bits) = 0;
    virtual bool RemoveDebugFlags(uint32_t bits) = 0;
    virtual bool ToggleDebugFlags(uint32_t bits) = 0;
    virtual bool HasDebugFlags(uint32_t bits) = 0;
    virtual bool PurgeUnusedImages() = 0;
    virtual void ClearFrame(bool clearColor, bool clearDepth) = 0;
    virtual uint32_t TakeEndSceneTime() = 0;
    virtual bool RaiseDrawFloor(uint32_t layer, uint32_t order) = 0;
    virtual int NextDrawOrder() = 0;
    virtual void SetDrawOrderCounter(int value) = 0;
    virtual bool DisableRendering() = 0;
    virtual bool EnableRendering() = 0;
    virtual bool ConvertToTextureContainer(const std::shared_ptr<IStreamReader>& input, bool compress,
                                           std::vector<uint8_t>& out) = 0;
    virtual bool IsImageLoaded(const std::string& name) = 0;
};

class CGfxRenderer : public IGfxRenderer, public IRendererCallback {
public:
    CGfxRenderer();
    ~CGfxRenderer() override;

    // Set-up, run once by CreateGfxRenderer. The engine core (which may be null) answers the font
    // definitions and the other engine services.
    bool Init(const std::shared_ptr<CGfxRenderer>& self, IHost* host, IZull* engine, int type);
    bool Init(const std::shared_ptr<CGfxRenderer>& self, IHost* host, int type)
    {
        return Init(self, host, nullptr, type);
    }

    std::shared_ptr<IGfxViewport> CreateViewport() override;
    std::shared_ptr<IGfxScene2D> CreateScene2D() override;
    std::shared_ptr<IGfxRenderWindow> CreateRenderWindow() override;
    std::shared_ptr<IGfxRenderTexture> CreateRenderTexture(const std::string& name, int width, int height,
                                                           bool keepBackup) override;
    std::shared_ptr<IGfxText2D> CreateText2D() override;
    std::shared_ptr<IGfxImage2D> CreateImage2D() override;
    std::shared_ptr<IGfxWideImage2D> CreateWideImage2D() override;
    std::shared_ptr<IGfxCustom2D> CreateCustom2D() override;
    std::shared_ptr<IGfxAnimatedCustom2D> CreateAnimatedCustom2D() override;
    std::shared_ptr<IGfxParticleEmitter2D> CreateParticleEmitter2D() override;
    std::shared_ptr<IGfxChart2D> CreateChart2D() override;
    uint32_t GetFrameTextureMemory() override;
    bool ReleaseFreeBuffers(bool flushTextures) override;
    void DrawWindowSnapshot() override;
    void RequestWindowSnapshot() override { m_snapshotRequest = true; }
    void RequestFrameCapture() override { m_captureRequest = true; }
    void SetCursorImage(const std::shared_ptr<IGfxImage2D>& image) override;
    void SetCursorHotSpot(const vec2& hotSpot) override { m_cursorHotSpot = hotSpot; }
    bool Render() override;
    int GetRendererType() override { return m_rendererType; }
    bool SwitchRenderer(int type) override;
    bool IsVSyncEnabled() override { return m_vsync; }
    bool SetVSync(bool enable) override;
    std::shared_ptr<IGfxImage> GetImage(const std::string& name) override;
    std::shared_ptr<IGfxFont> GetFont(const std::string& name) override;
    bool IsFullScreen() override { return m_fullScreen; }
    bool SetFullScreen(bool on) override;
    std::shared_ptr<IGfxRenderWindow> GetPresentWindow() override;
    bool SetPresentWindow(const std::shared_ptr<IGfxRenderWindow>& window) override;
    bool SetResolution(int fullScreenWidth, int fullScreenHeight, int gameWidth, int gameHeight) override;
    bool GetKeepAspect() override { return m_keepAspect; }
    bool SetKeepAspect(bool keep) override;
    bool GetDisplaySize(int& width, int& height) override;
    void SetReservedValue(int value) override { m_reservedValue = value; }
    bool Shutdown() override;
    bool ExecuteConsoleCommand(const std::string& command) override;
    bool RenderScene(const std::shared_ptr<IGfxRenderTarget>& target,
                     const std::shared_ptr<IGfxViewport>& viewport,
                     const std::shared_ptr<IGfxScene>& scene) override;
    bool RenderScenes(const std::shared_ptr<IGfxRenderTarget>& target,
                      const std::shared_ptr<IGfxViewport>& viewport,
                      const std::vector<std::shared_ptr<IGfxScene>>& scenes) override;
    std::shared_ptr<IGfxScene2D> GetOverlayScene() override;
    std::shared_ptr<IGfxRenderWindow> GetMainWindow() override;
    void DrawDebugTextCentered(const vec2& centre, const std::string& text, const color& colour) override;
    void DrawDebugText(const std::string& text, const color& colour) override;
    void DrawDebugLine(const vec2& from, const vec2& to, const color& colour) override;
    bool ClearDebugLines() override;
    bool EnumerateDisplayModes(std::vector<DisplayMode>& modes) override;
    bool FindDisplayMode(uint32_t maxWidth, uint32_t maxHeight, uint16_t adapter, int& width,
                         int& height) override;
    bool ReloadFonts() override;
    bool RegisterImage(const std::string& name, const void* pixels, int width, int height) override;
    bool UnloadImage(const std::string& name) override;
    bool SetDebugFlags(uint32_t bits, bool on) override;
    bool AddDebugFlags(uint32_t bits) override;
    bool RemoveDebugFlags(uint32_t bits) override;
    bool ToggleDebugFlags(uint32_t bits) override;
    bool HasDebugFlags(uint32_t bits) override;
    bool PurgeUnusedImages() override;
    void ClearFrame(bool clearColor, bool clearDepth) override;
    uint32_t TakeEndSceneTime() override;
    bool RaiseDrawFloor(uint32_t layer, uint32_t order) override;
    int NextDrawOrder() override { return m_drawOrder++; }
    void SetDrawOrderCounter(int value) override { m_drawOrder = value; }
    bool DisableRendering() override { return SwitchRenderer(-1); }
    bool EnableRendering() override { return SwitchRenderer(m_requestedType); }
    bool ConvertToTextureContainer(const std::shared_ptr<IStreamReader>& input, bool compress,
                                   std::vector<uint8_t>& out) override;
    bool IsImageLoaded(const std::string& name) override;

    // IRendererCallback: event 1 (device resources re-created after a reset) refreshes every drawable.
    void OnRendererEvent(int event) override;

    bool StoreWindowSnapshot();
    bool OnFrameCaptured(int width, int height);
    // On by default: what later drawables replace is left out of each viewport's draws (gfx_cover.h). Off,
    // every drawable is drawn whole, for a frame to compare with.
    void SetLeaveOutCovered(bool on) { m_leaveOutCovered = on; }
    // The 32 x 32 placeholder texture, built on first use when a backend exists.
    std::shared_ptr<ITexture> GetNoTexture();
    std::shared_ptr<ITexture> GetDefaultTexture() { return GetNoTexture(); }
    void DrawDebugTextAt(const std::string& text, const color& colour, uint16_t x, uint16_t y);
    // The image's usage reference (loaded while held); empty for an empty name.
    std::shared_ptr<CGfxImage> GetImageInstance(const std::string& name);
    std::shared_ptr<CGfxImage> AcquireImage(const std::string& name) { return GetImageInstance(name); }
    std::shared_ptr<CGfxImage> FindImage(const std::string& name);
    // Hands the backend the texture files of these image names (as drawables name them) that have no
    // texture yet, to be decoded ahead; makes no image and reads no file here.
    void PrefetchImages(const std::vector<std::string>& names);
    // Forgets the files decoded ahead and not asked for.
    void DropPrefetchedImages();
    // The font's usage reference (its glyph pages exist while held); empty when the name gives no font.
    std::shared_ptr<CGfxFont> GetFontInstance(const std::string& name);
    std::shared_ptr<CGfxFont> AcquireFont(const std::string& name) { return GetFontInstance(name); }
    // The cached font of a name (owning reference), made on first request; empty when there is none.
    std::shared_ptr<CGfxFont> FindFont(const std::string& name);
    // The engine's font definition of a name; false without an engine or definition.
    bool GetFontDefinition(const std::string& name, SFontDesc& out);
    // True when any of the bits is set in the process-wide option word (0x8000 turns the font side files
    // off).
    static bool IsOptionSet(uint32_t bits);
    static uint32_t& Options();
    void RenderTarget(const std::shared_ptr<CGfxRenderTarget>& target);
    bool SwitchBackend(int backendNumber);

    // Services of the engine core: the engine's file system and atlas manager. A file system or atlas
    // manager set here is used in place of the engine's (a renderer without an engine has only these).
    void SetFileSystem(const std::shared_ptr<IFileSystem>& fileSystem) { m_engineFiles = fileSystem; }
    std::shared_ptr<IFileSystem> GetFileSystem();
    void SetAtlasManager(const std::shared_ptr<IZullAtlasManager>& atlas) { m_atlas = atlas; }
    std::shared_ptr<IZullAtlasManager> GetAtlasManager();
    IZull* GetEngine() const { return m_engine; }
    CGfxRendererDiagnostics& GetDiagnostics() { return *m_diagnostics; }

    const std::shared_ptr<IRenderer>& GetBackend() const { return m_backend; }
    const std::shared_ptr<CGfxImageManager>& GetImageManager() const { return m_imageManager; }
    const std::shared_ptr<CGfxFontManager>& GetFontManager() const { return m_fontManager; }
    void SubmitTarget(const std::weak_ptr<CGfxRenderTarget>& target) { m_submittedTargets.push_back(target); }
    uint32_t GetDrawFloor() const { return m_drawFloor; }
    int GetGameWidth() const { return m_gameWidth; }
    int GetGameHeight() const { return m_gameHeight; }
    std::shared_ptr<IGfxImage2D> GetFullScreenImage() const { return m_fullScreenImage; }
    std::shared_ptr<CGfxRenderTexture> GetFullScreenTexture() const { return m_fullScreenTexture; }
    const std::vector<RenderRequest>& GetRenderRequests() const { return m_requests; }

    // Maps a renderer type to the backend number CreateBackendRenderer receives.
    static int MapRendererType(int type);

    // Replaces CreateBackendRenderer as the maker of backends (an empty function restores it); returns the
    // previous one. Lets a program or a test run the renderer over a backend of its own.
    using BackendFactory = std::function<std::shared_ptr<IRenderer>(int backendNumber)>;
    static BackendFactory SetBackendFactory(BackendFactory factory);

private:
    bool InitBackend();
    void ReleaseDeviceResources();
    void CreateFullScreenObjects();
    void DropFullScreenObjects();
    void ShowCursorOverlay(int width, int height);
    void RestoreCursorImage();
    void PrepareFrame();
    void FinishFrame();

    IHost* m_host = nullptr;
    IZull* m_engine = nullptr;
    int m_rendererType = -1;
    int m_requestedType = -1;
    std::shared_ptr<IRenderer> m_backend;
    std::shared_ptr<CGfxFileSystem> m_fileSystem;
    std::shared_ptr<CGfxImageManager> m_imageManager;
    std::shared_ptr<CGfxFontManager> m_fontManager;
    std::shared_ptr<CGfxVertexBufferManager> m_vertexBuffers;
    std::shared_ptr<CGfxIndexBufferManager> m_indexBuffers;
    std::vector<std::weak_ptr<CGfxRenderTarget>> m_submittedTargets;
    std::weak_ptr<CGfxRenderWindow> m_presentWindow;
    bool m_fullScreen = false;
    bool m_keepAspect = true;
    int m_gameWidth = 1024, m_gameHeight = 768;
    int m_fullScreenWidth = 1024, m_fullScreenHeight = 768;
    int m_reservedValue = 0;
    std::weak_ptr<CGfxImage2D> m_cursorImage;
    bool m_snapshotRequest = false;
    bool m_captureRequest = false;
    bool m_renderingEnabled = true;
    std::shared_ptr<CGfxScene2D> m_overlayScene;
    vec2 m_cursorHotSpot;
    bool m_vsync = true;
    std::vector<RenderRequest> m_requests;
    std::shared_ptr<CGfxRenderWindow> m_mainWindow;
    std::shared_ptr<CGfxViewport> m_defaultViewport;
    std::shared_ptr<ITexture> m_noTexture;
    std::shared_ptr<CGfxRenderTexture> m_fullScreenTexture;
    std::shared_ptr<CGfxScene2D> m_fullScreenScene;
    std::shared_ptr<IGfxImage2D> m_fullScreenImage;
    std::shared_ptr<IGfxImage2D> m_cursorOverlay;
    int m_drawOrder = 0;
    float m_frameTimes[200] = {};
    int m_frameTimeIndex = 0;
    bool m_forceFullScreenTexture = false;
    bool m_leaveOutCovered = true;
    // The plan of what later drawables cover, and the drawables it is made for, kept from frame to frame.
    std::unique_ptr<CGfxCoverPlanner> m_coverPlanner;
    std::vector<CGfxObject*> m_planned;
    bool m_resourcesValid = false;
    uint32_t m_endSceneTime = 0;
    uint32_t m_drawFloor = 0;
    int64_t m_previousFrame = 0;
    std::shared_ptr<IFileSystem> m_engineFiles;
    std::shared_ptr<IZullAtlasManager> m_atlas;
    // Declared last, so its drawables go before the overlay scene they sit in.
    std::unique_ptr<CGfxRendererDiagnostics> m_diagnostics;
};

// Makes the renderer with the configured renderer type; empty when neither that backend nor the null
// backend initialises.
void CreateGfxRenderer(std::shared_ptr<IGfxRenderer>& out, IHost* host, IZull* engine, int type);
inline void CreateGfxRenderer(std::shared_ptr<IGfxRenderer>& out, IHost* host, int type)
{
    CreateGfxRenderer(out, host, nullptr, type);
}
std::shared_ptr<IGfxRenderer> GetGfxRenderer();
std::shared_ptr<CGfxRenderer> GetGfxRendererInstance();
// The backend of the graphics renderer, or empty.
std::shared_ptr<IRenderer> GetBackendRenderer();
std::shared_ptr<IRenderer> GetLowLevelRenderer();
// The process-wide debug bits.
uint32_t& GfxDebugFlags();

} // namespace Tovik
