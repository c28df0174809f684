// The image drawables: CGfxImage2D, one textured quad of a named image (UV corners, size, tiling), and
// CGfxWideImage2D, an image that may be three atlas slices laid side by side.
#pragma once

#include "gfx/gfx_animated_element.h"
#include "gfx/gfx_buffers.h"
#include "gfx/gfx_object.h"

#include <string>

namespace Tovik {

class CGfxAnimatedElement;
class CGfxImage;
class IGfxImage;

class IGfxImage2D : public virtual IGfxObject2D, public virtual IGfxAnimationControls {
public:
    virtual const std::string& GetTextureName() = 0;
    virtual bool SetTextureName(const std::string& name) = 0;
    virtual bool SetUVs(const vec2& topLeft, const vec2& topRight, const vec2& bottomLeft,
                        const vec2& bottomRight) = 0;
    virtual bool SetUVRect(float x0, float y0, float x1, float y1) = 0;
    virtual bool GetWrap() = 0;
    virtual bool SetWrap(bool wrap) = 0;
    virtual float GetTextureWidth() = 0;
    virtual float GetTextureHeight() = 0;
    virtual float GetWidth() = 0;
    virtual float GetHeight() = 0;
    virtual bool SetSize(float width, float height) = 0;
    virtual bool HasImage() = 0;
    virtual std::shared_ptr<IGfxImage> GetImage() = 0;
};

class CGfxImage2D : public CGfxObject2D, public virtual IGfxImage2D, public CGfxAnimationControls {
public:
    ~CGfxImage2D() override;

    bool Prepare(const std::shared_ptr<IRenderer>& backend) override;
    bool Draw(const std::shared_ptr<IRenderer>& backend) override;
    // When it will be drawn unblended (WillDrawOpaque) from a picture with no alpha texture.
    bool MayReplacePixels(IRenderer& renderer) override;
    // The quad's pixels, replaced where it lies square to the target's pixels; none while an animation
    // draws the pictures.
    bool GetPixelFootprint(const matrix4& toPixels, bool replacing, SGfxPixelFootprint& footprint) override;
    bool DrawInWorld(const std::shared_ptr<IRenderer>& backend, const matrix4& world) override;
    bool OnLoad() override;
    bool OnUnload() override;
    void ReleaseDeviceData() override;
    void RecreateDeviceData() override;
    bool ReloadDeviceData() override;
    bool SetColor(const color& value) override;

    const std::string& GetTextureName() override { return m_textureName; }
    bool SetTextureName(const std::string& name) override;
    bool SetUVs(const vec2& topLeft, const vec2& topRight, const vec2& bottomLeft,
                const vec2& bottomRight) override;
    bool SetUVRect(float x0, float y0, float x1, float y1) override;
    bool GetWrap() override { return m_wrap; }
    bool SetWrap(bool wrap) override;
    float GetTextureWidth() override;
    float GetTextureHeight() override;
    float GetWidth() override { return m_width; }
    float GetHeight() override { return m_height; }
    bool SetSize(float width, float height) override;
    bool HasImage() override;
    std::shared_ptr<IGfxImage> GetImage() override;
    // The timer is handed to the animation.
    bool SetSyncTimer(const std::shared_ptr<IAVSyncTimer>& timer) override;
    // Advances the animation by the frame time.
    void Update(float seconds) override;
    bool IsAtRest() const override { return !m_animation; }
    // The texture name, unless an animation supplies the pictures.
    void CollectTextureNames(std::vector<std::string>& names) override;

    const SGfxBufferRange& GetVertexRange() const { return m_vertices; }
    const std::shared_ptr<CGfxImage>& GetHeldImage() const { return m_image; }

private:
    void RefreshResources();
    bool RebuildGeometry();
    // The quad's corners in the target's pixels (top left, top right, bottom left, bottom right) in the
    // world matrix given; false when they lie far beyond any target.
    bool QuadCorners(const matrix4& world, const matrix4& toPixels, vec2 corners[4]) const;
    // The texture Draw binds.
    std::shared_ptr<ITexture> GetDrawnTexture() const;

    std::string m_textureName;
    vec2 m_uv[4] = {{0.0f, 0.0f}, {1.0f, 0.0f}, {0.0f, 1.0f}, {1.0f, 1.0f}};
    float m_width = 100.0f;
    float m_height = 100.0f;
    std::shared_ptr<CGfxImage> m_image;
    SGfxBufferRange m_vertices;
    bool m_wrap = false;
};

class IGfxWideImage2D : public virtual IGfxObject2D {
public:
    virtual const std::string& GetTextureName() = 0;
    virtual bool SetTextureName(const std::string& name) = 0;
    virtual float GetTextureWidth() = 0;
    virtual float GetTextureHeight() = 0;
    virtual float GetWidth() = 0;
    virtual float GetHeight() = 0;
    virtual bool SetSize(float width, float height) = 0;
};

class CGfxWideImage2D : public CGfxObject2D, public virtual IGfxWideImage2D {
public:
    struct SliceRect {
        float x0 = 0.0f, y0 = 0.0f, x1 = 0.0f, y1 = 0.0f;
    };

    ~CGfxWideImage2D() override;

    bool Prepare(const std::shared_ptr<IRenderer>& backend) override;
    bool Draw(const std::shared_ptr<IRenderer>& backend) override;
    bool OnLoad() override;
    bool OnUnload() override;
    void ReleaseDeviceData() override;
    void RecreateDeviceData() override;
    bool ReloadDeviceData() override;
    bool SetColor(const color& value) override;

    const std::string& GetTextureName() override { return m_textureName; }
    bool SetTextureName(const std::string& name) override;
    float GetTextureWidth() override { return float(m_textureWidth); }
    float GetTextureHeight() override { return float(m_textureHeight); }
    float GetWidth() override { return m_width; }
    float GetHeight() override { return m_height; }
    bool SetSize(float width, float height) override;

    bool IsSplit() const { return m_split; }
    const SliceRect& GetSliceRect(int index) const { return m_slices[index]; }
    const SGfxBufferRange& GetVertexRange() const { return m_vertices; }

private:
    void RefreshResources();
    void ReleaseResources();
    bool RebuildGeometry();
    int SliceCount() const { return m_split ? 3 : 1; }

    bool m_split = false;
    std::string m_textureName;
    float m_width = 100.0f;
    float m_height = 100.0f;
    uint32_t m_textureWidth = 0;
    uint32_t m_textureHeight = 0;
    SliceRect m_slices[3];
    std::shared_ptr<CGfxImage> m_sliceImages[3];
    SGfxBufferRange m_vertices;
};

// One vertex of format 21: position, packed colour, one UV set.
struct SGfxVertexTex1 {
    float x, y, z;
    uint32_t color;
    float u, v;
};

} // namespace Tovik
