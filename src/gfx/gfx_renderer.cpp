// CGfxRenderer: set-up, backend switching, full screen, resources, submissions and the frame.
#include "gfx/gfx_renderer.h"

#include "core/zull.h"
#include "filesystem/font_desc.h"
#include "gfx/font.h"
#include "gfx/gfx_buffers.h"
#include "gfx/gfx_chart_2d.h"
#include "gfx/gfx_cover.h"
#include "gfx/gfx_custom_2d.h"
#include "gfx/gfx_file_system.h"
#include "gfx/gfx_image.h"
#include "gfx/gfx_image_2d.h"
#include "gfx/gfx_matrix.h"
#include "gfx/gfx_particle_emitter.h"
#include "gfx/gfx_scene.h"
#include "gfx/renderer_diagnostics.h"
#include "gfx/text_drawable.h"
#include "platform/host.h"
#include "renderer/atlas_manager.h"
#include "renderer/image_gfx_stream.h"
#include "renderer/renderer_common.h"
#include "renderer/texture_container.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <set>
#include <string_view>
#include <unordered_set>

namespace Tovik {

namespace {
// Holds the current renderer weakly, so this global never keeps it alive. Callers lock it and get
// null once the last owner is gone or Shutdown has reset it. The function-local static is built on
// first use, so there is no start-up order to respect.
std::weak_ptr<CGfxRenderer>& RendererRef()
{
    static std::weak_ptr<CGfxRenderer> renderer;
    return renderer;
}

// Handed to every backend that InitBackend brings up, so a switch of backend keeps the same limit.
constexpr uint32_t kTextureCacheLimit = 66060288;
constexpr const char* kNoTextureName = "__NO_TEX__";
// The key that ties the full-screen parts together: the render texture is made under this name,
// m_fullScreenImage asks for it by the same name, and RenderTarget compares against it to serve a
// snapshot request.
constexpr const char* kFullScreenTextureName = "__FS_TEX__";

// Uses the steady clock, which does not step back when the system time is changed, so differences
// between two readings are never negative.
int64_t CounterNow()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}
// Ticks per second of CounterNow. It must stay in step with the nanosecond cast there, because
// frame times and EndScene times are both divided by it.
constexpr int64_t kCounterFrequency = 1000000000;

// Adds a half and lets the cast cut off the fraction: 2.4 gives 2 and 2.5 gives 3.
int RoundHalfUpInt(float value)
{
    return int(value + 0.5f);
}

// Packs alpha into the top byte, then red, green and blue. The casts cut off rather than round, so
// a channel of 0.5 becomes 127 (from 127.5), not 128. Channels must lie in 0 to 1, or a value
// would spill into the neighbouring byte.
uint32_t PackTruncated(const color& c)
{
    return (uint32_t(c.a * 255.0f) << 24) | (uint32_t(c.r * 255.0f) << 16) | (uint32_t(c.g * 255.0f) << 8) |
           uint32_t(c.b * 255.0f);
}

// NO TEX, seven rows of 32 columns, repeated down the placeholder.
const char* const kLetterMask[7] = {
    "................................", "..#...#..##....#####.###.#...#..",
    "..##..#.#..#.....#...#....#.#...", "..#.#.#.#..#.....#...##....#....",
    "..#..##.#..#.....#...#....#.#...", "..#...#..##......#...###.#...#..",
    "................................",
};
} // namespace

static CGfxRenderer::BackendFactory& BackendFactoryRef()
{
    static CGfxRenderer::BackendFactory factory;
    return factory;
}

// An installed factory replaces the built-in creation completely: if it returns null there is no
// second try with CreateBackendRenderer.
static std::shared_ptr<IRenderer> MakeBackend(int number)
{
    const CGfxRenderer::BackendFactory& factory = BackendFactoryRef();
    return factory ? factory(number) : CreateBackendRenderer(number);
}

// The font manager asks the renderer, which asks the engine core: definitions and characters come from
// the engine's font registry, the editor mode from the engine, the side-file switch from the option word.
// The renderer is held weakly, since the manager may outlive it in a caller's hands.
static SGfxFontServices MakeRendererFontServices(const std::shared_ptr<CGfxRenderer>& renderer)
{
    std::weak_ptr<CGfxRenderer> weak = renderer;
    // Fetches the engine pointer at each call instead of keeping it. Shutdown sets the renderer's
    // pointer to null, and from then on these callbacks answer false although the font manager may
    // still hold them.
    auto engineOf = [weak]() -> IZull* {
        std::shared_ptr<CGfxRenderer> locked = weak.lock();
        return locked ? locked->GetEngine() : nullptr;
    };
    SGfxFontServices services;
    services.getFontDefinition = [weak](const std::string& name, SFontDesc& out) {
        std::shared_ptr<CGfxRenderer> locked = weak.lock();
        return locked && locked->GetFontDefinition(name, out);
    };
    services.getFontCharacters = [engineOf](const std::string& source, int genSize, std::set<uint32_t>& out) {
        IZull* engine = engineOf();
        return engine && engine->GetFontCharset(source, genSize, out);
    };
    services.isEditorMode = [engineOf] {
        IZull* engine = engineOf();
        return engine && engine->IsEditorMode();
    };
    services.isOptionSet = [](uint32_t bits) { return CGfxRenderer::IsOptionSet(bits); };
    return services;
}

// One set of flags for the whole process, returned by reference so that the methods below can
// change it in place. It does not belong to a renderer and so survives Shutdown.
uint32_t& GfxDebugFlags()
{
    static uint32_t flags = 0;
    return flags;
}

std::shared_ptr<CGfxRenderer> GetGfxRendererInstance()
{
    return RendererRef().lock();
}

std::shared_ptr<IGfxRenderer> GetGfxRenderer()
{
    return GetGfxRendererInstance();
}

std::shared_ptr<IRenderer> GetBackendRenderer()
{
    std::shared_ptr<CGfxRenderer> renderer = GetGfxRendererInstance();
    return renderer ? renderer->GetBackend() : nullptr;
}

std::shared_ptr<IRenderer> GetLowLevelRenderer()
{
    return GetBackendRenderer();
}

// The renderer is passed to its own Init as a shared pointer because the global weak reference
// needs one to be made from. When Init fails, out is emptied, and the local pointer then destroys
// the half-built renderer.
void CreateGfxRenderer(std::shared_ptr<IGfxRenderer>& out, IHost* host, IZull* engine, int type)
{
    auto renderer = std::make_shared<CGfxRenderer>();
    if (renderer->Init(renderer, host, engine, type))
        out = renderer;
    else
        out.reset();
}

// Returns the factory that was installed before, so a caller can put it back later. An empty
// factory brings back the built-in backends. The change takes effect at the next Init or
// SwitchBackend; a running backend stays as it is.
CGfxRenderer::BackendFactory CGfxRenderer::SetBackendFactory(BackendFactory factory)
{
    BackendFactory previous = std::move(BackendFactoryRef());
    BackendFactoryRef() = std::move(factory);
    return previous;
}

// Lets the listed numbers through and turns all others into 0, so a type of 3 ends up as backend
// 0. SwitchRenderer still remembers the number that was asked for, not the mapped one.
int CGfxRenderer::MapRendererType(int type)
{
    switch (type) {
    case -1:
    case 1:
    case 5:
    case 6:
    case 7:
        return type;
    default:
        return 0;
    }
}

// Both helpers exist from construction on, which is why the debug drawing methods can use
// m_diagnostics without a null check even before Init.
CGfxRenderer::CGfxRenderer()
    : m_coverPlanner(std::make_unique<CGfxCoverPlanner>()),
      m_diagnostics(std::make_unique<CGfxRendererDiagnostics>(*this))
{
}

CGfxRenderer::~CGfxRenderer()
{
    // By the time this destructor runs, a weak reference to this object can no longer be locked.
    // If the lock succeeds, a newer renderer has taken the place, and its registration must be
    // left alone.
    std::shared_ptr<CGfxRenderer> current = RendererRef().lock();
    if (!current)
        RendererRef().reset();
}

bool CGfxRenderer::Init(const std::shared_ptr<CGfxRenderer>& self, IHost* host, IZull* engine, int type)
{
    // Must come before InitBackend, which locks this reference to build the callback for the
    // backend.
    RendererRef() = self;
    SetGfxShuttingDown(false);
    m_host = host;
    m_engine = engine;
    m_rendererType = m_requestedType = type;
    m_fileSystem = std::make_shared<CGfxFileSystem>();
    // The file system and the managers are put in place before the backend starts, since
    // InitBackend already registers the placeholder picture with the image manager.
    SetGfxFileSystem(m_fileSystem);
    m_imageManager = std::make_shared<CGfxImageManager>();
    m_fontManager = std::make_shared<CGfxFontManager>(MakeRendererFontServices(self));
    m_vertexBuffers = std::make_shared<CGfxVertexBufferManager>();
    m_indexBuffers = std::make_shared<CGfxIndexBufferManager>();
    SetVertexBufferManager(m_vertexBuffers);
    SetIndexBufferManager(m_indexBuffers);
    m_backend = MakeBackend(MapRendererType(type));
    if (!m_backend)
        return false;
    // InitBackend drops the backend when it fails, so a new one is needed for the second attempt.
    // That attempt uses backend -1, and only when it fails as well does Init give up.
    if (!InitBackend()) {
        m_backend = MakeBackend(-1);
        if (!m_backend || !InitBackend())
            return false;
    }
    m_mainWindow = std::make_shared<CGfxRenderWindow>();
    m_mainWindow->SetSelf(m_mainWindow);
    m_mainWindow->SetMainWindow(true);
    m_defaultViewport = std::make_shared<CGfxViewport>();
    m_overlayScene = std::make_shared<CGfxScene2D>();
    // Without the floor flag the overlay is drawn whatever RaiseDrawFloor has set, so a raised
    // floor cannot hide it.
    m_overlayScene->SetFloorFlag(false);
    m_previousFrame = CounterNow();
    m_diagnostics->CreateFpsChart();
    return true;
}

// Brings up the backend already stored in m_backend and gives it the settings the renderer
// remembers. Init and SwitchBackend both use it, so it must work on first start and when images
// from an earlier backend still exist. On failure m_backend is null afterwards.
bool CGfxRenderer::InitBackend()
{
    std::shared_ptr<CGfxRenderer> self = RendererRef().lock();
    // The callback pointer shares the renderer's own reference count through the aliasing
    // constructor, so no second owner is made for the same object.
    m_backend->SetCallback(
        self ? std::shared_ptr<IRendererCallback>(self, static_cast<IRendererCallback*>(this)) : nullptr);
    WindowHandle handle = m_host ? m_host->GetWindowHandle() : nullptr;
    OsWinData window(int(reinterpret_cast<intptr_t>(handle)));
    if (!m_backend->Init(window, m_gameWidth, m_gameHeight)) {
        m_backend.reset();
        return false;
    }
    m_backend->SetTextureCacheLimit(kTextureCacheLimit);
    m_backend->SetVSync(m_vsync);
    if (std::shared_ptr<ITexture> texture = GetNoTexture()) {
        // After a backend switch the entry exists and takes the new placeholder texture.
        if (std::shared_ptr<CGfxImage> existing = m_imageManager->Find(kNoTextureName);
            existing && existing->IsPlaceholder() && existing->IsBound())
            existing->InitFromTexture(texture, 32, 32);
        else if (std::shared_ptr<CGfxImage> image = m_imageManager->CreateFromTexture(texture, 32, 32))
            m_imageManager->RegisterImage(kNoTextureName, image);
    }
    if (m_forceFullScreenTexture)
        CreateFullScreenObjects();
    // Set last, because OnRendererEvent ignores events while this is false. An event raised during
    // set-up therefore cannot touch resources that are not ready.
    m_resourcesValid = true;
    return true;
}

// Builds the 32 by 32 placeholder once and keeps it. ReleaseDeviceResources drops it, so the first
// call after a backend switch makes it again on the new backend. Without a backend the result is
// null.
std::shared_ptr<ITexture> CGfxRenderer::GetNoTexture()
{
    if (m_noTexture || !m_backend)
        return m_noTexture;
    const uint32_t letter = PackTruncated({0.5f, 0.0f, 0.8f, 1.0f});
    const uint32_t stripeA = PackTruncated({1.0f, 0.3f, 0.3f, 1.0f});
    const uint32_t stripeB = PackTruncated({0.3f, 1.0f, 0.3f, 1.0f});
    const uint32_t gap = 0;
    std::vector<uint32_t> pixels(32 * 32);
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            uint32_t value;
            // Rows 2 to 29 are 28 rows, exactly four repeats of the seven-row mask. The blank
            // first and last mask rows keep two empty lines between one repeat and the next.
            if (y >= 2 && y <= 29 && kLetterMask[(y - 2) % 7][x] == '#') {
                value = letter;
            } else {
                // Diagonal stripes come from the sum of the coordinates: a multiple of 5 is a gap,
                // any other odd sum takes stripeB and any other even sum stripeA. So 7 is stripeB,
                // 8 is stripeA and 10 is a gap.
                const int s = x + y;
                value = s % 5 == 0 ? gap : (s % 2 ? stripeB : stripeA);
            }
            pixels[size_t(y) * 32 + size_t(x)] = value;
        }
    }
    m_noTexture = m_backend->CreateTexture(32, 32, pixels.data());
    return m_noTexture;
}

std::shared_ptr<IGfxViewport> CGfxRenderer::CreateViewport()
{
    return std::make_shared<CGfxViewport>();
}

std::shared_ptr<IGfxScene2D> CGfxRenderer::CreateScene2D()
{
    return std::make_shared<CGfxScene2D>();
}

std::shared_ptr<IGfxRenderWindow> CGfxRenderer::CreateRenderWindow()
{
    auto window = std::make_shared<CGfxRenderWindow>();
    // An object cannot have a shared pointer to itself while its constructor runs, so it is handed
    // over here. Render textures get theirs the same way.
    window->SetSelf(window);
    return window;
}

std::shared_ptr<IGfxRenderTexture> CGfxRenderer::CreateRenderTexture(const std::string& name, int width,
                                                                     int height, bool keepBackup)
{
    auto texture = std::make_shared<CGfxRenderTexture>(name, width, height, keepBackup);
    texture->SetSelf(texture);
    return texture;
}

std::shared_ptr<IGfxText2D> CGfxRenderer::CreateText2D()
{
    return std::make_shared<CGfxText2D>();
}

std::shared_ptr<IGfxImage2D> CGfxRenderer::CreateImage2D()
{
    return std::make_shared<CGfxImage2D>();
}

std::shared_ptr<IGfxWideImage2D> CGfxRenderer::CreateWideImage2D()
{
    return std::make_shared<CGfxWideImage2D>();
}

std::shared_ptr<IGfxCustom2D> CGfxRenderer::CreateCustom2D()
{
    return std::make_shared<CGfxCustom2D>();
}

std::shared_ptr<IGfxAnimatedCustom2D> CGfxRenderer::CreateAnimatedCustom2D()
{
    return std::make_shared<CGfxAnimatedCustom2D>();
}

std::shared_ptr<IGfxParticleEmitter2D> CGfxRenderer::CreateParticleEmitter2D()
{
    return std::make_shared<CGfxParticleEmitter2D>();
}

std::shared_ptr<IGfxChart2D> CGfxRenderer::CreateChart2D()
{
    return std::make_shared<CGfxChart2D>();
}

uint32_t CGfxRenderer::GetFrameTextureMemory()
{
    return m_backend ? m_backend->GetStatistics().frameTextureBytes : 0;
}

// Releases only vertex and index buffers that are empty, so those in use are not disturbed.
bool CGfxRenderer::ReleaseFreeBuffers(bool flushTextures)
{
    if (m_vertexBuffers)
        m_vertexBuffers->ReleaseEmptyBuffers();
    if (m_indexBuffers)
        m_indexBuffers->ReleaseEmptyBuffers();
    if (flushTextures && m_backend) {
        // The flush works through the limit alone: it is read, set to zero and put back, so the
        // cache keeps its configured limit afterwards.
        const uint32_t limit = m_backend->GetTextureCacheLimit();
        m_backend->SetTextureCacheLimit(0);
        m_backend->SetTextureCacheLimit(limit);
    }
    return true;
}

void CGfxRenderer::DrawWindowSnapshot()
{
    if (m_backend)
        m_backend->DrawWindowSnapshot();
}

bool CGfxRenderer::StoreWindowSnapshot()
{
    return m_backend ? m_backend->StoreWindowSnapshot(m_gameWidth, m_gameHeight) : false;
}

bool CGfxRenderer::OnFrameCaptured(int, int)
{
    return true;
}

// The image is held weakly, so the caller must keep it alive for as long as it is to serve as
// cursor. Null, or an image that is not a CGfxImage2D, removes the cursor.
void CGfxRenderer::SetCursorImage(const std::shared_ptr<IGfxImage2D>& image)
{
    m_cursorImage = std::dynamic_pointer_cast<CGfxImage2D>(image);
}

// False means that nothing was changed, which includes asking for the state already in force. The
// stored value is applied again by InitBackend, so it carries over to a new backend.
bool CGfxRenderer::SetVSync(bool enable)
{
    if (enable == m_vsync || !m_backend)
        return false;
    m_vsync = enable;
    m_backend->SetVSync(enable);
    return true;
}

std::shared_ptr<CGfxImage> CGfxRenderer::FindImage(const std::string& name)
{
    if (!m_imageManager)
        return {};
    return m_imageManager->Get(name);
}

// Works out which files the named pictures will need and hands the whole list to the backend at
// once. Pictures that already have their texture are left out, and a picture in an atlas is
// replaced by the atlas's texture.
void CGfxRenderer::PrefetchImages(const std::vector<std::string>& names)
{
    if (!m_backend || names.empty())
        return;
    std::shared_ptr<IZullAtlasManager> atlas = GetAtlasManager();
    std::vector<std::string> files;
    files.reserve(names.size());
    // A map names a picture once for each object that shows it: each is looked up once.
    std::unordered_set<std::string_view> asked;
    asked.reserve(names.size());
    for (const std::string& name : names) {
        if (name.empty() || !asked.insert(name).second)
            continue;
        // An image made before knows its file (an atlas entry names the atlas's texture).
        if (std::shared_ptr<CGfxImage> image = m_imageManager ? m_imageManager->Find(name) : nullptr) {
            // None of these needs a file read now, so the name is passed over.
            if (image->HasTexture() || image->IsLocked() || image->IsPlaceholder())
                continue;
            files.push_back(image->GetName());
            // The alpha channel of such an image lives in a second file, which has to be fetched
            // as well.
            if (image->HasAlpha())
                files.push_back(image->GetAlphaName());
            continue;
        }
        std::string atlasTexture;
        rect uv;
        bool flipped = false;
        int32_t width = 0, height = 0, uniWidth = 0, uniHeight = 0;
        // Only the texture name is used from the answer; the other outputs are there because the
        // call requires them. Duplicates are removed by picture name, so two pictures of one atlas
        // put the same texture in the list twice.
        if (atlas &&
            atlas->GetTextureInfo(name, atlasTexture, uv, flipped, width, height, uniWidth, uniHeight))
            files.push_back(atlasTexture);
        else
            files.push_back(name);
    }
    m_backend->PrefetchTextures(files);
}

void CGfxRenderer::DropPrefetchedImages()
{
    if (m_backend)
        m_backend->DropPrefetchedTextures();
}

std::shared_ptr<IGfxImage> CGfxRenderer::GetImage(const std::string& name)
{
    return FindImage(name);
}

std::shared_ptr<CGfxFont> CGfxRenderer::FindFont(const std::string& name)
{
    if (!m_fontManager)
        return {};
    return m_fontManager->Get(name);
}

std::shared_ptr<IGfxFont> CGfxRenderer::GetFont(const std::string& name)
{
    return FindFont(name);
}

std::shared_ptr<CGfxFont> CGfxRenderer::GetFontInstance(const std::string& name)
{
    return AcquireAs(FindFont(name));
}

// The engine's registry is the only source of definitions. Without an engine, as after Shutdown,
// the answer is false.
bool CGfxRenderer::GetFontDefinition(const std::string& name, SFontDesc& out)
{
    return m_engine && m_engine->GetFontDesc(name, out);
}

uint32_t& CGfxRenderer::Options()
{
    static uint32_t options = 0;
    return options;
}

// True when at least one of the given bits is set, not only when all are: with options 4, asking
// for 6 gives true.
bool CGfxRenderer::IsOptionSet(uint32_t bits)
{
    return (Options() & bits) != 0;
}

// A file system set on the renderer itself takes precedence over the engine's. The result is null
// when there is neither. GetAtlasManager follows the same rule.
std::shared_ptr<IFileSystem> CGfxRenderer::GetFileSystem()
{
    if (m_engineFiles || !m_engine)
        return m_engineFiles;
    return m_engine->GetFileSystem();
}

std::shared_ptr<IZullAtlasManager> CGfxRenderer::GetAtlasManager()
{
    if (m_atlas || !m_engine)
        return m_atlas;
    return m_engine->GetAtlasManager();
}

bool CGfxRenderer::ReloadFonts()
{
    if (m_fontManager)
        m_fontManager->RestoreInUse();
    return true;
}

std::shared_ptr<CGfxImage> CGfxRenderer::GetImageInstance(const std::string& name)
{
    return AcquireAs(FindImage(name));
}

// Puts the question to an acquired instance, so it goes through the manager's Get. PrefetchImages
// uses Find instead, to ask about images made before.
bool CGfxRenderer::IsImageLoaded(const std::string& name)
{
    std::shared_ptr<CGfxImage> instance = GetImageInstance(name);
    return instance && instance->HasTexture();
}

// Resets an image only if it is both a placeholder and bound, the same test InitBackend uses for
// its own placeholder. Any other image is left as it is and the answer is false.
bool CGfxRenderer::UnloadImage(const std::string& name)
{
    if (!m_imageManager)
        return false;
    std::shared_ptr<CGfxImage> image = m_imageManager->Get(name);
    if (!image || !image->IsPlaceholder() || !image->IsBound())
        return false;
    return image->Reset();
}

bool CGfxRenderer::RegisterImage(const std::string& name, const void* pixels, int width, int height)
{
    // The size is checked before the casts to unsigned below, where a negative value would turn
    // into a huge one.
    if (!m_imageManager || !m_backend || width <= 0 || height <= 0)
        return false;
    std::shared_ptr<ITexture> texture = m_backend->CreateTexture(width, height, pixels);
    if (!texture)
        return false;
    std::shared_ptr<CGfxImage> image =
        m_imageManager->CreateFromTexture(texture, uint32_t(width), uint32_t(height));
    return m_imageManager->RegisterImage(name, image);
}

bool CGfxRenderer::PurgeUnusedImages()
{
    if (m_imageManager)
        m_imageManager->Purge();
    return true;
}

bool CGfxRenderer::SetDebugFlags(uint32_t bits, bool on)
{
    return on ? AddDebugFlags(bits) : RemoveDebugFlags(bits);
}

bool CGfxRenderer::AddDebugFlags(uint32_t bits)
{
    GfxDebugFlags() |= bits;
    return true;
}

bool CGfxRenderer::RemoveDebugFlags(uint32_t bits)
{
    GfxDebugFlags() &= ~bits;
    return true;
}

// Treats the given bits as one group. If any of them is set, all are cleared; otherwise all are
// set. With flags 4, toggling 6 gives 0, and toggling 6 again gives 6.
bool CGfxRenderer::ToggleDebugFlags(uint32_t bits)
{
    return SetDebugFlags(bits, !HasDebugFlags(bits));
}

bool CGfxRenderer::HasDebugFlags(uint32_t bits)
{
    return (GfxDebugFlags() & bits) != 0;
}

void CGfxRenderer::ClearFrame(bool clearColor, bool clearDepth)
{
    if (!m_backend)
        return;
    // EndScene is called only after a BeginScene that succeeded, the same pairing RenderTarget
    // keeps.
    if (m_backend->BeginScene()) {
        m_backend->Clear(clearColor, clearDepth);
        m_backend->EndScene();
    }
}

// Hands over the milliseconds that RenderTarget has added up since the last call and starts again
// from zero. A second reader would therefore get only what came after the first.
uint32_t CGfxRenderer::TakeEndSceneTime()
{
    const uint32_t time = m_endSceneTime;
    m_endSceneTime = 0;
    return time;
}

// Raises the lowest key that drawables in scenes with the floor flag must reach. Within a frame
// the floor only goes up: a key equal to or below the current one is refused with false.
// FinishFrame sets it back to 0.
bool CGfxRenderer::RaiseDrawFloor(uint32_t layer, uint32_t order)
{
    // The layer takes the top four bits and the order the other 28, so the layer decides before
    // the order. Layer 2 with order 5 gives 0x20000005. Layers must lie in 0 to 15, since higher
    // bits are shifted out.
    const uint32_t key = (layer << 28) | (order & 0x0FFFFFFFu);
    if (key <= m_drawFloor)
        return false;
    m_drawFloor = key;
    return true;
}

bool CGfxRenderer::ConvertToTextureContainer(const std::shared_ptr<IStreamReader>& input, bool compress,
                                             std::vector<uint8_t>& out)
{
    if (!input)
        return false;
    auto stream = std::make_shared<CGfxStream>(input, true);
    return ConvertTextureToContainer(stream, compress, out);
}

bool CGfxRenderer::SetPresentWindow(const std::shared_ptr<IGfxRenderWindow>& window)
{
    // Held weakly: GetPresentWindow returns null once the caller has let the window go.
    m_presentWindow = std::dynamic_pointer_cast<CGfxRenderWindow>(window);
    return true;
}

std::shared_ptr<IGfxRenderWindow> CGfxRenderer::GetPresentWindow()
{
    return m_presentWindow.lock();
}

bool CGfxRenderer::SetKeepAspect(bool keep)
{
    m_keepAspect = keep;
    return true;
}

// Answers only in full screen. On false, width and height are left untouched, so the caller's own
// values stand.
bool CGfxRenderer::GetDisplaySize(int& width, int& height)
{
    if (!m_fullScreen || !m_backend)
        return false;
    std::shared_ptr<IRenderTarget> window = m_backend->GetRenderWindow();
    if (!window)
        return false;
    width = window->GetWidth();
    height = window->GetHeight();
    return true;
}

std::shared_ptr<IGfxScene2D> CGfxRenderer::GetOverlayScene()
{
    return m_overlayScene;
}

std::shared_ptr<IGfxRenderWindow> CGfxRenderer::GetMainWindow()
{
    return m_mainWindow;
}

void CGfxRenderer::DrawDebugTextCentered(const vec2& centre, const std::string& text, const color& colour)
{
    m_diagnostics->DrawDebugTextCentered(centre, text, colour);
}

void CGfxRenderer::DrawDebugText(const std::string& text, const color& colour)
{
    m_diagnostics->DrawDebugText(text, colour);
}

void CGfxRenderer::DrawDebugTextAt(const std::string& text, const color& colour, uint16_t x, uint16_t y)
{
    m_diagnostics->DrawDebugTextAt(text, colour, x, y);
}

void CGfxRenderer::DrawDebugLine(const vec2& from, const vec2& to, const color& colour)
{
    m_diagnostics->DrawDebugLine(from, to, colour);
}

bool CGfxRenderer::ClearDebugLines()
{
    return m_diagnostics->ClearDebugLines();
}

bool CGfxRenderer::ExecuteConsoleCommand(const std::string& command)
{
    return m_diagnostics->ExecuteConsoleCommand(command);
}

bool CGfxRenderer::EnumerateDisplayModes(std::vector<DisplayMode>& modes)
{
    return m_backend ? m_backend->EnumerateDisplayModes(modes) : false;
}

// Finds the largest mode of one adapter that fits both limits. With 1920x1080, 1280x1024 and
// 1280x720 and limits of 1600 by 1000, the first is too wide and the second too tall, so 1280x720
// is chosen. When nothing fits, width and height are not written.
bool CGfxRenderer::FindDisplayMode(uint32_t maxWidth, uint32_t maxHeight, uint16_t adapter, int& width,
                                   int& height)
{
    std::vector<DisplayMode> modes;
    if (!EnumerateDisplayModes(modes) || modes.empty())
        return false;
    // Widest first, then tallest, so the first mode that passes the test below is the one wanted.
    std::sort(modes.begin(), modes.end(), [](const DisplayMode& a, const DisplayMode& b) {
        return a.width != b.width ? a.width > b.width : a.height > b.height;
    });
    for (const DisplayMode& mode : modes) {
        // Negative sizes are refused before the cast: -1 would become 4294967295 and pass a limit
        // of that same value.
        if (mode.width >= 0 && mode.height >= 0 && uint32_t(mode.width) <= maxWidth &&
            uint32_t(mode.height) <= maxHeight && mode.adapter == adapter) {
            width = mode.width;
            height = mode.height;
            return true;
        }
    }
    return false;
}

// Frees all that was made on the current backend while the CPU-side objects and managers stay,
// ready to be filled again. It has to run before the backend shuts down. Drawable objects let go
// first, then the targets, buffers, fonts and images.
void CGfxRenderer::ReleaseDeviceResources()
{
    CGfxObject::ReleaseAllDeviceData();
    // The debug texts, lines, legend and FPS chart go with the placeholder; they are made again later.
    m_diagnostics->ReleaseDeviceResources();
    m_noTexture.reset();
    CGfxRenderTarget::ReleaseAllDeviceData();
    if (m_indexBuffers)
        m_indexBuffers->ReleaseAllBuffers();
    if (m_vertexBuffers)
        m_vertexBuffers->ReleaseAllBuffers();
    if (m_fontManager)
        m_fontManager->ReleaseAll();
    if (m_imageManager)
        m_imageManager->ReleaseAll();
}

// Replaces the backend under a running renderer: leave full screen, release, shut down, create,
// restore, and enter full screen again if it was on. There is no fallback to backend -1 as in
// Init. On failure the renderer is left without a backend, and Render then only finishes its
// frames.
bool CGfxRenderer::SwitchBackend(int backendNumber)
{
    const bool wasFullScreen = m_fullScreen;
    if (wasFullScreen)
        SetFullScreen(false);
    ReleaseDeviceResources();
    if (m_backend) {
        m_backend->Shutdown();
        m_backend.reset();
    }
    m_fullScreen = false;
    m_resourcesValid = false;
    m_backend = MakeBackend(backendNumber);
    if (!m_backend || !InitBackend()) {
        m_backend.reset();
        return false;
    }
    // The restore builds from the bottom up. Images, fonts and buffers come back before the
    // targets, and the targets before the objects, because an object may show a target by name, as
    // m_fullScreenImage does.
    if (m_imageManager)
        m_imageManager->ReloadAll();
    if (m_fontManager)
        m_fontManager->ReloadAll();
    if (m_vertexBuffers)
        m_vertexBuffers->RecreateBuffers();
    if (m_indexBuffers)
        m_indexBuffers->RecreateBuffers();
    CGfxRenderTarget::RecreateAllDeviceData();
    CGfxObject::RecreateAllDeviceData();
    m_diagnostics->CreateFpsChart();
    CGfxObject::ReloadAllDeviceData();
    if (wasFullScreen)
        SetFullScreen(true);
    return true;
}

bool CGfxRenderer::SwitchRenderer(int type)
{
    // Compares the number asked for, not the mapped backend. Two types that both map to 0 still
    // cause a full switch, while the same type is a no-op only as long as a backend exists.
    if (type == m_rendererType && m_backend)
        return true;
    if (!SwitchBackend(MapRendererType(type)))
        return false;
    m_rendererType = type;
    // Type -1 never overwrites the requested type, so the last other choice stays known while
    // backend -1 is running.
    if (type != -1)
        m_requestedType = type;
    return true;
}

// Acts on event 1 alone, and only while the resources are valid. Fonts and images in use are
// restored first, so that the objects rebuilt afterwards find them ready.
void CGfxRenderer::OnRendererEvent(int event)
{
    if (event != 1 || !m_resourcesValid)
        return;
    if (m_fontManager)
        m_fontManager->RestoreInUse();
    if (m_imageManager)
        m_imageManager->RestoreInUse();
    CGfxObject::ReleaseAllDeviceData();
    CGfxObject::RecreateAllDeviceData();
}

// Sets up the detour used in full screen and with m_forceFullScreenTexture: the game is drawn into
// a texture of game size, and a small scene shows that texture in the main window. The texture
// must be created before the image loads, because the image finds it by name.
void CGfxRenderer::CreateFullScreenObjects()
{
    m_fullScreenTexture =
        std::make_shared<CGfxRenderTexture>(kFullScreenTextureName, m_gameWidth, m_gameHeight, false);
    m_fullScreenTexture->SetSelf(m_fullScreenTexture);
    m_fullScreenTexture->Create();
    m_fullScreenScene = std::make_shared<CGfxScene2D>();
    m_fullScreenImage = CreateImage2D();
    m_fullScreenImage->SetTextureName(kFullScreenTextureName);
    m_fullScreenImage->Load();
    m_fullScreenImage->SetLayer(0);
    m_fullScreenImage->SetBlendMode(0);
    m_cursorOverlay = CreateImage2D();
    m_cursorOverlay->Load();
    // Layer 15 puts the cursor above the game picture on layer 0. It stays hidden until
    // ShowCursorOverlay needs it.
    m_cursorOverlay->SetLayer(15);
    m_cursorOverlay->SetVisible(false);
    m_fullScreenScene->AddObject(m_fullScreenImage);
    m_fullScreenScene->AddObject(m_cursorOverlay);
    m_fullScreenScene->SetFloorFlag(false);
}

// The image that shows the texture is unloaded before the texture is released. Each member is
// tested, so the call does no harm when nothing was created or when it is repeated.
void CGfxRenderer::DropFullScreenObjects()
{
    if (m_fullScreenImage)
        m_fullScreenImage->Unload();
    if (m_fullScreenTexture)
        m_fullScreenTexture->Release();
    if (m_cursorOverlay)
        m_cursorOverlay->Unload();
    m_fullScreenTexture.reset();
    m_fullScreenScene.reset();
    m_fullScreenImage.reset();
    m_cursorOverlay.reset();
}

// Changes the mode, then asks the backend whether it really changed. If the adapter has become
// invalid, the backend is replaced and the change tried once more. The main window and the
// full-screen objects follow only after success.
bool CGfxRenderer::SetFullScreen(bool on)
{
    if (on == m_fullScreen)
        return true;
    m_fullScreen = on;
    if (!m_backend)
        return false;
    // Render and RenderTarget return at once while this is off, so nothing is drawn between the
    // mode change and the resize of the main window. Each path below must switch it on again.
    m_renderingEnabled = false;
    int width = on ? m_fullScreenWidth : m_gameWidth;
    int height = on ? m_fullScreenHeight : m_gameHeight;
    m_backend->SetFullScreen(on, width, height);
    bool state = m_backend->IsFullScreen();
    if (state != on) {
        bool retried = false;
        if (m_backend->IsAdapterInvalid()) {
            // Cleared so that SwitchBackend sees a windowed renderer. Otherwise it would call back
            // into SetFullScreen, first to leave the mode and then to enter it. The wanted state
            // is set again after the switch.
            m_fullScreen = false;
            if (SwitchBackend(0) && m_backend) {
                m_fullScreen = on;
                m_backend->SetFullScreen(on, width, height);
                state = m_backend->IsFullScreen();
                retried = true;
            }
        }
        if (!retried || state != on) {
            // The request failed, so the flag takes the state the backend reports, not the one
            // asked for.
            m_fullScreen = m_backend ? m_backend->IsFullScreen() : false;
            m_renderingEnabled = true;
            return false;
        }
    }
    if (on) {
        m_mainWindow->Resize(m_fullScreenWidth, m_fullScreenHeight);
        CreateFullScreenObjects();
    } else {
        DropFullScreenObjects();
        m_mainWindow->Resize(m_gameWidth, m_gameHeight);
        // With the forced texture the detour is needed in a window too, so the objects just
        // dropped are made again for the windowed mode.
        if (m_forceFullScreenTexture)
            CreateFullScreenObjects();
    }
    m_renderingEnabled = true;
    return true;
}

// Stores both sizes and adapts what depends on the game size. The full-screen size is only
// remembered here; SetFullScreen applies it on the next change to full screen.
bool CGfxRenderer::SetResolution(int fullScreenWidth, int fullScreenHeight, int gameWidth, int gameHeight)
{
    const bool gameSizeChanged = gameWidth != m_gameWidth || gameHeight != m_gameHeight;
    m_fullScreenWidth = fullScreenWidth;
    m_fullScreenHeight = fullScreenHeight;
    m_gameWidth = gameWidth;
    m_gameHeight = gameHeight;
    if (m_mainWindow)
        m_mainWindow->Resize(gameWidth, gameHeight);
    // The texture has the size of the game, so it is replaced only when that size changes. The old
    // one is released first because both carry the same name. m_fullScreenImage refers to the
    // texture by name and is not rebuilt.
    if (m_fullScreenTexture && gameSizeChanged) {
        m_fullScreenTexture->Release();
        m_fullScreenTexture =
            std::make_shared<CGfxRenderTexture>(kFullScreenTextureName, gameWidth, gameHeight, false);
        m_fullScreenTexture->SetSelf(m_fullScreenTexture);
        m_fullScreenTexture->Create();
    }
    return true;
}

bool CGfxRenderer::Shutdown()
{
    // Raised before anything is freed, so that code running during the teardown can tell. Init
    // lowers it again.
    SetGfxShuttingDown(true);
    DropFullScreenObjects();
    m_noTexture.reset();
    m_diagnostics->ReleaseFpsChart();
    // Managers and buffers go while the backend still exists, since what they hold was made by it.
    // Later calls such as GetImage find the managers null and return empty.
    m_fontManager.reset();
    m_imageManager.reset();
    m_fileSystem.reset();
    m_indexBuffers.reset();
    m_vertexBuffers.reset();
    if (m_backend) {
        m_backend->Shutdown();
        m_backend.reset();
    }
    // The engine core goes right after this; nothing may reach it through the renderer any more.
    m_engine = nullptr;
    // From here on GetGfxRenderer returns null, even if a caller still holds a pointer to this
    // object.
    RendererRef().reset();
    return true;
}

bool CGfxRenderer::RenderScene(const std::shared_ptr<IGfxRenderTarget>& target,
                               const std::shared_ptr<IGfxViewport>& viewport,
                               const std::shared_ptr<IGfxScene>& scene)
{
    return RenderScenes(target, viewport, std::vector<std::shared_ptr<IGfxScene>>{scene});
}

// Draws nothing itself: it queues the scenes until Render, and the queue keeps them alive until
// FinishFrame empties it. An empty list is refused.
bool CGfxRenderer::RenderScenes(const std::shared_ptr<IGfxRenderTarget>& target,
                                const std::shared_ptr<IGfxViewport>& viewport,
                                const std::vector<std::shared_ptr<IGfxScene>>& scenes)
{
    if (scenes.empty())
        return false;
    RenderRequest request;
    request.target = target ? target : std::shared_ptr<IGfxRenderTarget>(m_mainWindow);
    // Requests without a viewport all share the one default object. RenderTarget groups by
    // viewport pointer, so they land in one group and the viewport is cleared once for all of
    // them.
    request.viewport = viewport ? viewport : std::shared_ptr<IGfxViewport>(m_defaultViewport);
    request.scenes = scenes;
    m_requests.push_back(std::move(request));
    return true;
}

// Takes the cursor out of the game picture, where it would be scaled with the texture, and shows a
// copy in the full-screen scene instead. Width and height are those of the fitted picture. It must
// run before PrepareFrame, which collects the visible drawables, and RestoreCursorImage undoes it
// after drawing.
void CGfxRenderer::ShowCursorOverlay(int width, int height)
{
    std::shared_ptr<CGfxImage2D> cursor = m_cursorImage.lock();
    if (!m_fullScreen || !cursor || !cursor->IsVisible() || !m_cursorOverlay)
        return;
    cursor->SetVisible(false);
    m_cursorOverlay->SetVisible(true);
    const float sx = float(width) / float(m_gameWidth);
    const float sy = float(height) / float(m_gameHeight);
    const float hx = m_cursorHotSpot.x, hy = m_cursorHotSpot.y;
    matrix4 m = MultiplyMatrix(ScaleMatrix(sx, sy, 1.0f), cursor->GetWorldMatrix());
    // The two translations add up to the hot spot times one minus the scale. With a hot spot at 10
    // and a scale of 1.5 that is 10 - 15 = -5, which cancels the growth, so the cursor grows
    // around its hot spot and not around its corner.
    m = MultiplyMatrix(m, TranslationMatrix(hx, hy, 0.0f));
    m = MultiplyMatrix(m, TranslationMatrix(-hx * sx, -hy * sy, 0.0f));
    m_cursorOverlay->SetAbsoluteMatrix(m);
    m_cursorOverlay->SetBlendMode(1);
    m_cursorOverlay->SetColor(cursor->GetColor());
    m_cursorOverlay->SetTextureName(cursor->GetTextureName());
    m_cursorOverlay->SetSize(cursor->GetWidth(), cursor->GetHeight());
    m_cursorOverlay->SetFrame(cursor->GetCurrentFrame());
}

void CGfxRenderer::RestoreCursorImage()
{
    std::shared_ptr<CGfxImage2D> cursor = m_cursorImage.lock();
    // A visible overlay is the sign that ShowCursorOverlay ran in this frame. Without it the
    // cursor is left alone, so one that was hidden by its owner stays hidden.
    if (!m_fullScreen || !cursor || !m_cursorOverlay || !m_cursorOverlay->IsVisible())
        return;
    cursor->SetVisible(true);
    m_cursorOverlay->SetVisible(false);
}

// Lets every drawable of the frame prepare itself before RenderTarget opens the first scene on the
// backend. The set of seen scenes makes sure that a scene submitted to several targets is
// collected once.
void CGfxRenderer::PrepareFrame()
{
    // Scenes without the floor flag are drawn whatever the floor, so they are prepared whatever it is too.
    std::set<IGfxScene*> seen;
    RenderList list;
    RenderList unfloored;
    // Only this list carries the floor. The other keeps its default, which is why scenes are
    // sorted into two lists by their flag.
    list.minimumKey = m_drawFloor;
    for (const RenderRequest& request : m_requests) {
        for (const std::shared_ptr<IGfxScene>& scene : request.scenes) {
            if (!scene || !seen.insert(scene.get()).second)
                continue;
            if (auto scene2D = std::dynamic_pointer_cast<CGfxScene2D>(scene))
                scene2D->CollectDrawables(scene2D->GetFloorFlag() ? list : unfloored);
        }
    }
    if (m_overlayScene && seen.insert(m_overlayScene.get()).second)
        m_overlayScene->CollectDrawables(m_overlayScene->GetFloorFlag() ? list : unfloored);
    for (const std::shared_ptr<CGfxObject>& object : list.items)
        object->Prepare(m_backend);
    for (const std::shared_ptr<CGfxObject>& object : unfloored.items)
        object->Prepare(m_backend);
}

// Ends the frame even when nothing could be drawn: the queues are emptied and the floor is
// lowered, so nothing carries over. Render also calls it on its failure paths, where requests
// would otherwise pile up.
void CGfxRenderer::FinishFrame()
{
    m_submittedTargets.clear();
    m_requests.clear();
    m_drawFloor = 0;
    const int64_t now = CounterNow();
    // Microseconds, rounded down: 16666667 ns are stored as 16666.
    const int64_t elapsed = (now - m_previousFrame) * 1000000 / kCounterFrequency;
    m_previousFrame = now;
    m_frameTimes[m_frameTimeIndex] = float(elapsed);
    // The times form a ring of 200 entries; after index 199 the next frame overwrites entry 0.
    m_frameTimeIndex = (m_frameTimeIndex + 1) % 200;
}

bool CGfxRenderer::Render()
{
    // Returns without FinishFrame, so requests queued during a mode change stay in the queue.
    if (!m_renderingEnabled)
        return true;
    m_diagnostics->UpdateFpsCounter(m_frameTimes, m_frameTimeIndex);
    if (!m_backend) {
        FinishFrame();
        return false;
    }
    // Rebuilds the same kind of backend after the adapter is lost. This can fail and leave
    // m_backend null, hence the second test below.
    if (m_backend->IsAdapterInvalid())
        SwitchBackend(m_backend->GetRendererType());
    if (!m_backend) {
        FinishFrame();
        return false;
    }
    if ((m_fullScreen || m_forceFullScreenTexture) && m_fullScreenTexture && m_fullScreenImage) {
        std::shared_ptr<IGfxRenderTarget> window = m_mainWindow;
        // Everything meant for the main window goes to the texture instead. The request that shows
        // the texture is added only after this loop; earlier, it would be redirected as well and
        // the texture would be drawn into itself.
        for (RenderRequest& request : m_requests)
            if (request.target == window)
                request.target = m_fullScreenTexture;
        m_fullScreenTexture->Submit();
        RenderScene(m_mainWindow, m_defaultViewport, m_fullScreenScene);
        std::shared_ptr<IRenderTarget> backendWindow = m_backend->GetRenderWindow();
        const int W = backendWindow ? backendWindow->GetWidth() : 0;
        const int H = backendWindow ? backendWindow->GetHeight() : 0;
        int w = W, h = H;
        if (m_fullScreen && !m_forceFullScreenTexture && m_keepAspect && m_gameHeight != 0 && H != 0) {
            // Fits the game picture into the window without distortion. A game of 800 by 600 in a
            // window of 1920 by 1080 has the smaller ratio, 1.33 against 1.78, so it takes the
            // full height and a width of 1440. The translation below then leaves 240 pixels on
            // each side.
            const float a = float(m_gameWidth) / float(m_gameHeight);
            if (a < float(W) / float(H)) {
                h = H;
                w = RoundHalfUpInt(float(H) * a);
            } else {
                w = W;
                h = RoundHalfUpInt(float(W) / a);
            }
        }
        m_fullScreenImage->SetSize(float(w), float(h));
        const bool centred = !m_forceFullScreenTexture;
        m_fullScreenImage->SetAbsoluteMatrix(
            centred ? TranslationMatrix(float(W - w) * 0.5f, float(H - h) * 0.5f, 0.0f) : matrix4{});
        ShowCursorOverlay(w, h);
    }
    // Runs before PrepareFrame, so that anything these steps add to a scene is still prepared for
    // this frame.
    m_diagnostics->RunOverlaySteps();
    PrepareFrame();
    // The loop walks a copy, so a target submitted while drawing cannot upset it. The entries are
    // weak, and a target destroyed since its submission is skipped.
    const std::vector<std::weak_ptr<CGfxRenderTarget>> targets = m_submittedTargets;
    for (const std::weak_ptr<CGfxRenderTarget>& weak : targets)
        if (std::shared_ptr<CGfxRenderTarget> target = weak.lock())
            RenderTarget(target);
    // Comes last because its scenes may show the textures drawn just before, as the full-screen
    // scene does.
    RenderTarget(m_mainWindow);
    RestoreCursorImage();
    FinishFrame();
    return true;
}

// Draws all requests of one target between a single BeginScene and EndScene. For each viewport it
// collects the drawables, sorts them, sets viewport and transforms, and draws the list under the
// floor before the list without one.
void CGfxRenderer::RenderTarget(const std::shared_ptr<CGfxRenderTarget>& target)
{
    if (!target || !m_renderingEnabled || !m_backend)
        return;
    struct Group {
        std::shared_ptr<IGfxViewport> viewport;
        std::vector<std::shared_ptr<IGfxScene>> scenes;
    };
    std::vector<Group> groups;
    const IGfxRenderTarget* self = target.get();
    for (const RenderRequest& request : m_requests) {
        if (request.target.get() != self)
            continue;
        // Joins requests with the same viewport, in the order the viewports first appear. Requests
        // A on v1, B on v2 and C on v1 give the groups v1 with A and C, then v2 with B. Since each
        // group clears its viewport, drawing C on its own would wipe out A.
        auto same = std::find_if(groups.begin(), groups.end(),
                                 [&](const Group& g) { return g.viewport == request.viewport; });
        if (same != groups.end())
            same->scenes.insert(same->scenes.end(), request.scenes.begin(), request.scenes.end());
        else
            groups.push_back({request.viewport, request.scenes});
    }
    // Leaves before the backend is touched, so a target without requests keeps its content.
    if (groups.empty())
        return;
    std::shared_ptr<IRenderTarget> backendTarget = target->GetBackendTarget();
    if (!backendTarget)
        return;
    IRenderer& r = *m_backend;
    r.SetRenderTarget(backendTarget);
    if (!r.BeginScene())
        return;
    const float tw = float(target->GetWidth()), th = float(target->GetHeight());
    for (const Group& group : groups) {
        RenderList listA, listB;
        listA.minimumKey = m_drawFloor;
        bool any2D = false;
        for (const std::shared_ptr<IGfxScene>& scene : group.scenes) {
            auto scene2D = std::dynamic_pointer_cast<CGfxScene2D>(scene);
            if (!scene2D)
                continue;
            any2D = true;
            scene2D->CollectDrawables(scene2D->GetFloorFlag() ? listA : listB);
        }
        // A group without a 2D scene is skipped before the clear, so its viewport area stays as it
        // was.
        if (!any2D)
            continue;
        // The overlay joins the second list, which is drawn after the first, and only on the main
        // window, so it does not end up in render textures.
        if (target->IsMainWindow() && m_overlayScene)
            m_overlayScene->CollectDrawables(listB);
        SortRenderList(listA);
        SortRenderList(listB);
        // The overdraw view darkens the first list only. The mode is switched off again before the
        // second list, so the overlay stays readable.
        const bool overdraw = HasDebugFlags(4) && !listA.IsEmpty();
        if (overdraw) {
            r.EnableDarkenMode(true);
            r.SetDarkenFactor(0.87f);
        }
        IGfxViewport& vp = *group.viewport;
        // The viewport is given in fractions of the target size. An x of 0.5 on a target 1025 wide
        // is 512.5 and becomes 513.
        const int x = RoundHalfUpInt(vp.GetX() * tw), y = RoundHalfUpInt(vp.GetY() * th);
        const int w = RoundHalfUpInt(vp.GetWidth() * tw), h = RoundHalfUpInt(vp.GetHeight() * th);
        r.SetClearColor(vp.GetColor());
        r.SetViewport(x, y, w, h);
        r.Clear(vp.GetClear(), true);
        matrix4 projection;
        MakeOrthoMatrix(projection, float(w), float(h), 0.0f, 2.0f);
        r.SetProjTransform(projection);
        r.SetViewTransform(target->GetViewMatrix());
        // The setters return the previous state, which is put back after the group, so other users
        // of the backend find it unchanged.
        const CullMode cull = r.SetCullMode(CULL_NONE);
        const bool halfPixel = r.EnableHalfPixelOffset(true);
        // What later drawables cover is left out, but for the overdraw view, which shows it.
        bool planned = false;
        if (m_leaveOutCovered && !overdraw) {
            // The objects must be listed in exactly the order in which they are drawn below,
            // because the planner knows them by index. With three objects in listA, the first of
            // listB has index 3.
            m_planned.clear();
            for (const RenderList* list : {&listA, &listB})
                for (const std::shared_ptr<CGfxObject>& object : list->items)
                    m_planned.push_back(object.get());
            // Turns scissoring off before planning; the result tells the planner whether it may
            // use scissor rectangles at all.
            const bool canScissor = r.SetScissorRect(false, 0, 0, 0, 0);
            m_coverPlanner->Plan(
                m_planned, r,
                MultiplyMatrix(target->GetViewMatrix(), TranslationMatrix(float(x), float(y), 0.0f)),
                {x, y, x + w, y + h}, canScissor);
            planned = true;
        }
        size_t next = 0;
        // Both loops share this function, so the counter runs on from the first list into the
        // second and stays in step with the planned order.
        auto draw = [&](const std::shared_ptr<CGfxObject>& object) {
            if (planned)
                m_coverPlanner->Draw(next++, *object, m_backend);
            else
                object->Draw(m_backend);
        };
        for (const std::shared_ptr<CGfxObject>& object : listA.items)
            draw(object);
        listA.items.clear();
        r.EnableDarkenMode(false);
        for (const std::shared_ptr<CGfxObject>& object : listB.items)
            draw(object);
        listB.items.clear();
        r.SetCullMode(cull);
        r.EnableHalfPixelOffset(halfPixel);
    }
    auto renderTexture = std::dynamic_pointer_cast<CGfxRenderTexture>(target);
    // The request stays set until the full-screen texture itself is drawn, so it waits through
    // other targets and through frames without that texture. It is served before EndScene, while
    // this target is still current.
    if (m_snapshotRequest && renderTexture && renderTexture->GetName() == kFullScreenTextureName) {
        StoreWindowSnapshot();
        r.DrawWindowSnapshot();
        m_snapshotRequest = false;
    }
    if (m_captureRequest && target->IsMainWindow()) {
        OnFrameCaptured(int(tw), int(th));
        m_captureRequest = false;
    }
    const int64_t before = CounterNow();
    r.EndScene();
    const int64_t after = CounterNow();
    // Adds whole milliseconds for each target, rounded down each time: an EndScene of 2.9 ms
    // counts as 2. TakeEndSceneTime collects the sum.
    m_endSceneTime += uint32_t((after - before) * 1000 / kCounterFrequency);
}

} // namespace Tovik
