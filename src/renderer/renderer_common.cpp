// The common renderer: render-state cache, resource registry, texture name map and texture cache, dynamic
// names, statistics accounting, the current renderer and the backend factory.
#include "renderer/renderer_common.h"

#include "core/string_utils.h"
#include "renderer/Source/LowLevel/DirectX9/d3d9_renderer.h"
#include "renderer/Source/LowLevel/Null/null_renderer.h"
#include "renderer/renderer_resources.h"

#include <algorithm>

namespace Tovik {

namespace {

// One pointer shared by the whole process. The deleters DeleteResource and DeleteTexture are
// static, so they look up the renderer here when a handle dies and do not remember which renderer
// made the object. It may be null, and readers have to allow for that.
cRendererCommon* g_currentRenderer = nullptr;

// Stores value when it differs from slot (a NaN never equals), sets the flag then, and returns the old value.
template <typename T> T Exchange(T& slot, const T& value, uint8_t& dirty)
{
    T previous = slot;
    if (!(slot == value)) {
        slot = value;
        dirty = 1;
    }
    return previous;
}

// Folds the bool to exactly 0 or 1 before comparing, so repeating a call with the same value
// leaves the dirty flag alone. Like its siblings it only raises the flag and does not lower it.
bool ExchangeFlag(uint8_t& slot, bool value, uint8_t& dirty)
{
    bool previous = slot != 0;
    uint8_t byte = value ? 1 : 0;
    if (slot != byte) {
        slot = byte;
        dirty = 1;
    }
    return previous;
}

matrix4 ExchangeMatrix(matrix4& slot, const matrix4& value, uint8_t& dirty)
{
    matrix4 previous = slot;
    if (!matrix4::Equals(slot, value)) {
        matrix4::Copy(slot, value);
        dirty = 1;
    }
    return previous;
}

} // namespace

// Falls back to kMaxTextureDimension when no renderer is current, so size checks give an answer
// before one is made current and after it has gone.
uint32_t GetCurrentMaxTextureSize()
{
    cRendererCommon* renderer = cRendererCommon::GetCurrentRenderer();
    return renderer ? renderer->GetMaxTextureSize() : kMaxTextureDimension;
}

bool IsTextureSizeAllowed(uint32_t width, uint32_t height, uint32_t bytesPerPixel)
{
    uint32_t limit = GetCurrentMaxTextureSize();
    if (width == 0 || height == 0 || width > limit || height > limit)
        return false;
    // Multiplied in 64 bits because the product can pass 32: 32768 x 32768 at 4 bytes is
    // 4294967296, which would wrap to 0 in 32 bits but is refused here as one above the largest
    // allowed value. A bytesPerPixel of 0 leaves only the side checks in force.
    uint64_t bytes = static_cast<uint64_t>(width) * height * bytesPerPixel;
    return bytes <= 0xFFFFFFFFull;
}

cRendererCommon::cRendererCommon()
{
    // Written straight into the state, so m_dirty is not raised by it.
    m_stages[0].enabled = 1;
}

cRendererCommon::~cRendererCommon()
{
    // Deleters that run while the maps go must not reach a renderer that is being torn down.
    if (g_currentRenderer == this)
        g_currentRenderer = nullptr;
    m_callback.reset();
    m_vertexDefs.clear();
    m_textureNames.clear();
    m_registry.clear();
    m_defaultWindow.reset();
    m_currentTarget.reset();
    // Runs last because Shutdown empties the cache before it drops resources: a cacheable texture
    // whose last handle goes in that loop is parked in the cache again, and this call frees it.
    ClearTextureCache();
}

cRendererCommon* cRendererCommon::GetCurrentRenderer()
{
    return g_currentRenderer;
}

void cRendererCommon::MakeCurrent()
{
    g_currentRenderer = this;
}

bool cRendererCommon::Shutdown()
{
    ClearTextureCache();
    // PurgeResources takes the lock again when a deleter runs inside this section, so Lock has to
    // allow nesting on the same thread.
    Lock();
    if (m_defaultWindow) {
        m_defaultWindow->Release();
        m_defaultWindow.reset();
    }
    if (m_currentTarget) {
        m_currentTarget->Release();
        m_currentTarget.reset();
    }
    while (!m_registry.empty()) {
        // The registry holds weak entries. An expired one gives an empty handle and is simply
        // erased, while a live one is held by this handle so that it outlasts its own Release.
        std::shared_ptr<IRendererRes> resource = m_registry.front().lock();
        if (resource)
            resource->Release();
        // A deleter run by dropping the handle may purge the registry, so the entry goes first.
        if (!m_registry.empty())
            m_registry.erase(m_registry.begin());
        resource.reset();
    }
    m_vertexDefs.clear();
    m_textureNames.clear();
    m_callback.reset();
    // Cleared only after the loop, so the deleters above still find this renderer. The test leaves
    // another renderer alone if that one has been made current meanwhile.
    if (g_currentRenderer == this)
        g_currentRenderer = nullptr;
    Unlock();
    return true;
}

void cRendererCommon::SetCallback(const std::shared_ptr<IRendererCallback>& callback)
{
    m_callback = callback;
}

bool cRendererCommon::EnableAlphaBlend(bool enable)
{
    return ExchangeFlag(m_alphaBlend, enable, m_dirty);
}
bool cRendererCommon::EnableAlphaTest(bool enable)
{
    return ExchangeFlag(m_alphaTest, enable, m_dirty);
}
bool cRendererCommon::EnableZBuffer(bool enable)
{
    return ExchangeFlag(m_zBuffer, enable, m_dirty);
}
bool cRendererCommon::EnableZWrite(bool enable)
{
    return ExchangeFlag(m_zWrite, enable, m_dirty);
}
bool cRendererCommon::EnableLightening(bool enable)
{
    return ExchangeFlag(m_lighting, enable, m_dirty);
}

bool cRendererCommon::EnableDarkenMode(bool enable)
{
    bool previous = ExchangeFlag(m_darkenMode, enable, m_dirty);
    // Only the change from on to off resets the states below. Switching the mode on stores just
    // the flag, and switching it off twice does nothing more. Whatever the caller had set for
    // these states is overwritten, not restored.
    if (previous && !enable) {
        SetClearColor(color{0, 0, 0, 1});
        EnableLightening(false);
        SetAmbientColor(color{1, 1, 1, 1});
        SetBlendColor(color{0, 0, 0, 0});
        SetSrcBlend(BLEND_SRC_ALPHA);
        SetDstBlend(BLEND_INV_SRC_ALPHA);
    }
    return previous;
}

DrawMode cRendererCommon::SetDrawMode(DrawMode mode)
{
    // The template argument is spelled out because the slot is a uint32_t and the value an enum,
    // so deducing T from both would conflict. The old value is cast back on return.
    return static_cast<DrawMode>(Exchange<uint32_t>(m_drawMode, mode, m_dirty));
}
CullMode cRendererCommon::SetCullMode(CullMode mode)
{
    return static_cast<CullMode>(Exchange<uint32_t>(m_cullMode, mode, m_dirty));
}
CompareFunc cRendererCommon::SetAlphaCmpFunc(CompareFunc func)
{
    return static_cast<CompareFunc>(Exchange<uint32_t>(m_alphaFunc, func, m_dirty));
}
float cRendererCommon::SetAlphaRefVal(float value)
{
    return Exchange(m_alphaRef, value, m_dirty);
}

WrapMode cRendererCommon::SetTextureWrapU(uint8_t stage, WrapMode mode)
{
    // A refused stage changes nothing and leaves m_dirty alone. The fixed answer equals what the
    // getter gives beyond the last stage, so code that saves a value and later sets it back just
    // makes two ignored calls.
    if (!IsStageValid(stage))
        return WRAP_WRAP;
    return static_cast<WrapMode>(Exchange<uint32_t>(m_stages[stage].wrapU, mode, m_dirty));
}
WrapMode cRendererCommon::SetTextureWrapV(uint8_t stage, WrapMode mode)
{
    if (!IsStageValid(stage))
        return WRAP_WRAP;
    return static_cast<WrapMode>(Exchange<uint32_t>(m_stages[stage].wrapV, mode, m_dirty));
}
TextureFilter cRendererCommon::SetMinFilter(uint8_t stage, TextureFilter filter)
{
    if (!IsStageValid(stage))
        return FILTER_LINEAR;
    return static_cast<TextureFilter>(Exchange<uint32_t>(m_stages[stage].minFilter, filter, m_dirty));
}
TextureFilter cRendererCommon::SetMagFilter(uint8_t stage, TextureFilter filter)
{
    if (!IsStageValid(stage))
        return FILTER_LINEAR;
    return static_cast<TextureFilter>(Exchange<uint32_t>(m_stages[stage].magFilter, filter, m_dirty));
}
StageArg cRendererCommon::SetColorArg(uint8_t stage, uint32_t which, StageArg arg)
{
    // Each stage keeps two arguments per channel, so which may be 0 or 1; a larger value would
    // index past the array.
    if (!IsStageValid(stage) || which > 1)
        return STAGEARG_CONSTANT;
    return static_cast<StageArg>(Exchange<uint32_t>(m_stages[stage].colorArg[which], arg, m_dirty));
}
StageArg cRendererCommon::SetAlphaArg(uint8_t stage, uint32_t which, StageArg arg)
{
    if (!IsStageValid(stage) || which > 1)
        return STAGEARG_CONSTANT;
    return static_cast<StageArg>(Exchange<uint32_t>(m_stages[stage].alphaArg[which], arg, m_dirty));
}
color cRendererCommon::SetStageConstColor(uint8_t stage, const color& value)
{
    if (!IsStageValid(stage))
        return color{1, 1, 1, 1};
    return Exchange(m_stages[stage].constColor, value, m_dirty);
}
bool cRendererCommon::EnableStage(uint8_t stage, bool enable)
{
    if (!IsStageValid(stage))
        return false;
    return ExchangeFlag(m_stages[stage].enabled, enable, m_dirty);
}
StageOp cRendererCommon::SetColorOp(uint8_t stage, StageOp op)
{
    if (!IsStageValid(stage))
        return STAGEOP_ADD;
    return static_cast<StageOp>(Exchange<uint32_t>(m_stages[stage].colorOp, op, m_dirty));
}
StageOp cRendererCommon::SetAlphaOp(uint8_t stage, StageOp op)
{
    if (!IsStageValid(stage))
        return STAGEOP_ADD;
    return static_cast<StageOp>(Exchange<uint32_t>(m_stages[stage].alphaOp, op, m_dirty));
}
uint8_t cRendererCommon::SetTexCoordsIndex(uint8_t stage, uint8_t index)
{
    if (!IsStageValid(stage))
        return 0;
    return Exchange(m_stages[stage].texCoordIndex, index, m_dirty);
}

matrix4 cRendererCommon::SetViewTransform(const matrix4& m)
{
    // The three transforms raise m_transformsDirty instead of m_dirty, which keeps a matrix change
    // apart from a change of the other render states.
    return ExchangeMatrix(m_view, m, m_transformsDirty);
}
matrix4 cRendererCommon::SetProjTransform(const matrix4& m)
{
    return ExchangeMatrix(m_proj, m, m_transformsDirty);
}
matrix4 cRendererCommon::SetWorldTransform(const matrix4& m)
{
    return ExchangeMatrix(m_world, m, m_transformsDirty);
}

color cRendererCommon::SetBlendColor(const color& value)
{
    return Exchange(m_blendColor, value, m_dirty);
}
color cRendererCommon::SetClearColor(const color& value)
{
    return Exchange(m_clearColor, value, m_dirty);
}

ITexture* cRendererCommon::SetTexture(uint8_t stage, const std::shared_ptr<ITexture>& texture)
{
    if (!IsStageValid(stage))
        return nullptr;
    // The stage keeps a weak handle, so binding does not keep a texture alive. An expired binding
    // reads as null here, and the raw pointer returned stays valid only while some other handle
    // owns the texture.
    std::shared_ptr<ITexture> previous = m_stages[stage].texture.lock();
    if (previous != texture)
        m_dirty = 1;
    m_stages[stage].texture = texture;
    return previous.get();
}

std::shared_ptr<IRenderTarget> cRendererCommon::SetRenderTarget(const std::shared_ptr<IRenderTarget>& target)
{
    // This copy keeps the old target alive across the assignment and hands it to the caller, who
    // can pass it back later to restore it.
    std::shared_ptr<IRenderTarget> previous = m_currentTarget;
    if (!target || m_inScene)
        m_currentTarget = m_defaultWindow;
    else
        m_currentTarget = target;
    return previous;
}

void cRendererCommon::SetViewport(int x, int y, int width, int height)
{
    // The rectangle is compared as a whole and stored without clamping, so a caller can set any
    // values, including ones outside the target.
    if (m_viewportX != x || m_viewportY != y || m_viewportWidth != width || m_viewportHeight != height) {
        m_viewportX = x;
        m_viewportY = y;
        m_viewportWidth = width;
        m_viewportHeight = height;
        m_dirty = 1;
    }
}

BlendFactor cRendererCommon::SetSrcBlend(BlendFactor factor)
{
    return static_cast<BlendFactor>(Exchange<uint32_t>(m_srcBlend, factor, m_dirty));
}
BlendFactor cRendererCommon::SetDstBlend(BlendFactor factor)
{
    return static_cast<BlendFactor>(Exchange<uint32_t>(m_dstBlend, factor, m_dirty));
}
BlendOp cRendererCommon::SetBlendOp(BlendOp op)
{
    return static_cast<BlendOp>(Exchange<uint32_t>(m_blendOp, op, m_dirty));
}

void cRendererCommon::SetTextureCacheLimit(uint32_t bytes)
{
    // Eviction still measures against the old limit, so the reduction is passed as the room
    // needed. Going from 100 to 60 with 80 bytes cached tests 80 + 40 > 100 and evicts until at
    // most 60 remain. Storing the new limit first would count the reduction twice. Raising the
    // limit evicts nothing.
    if (m_stats.textureCacheLimit >= bytes)
        EvictTextures(m_stats.textureCacheLimit - bytes);
    m_stats.textureCacheLimit = bytes;
}

color cRendererCommon::SetAmbientColor(const color& value)
{
    return Exchange(m_ambientColor, value, m_dirty);
}

float cRendererCommon::SetDarkenFactor(float factor)
{
    // Stored without raising m_dirty, so a change of the factor alone is not signalled through
    // that flag.
    float previous = m_darkenFactor;
    m_darkenFactor = factor;
    return previous;
}

void cRendererCommon::GetViewport(int& x, int& y, int& width, int& height)
{
    x = m_viewportX;
    y = m_viewportY;
    width = m_viewportWidth;
    height = m_viewportHeight;
}

// The per-stage getters read the stored value of any stage the state holds; beyond it they answer as a
// bad stage's setter does.
bool cRendererCommon::IsStageEnabled(uint8_t stage)
{
    return stage < kMaxStages && m_stages[stage].enabled != 0;
}
WrapMode cRendererCommon::GetTextureWrapU(uint8_t stage)
{
    return stage < kMaxStages ? static_cast<WrapMode>(m_stages[stage].wrapU) : WRAP_WRAP;
}
WrapMode cRendererCommon::GetTextureWrapV(uint8_t stage)
{
    return stage < kMaxStages ? static_cast<WrapMode>(m_stages[stage].wrapV) : WRAP_WRAP;
}
StageOp cRendererCommon::GetColorOp(uint8_t stage)
{
    return stage < kMaxStages ? static_cast<StageOp>(m_stages[stage].colorOp) : STAGEOP_ADD;
}
StageOp cRendererCommon::GetAlphaOp(uint8_t stage)
{
    return stage < kMaxStages ? static_cast<StageOp>(m_stages[stage].alphaOp) : STAGEOP_ADD;
}
uint8_t cRendererCommon::GetTexCoordsIndex(uint8_t stage)
{
    return stage < kMaxStages ? m_stages[stage].texCoordIndex : 0;
}
const color& cRendererCommon::GetStageConstColor(uint8_t stage)
{
    // Static because the function returns a reference; a local colour would be gone by the time
    // the caller read it.
    static const color kWhite{1, 1, 1, 1};
    return stage < kMaxStages ? m_stages[stage].constColor : kWhite;
}
StageArg cRendererCommon::GetColorArg(uint8_t stage, uint32_t which)
{
    if (stage >= kMaxStages || which > 1)
        return STAGEARG_CONSTANT;
    return static_cast<StageArg>(m_stages[stage].colorArg[which]);
}
StageArg cRendererCommon::GetAlphaArg(uint8_t stage, uint32_t which)
{
    if (stage >= kMaxStages || which > 1)
        return STAGEARG_CONSTANT;
    return static_cast<StageArg>(m_stages[stage].alphaArg[which]);
}

bool cRendererCommon::SetVertexBuffer(const std::shared_ptr<IVertexBuffer>& buffer)
{
    // Held weakly like the textures, so the caller has to keep the buffer alive until the draws
    // that use it are done. Setting the same live buffer again does not raise m_dirty.
    if (m_vertexBuffer.lock() != buffer)
        m_dirty = 1;
    m_vertexBuffer = buffer;
    return true;
}

bool cRendererCommon::SetIndexBuffer(const std::shared_ptr<IIndexBuffer>& buffer)
{
    if (m_indexBuffer.lock() != buffer)
        m_dirty = 1;
    m_indexBuffer = buffer;
    return true;
}

std::shared_ptr<IVertexBuffer> cRendererCommon::CreateVertexBuffer(uint32_t flags, uint32_t vertexCount)
{
    // An empty definition handle is passed on as it is, so the other overload decides what comes
    // of it.
    return CreateVertexBuffer(CreateVertexDef(flags), vertexCount);
}

std::shared_ptr<ITexture> cRendererCommon::CreateTexture(int width, int height, const void* pixels)
{
    return CreateTexture(width, height, pixels, TEXTURE_FORMAT_ARGB8888);
}

void cRendererCommon::SetReservedResource(const std::shared_ptr<IRendererRes>& resource)
{
    if (m_reservedWeak.lock() != resource)
        m_dirty = 1;
    m_reservedWeak = resource;
}

// Creates nothing: the handles arrive by value, so the resets drop only the references passed in,
// and the result is always empty.
std::shared_ptr<IRendererRes> cRendererCommon::CreateReservedResource(std::shared_ptr<IRendererRes> first,
                                                                      std::shared_ptr<IRendererRes> second)
{
    first.reset();
    second.reset();
    return {};
}

// Drops the expired entries of both the registry and the name map. Inside a shared_ptr deleter the
// use count is already zero, so the entries of the object being deleted count as expired even
// before its memory is freed.
void cRendererCommon::PurgeResources()
{
    Lock();
    m_registry.erase(std::remove_if(m_registry.begin(), m_registry.end(),
                                    [](const std::weak_ptr<IRendererRes>& entry) { return entry.expired(); }),
                     m_registry.end());
    for (auto it = m_textureNames.begin(); it != m_textureNames.end();) {
        if (it->second.expired())
            it = m_textureNames.erase(it);
        else
            ++it;
    }
    Unlock();
}

void cRendererCommon::AccountTexture(ITexture* texture, bool remove)
{
    if (!texture)
        return;
    // The size is asked for anew on removal, so it must still be what it was when the texture was
    // added. Call with remove before anything changes GetDataSize, or the unsigned total drifts
    // and can wrap below zero.
    uint32_t bytes = texture->GetDataSize();
    if (remove) {
        m_stats.textureCount -= 1;
        m_stats.textureBytes -= bytes;
    } else {
        m_stats.textureCount += 1;
        m_stats.textureBytes += bytes;
    }
}

void cRendererCommon::AccountVertexBuffer(IVertexBuffer* buffer, bool remove)
{
    if (!buffer)
        return;
    // The total grows by vertices times stride, for example 1000 vertices of 32 bytes add 32000.
    // Count and stride must be unchanged when the buffer is taken out again.
    uint32_t bytes = buffer->GetCount() * buffer->GetStride();
    if (remove) {
        m_stats.vertexBufferCount -= 1;
        m_stats.vertexBufferBytes -= bytes;
    } else {
        m_stats.vertexBufferCount += 1;
        m_stats.vertexBufferBytes += bytes;
    }
}

void cRendererCommon::AccountIndexBuffer(IIndexBuffer* buffer, bool remove)
{
    if (!buffer)
        return;
    uint32_t bytes = buffer->GetIndexSize() * buffer->GetCount();
    if (remove) {
        m_stats.indexBufferCount -= 1;
        m_stats.indexBufferBytes -= bytes;
    } else {
        m_stats.indexBufferCount += 1;
        m_stats.indexBufferBytes += bytes;
    }
}

std::string cRendererCommon::MakeDynamicName()
{
    // The counter moves on with each call, which keeps the names apart. Four digits is a minimum
    // width: 7 gives ##DYN##RES##0007 and 12345 gives ##DYN##RES##12345.
    return StringPrintf("%s%04d", "##DYN##RES##", static_cast<int>(m_dynamicNameCounter++));
}

// Finds only textures that someone still holds; an unknown name and an expired entry both give an
// empty handle. Textures parked in the cache are not seen here and have to be asked for through
// TakeCachedTexture.
std::shared_ptr<ITexture> cRendererCommon::FindTexture(const std::string& name)
{
    auto it = m_textureNames.find(name);
    if (it == m_textureNames.end())
        return {};
    return it->second.lock();
}

// Stores a weak entry without looking for duplicates, so a resource registered twice is also
// released twice by Shutdown.
void cRendererCommon::RegisterResource(const std::shared_ptr<IRendererRes>& resource)
{
    m_registry.push_back(resource);
}

void cRendererCommon::RegisterTextureName(const std::string& name, const std::shared_ptr<ITexture>& texture)
{
    // A later texture of the same name takes over the entry. The earlier one lives on for its
    // holders but can no longer be found by name.
    m_textureNames[name] = texture;
}

std::vector<std::shared_ptr<IRendererRes>> cRendererCommon::GetRegisteredResources() const
{
    std::vector<std::shared_ptr<IRendererRes>> out;
    out.reserve(m_registry.size());
    // Expired entries are kept as empty handles, so callers must test each one. The strong handles
    // also keep the resources alive while the caller walks the list, whatever happens to the
    // registry meanwhile.
    for (const auto& entry : m_registry)
        out.push_back(entry.lock());
    return out;
}

void cRendererCommon::DeleteResource(IRendererRes* resource)
{
    delete resource;
    if (cRendererCommon* renderer = GetCurrentRenderer())
        renderer->PurgeResources();
}

// Deleter for texture handles: the last handle going away either parks the texture in the current
// renderer's cache, which then owns it through a raw pointer, or deletes it. Without a current
// renderer it is always deleted.
void cRendererCommon::DeleteTexture(cTexture* texture)
{
    cRendererCommon* renderer = GetCurrentRenderer();
    if (renderer)
        renderer->PurgeResources();
    if (texture && texture->IsCacheable() && renderer)
        renderer->CacheTexture(texture);
    else
        delete texture;
}

// Takes a texture out of the list that runs from the oldest at m_cacheHead to the newest at
// m_cacheTail. A missing neighbour means the texture is at that end, so removing the only entry
// leaves both ends null. The texture must be in the list: one with both links null would empty it.
// The map and the statistics are left to the caller.
void cRendererCommon::UnlinkCachedTexture(cTexture* texture)
{
    if (texture->m_cachePrev)
        texture->m_cachePrev->m_cacheNext = texture->m_cacheNext;
    else
        m_cacheHead = texture->m_cacheNext;
    if (texture->m_cacheNext)
        texture->m_cacheNext->m_cachePrev = texture->m_cachePrev;
    else
        m_cacheTail = texture->m_cachePrev;
    texture->m_cacheNext = nullptr;
    texture->m_cachePrev = nullptr;
}

void cRendererCommon::EvictTextures(uint32_t need)
{
    // Frees the oldest textures until need more bytes fit: with 90 cached, need 30 and limit 100,
    // it goes on until at most 70 remain. The sum is made in 64 bits so that it cannot wrap, and a
    // need above the limit ends the loop once the list is empty.
    while (m_cacheHead &&
           static_cast<uint64_t>(m_stats.textureCacheBytes) + need > m_stats.textureCacheLimit) {
        cTexture* oldest = m_cacheHead;
        UnlinkCachedTexture(oldest);
        auto it = m_cacheMap.find(oldest->GetName());
        // The map may already point to a newer texture of the same name, and that entry must stay.
        if (it != m_cacheMap.end() && it->second == oldest)
            m_cacheMap.erase(it);
        // Read before the delete, and it must equal the size CacheTexture added.
        m_stats.textureCacheBytes -= oldest->GetDataSize();
        m_stats.textureCacheCount -= 1;
        delete oldest;
    }
}

void cRendererCommon::CacheTexture(cTexture* texture)
{
    uint32_t size = texture->GetDataSize();
    // Room is made before the texture is linked, so this call cannot evict the newcomer itself.
    EvictTextures(size);
    texture->m_cachePrev = m_cacheTail;
    texture->m_cacheNext = nullptr;
    if (m_cacheTail)
        m_cacheTail->m_cacheNext = texture;
    else
        m_cacheHead = texture;
    m_cacheTail = texture;
    // A second texture of the same name replaces the map entry, while the first stays in the list,
    // unreachable by name, until it is evicted or the cache is cleared.
    m_cacheMap[texture->GetName()] = texture;
    m_stats.textureCacheBytes += size;
    m_stats.textureCacheCount += 1;
}

std::shared_ptr<ITexture> cRendererCommon::TakeCachedTexture(const std::string& name)
{
    auto it = m_cacheMap.find(name);
    if (it == m_cacheMap.end())
        return {};
    cTexture* texture = it->second;
    UnlinkCachedTexture(texture);
    m_cacheMap.erase(it);
    m_stats.textureCacheBytes -= texture->GetDataSize();
    m_stats.textureCacheCount -= 1;
    // The new handle has its own control block, so weak entries from the texture's earlier life
    // stay expired. It has to be registered again to be found by FindTexture or reached by
    // Shutdown. With DeleteTexture as deleter it can return to the cache when the last handle
    // goes.
    return std::shared_ptr<ITexture>(texture, &cRendererCommon::DeleteTexture);
}

void cRendererCommon::ClearTextureCache()
{
    m_cacheMap.clear();
    // Walks the list and not the map, since textures whose name was taken over are only in the
    // list. The list is detached first, so code reached from Release or the destructors sees an
    // empty cache, and next is read before the links are wiped.
    cTexture* texture = m_cacheHead;
    m_cacheHead = nullptr;
    m_cacheTail = nullptr;
    while (texture) {
        cTexture* next = texture->m_cacheNext;
        texture->m_cacheNext = nullptr;
        texture->m_cachePrev = nullptr;
        texture->Release();
        delete texture;
        texture = next;
    }
    m_stats.textureCacheBytes = 0;
    m_stats.textureCacheCount = 0;
}

// The result is never empty: a number not listed here, or a Direct3D 9 backend that gives no
// renderer, ends in the null backend. Callers therefore cannot detect the fallback by testing the
// handle.
std::shared_ptr<IRenderer> CreateBackendRenderer(int rendererType)
{
    switch (rendererType) {
    case 0:
    case 6:
    case 7:
        // The Direct3D 9 backend; a machine where its device cannot start runs on the null backend.
        if (std::shared_ptr<IRenderer> device = CreateD3D9Renderer())
            return device;
        return std::make_shared<cNullRenderer>();
    default:
        return std::make_shared<cNullRenderer>();
    }
}

} // namespace Tovik
