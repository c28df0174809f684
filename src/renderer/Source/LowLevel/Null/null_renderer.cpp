// The null renderer backend: capabilities, default transforms and window, frames that draw nothing, the
// factories and the plain-memory resources.
#include "renderer/Source/LowLevel/Null/null_renderer.h"

#include "platform/log.h"
#include "renderer/Source/LowLevel/Null/null_texture.h"

#include <algorithm>
#include <cstring>

namespace Tovik {

// The resource classes below ask this before they create or hand out anything, so they stop
// working when another backend becomes current or none is.
bool IsNullRendererCurrent()
{
    cRendererCommon* renderer = cRendererCommon::GetCurrentRenderer();
    return renderer && renderer->GetRendererType() == RENDERER_NULL;
}

namespace {

// Limits a side to what 16 bits hold, so 70000 becomes 65535 and -5 becomes 0 instead of wrapping.
uint16_t ClampSide(int value)
{
    return static_cast<uint16_t>(std::clamp(value, 0, 0xFFFF));
}

// A side a texture of the current renderer may have.
bool IsSideAllowed(int value)
{
    // The lower bound is tested first, so the cast to unsigned sees positive values only.
    return value >= 1 && static_cast<uint32_t>(value) <= GetCurrentMaxTextureSize();
}

} // namespace

// Render window.

cNullRenderWindow::cNullRenderWindow(uint16_t width, uint16_t height)
{
    m_width = width;
    m_height = height;
}

// Depends on the current renderer alone, not on the size, so a window of 0 x 0 is valid too.
bool cNullRenderWindow::IsValid()
{
    return IsNullRendererCurrent();
}

// A zero side is refused and the old size kept. An unchanged size returns true at once, without
// asking whether the renderer is current.
bool cNullRenderWindow::Resize(uint16_t width, uint16_t height)
{
    if (width == 0 || height == 0)
        return false;
    if (width == m_width && height == m_height)
        return true;
    Release();
    m_width = width;
    m_height = height;
    return IsValid();
}

// Render texture.

void cNullRenderTexture::Release()
{
    if (m_texture)
        m_texture->Release();
}

// The target shares the texture with its creator and does not copy it. The requested size is
// stored first because Recreate takes it from the members.
bool cNullRenderTexture::Create(uint16_t width, uint16_t height, const std::shared_ptr<ITexture>& texture)
{
    if (!texture || !IsNullRendererCurrent())
        return false;
    m_width = width;
    m_height = height;
    m_texture = texture;
    return Recreate();
}

bool cNullRenderTexture::Recreate()
{
    if (!m_texture || !IsNullRendererCurrent())
        return false;
    // Only this backend's own texture class can be rebuilt here; any other texture makes the call
    // fail without being changed.
    auto* texture = dynamic_cast<cNullTexture*>(m_texture.get());
    if (!texture)
        return false;
    texture->Release();
    if (!texture->CreateEmpty(m_width, m_height)) {
        Release();
        return false;
    }
    // The size is read back from the texture, so the target always reports the same sides as the
    // texture it draws to.
    m_width = texture->GetWidth();
    m_height = texture->GetHeight();
    return true;
}

bool cNullRenderTexture::Resize(uint16_t width, uint16_t height)
{
    // The callback lets the shared resize code rebuild the texture through Recreate, which works
    // from the members m_width and m_height.
    return ResizeTexture(width, height, m_texture != nullptr, [this] { return Recreate(); });
}

// Vertex buffer.

void cNullVertexBuffer::Release()
{
    m_data.clear();
    m_data.shrink_to_fit();
    m_count = 0;
    m_dataSize = 0;
}

uint32_t cNullVertexBuffer::GetStride()
{
    return m_definition ? m_definition->GetStride() : 0;
}

uint32_t cNullVertexBuffer::GetElementOffset(uint32_t element)
{
    return m_definition ? m_definition->GetElementOffset(element) : 0;
}

// A buffer that already has vertices must be released first. The size is worked out in 64 bits:
// 0x10000000 vertices of 32 bytes come to 0x200000000, which is refused instead of wrapping to 0.
// The new memory is zeroed.
bool cNullVertexBuffer::Create(const std::shared_ptr<IVertexDef>& definition, uint32_t count)
{
    if (!IsNullRendererCurrent() || m_count != 0 || !definition)
        return false;
    uint64_t bytes = static_cast<uint64_t>(count) * definition->GetStride();
    if (bytes > 0xFFFFFFFFull)
        return false;
    m_definition = definition;
    m_count = count;
    m_dataSize = static_cast<uint32_t>(bytes);
    m_data.assign(m_dataSize, 0);
    return true;
}

// Returns a pointer into the buffer's own memory, valid until Release. There is no locked state to
// undo. A buffer created with no vertices has no memory and gives null.
void* cNullVertexBuffer::Lock(uint32_t first, uint32_t count)
{
    if (!IsNullRendererCurrent() || m_data.empty())
        return nullptr;
    // The sum is taken in 64 bits, because 0xFFFFFFFF + 2 would wrap to 1 in 32 bits and pass.
    if (static_cast<uint64_t>(first) + count > m_count)
        return nullptr;
    return m_data.data() + static_cast<size_t>(first) * GetStride();
}

// Leaves the range and renderer checks to Lock, so a write that does not fit is refused whole and
// copies nothing.
bool cNullVertexBuffer::Write(uint32_t first, uint32_t count, const void* data)
{
    void* target = Lock(first, count);
    if (!target || !data)
        return false;
    std::memcpy(target, data, static_cast<size_t>(count) * GetStride());
    return true;
}

// Index buffer.

void cNullIndexBuffer::Release()
{
    m_data.clear();
    m_data.shrink_to_fit();
    m_count = 0;
}

// The index size is fixed here and decides which of the 16-bit and 32-bit methods will work on the
// buffer. Existing contents must be released first.
bool cNullIndexBuffer::Create(uint32_t count, bool use32Bit)
{
    if (!IsNullRendererCurrent() || !m_data.empty() || m_count != 0)
        return false;
    m_indexSize = use32Bit ? 4 : 2;
    uint64_t bytes = static_cast<uint64_t>(count) * m_indexSize;
    if (bytes > 0xFFFFFFFFull)
        return false;
    m_count = count;
    m_data.assign(static_cast<size_t>(bytes), 0);
    return true;
}

// The one check behind both locks, and through them both writes. Asking for the wrong index width
// fails, so a 32-bit buffer is never handed out as 16-bit values.
bool cNullIndexBuffer::InRange(uint32_t first, uint32_t count, uint8_t size) const
{
    return IsNullRendererCurrent() && m_indexSize == size && !m_data.empty() &&
           static_cast<uint64_t>(first) + count <= m_count;
}

uint16_t* cNullIndexBuffer::Lock16(uint32_t first, uint32_t count)
{
    if (!InRange(first, count, 2))
        return nullptr;
    // The offset is added after the cast, so it counts indices and not bytes: first = 3 is byte 6
    // here and byte 12 in Lock32.
    return reinterpret_cast<uint16_t*>(m_data.data()) + first;
}

uint32_t* cNullIndexBuffer::Lock32(uint32_t first, uint32_t count)
{
    if (!InRange(first, count, 4))
        return nullptr;
    return reinterpret_cast<uint32_t*>(m_data.data()) + first;
}

bool cNullIndexBuffer::Write16(uint32_t first, uint32_t count, const uint16_t* data)
{
    uint16_t* target = Lock16(first, count);
    if (!target || !data)
        return false;
    std::memcpy(target, data, static_cast<size_t>(count) * 2);
    return true;
}

bool cNullIndexBuffer::Write32(uint32_t first, uint32_t count, const uint32_t* data)
{
    uint32_t* target = Lock32(first, count);
    if (!target || !data)
        return false;
    std::memcpy(target, data, static_cast<size_t>(count) * 4);
    return true;
}

// Renderer.

cNullRenderer::~cNullRenderer()
{
    Shutdown();
}

// Reports a fixed set of capabilities instead of asking a device, and sets up transforms and a
// window so that callers find usable defaults. The platform data is not used.
bool cNullRenderer::Init(const OsData&, int width, int height)
{
    m_maxTextureSize = 16384;
    m_npotSupport = 1;
    m_hardwareTnL = 1;
    m_lowResCursor = 1;
    m_colorCursor = 1;
    m_vsyncSupport = 1;
    m_stageCount = 8;

    matrix4 projection;
    // The sides are converted before the division, so 800 x 600 gives 1.333 and not the integer 1.
    MakePerspectiveMatrix(projection, 45.0f, static_cast<float>(width) / static_cast<float>(height), 0.001f,
                          1000.0f);
    SetProjTransform(projection);
    matrix4 view;
    // The default camera stands at z = 4, looks at the origin and has y pointing up.
    MakeLookAtMatrix(view, vec3{0, 0, 4}, vec3{0, 0, 0}, vec3{0, 1, 0});
    SetViewTransform(view);
    SetWorldTransform(matrix4{});

    CreateDefaultWindow(width, height);
    TOVIK_LOG(this, LOG_INFO, "cNullRenderer::Init", "Null renderer initialized");
    // The resource factories test for a current null renderer, so they return nothing until this
    // has run.
    MakeCurrent();
    return true;
}

bool cNullRenderer::Shutdown()
{
    return cRendererCommon::Shutdown();
}

// Draws nothing but still takes the renderer's lock, which EndScene gives back, so the two calls
// must be paired as with a drawing backend.
bool cNullRenderer::BeginScene()
{
    Lock();
    return true;
}

bool cNullRenderer::EndScene()
{
    Unlock();
    return true;
}

// Does nothing when a default window exists, so a repeated Init keeps the first one. The same
// window becomes both the default and the current target.
void cNullRenderer::CreateDefaultWindow(int width, int height)
{
    if (m_defaultWindow)
        return;
    std::shared_ptr<IRenderTarget> window(new cNullRenderWindow(ClampSide(width), ClampSide(height)),
                                          &cRendererCommon::DeleteResource);
    m_defaultWindow = window;
    m_currentTarget = window;
}

// One definition is kept per flag value and shared, so equal flags give the same object. The map
// holds a reference, so it outlives the buffers that use it.
std::shared_ptr<IVertexDef> cNullRenderer::CreateVertexDef(uint32_t flags)
{
    auto it = m_vertexDefs.find(flags);
    if (it == m_vertexDefs.end())
        it = m_vertexDefs.emplace(flags, std::make_shared<cNullVertexDef>(flags)).first;
    return it->second;
}

std::shared_ptr<IVertexBuffer>
cNullRenderer::CreateVertexBuffer(const std::shared_ptr<IVertexDef>& definition, uint32_t vertexCount)
{
    if (!definition)
        return {};
    std::shared_ptr<cNullVertexBuffer> buffer(new cNullVertexBuffer, &cRendererCommon::DeleteResource);
    // The buffer is registered only once it has been created; after a failure the pointer goes out
    // of scope and its deleter disposes of the object.
    if (!buffer->Create(definition, vertexCount))
        return {};
    RegisterResource(buffer);
    return buffer;
}

std::shared_ptr<IIndexBuffer> cNullRenderer::CreateIndexBuffer(uint32_t indexCount, bool use32Bit)
{
    std::shared_ptr<cNullIndexBuffer> buffer(new cNullIndexBuffer, &cRendererCommon::DeleteResource);
    if (!buffer->Create(indexCount, use32Bit))
        return {};
    RegisterResource(buffer);
    return buffer;
}

std::shared_ptr<IRenderTarget> cNullRenderer::CreateRenderWindow(const OsData&)
{
    // The window starts at 0 x 0 and gets its size from a later Resize.
    std::shared_ptr<cNullRenderWindow> window(new cNullRenderWindow(0, 0), &cRendererCommon::DeleteResource);
    if (!window->IsValid())
        return {};
    RegisterResource(window);
    return window;
}

std::shared_ptr<IRenderTarget> cNullRenderer::CreateRenderTexture(int width, int height, const char* name)
{
    // A side beyond what a texture may have is refused before anything is made.
    if (!IsSideAllowed(width) || !IsSideAllowed(height))
        return {};
    std::shared_ptr<cNullRenderTexture> target(new cNullRenderTexture, &cRendererCommon::DeleteResource);
    std::shared_ptr<cNullTexture> texture(new cNullTexture, &cRendererCommon::DeleteTexture);
    // Both objects are complete before either is registered, so a failure here leaves nothing
    // behind in the renderer's lists.
    if (!target->Create(ClampSide(width), ClampSide(height), texture))
        return {};
    // A null or empty name is replaced by a generated one. It must be set before
    // RegisterTextureName, which files the texture under GetName.
    texture->SetName(name && *name ? std::string(name) : MakeDynamicName());
    RegisterResource(target);
    RegisterResource(texture);
    RegisterTextureName(texture->GetName(), texture);
    return target;
}

std::shared_ptr<ITexture> cNullRenderer::CreateTexture(const char* fileName)
{
    std::string name = fileName ? fileName : "";
    // A texture already known by this name is shared instead of loaded again. A null file name is
    // treated as an empty one.
    if (std::shared_ptr<ITexture> existing = FindTexture(name))
        return existing;
    // A plain owner holds the texture while loading, so a failed load simply deletes it. Only a
    // loaded texture passes to the shared pointer whose deleter is DeleteTexture.
    std::unique_ptr<cNullTexture> loading(new cNullTexture);
    if (!loading->Load(name))
        return {};
    std::shared_ptr<cNullTexture> texture(loading.release(), &cRendererCommon::DeleteTexture);
    // Registered under the very name used in the search above, so the next request for the file
    // finds it.
    RegisterTextureName(name, texture);
    RegisterResource(texture);
    return texture;
}

// There is no search for an existing texture: each successful call makes a new one, filed under a
// generated name.
std::shared_ptr<ITexture> cNullRenderer::CreateTexture(int width, int height, const void* pixels,
                                                       uint32_t format)
{
    std::unique_ptr<cNullTexture> making(new cNullTexture);
    if (!making->Create(width, height, pixels, format))
        return {};
    std::shared_ptr<cNullTexture> texture(making.release(), &cRendererCommon::DeleteTexture);
    texture->SetName(MakeDynamicName());
    RegisterTextureName(texture->GetName(), texture);
    RegisterResource(texture);
    return texture;
}

} // namespace Tovik
