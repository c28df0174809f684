// The texture atlas manager: for every picture packed into an atlas texture, by its original file name,
// the atlas texture that holds it, its rectangle there, whether it is stored on its side and its sizes;
// read from binary ".tovikatlas" files or atlas XML files.
#pragma once

#include "core/string_utils.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>

namespace Tovik {

class IConfig;
class IFileSystem;
class ILoadInfo;

// A rectangle (x0, y0) .. (x1, y1).
struct rect {
    float x0 = 0.0f;
    float y0 = 0.0f;
    float x1 = 0.0f;
    float y1 = 0.0f;

    bool operator==(const rect& o) const { return x0 == o.x0 && y0 == o.y0 && x1 == o.x1 && y1 == o.y1; }

    // The overlap of a and b written to result: the larger left and top, the smaller right and bottom, all
    // four 0 when nothing overlaps. With a rectangle of zero width or height, result is left as it was.
    static void Intersect(const rect& a, const rect& b, rect& result)
    {
        if (a.x1 - a.x0 == 0.0f || a.y1 - a.y0 == 0.0f || b.x1 - b.x0 == 0.0f || b.y1 - b.y0 == 0.0f)
            return;
        result.x0 = a.x0 > b.x0 ? a.x0 : b.x0;
        result.y0 = a.y0 > b.y0 ? a.y0 : b.y0;
        result.x1 = a.x1 < b.x1 ? a.x1 : b.x1;
        result.y1 = a.y1 < b.y1 ? a.y1 : b.y1;
        if (result.x0 > result.x1 || result.y0 > result.y1)
            result = rect{};
    }
};

// One sub-texture.
struct atlas_data {
    std::string atlasTexture;
    float uLeft = 0.0f;
    float vTop = 0.0f;
    float uRight = 0.0f;
    float vBottom = 0.0f;
    bool flipped = false;
    int32_t width = 0;
    int32_t height = 0;
    int32_t uniWidth = 0;
    int32_t uniHeight = 0;
    // (uLeft, vTop, uRight, vBottom) as one rectangle.
    rect uv;
};

// The rectangle and flipped flag of one sub-texture.
struct uv_transformer {
    float uLeft = 0.0f;
    float vTop = 0.0f;
    float uRight = 0.0f;
    float vBottom = 0.0f;
    bool flipped = false;
};

// What the manager reads of the engine: the configuration ("UseAtlas"), the file system (the atlas files
// and the current language) and the load information (its package lists; empty when none was read).
struct SAtlasManagerServices {
    std::shared_ptr<IConfig> config;
    std::shared_ptr<IFileSystem> fileSystem;
    std::shared_ptr<ILoadInfo> loadInfo;
};

class IZullAtlasManager {
public:
    virtual ~IZullAtlasManager() = default;
    virtual void Init() = 0;
    virtual void Clear() = 0;
    virtual bool Contains(const std::string& name) = 0;
    virtual const std::string& GetAtlasTextureName(const std::string& name) = 0;
    virtual const rect& GetUVRect(const std::string& name) = 0;
    virtual rect TransformUV(const std::string& name, const rect& r) = 0;
    virtual std::shared_ptr<uv_transformer> CreateUVTransformer(const std::string& name) = 0;
    virtual bool IsFlipped(const std::string& name) = 0;
    // Fills every output from the entry; false, outputs untouched, for an unknown name. The name may be the
    // same string as atlasTexture.
    virtual bool GetTextureInfo(const std::string& name, std::string& atlasTexture, rect& uv, bool& flipped,
                                int32_t& width, int32_t& height, int32_t& uniWidth, int32_t& uniHeight) = 0;
    virtual void Reload() = 0;
    // 1 when the name is known, 3 when its "_center" part is, else 0.
    virtual int GetPartCount(const std::string& name) = 0;
    // The one or three parts ("_left", "_right", "_center") of a picture laid side by side.
    virtual bool GetParts(const std::string& name, int count, std::string names[3], rect rects[3],
                          int32_t& width, int32_t& height) = 0;
};

class CZullAtlasManager : public IZullAtlasManager {
public:
    CZullAtlasManager();
    ~CZullAtlasManager() override;

    void SetServices(const SAtlasManagerServices& services) { m_services = services; }

    void Init() override;
    void Clear() override;
    bool Contains(const std::string& name) override;
    const std::string& GetAtlasTextureName(const std::string& name) override;
    const rect& GetUVRect(const std::string& name) override;
    rect TransformUV(const std::string& name, const rect& r) override;
    std::shared_ptr<uv_transformer> CreateUVTransformer(const std::string& name) override;
    bool IsFlipped(const std::string& name) override;
    bool GetTextureInfo(const std::string& name, std::string& atlasTexture, rect& uv, bool& flipped,
                        int32_t& width, int32_t& height, int32_t& uniWidth, int32_t& uniHeight) override;
    void Reload() override;
    int GetPartCount(const std::string& name) override;
    bool GetParts(const std::string& name, int count, std::string names[3], rect rects[3], int32_t& width,
                  int32_t& height) override;

    // Reads one binary atlas file; false when it cannot be opened or its first block does not match.
    bool LoadBinary(const std::string& fileName);
    // Reads one atlas XML file; false when it cannot be opened.
    bool LoadXml(const std::string& fileName);
    // Reads binary atlas data from memory (the whole file); false when the first block does not match.
    bool ParseBinary(const uint8_t* data, size_t size, const std::string& fileName);

    // Creates or replaces the entry of a sub-texture from its edges in atlas pixels.
    void AddEntry(const std::string& name, const std::string& atlasTexture, float atlasWidth,
                  float atlasHeight, float left, float right, float top, float bottom, bool flipped,
                  int32_t uniWidth, int32_t uniHeight);
    size_t GetEntryCount() const { return m_entries.size(); }

private:
    const atlas_data* Find(const std::string& name) const;

    SAtlasManagerServices m_services;
    std::map<std::string, std::shared_ptr<atlas_data>, LessNoCaseFn> m_entries;
    rect m_defaultRect{0.0f, 0.0f, 1.0f, 1.0f};
    std::string m_emptyName;
};

} // namespace Tovik
