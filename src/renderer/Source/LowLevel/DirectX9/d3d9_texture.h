// The Direct3D 9 backend's texture: created from pixels, as a render-target texture, or loaded from the
// engine texture container, DDS, PVR, PKM or any picture the image library reads.
#pragma once

#include "renderer/renderer_resources.h"

namespace Tovik {

struct SDecodedPicture;

namespace D3D9 {
class Texture;
class Surface;
} // namespace D3D9

class CGfxStream;
class cD3D9BaseRenderer;

class cD3D9Texture : public cTexture {
public:
    ~cD3D9Texture() override;

    void Release() override;
    void* Lock(uint16_t* pitch) override;
    bool Unlock() override;

    virtual bool Load(const char* fileName);
    virtual bool Create(uint16_t width, uint16_t height, const void* pixels, uint32_t format);
    virtual bool Create(uint16_t width, uint16_t height, const void* pixels);
    // A render-target texture (default pool, lost at a device reset).
    virtual bool CreateEmpty(uint16_t width, uint16_t height);
    // Level 0 as a surface (the caller releases it).
    virtual bool GetSurface(D3D9::Surface** surface);
    virtual bool UpdateData(const void* pixels, uint16_t width, uint16_t height);
    virtual bool TryLoadDXT(const char* fileName, bool withMipLevels);
    virtual bool TryLoadPVR(const char* fileName, bool withMipLevels);
    virtual bool TryLoadPKM(const char* fileName, bool withMipLevels);
    virtual bool LoadContainer(const char* fileName, bool withMipLevels);
    virtual bool IsDds(const std::shared_ptr<CGfxStream>& stream);

    D3D9::Texture* GetD3DTexture() const { return m_texture; }
    uint16_t GetLevelCount() const { return m_levelCount; }
    void SetFrameStamp(uint32_t stamp) { m_frameStamp = stamp; }
    // Known only for pixels given whole (made from a picture or pixels, or updated whole); a lock, which may
    // write anything, forgets it.
    bool IsOpaque() override { return m_opaque != 0; }

private:
    bool LoadWithImageLibrary(const char* fileName);
    // Makes the texture from pixels the image library decoded (here or ahead, on a worker).
    bool CreateFromPicture(const SDecodedPicture& picture);
    // Copies decoded 32-bit or 8-bit pixels into a new managed A8R8G8B8 texture (PVR and PKM).
    bool CreateFromDecoded(uint32_t width, uint32_t height, const uint8_t* pixels, uint32_t pvrCode);
    // Stores the size of a one-level managed texture, marks it loaded and counts it with the renderer.
    void MarkLoaded(cD3D9BaseRenderer* r, uint32_t width, uint32_t height, uint32_t dataSize,
                    uint32_t format);

    D3D9::Texture* m_texture = nullptr;
    uint32_t m_pitch = 0;
    uint8_t m_locked = 0;
    uint8_t m_opaque = 0;
};

// stb_image's decode of a whole file to 4 components in the texture's byte order (red and blue swapped);
// false for a file it cannot read or larger than the texture size limit.
bool DecodeWithImageLibrary(const uint8_t* data, uint32_t size, uint32_t maxTextureSize,
                            SDecodedPicture& picture);
// The decode ahead of a PNG texture file, on any thread: false (the file is left to the ordinary load)
// for anything but a PNG file the image library reads.
bool DecodePngAhead(const std::string& fileName, uint32_t maxTextureSize, SDecodedPicture& picture);

} // namespace Tovik
