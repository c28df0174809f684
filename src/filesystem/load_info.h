// The load info: per target device, the data packs, localised packs, atlases and text dictionaries of the
// game, its languages with the packs each needs, the font description and movie extension, the atlas
// format and the maximum zoom factor of each scene type. Read from "loadinfo.binldinfo" or "loadinfo.xml".
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Tovik {

class IStreamReader;
class IXMLNode;
class CBuildSettings_Build;

constexpr uint32_t kAtlasFormatNone = 7;

class ILoadInfo {
public:
    using LanguageMap = std::map<std::string, std::vector<std::string>>;

    virtual ~ILoadInfo() = default;
    // True when a device record was read.
    virtual bool LoadBinary(const std::shared_ptr<IStreamReader>& stream) = 0;
    // True when a "languages" element and a device were found.
    virtual bool LoadXml(const std::shared_ptr<IXMLNode>& root) = 0;
    virtual bool LoadFromBuild(const std::shared_ptr<CBuildSettings_Build>& build, const char* platform,
                               const char* language) = 0;
    virtual bool HasLanguages() const = 0;
    virtual const LanguageMap& GetLanguages() const = 0;
    virtual const std::vector<std::string>& GetPackages() const = 0;
    virtual const std::vector<std::string>& GetLocalizedPackages() const = 0;
    virtual const std::vector<std::string>& GetAtlases() const = 0;
    virtual const std::vector<std::string>& GetTexts() const = 0;
    virtual const std::vector<std::string>& GetMultivalueGroups() const = 0;
    virtual const std::string& GetFontDescription() const = 0;
    // The factor of a scene type; 1.0 for an index above 8.
    virtual float GetZoomFactor(uint32_t sceneType) const = 0;
    virtual const std::string& GetVideoExtension() const = 0;
    virtual uint32_t GetAtlasFormat() const = 0;
};

// What the load info takes from the resource set a build chose for the device (the build settings
// subsystem extracts it from its objects).
struct SBuildResourceSet {
    std::vector<std::string> supportedDevices;
    std::vector<std::string> textFiles;
    bool useCustomMultivalueGroups = false;
    std::vector<std::string> customMultivalueGroups;
    std::string fontsDefinitionsFile;
    int videoContainer = 0;
    float maxZoomFactors[9] = {1, 1, 1, 1, 1, 1, 1, 1, 1};
};

// Reads a build of the build settings (a class of a higher layer) as the values the load info takes: its
// resource sets in order and its own multivalue groups. The build settings provide it.
class IBuildResourceSets {
public:
    virtual ~IBuildResourceSets() = default;
    virtual void Read(const CBuildSettings_Build& build, std::vector<SBuildResourceSet>& sets,
                      std::vector<std::string>& multivalueGroups) const = 0;
};

class CLoadInfo : public ILoadInfo {
public:
    CLoadInfo();

    // The reader LoadFromBuild goes through; without one a build cannot be read.
    void SetBuildReader(std::shared_ptr<const IBuildResourceSets> reader)
    {
        m_buildReader = std::move(reader);
    }

    bool LoadBinary(const std::shared_ptr<IStreamReader>& stream) override;
    bool LoadXml(const std::shared_ptr<IXMLNode>& root) override;
    // A build start: the build's resource sets and multivalue groups, read through the build reader, go to
    // LoadFromResourceSets.
    bool LoadFromBuild(const std::shared_ptr<CBuildSettings_Build>& build, const char* platform,
                       const char* language) override;
    // A build start over the values of the build's resource sets (in order) and the build's multivalue
    // groups: the first set that supports the platform, else the last one, fills the load info for the
    // language. A null platform means "windows", a null language "en"; no sets gives false.
    bool LoadFromResourceSets(const std::vector<SBuildResourceSet>& sets,
                              const std::vector<std::string>& buildMultivalueGroups, const char* platform,
                              const char* language);

    bool HasLanguages() const override { return !m_languages.empty(); }
    const LanguageMap& GetLanguages() const override { return m_languages; }
    const std::vector<std::string>& GetPackages() const override { return m_packages; }
    const std::vector<std::string>& GetLocalizedPackages() const override { return m_localizedPackages; }
    const std::vector<std::string>& GetAtlases() const override { return m_atlases; }
    const std::vector<std::string>& GetTexts() const override { return m_texts; }
    const std::vector<std::string>& GetMultivalueGroups() const override { return m_multivalueGroups; }
    const std::string& GetFontDescription() const override { return m_fontDescription; }
    float GetZoomFactor(uint32_t sceneType) const override;
    const std::string& GetVideoExtension() const override { return m_videoExtension; }
    uint32_t GetAtlasFormat() const override { return m_atlasFormat; }

private:
    LanguageMap m_languages;
    std::vector<std::string> m_packages;
    std::vector<std::string> m_localizedPackages;
    std::vector<std::string> m_atlases;
    std::vector<std::string> m_texts;
    std::vector<std::string> m_multivalueGroups;
    std::string m_fontDescription;
    std::string m_videoExtension;
    float m_zoomFactors[9];
    uint32_t m_atlasFormat;
    std::shared_ptr<const IBuildResourceSets> m_buildReader;
};

// Name lookups: the index of the first exactly equal name, else the fallback.
uint32_t GetSceneTypeByName(const std::string& name);        // 0..8, fallback 8
uint32_t GetAtlasFormatByName(const std::string& name);      // 0..5, fallback 7
uint32_t GetTextureContainerByName(const std::string& name); // 0..2, fallback 4
uint32_t GetSoundCategoryByName(const std::string& name);    // 0..2, fallback 4
// "ogv" for 0, "webm" for 1, "Unknown" otherwise.
const char* GetVideoContainerExtension(uint32_t container);

// Reads a u32 count and that many strings into the list (resized to the count). The count is bounded by
// the bytes that remain in the stream; false when the list is damaged or cut short.
bool ReadStringList(IStreamReader& stream, std::vector<std::string>& list);

} // namespace Tovik
