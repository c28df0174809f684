// The null backend's texture: learns the size and data size of texture files (PVR, PKM, DDS and the
// pictures the image library can measure) without decoding them, and keeps sizes of made textures.
#pragma once

#include "renderer/renderer_resources.h"

namespace Tovik {

class cNullTexture : public cTexture {
public:
    cNullTexture() = default;
    ~cNullTexture() override;

    void Release() override;
    void* Lock(uint16_t*) override { return nullptr; }
    bool Unlock() override { return false; }

    virtual bool Load(const std::string& name);
    virtual bool Create(int width, int height, const void* pixels, uint32_t format);
    virtual bool Create(int width, int height, const void* pixels)
    {
        return Create(width, height, pixels, 0);
    }
    virtual bool CreateEmpty(int width, int height);
    virtual bool ReservedLoad() { return false; }
    virtual bool TryLoadDXT(const std::string& name, bool withMipLevels);
    virtual bool TryLoadPVR(const std::string& name, bool withMipLevels);
    virtual bool TryLoadPKM(const std::string& name, bool withMipLevels);

private:
    // Stores the measured size, marks the texture managed and loaded, and counts it.
    void MarkLoaded(uint32_t width, uint32_t height, uint32_t dataSize, uint32_t format);
};

} // namespace Tovik
