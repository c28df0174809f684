// The Direct3D 9 backend's render targets: read-back, windows on the device's back buffer or on their own
// swap chain, and render textures with their optional backup.
#include "renderer/Source/LowLevel/DirectX9/d3d9_renderer_target.h"

#include "platform/log.h"
#include "renderer/Source/LowLevel/DirectX9/d3d9_base_renderer.h"
#include "renderer/Source/LowLevel/DirectX9/d3d9_texture.h"

#include <cstring>

namespace Tovik {

using namespace D3D9;

namespace {

// Manages the surfaces that drawing goes to, each held as a counted reference that has to be given
// back before the target is built again. Resizing a window therefore runs Release, stores the new
// size and calls Recreate, which reads that size. ReadPixels and CopyToBackup both go through
// LockMemoryCopy, which returns the renderer's system-memory surface still locked, so the caller
// must unlock it. The renderer is looked up on each use, and operations that need it fail when
// there is none.
void ReleaseSurface(Surface*& s)
{
    if (s) {
        s->Release();
        s = nullptr;
    }
}

// Copies the target's colour surface into the renderer's system-memory surface and locks that for
// reading; null when either step fails.
Surface* LockMemoryCopy(cD3D9BaseRenderer* r, cD3D9RenderTarget* target, uint16_t width, uint16_t height,
                        LockedRect* lr)
{
    Surface* memory = r->GetMemorySurface(FMT_X8R8G8B8, width, height);
    if (!memory || !r->CopyDataToMemTexture(target, memory))
        return nullptr;
    if (memory->LockRect(lr, nullptr, LOCK_READONLY) < 0)
        return nullptr;
    return memory;
}

} // namespace

// ---- common part ----

void cD3D9RenderTarget::Release()
{
    ReleaseSurface(m_depthSurface);
    ReleaseSurface(m_colorSurface);
}

bool cD3D9RenderTarget::ReadPixels(uint8_t* buffer, uint32_t size)
{
    cD3D9BaseRenderer* r = GetCurrentD3D9Renderer();
    // The needed size is computed in 64 bits: 40000 x 30000 pixels take 4,800,000,000 bytes, which
    // would wrap in 32 bits and let a small buffer pass.
    if (!r || !m_colorSurface || !buffer || uint64_t(size) < uint64_t(m_width) * m_height * 4)
        return false;
    LockedRect lr;
    Surface* memory = LockMemoryCopy(r, this, m_width, m_height, &lr);
    if (!memory)
        return false;
    const uint32_t row = uint32_t(m_width) * 4;
    // A locked surface may pad its rows, while the caller's buffer is packed. At 100 pixels a row
    // has 400 bytes; with a pitch of 512, row 1 is read at offset 512 and written at offset 400.
    if (static_cast<uint32_t>(lr.Pitch) == row) {
        std::memcpy(buffer, lr.pBits, size_t(row) * m_height);
    } else {
        for (uint32_t y = 0; y < m_height; ++y)
            std::memcpy(buffer + size_t(y) * row,
                        static_cast<const uint8_t*>(lr.pBits) + size_t(y) * lr.Pitch, row);
    }
    memory->UnlockRect();
    return true;
}

bool cD3D9RenderTarget::BeginDraw()
{
    cD3D9BaseRenderer* r = GetCurrentD3D9Renderer();
    if (!r || !m_colorSurface)
        return false;
    // Direct3D reports failure as a negative result, so zero and positive codes both count as
    // success.
    return r->GetDevice()->BeginScene() >= 0;
}

bool cD3D9RenderTarget::EndDraw()
{
    cD3D9BaseRenderer* r = GetCurrentD3D9Renderer();
    if (!r || !m_colorSurface)
        return false;
    return r->GetDevice()->EndScene() >= 0;
}

// ---- windows ----

cD3D9RenderWindow::~cD3D9RenderWindow()
{
    // Frees the same things as Release but does not notify the renderer, which would otherwise be
    // handed a target that is being destroyed.
    ReleaseSurface(m_depthSurface);
    ReleaseSurface(m_colorSurface);
    if (m_swapChain) {
        m_swapChain->Release();
        m_swapChain = nullptr;
    }
}

void cD3D9RenderWindow::Release()
{
    ReleaseSurface(m_depthSurface);
    ReleaseSurface(m_colorSurface);
    // The renderer is told only if there was a swap chain, so a repeated Release does not notify
    // it twice.
    if (m_swapChain) {
        m_swapChain->Release();
        m_swapChain = nullptr;
        if (cD3D9BaseRenderer* r = GetCurrentD3D9Renderer())
            r->OnRenderTargetReleased(this);
    }
}

bool cD3D9RenderWindow::Create(uint16_t width, uint16_t height)
{
    cD3D9BaseRenderer* r = GetCurrentD3D9Renderer();
    if (!r || !r->GetDevice() || !m_window)
        return false;
    // Refuses to overwrite references still held, which would leak them; Release has to come
    // first.
    if (m_swapChain || m_colorSurface || m_depthSurface)
        return false;
    Device* device = r->GetDevice();
    if (m_default) {
        // Every resize of the default window comes this way (the game's start sizes it to its mode and
        // to full screen): a note, not a fault; the failures below are the errors.
        TOVIK_LOG(this, LOG_INFO, "cD3D9RenderWindow::Create", "Recreating of default window");
        if (!r->Resize(width, height))
            return true;
        // All three pointers were null on entry, so if these are set now, the resize has already
        // filled this window and nothing is left to do.
        if (m_swapChain && m_colorSurface)
            return true;
        if (m_swapChain || m_colorSurface || m_depthSurface) {
            TOVIK_LOG(this, LOG_ERROR, "cD3D9RenderWindow::Create",
                      "cD3D9RenderWindow::Create() : Unreleased data after back buffer resize");
            Release();
            return false;
        }
        // Chain 0 is the device's own. This call and the two getters below each add a reference,
        // so every failure path gives back the ones taken before it.
        if (device->GetSwapChain(0, &m_swapChain) < 0) {
            m_swapChain = nullptr;
            TOVIK_LOG(this, LOG_ERROR, "cD3D9RenderWindow::Create", "Can't acquire default swap chain");
            return false;
        }
        if (m_swapChain->GetBackBuffer(0, BACKBUFFER_TYPE_MONO, &m_colorSurface) < 0) {
            m_colorSurface = nullptr;
            m_swapChain->Release();
            m_swapChain = nullptr;
            return false;
        }
        if (r->HasDepthBuffer() && device->GetDepthStencilSurface(&m_depthSurface) < 0) {
            m_depthSurface = nullptr;
            ReleaseSurface(m_colorSurface);
            m_swapChain->Release();
            m_swapChain = nullptr;
            return false;
        }
        m_width = width;
        m_height = height;
        return true;
    }
    // Counts as success although no surface is made. Until a later Create fills the window,
    // BeginDraw and FlipBuffer return false.
    if (r->IsFullScreen())
        return true;
    PresentParameters p;
    p.BackBufferWidth = width;
    p.BackBufferHeight = height;
    p.BackBufferFormat = FMT_X8R8G8B8;
    p.BackBufferCount = 1;
    p.SwapEffect = SWAPEFFECT_DISCARD;
    p.hDeviceWindow = m_window;
    p.Windowed = 1;
    // No automatic depth buffer, because the depth surface is created separately below.
    p.EnableAutoDepthStencil = 0;
    p.AutoDepthStencilFormat = FMT_D24S8;
    p.PresentationInterval = 0;
    if (device->CreateAdditionalSwapChain(&p, &m_swapChain) < 0) {
        m_swapChain = nullptr;
        return false;
    }
    // The call may write the size it settled on into p. Reading it back keeps the depth surface as
    // large as the back buffer.
    m_width = static_cast<uint16_t>(p.BackBufferWidth);
    m_height = static_cast<uint16_t>(p.BackBufferHeight);
    if (m_swapChain->GetBackBuffer(0, BACKBUFFER_TYPE_MONO, &m_colorSurface) < 0)
        m_colorSurface = nullptr;
    if (r->HasDepthBuffer()) {
        // Takes the multisample settings from the swap chain, since Direct3D 9 needs colour and
        // depth surfaces to agree in them.
        if (device->CreateDepthStencilSurface(m_width, m_height, FMT_D24S8, p.MultiSampleType,
                                              p.MultiSampleQuality, 0, &m_depthSurface, nullptr) < 0)
            m_depthSurface = nullptr;
        if (!m_depthSurface) {
            Release();
            return false;
        }
    }
    return true;
}

bool cD3D9RenderWindow::Recreate()
{
    return Create(m_width, m_height);
}

bool cD3D9RenderWindow::Resize(uint16_t width, uint16_t height)
{
    // Refused before anything is touched, so the window keeps its present size and surfaces.
    if (width == 0 || height == 0)
        return false;
    SetWindowClientSize(m_window, width, height);
    if (width == m_width && height == m_height)
        return true;
    // The size is stored between Release and Recreate, because Recreate passes m_width and
    // m_height on to Create.
    Release();
    m_width = width;
    m_height = height;
    return Recreate();
}

bool cD3D9RenderWindow::FlipBuffer()
{
    cD3D9BaseRenderer* r = GetCurrentD3D9Renderer();
    if (!r || !m_swapChain)
        return false;
    // The default window is presented through the device, any other through its own chain and into
    // its own window.
    if (m_default)
        return r->GetDevice()->Present(nullptr, nullptr, 0, nullptr) >= 0;
    return m_swapChain->Present(nullptr, nullptr, m_window, nullptr, 0) >= 0;
}

// ---- render textures ----

cD3D9RenderTexture::~cD3D9RenderTexture()
{
    ReleaseSurface(m_depthSurface);
    ReleaseSurface(m_colorSurface);
}

void cD3D9RenderTexture::Release()
{
    ReleaseSurface(m_depthSurface);
    ReleaseSurface(m_colorSurface);
    // Frees the texture's contents but keeps the object, so Recreate can fill the same one and
    // pointers held elsewhere stay valid. m_backup is left alone.
    if (m_texture) {
        m_texture->Release();
        if (cD3D9BaseRenderer* r = GetCurrentD3D9Renderer())
            r->OnRenderTargetReleased(this);
    }
}

std::shared_ptr<ITexture> cD3D9RenderTexture::GetTexture()
{
    return m_keepBackup && m_backup ? m_backup : m_texture;
}

bool cD3D9RenderTexture::Create(uint16_t width, uint16_t height, const std::shared_ptr<ITexture>& texture)
{
    // The type is checked here because Recreate works on the texture as a cD3D9Texture.
    if (!texture || m_colorSurface || m_depthSurface || !dynamic_cast<cD3D9Texture*>(texture.get()))
        return false;
    m_width = width;
    m_height = height;
    m_texture = texture;
    return Recreate();
}

bool cD3D9RenderTexture::Recreate()
{
    cD3D9BaseRenderer* r = GetCurrentD3D9Renderer();
    auto* texture = dynamic_cast<cD3D9Texture*>(m_texture.get());
    if (!r || !texture)
        return false;
    Release();
    if (!texture->CreateEmpty(m_width, m_height)) {
        Release();
        return false;
    }
    // Read back from the texture, so that depth surface and backup are built for the size it
    // really has.
    m_width = texture->GetWidth();
    m_height = texture->GetHeight();
    bool ok = texture->GetSurface(&m_colorSurface);
    // The 1 asks for discardable depth: its contents may be lost when another depth surface is
    // set. Windows pass 0.
    if (ok && r->HasDepthBuffer())
        ok = r->GetDevice()->CreateDepthStencilSurface(m_width, m_height, FMT_D24S8, 0, 0, 1, &m_depthSurface,
                                                       nullptr) >= 0;
    if (!ok) {
        Release();
        return false;
    }
    if (!m_keepBackup)
        return true;
    // A backup of the right size is kept with its pixels, which is how the picture outlives the
    // rebuilding of the texture.
    if (m_backup && m_backup->GetWidth() == m_width && m_backup->GetHeight() == m_height)
        return true;
    m_backup = r->CreateEmptyTexture(m_width, m_height, "");
    if (m_backup)
        return true;
    Release();
    return false;
}

bool cD3D9RenderTexture::EndDraw()
{
    cD3D9BaseRenderer* r = GetCurrentD3D9Renderer();
    if (!r || r->GetDevice()->EndScene() < 0)
        return false;
    // Copied after EndScene, when the scene's drawing has been submitted. A failed copy makes
    // EndDraw fail too.
    return m_backup ? CopyToBackup() : true;
}

bool cD3D9RenderTexture::CopyToBackup()
{
    cD3D9BaseRenderer* r = GetCurrentD3D9Renderer();
    auto* backup = dynamic_cast<cD3D9Texture*>(m_backup.get());
    if (!r || !m_colorSurface || !m_texture || !backup)
        return false;
    LockedRect src;
    Surface* memory = LockMemoryCopy(r, this, m_width, m_height, &src);
    if (!memory)
        return false;
    Surface* level = nullptr;
    LockedRect dst;
    // Either step can fail. If the first worked, level holds a reference that must be released,
    // and the memory surface is still locked in both cases.
    if (!backup->GetSurface(&level) || level->LockRect(&dst, nullptr, 0) < 0) {
        if (level)
            level->Release();
        memory->UnlockRect();
        return false;
    }
    const uint16_t w = std::min<uint16_t>(m_width, backup->GetWidth());
    const uint16_t h = std::min<uint16_t>(m_height, backup->GetHeight());
    for (uint32_t y = 0; y < h; ++y) {
        const auto* s =
            reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(src.pBits) + size_t(y) * src.Pitch);
        auto* d = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(dst.pBits) + size_t(y) * dst.Pitch);
        // The source format has no meaningful alpha, so each pixel is made opaque: 0x00336699
        // becomes 0xFF336699.
        for (uint32_t x = 0; x < w; ++x)
            d[x] = s[x] | 0xFF000000u;
    }
    level->UnlockRect();
    level->Release();
    memory->UnlockRect();
    return true;
}

bool cD3D9RenderTexture::CopyToTexture(bool keepBackup)
{
    if ((m_keepBackup != 0) == keepBackup)
        return true;
    cD3D9BaseRenderer* r = GetCurrentD3D9Renderer();
    if (!r || !m_texture)
        return false;
    if (keepBackup) {
        m_backup = r->CreateEmptyTexture(m_width, m_height, "");
        if (!m_backup)
            return false;
        CopyToBackup();
        // Puts the backup under the texture's own name; the other branch puts the texture back
        // before it lets the backup go.
        r->RegisterTextureName(m_texture->GetName(), m_backup);
    } else {
        r->RegisterTextureName(m_texture->GetName(), m_texture);
        m_backup.reset();
    }
    // Changed last, so a failure above leaves the old mode in force and GetTexture keeps returning
    // the same texture.
    m_keepBackup = keepBackup ? 1 : 0;
    return true;
}

bool cD3D9RenderTexture::Resize(uint16_t width, uint16_t height)
{
    return ResizeTexture(width, height, m_texture != nullptr, [this] { return Recreate(); });
}

} // namespace Tovik
