// The Direct3D 9 backend's render targets: the common part, windows (the device's back buffer or an
// additional swap chain) and render textures (optionally mirrored into a backup that survives a reset).
#pragma once

#include "renderer/renderer_resources.h"

namespace Tovik {

namespace D3D9 {
// Declares the places drawing can go to and lets the renderer treat them alike through one base
// that holds the colour and depth surfaces. A window adds a swap chain to present; a render
// texture adds the texture drawn into and an optional copy of it. In both, a null colour surface
// means the target is not ready for drawing.
class Surface;
class SwapChain;
} // namespace D3D9

class cD3D9Texture;

class cD3D9RenderTarget : public cRenderTarget {
public:
    void Release() override;
    bool ReadPixels(uint8_t* buffer, uint32_t size) override;
    bool BeginDraw() override;
    bool EndDraw() override;
    // Nothing to present for an off-screen target; windows override this.
    bool FlipBuffer() override { return true; }

    // Lends the pointer without adding a reference, so callers must not release it.
    D3D9::Surface* GetColorSurface() const { return m_colorSurface; }
    D3D9::Surface* GetDepthSurface() const { return m_depthSurface; }

protected:
    D3D9::Surface* m_colorSurface = nullptr;
    D3D9::Surface* m_depthSurface = nullptr;
};

class cD3D9RenderWindow : public cD3D9RenderTarget {
public:
    cD3D9RenderWindow(uintptr_t window, bool isDefault) : m_default(isDefault ? 1 : 0), m_window(window) {}
    ~cD3D9RenderWindow() override;

    void Release() override;
    bool IsManaged() override { return false; }
    RendererResType GetType() override { return RES_RENDER_WINDOW; }
    std::shared_ptr<ITexture> GetTexture() override { return {}; }
    bool Resize(uint16_t width, uint16_t height) override;
    bool CopyToTexture(bool) override { return false; }
    bool FlipBuffer() override;
    virtual bool Recreate();
    virtual bool Create(uint16_t width, uint16_t height);

    bool IsDefault() const { return m_default != 0; }
    D3D9::SwapChain* GetSwapChain() const { return m_swapChain; }

private:
    uint8_t m_default = 0;
    // Also set for the default window, which then holds a reference to the device's own chain.
    D3D9::SwapChain* m_swapChain = nullptr;
    uintptr_t m_window = 0;
};

class cD3D9RenderTexture : public cD3D9RenderTarget {
public:
    ~cD3D9RenderTexture() override;

    void Release() override;
    bool IsManaged() override { return false; }
    RendererResType GetType() override { return RES_RENDER_TEXTURE; }
    std::shared_ptr<ITexture> GetTexture() override;
    bool Resize(uint16_t width, uint16_t height) override;
    bool CopyToTexture(bool keepBackup) override;
    bool EndDraw() override;
    virtual bool Create(uint16_t width, uint16_t height, const std::shared_ptr<ITexture>& texture);
    virtual bool Recreate();
    virtual bool CopyToBackup();

private:
    std::shared_ptr<ITexture> m_texture;
    // While m_keepBackup is set, GetTexture prefers this copy to m_texture.
    std::shared_ptr<ITexture> m_backup;
    uint8_t m_keepBackup = 0;
};

} // namespace Tovik
