// Font descriptions and the engine's font registry: the font definition files (".zullfont") read per
// language and device, the description of each font name, and the characters to rasterise for every pair
// of font file and generated size.
#pragma once

#include "core/math_types.h"
#include "core/string_utils.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace Tovik {

class IConfig;
class IDeviceTypeInfo;
class IFileSystem;
class ILocaleSystem;
class IXMLNode;

struct SFontDesc {
    std::string source;
    int32_t size = 12;
    int32_t gensize = 12;
    int32_t lineHeight = 0;
    int32_t ascender = 0;
    int32_t descender = 0;
    color shadowColor{0.0f, 0.0f, 0.0f, 1.0f};
    vec2 shadowOffset{};
    bool hasLineHeight = false;
    bool hasAscender = false;
    bool hasDescender = false;
    bool hasShadow = false;
    bool dynamic = false;
    std::set<uint32_t> characters;
};

// A font file at one generated size; ordered by the name (byte-wise), then the size.
struct SFontFileKey {
    std::string source;
    int32_t gensize = 0;
    bool operator<(const SFontFileKey& other) const
    {
        const int order = source.compare(other.source);
        return order != 0 ? order < 0 : gensize < other.gensize;
    }
};

// What the font registry asks of the engine; the engine core fills it before it loads the fonts.
struct SFontServices {
    std::shared_ptr<IFileSystem> fileSystem;
    std::shared_ptr<IConfig> config;
    std::shared_ptr<ILocaleSystem> localeSystem;
    // The engine's device; when unset, the one set with SetEngineDevice.
    std::function<std::shared_ptr<IDeviceTypeInfo>()> device;
};

// The font registry the engine core keeps and wraps in its font operations.
class CFontRegistry {
public:
    explicit CFontRegistry(SFontServices services = {});
    void SetServices(SFontServices services) { m_services = std::move(services); }

    // Empties the registry and loads "zull.zullfont", then the file; with no file name, the device's or
    // the configured ("FONT_FILE") file at the device's scale.
    void LoadFonts(const std::string& fileName, const std::string& language, float scale);
    // Writes a copy of the definition file into the folder with a "gensize" on every font that has none.
    bool AddFontGenSizes(const std::string& fileName, const std::string& targetFolder, float scale);
    // Source + "_" + gensize, in capitals, with every '.' made '_'.
    static std::string MakeFontKey(const SFontDesc& desc);
    std::vector<std::string> GetFontNames() const;
    bool GetFontDesc(const std::string& name, SFontDesc& out) const;
    bool RemoveFont(const std::string& name);
    // Replaces a registered description, keeping its characters.
    bool UpdateFont(const std::string& name, SFontDesc desc);
    // Adds a description under a new name, with the engine's character set.
    bool AddFont(const std::string& name, SFontDesc desc);
    bool GetFontCharset(const std::string& source, int gensize, std::set<uint32_t>& out) const;

    bool LoadFontFile(const std::string& fileName, const std::string& language, float scale);
    // Warns of every font file the loaded fonts read from that does not exist (fileName: the description).
    void WarnOfMissingFontSources(const std::string& fileName) const;
    // Loads the game's own description, named by the load info or the configuration (namedBy, the words
    // that say which, as "the load info's \"fontdesc\" names", for the warnings), and warns when it, or a
    // font file it names, does not exist.
    void LoadGameFontFile(const std::string& fileName, const char* namedBy, const std::string& language,
                          float scale);
    // Warns that the game's description, named by the load info or the configuration, does not exist.
    void WarnOfMissingDescription(const std::string& fileName, const char* namedBy) const;
    // Registers a "font" element; false for any other element or a font without a name.
    bool ParseFontNode(const std::shared_ptr<IXMLNode>& element, float scale);

private:
    std::shared_ptr<IXMLNode> LoadDefinitions(const std::string& fileName, const char* function) const;
    std::shared_ptr<IDeviceTypeInfo> GetDevice() const;
    void AddUsedCharacters();

    // Where a font of the registry was defined, for the warnings: its name as the file wrote it, and the
    // file.
    struct SFontOrigin {
        std::string writtenName;
        std::string file;
    };

    SFontServices m_services;
    std::map<std::string, SFontDesc, LessNoCaseFn> m_fonts;
    std::map<std::string, SFontOrigin, LessNoCaseFn> m_origins;
    std::string m_readingFile; // the definition file LoadFontFile reads

    std::map<SFontFileKey, std::set<uint32_t>> m_fileSizes;
    std::set<uint32_t> m_engineCharacters;
};

} // namespace Tovik
