// Images: CGfxImage, the shared named handle to a picture (sizes, texture, texture rectangle, optional alpha
// texture), and CGfxImageManager, the cache that makes, registers and binds them by name.
#pragma once

#include "core/math_types.h"
#include "gfx/gfx_resource.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Tovik {

class ITexture;
class CGfxRenderTexture;
struct SMistakePlace;

class IGfxImage : public IGfxResource {
public:
    virtual uint32_t GetWidth() = 0;
    virtual uint32_t GetHeight() = 0;
    virtual uint32_t GetPixelWidth() = 0;
    virtual uint32_t GetPixelHeight() = 0;
    // A point of the image's own 0..1 space in texture coordinates.
    virtual vec2 MapUV(const vec2& point) = 0;
    virtual bool IsRotated() = 0;
};

class CGfxImage : public CGfxResource, public IGfxImage {
public:
    ~CGfxImage() override = default;

    void Invalidate() override;
    void Load() override;
    void Unload() override;
    void Restore() override {}

    uint32_t GetWidth() override { return m_width; }
    uint32_t GetHeight() override { return m_height; }
    uint32_t GetPixelWidth() override { return m_pixelWidth; }
    uint32_t GetPixelHeight() override { return m_pixelHeight; }
    vec2 MapUV(const vec2& point) override;
    bool IsRotated() override { return m_rotated; }

    // Sets the image up for a file name (atlas entry or file header) without loading its texture.
    bool InitFromFile(const std::string& name);
    bool InitFromTexture(const std::shared_ptr<ITexture>& texture, uint32_t width, uint32_t height);
    bool InitFromRenderTexture(CGfxRenderTexture& renderTexture);
    bool Reset();

    void MapUVs(vec2* points, uint32_t count);
    // The texture, or the renderer's placeholder texture when there is none.
    std::shared_ptr<ITexture> GetTexture();
    std::shared_ptr<ITexture> GetAlphaTexture() { return m_alphaTexture; }
    bool HasTexture() const { return m_texture != nullptr; }
    std::string GetAlphaName() const;

    const std::string& GetName() const { return m_name; }
    bool IsLocked() const { return m_locked; }
    bool IsAtlas() const { return m_atlas; }
    bool HasAlpha() const { return m_hasAlpha; }
    float GetLeft() const { return m_left; }
    float GetTop() const { return m_top; }
    float GetRight() const { return m_right; }
    float GetBottom() const { return m_bottom; }

private:
    friend class CGfxResource;
    CGfxImage() = default;

    void SetRectFromTexture();
    bool ProbeHeader(const std::string& name);

    bool m_locked = false;
    bool m_atlas = false;
    bool m_rotated = false;
    bool m_hasAlpha = false;
    float m_left = 0.0f, m_top = 0.0f, m_right = 1.0f, m_bottom = 1.0f;
    uint32_t m_width = 0, m_height = 0;
    uint32_t m_pixelWidth = 0, m_pixelHeight = 0;
    std::string m_name;
    std::shared_ptr<ITexture> m_texture;
    std::shared_ptr<ITexture> m_alphaTexture;
};

// The companion alpha file of a file: "_alpha" before the last ".", or appended when there is none.
std::string MakeAlphaName(const std::string& name);

class CGfxImageManager : public CResourceManager<CGfxImage> {
public:
    std::shared_ptr<CGfxImage> Create(const std::string& name) override;
    std::shared_ptr<CGfxImage> CreatePlaceholder() override;
    std::shared_ptr<CGfxImage> CreateFromTexture(const std::shared_ptr<ITexture>& texture, uint32_t width,
                                                 uint32_t height);
    // Fills the unbound placeholder of the (lowered) name with the source image's texture.
    bool RegisterImage(const std::string& name, const std::shared_ptr<CGfxImage>& source);
    bool BindRenderTexture(CGfxRenderTexture& renderTexture);
    bool UnbindRenderTexture(const std::string& name);
};

// Whether a picture of the name can be drawn: an entry of the game's atlases, a file of its folders or packs,
// or a movie whose WebM twin stands in for it. True when no file system can be asked.
bool GfxPictureExists(const std::string& name);
// Warns once a run of a picture that does not exist, naming the object that asked for it (its map, name,
// class and field: any may be empty), from the function given. False when the picture exists or the name is
// empty.
bool WarnIfPictureMissing(const std::string& name, const SMistakePlace& asker, const char* function);

// The pixels-per-metre values of a PNG's "pHYs" chunk (before the first "IDAT"): 1 found, 0 none (or not a
// PNG), -1 a "pHYs" chunk of a length other than 9.
int ReadPngPhys(const uint8_t* data, uint32_t size, uint32_t& perUnitX, uint32_t& perUnitY);

} // namespace Tovik
