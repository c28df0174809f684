// The font registry: reading font definition files by language and device, and the registry operations.
#include "filesystem/font_desc.h"

#include "core/config.h"
#include "core/mistake_text.h"
#include "core/porting_manager.h"
#include "core/stream.h"
#include "core/value_text.h"
#include "core/xml.h"
#include "filesystem/file_system.h"
#include "filesystem/locale_system.h"
#include "platform/log.h"

#include <map>
#include <string>
#include <vector>

namespace Tovik {

namespace {

// Both routes through LoadFonts read this file first, so a later description can redefine one of
// its fonts: ParseFontNode replaces an entry that has the same name.
constexpr const char* kBaseFontFile = "zull.zullfont";

// Turns an absent attribute into empty text, so callers can build a std::string or parse a number
// without a null check. Where absent and empty must differ, they ask HasAttribute first.
const char* Attribute(const std::shared_ptr<IXMLNode>& node, const char* name)
{
    const char* value = node->GetAttribute(name);
    return value ? value : "";
}

// Rounds to the nearest whole size for non-negative input by adding a half before the cast
// truncates: 12 at 0.46875 is 5.625, then 6.125, giving 6; 12 at 0.9375 is 11.25, then 11.75,
// giving 11.
int32_t ScaledSize(int32_t size, float scale)
{
    return static_cast<int32_t>(static_cast<float>(size) * scale + 0.5f);
}

// Both ends are included, so 32 to 126 adds 95 codes. Codes already in the set stay as they are.
void AddRange(std::set<uint32_t>& set, uint32_t first, uint32_t last)
{
    for (uint32_t c = first; c <= last; ++c)
        set.insert(c);
}

} // namespace

CFontRegistry::CFontRegistry(SFontServices services) : m_services(std::move(services)) {}

std::shared_ptr<IDeviceTypeInfo> CFontRegistry::GetDevice() const
{
    return m_services.device ? m_services.device() : GetEngineDevice();
}

// Starts the descriptions and their origins afresh, but leaves m_fileSizes and m_engineCharacters
// alone, so character sets gathered by an earlier load stay available and are merged into.
void CFontRegistry::LoadFonts(const std::string& fileName, const std::string& language, float scale)
{
    m_fonts.clear();
    m_origins.clear();
    if (!fileName.empty()) {
        LoadFontFile(kBaseFontFile, language, scale);
        LoadGameFontFile(fileName, "the load info's \"fontdesc\" names", language, scale);
        return;
    }
    // With no file name, the language and scale arguments are not used: the language comes from
    // the file system and the scale from the device name. A missing device gives an empty name and
    // scale 1.
    const auto device = GetDevice();
    const std::string deviceName = device ? device->GetName() : "";
    float deviceScale = 1.0f;
    if (deviceName == "iphone")
        deviceScale = 0.46875f;
    else if (deviceName == "iphone4")
        deviceScale = 0.9375f;
    const std::string currentLanguage = m_services.fileSystem ? m_services.fileSystem->GetLanguage() : "";
    LoadFontFile(kBaseFontFile, currentLanguage, deviceScale);

    std::string fontFile;
    // Without a configured file the registry holds just what the base file defined.
    if (!m_services.config || !m_services.config->GetString("FONT_FILE", fontFile) || fontFile.empty())
        return;
    // A device's own variant takes the place of the common file instead of adding to it. With
    // "FONT_FILE" set to "menu.zullfont" on "iphone", "iphone_menu.zullfont" is tried first, and
    // the plain name is read only if that does not exist.
    const std::string deviceFile = deviceName + "_" + fontFile;
    if (m_services.fileSystem && m_services.fileSystem->FileExists(deviceFile)) {
        LoadFontFile(deviceFile, currentLanguage, deviceScale);
        WarnOfMissingFontSources(deviceFile);
        return;
    }
    // No load info names the description (a game played from its loose files reads none): the engine reads
    // the one its configuration's "FONT_FILE" names, which is always its own default.
    LoadGameFontFile(fontFile,
                     "the engine reads when no load info names one (a game played from its loose files reads "
                     "no load info)",
                     currentLanguage, deviceScale);
}

void CFontRegistry::LoadGameFontFile(const std::string& fileName, const char* namedBy,
                                     const std::string& language, float scale)
{
    // Checked before loading so that a missing description gives the player-visible warning
    // instead of the mere info line of LoadDefinitions. With no file system the check is skipped,
    // and LoadFontFile then fails on its own.
    if (m_services.fileSystem && !m_services.fileSystem->FileExists(fileName)) {
        WarnOfMissingDescription(fileName, namedBy);
        return;
    }
    LoadFontFile(fileName, language, scale);
    // Has to follow the load, because it looks through the fonts and origins that LoadFontFile has
    // just registered.
    WarnOfMissingFontSources(fileName);
}

void CFontRegistry::WarnOfMissingDescription(const std::string& fileName, const char* namedBy) const
{
    // The game's own description names every font its labels use: without it they all fall back.
    TOVIK_LOG(this, LOG_WARNING, "CZull::LoadFontFile", "%s",
              FormatMistake({fileName, "", "", ""},
                            std::string("the fonts description that ") + namedBy +
                                " does not exist; the game's labels have none of its fonts",
                            GuideSection::kFonts)
                  .c_str());
}

void CFontRegistry::WarnOfMissingFontSources(const std::string& fileName) const
{
    if (!m_services.fileSystem)
        return;
    // One warning a missing file, naming every font of this description drawn from it (in the order of their
    // names, as the description writes them); the fonts of the engine's own description are not the game's.
    std::map<std::string, std::vector<std::string>> fontsOf;
    // A font that a later file redefined carries that later file as its origin, so it is reported
    // for the description that now supplies it. Fonts with an empty source or no recorded origin
    // are passed over.
    for (const auto& [name, font] : m_fonts) {
        const auto origin = m_origins.find(name);
        if (!font.source.empty() && origin != m_origins.end() && origin->second.file == fileName)
            fontsOf[font.source].push_back(origin->second.writtenName);
    }
    for (const auto& [source, names] : fontsOf) {
        if (m_services.fileSystem->FileExists(source))
            continue;
        std::string list;
        // Joins the quoted names as a sentence would: one gives "a", two give "a" and "b", three
        // give "a", "b" and "c".
        for (size_t i = 0; i < names.size(); ++i)
            list += (i == 0 ? "" : i + 1 == names.size() ? " and " : ", ") + ("\"" + names[i] + "\"");
        const bool one = names.size() == 1;
        TOVIK_LOG(this, LOG_WARNING, "CZull::LoadFontFile", "%s",
                  FormatMistake({fileName, "", "", ""},
                                std::string(one ? "the font " : "the fonts ") + list +
                                    (one ? " reads its" : " read their") + " glyphs from \"" + source +
                                    "\", which does not exist; " + (one ? "its" : "their") +
                                    " labels show no text",
                                GuideSection::kFonts)
                      .c_str());
    }
}

// Shared opening step of LoadFontFile and AddFontGenSizes; the function argument is the caller's
// name for the log. A null result means the reason has already been logged, so callers just return
// false.
std::shared_ptr<IXMLNode> CFontRegistry::LoadDefinitions(const std::string& fileName,
                                                         const char* function) const
{
    auto stream = m_services.fileSystem ? m_services.fileSystem->OpenFile(fileName) : nullptr;
    // A file that cannot be opened is logged as information, not as an error, since LoadFonts
    // tries the base file without checking that it exists. No file system ends here too.
    if (!stream) {
        TOVIK_LOG(this, LOG_INFO, function, "no font definitions %s", fileName.c_str());
        return nullptr;
    }
    auto root = LoadXml(stream);
    // A root with an empty name counts as unreadable, the same as no root at all.
    if (!root || !*root->GetName()) {
        TOVIK_LOG(this, LOG_ERROR, function, "%s: the font definitions cannot be read", fileName.c_str());
        return nullptr;
    }
    if (!EqualsNoCaseC(root->GetName(), "fontscript")) {
        TOVIK_LOG(this, LOG_ERROR, function, "%s: the root element is '%s', not 'fontscript'",
                  fileName.c_str(), root->GetName());
        return nullptr;
    }
    return root;
}

bool CFontRegistry::LoadFontFile(const std::string& fileName, const std::string& language, float scale)
{
    auto root = LoadDefinitions(fileName, "CZull::LoadFontFile");
    if (!root)
        return false;
    // ParseFontNode copies this into the origin of each font it registers, so it must be set
    // before the loop and is cleared after it.
    m_readingFile = fileName;
    const unsigned count = root->GetChildCount();
    for (unsigned i = 0; i < count; ++i) {
        auto child = root->GetChild(i);
        // Fonts directly under the root apply to any language. ParseFontNode returns false for
        // other elements, which lets a "language" block fall through to the test below.
        if (!child || ParseFontNode(child, scale))
            continue;
        // Blocks for other languages are skipped. Elements are handled in document order and a
        // repeated name replaces the earlier font, so a language block overrides a general font
        // only when it stands after it.
        if (!EqualsNoCaseC(child->GetName(), "language") || !EqualsNoCase(language, Attribute(child, "name")))
            continue;
        const unsigned fonts = child->GetChildCount();
        for (unsigned j = 0; j < fonts; ++j) {
            if (auto font = child->GetChild(j))
                ParseFontNode(font, scale);
        }
    }
    m_readingFile.clear();
    // Merges the characters of the whole registry, not just of this file, into one set for each
    // source and generated size. Two fonts drawing on the same file at the same size share a set,
    // and merging a font again changes nothing.
    for (const auto& font : m_fonts) {
        auto& set = m_fileSizes[SFontFileKey{font.second.source, font.second.gensize}];
        set.insert(font.second.characters.begin(), font.second.characters.end());
    }
    return true;
}

bool CFontRegistry::ParseFontNode(const std::shared_ptr<IXMLNode>& element, float scale)
{
    if (!element || !EqualsNoCaseC(element->GetName(), "font"))
        return false;
    const std::string written = Attribute(element, "name");
    // The registry key is in lower case, while the spelling from the file is kept in the origin
    // for warnings.
    std::string name = written;
    ToLowerAscii(name);
    if (name.empty())
        return false;
    // Erasing first gives a redefined font a fresh SFontDesc. Otherwise attributes the new element
    // omits, such as a shadow, would linger from the old definition.
    m_fonts.erase(name);
    SFontDesc& desc = m_fonts[name];
    m_origins[name] = {written, m_readingFile};

    desc.source = Attribute(element, "source");
    desc.gensize = CStringToInt(Attribute(element, "gensize"));
    desc.size = CStringToInt(Attribute(element, "size"));
    // The default size must be settled before gensize is derived from it. An explicit gensize is
    // taken unscaled; otherwise size 20 at scale 0.46875 gives 9.375, rounded to 9.
    if (desc.size == 0)
        desc.size = 12;
    if (desc.gensize == 0)
        desc.gensize = ScaledSize(desc.size, scale);
    // Each row ties an attribute to its flag and its value. The flag keeps a metric written as 0
    // apart from one that is not written.
    struct Metric {
        const char* attribute;
        bool* present;
        int32_t* value;
    };
    const Metric metrics[] = {{"lineheight", &desc.hasLineHeight, &desc.lineHeight},
                              {"ascender", &desc.hasAscender, &desc.ascender},
                              {"descender", &desc.hasDescender, &desc.descender}};
    for (const Metric& metric : metrics) {
        *metric.present = element->HasAttribute(metric.attribute);
        if (*metric.present)
            *metric.value = CStringToInt(Attribute(element, metric.attribute));
    }
    if (element->HasAttribute("shadowoffset")) {
        desc.shadowOffset = ParseVec2Text(Attribute(element, "shadowoffset"));
        // An offset of zero in both directions means no shadow, and a "shadowcolor" alone does not
        // switch one on.
        desc.hasShadow = desc.shadowOffset.x != 0.0f || desc.shadowOffset.y != 0.0f;
    }
    if (element->HasAttribute("shadowcolor"))
        desc.shadowColor = ParseColorText(Attribute(element, "shadowcolor"));
    if (element->HasAttribute("dynamic"))
        desc.dynamic = ParseBoolText(Attribute(element, "dynamic"));

    // The shared set is built once, when the first font finds it empty, and then copied into each
    // description. The locale system therefore has to know its texts by then for their characters
    // to be included through this path.
    if (m_engineCharacters.empty()) {
        AddUsedCharacters();
        AddRange(m_engineCharacters, 32, 687);
    }
    desc.characters = m_engineCharacters;
    return true;
}

// Adds to the shared set without clearing it. Without a locale system just the ranges the callers
// add remain.
void CFontRegistry::AddUsedCharacters()
{
    if (m_services.localeSystem)
        m_services.localeSystem->GetUsedCharacters(m_engineCharacters);
}

// Edits the XML tree and saves that, without touching the registry. Unlike LoadFontFile it goes
// into the blocks of every language, because the written copy must serve them all.
bool CFontRegistry::AddFontGenSizes(const std::string& fileName, const std::string& targetFolder, float scale)
{
    auto root = LoadDefinitions(fileName, "CZull::AddFontGenSizes");
    if (!root)
        return false;
    // An existing gensize is kept. A font with no size gets "0", which ParseFontNode treats as not
    // given and works out again from the default size of 12.
    auto addGenSize = [scale](const std::shared_ptr<IXMLNode>& font) {
        if (!font || !EqualsNoCaseC(font->GetName(), "font") || font->HasAttribute("gensize"))
            return;
        // A missing size counts as 0 here.
        font->SetAttribute("gensize", IntToString(ScaledSize(CStringToInt(Attribute(font, "size")), scale)));
    };
    const unsigned count = root->GetChildCount();
    for (unsigned i = 0; i < count; ++i) {
        auto child = root->GetChild(i);
        if (!child)
            continue;
        if (EqualsNoCaseC(child->GetName(), "language")) {
            const unsigned fonts = child->GetChildCount();
            for (unsigned j = 0; j < fonts; ++j)
                addGenSize(child->GetChild(j));
        } else {
            addGenSize(child);
        }
    }
    auto writer = m_services.fileSystem
                      ? m_services.fileSystem->OpenForWrite(fileName, targetFolder,
                                                            WRITE_OUTSIDE_GAME | WRITE_ALLOW_INDEXED)
                      : nullptr;
    if (!writer) {
        TOVIK_LOG(this, LOG_ERROR, "CZull::AddFontGenSizes", "cannot write %s in '%s'", fileName.c_str(),
                  targetFolder.c_str());
        return false;
    }
    root->Save(writer);
    return true;
}

// For example, source "fonts/ui.ttf" at gensize 24 gives "FONTS/UI_TTF_24". Sources that differ
// only in ASCII case, or in '.' against '_', share a key.
std::string CFontRegistry::MakeFontKey(const SFontDesc& desc)
{
    std::string key = desc.source + "_" + IntToString(desc.gensize);
    for (char& c : key) {
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
        else if (c == '.')
            c = '_';
    }
    return key;
}

std::vector<std::string> CFontRegistry::GetFontNames() const
{
    std::vector<std::string> names;
    names.reserve(m_fonts.size());
    for (const auto& font : m_fonts)
        names.push_back(font.first);
    return names;
}

// Copies the description out; on an unknown name the output is left untouched.
bool CFontRegistry::GetFontDesc(const std::string& name, SFontDesc& out) const
{
    auto it = m_fonts.find(name);
    if (it == m_fonts.end())
        return false;
    out = it->second;
    return true;
}

// Drops the description alone. The characters gathered for its file and size stay in m_fileSizes,
// where other fonts may share them.
bool CFontRegistry::RemoveFont(const std::string& name)
{
    return m_fonts.erase(name) != 0;
}

bool CFontRegistry::UpdateFont(const std::string& name, SFontDesc desc)
{
    auto it = m_fonts.find(name);
    if (it == m_fonts.end())
        return false;
    // The registered characters must be saved into the new description before the move overwrites
    // the entry. They are then merged under the new source and size, which may be a pair not seen
    // before.
    desc.characters = it->second.characters;
    it->second = std::move(desc);
    auto& set = m_fileSizes[SFontFileKey{it->second.source, it->second.gensize}];
    set.insert(it->second.characters.begin(), it->second.characters.end());
    return true;
}

bool CFontRegistry::AddFont(const std::string& name, SFontDesc desc)
{
    if (m_fonts.find(name) != m_fonts.end())
        return false;
    // Collects the locale's characters again on each call, so a font added later includes any that
    // have appeared since. Fonts registered earlier keep the copy they were given.
    AddUsedCharacters();
    AddRange(m_engineCharacters, 32, 126);
    desc.characters = m_engineCharacters;
    m_fonts.emplace(name, std::move(desc));
    return true;
}

bool CFontRegistry::GetFontCharset(const std::string& source, int gensize, std::set<uint32_t>& out) const
{
    // The size looked up is the generated one, not the nominal size, and the source must match
    // exactly.
    auto it = m_fileSizes.find(SFontFileKey{source, gensize});
    if (it == m_fileSizes.end())
        return false;
    out = it->second;
    return true;
}

} // namespace Tovik
