// The load info readers: the XML form "loadinfo.xml" and the binary form "loadinfo.binldinfo", whose every
// count and size is checked against the bytes that remain before anything is allocated.
#include "filesystem/load_info.h"

#include "core/porting_manager.h"
#include "core/stream.h"
#include "core/stream_memory.h"
#include "core/string_utils.h"
#include "core/xml.h"
#include "platform/log.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace Tovik {

namespace {

// The position in each of these tables is the number the lookups return, so entries must not be
// reordered. "Unspecified" is at index 8, the same value GetSceneTypeByName gives for an unknown
// name.
const char* const kSceneTypes[] = {"Location", "HO",       "Cutscene", "Minigame",   "Diary",
                                   "Zoom",     "Mainmenu", "Dialog",   "Unspecified"};
const char* const kAtlasFormats[] = {"DXT5", "A8R8G8B8", "OGLPVRTC4", "OGL4444", "OGL8888", "ETC1"};
const char* const kTextureContainers[] = {"DDS", "PVR", "PKM"};
const char* const kSoundCategories[] = {"Sound", "VoiceOver", "Music"};

// Compares exactly, including case: "DXT5" gives 0, while "dxt5" gives the fallback. The table's
// length is deduced from the array, so adding an entry needs no change here.
template <size_t N> uint32_t Lookup(const char* const (&table)[N], const std::string& name, uint32_t fallback)
{
    for (size_t i = 0; i < N; ++i) {
        if (name == table[i])
            return static_cast<uint32_t>(i);
    }
    return fallback;
}

std::string LoadInfoAttribute(const IXMLNode& node, const char* name)
{
    const char* value = node.GetAttribute(name);
    return value ? value : "";
}

// Yields 0 when the position is at or past the end, where a plain unsigned subtraction would wrap
// to a huge number and defeat the size checks that rely on it.
uint32_t Remaining(IStreamReader& stream)
{
    const uint32_t size = stream.GetSize();
    const uint32_t position = stream.Tell();
    return position < size ? size - position : 0;
}

bool ReadU32(IStreamReader& stream, uint32_t& value)
{
    value = 0;
    return stream.Read(value) == 4;
}

// Reads a 4-byte length and then that many bytes, with no terminator. The length is compared with
// what is left after the length itself, before the resize, so a damaged value cannot cause a huge
// allocation.
bool ReadString(IStreamReader& stream, std::string& value)
{
    uint32_t length = 0;
    const uint32_t start = stream.Tell();
    if (stream.Read(length) != 4 || length > Remaining(stream)) {
        value.clear();
        TOVIK_LOG(nullptr, LOG_ERROR, "CLoadInfo::LoadBinary", "'%s': damaged string at offset %u",
                  stream.GetName().c_str(), start);
        return false;
    }
    value.resize(length);
    // An empty string succeeds without a second read.
    return length == 0 || stream.Read(value.data(), length) == length;
}

// The values one device record carries, read before any of them is applied.
struct SDeviceRecord {
    std::vector<std::string> packages;
    std::vector<std::string> localizedPackages;
    std::vector<std::string> texts;
    std::string fontDescription;
    std::string videoExtension;
    uint32_t atlasFormat = kAtlasFormatNone;
    // Raw bytes that LoadBinary copies over the zoom factors, up to the size of that array. A
    // shorter block replaces only the leading factors, and surplus bytes are ignored.
    std::vector<unsigned char> zoom;
};

// The order of these reads is the layout of the record, and || keeps it while stopping at the
// first failure. LoadBinary passes a stream that holds one record, so the size checks inside are
// bounded by that record and not by the whole file.
bool ReadRecord(IStreamReader& stream, SDeviceRecord& record)
{
    if (!ReadStringList(stream, record.packages) || !ReadStringList(stream, record.localizedPackages) ||
        !ReadStringList(stream, record.texts) || !ReadString(stream, record.fontDescription) ||
        !ReadString(stream, record.videoExtension) || !ReadU32(stream, record.atlasFormat))
        return false;
    uint32_t zoomSize = 0;
    if (!ReadU32(stream, zoomSize) || zoomSize > Remaining(stream))
        return false;
    record.zoom.resize(zoomSize);
    return zoomSize == 0 || stream.Read(record.zoom.data(), zoomSize) == zoomSize;
}

} // namespace

uint32_t GetSceneTypeByName(const std::string& name)
{
    // The result is always 0 to 8, which lets LoadXml use it as an index into the zoom factors
    // without a check.
    return Lookup(kSceneTypes, name, 8);
}
uint32_t GetAtlasFormatByName(const std::string& name)
{
    return Lookup(kAtlasFormats, name, kAtlasFormatNone);
}
uint32_t GetTextureContainerByName(const std::string& name)
{
    // An unknown name gives 4, outside the table's indexes 0 to 2. The sound categories below work
    // the same way.
    return Lookup(kTextureContainers, name, 4);
}
uint32_t GetSoundCategoryByName(const std::string& name)
{
    return Lookup(kSoundCategories, name, 4);
}

// Any number other than 0 or 1 gives the text "Unknown", never null, so the result can be assigned
// to a string.
const char* GetVideoContainerExtension(uint32_t container)
{
    return container == 0 ? "ogv" : container == 1 ? "webm" : "Unknown";
}

// Reads a 4-byte count followed by that many strings. The count is tested before the resize: with
// 10 bytes left at most 2 strings can follow, so a count of 3 is refused. On a later failure the
// list may be partly filled, so callers must discard it.
bool ReadStringList(IStreamReader& stream, std::vector<std::string>& list)
{
    const uint32_t start = stream.Tell();
    uint32_t count = 0;
    if (!ReadU32(stream, count))
        return false;
    // Every string takes at least its 4-byte length.
    if (count > Remaining(stream) / 4) {
        TOVIK_LOG(nullptr, LOG_ERROR, "ReadStringList",
                  "'%s': %u strings at offset %u exceed the %u bytes left", stream.GetName().c_str(), count,
                  start, Remaining(stream));
        return false;
    }
    list.resize(count);
    for (std::string& text : list) {
        if (!ReadString(stream, text))
            return false;
    }
    return true;
}

CLoadInfo::CLoadInfo() : m_atlasFormat(kAtlasFormatNone)
{
    std::fill(std::begin(m_zoomFactors), std::end(m_zoomFactors), 1.0f);
}

// A scene type outside the nine known ones gets the neutral factor 1 instead of reading past the
// array.
float CLoadInfo::GetZoomFactor(uint32_t sceneType) const
{
    return sceneType < 9 ? m_zoomFactors[sceneType] : 1.0f;
}

// Gathers the languages and looks for the device in one pass, then applies the chosen device
// element. The factors are reset first, so they return to 1 even when the call fails for lack of a
// device or root.
bool CLoadInfo::LoadXml(const std::shared_ptr<IXMLNode>& root)
{
    std::fill(std::begin(m_zoomFactors), std::end(m_zoomFactors), 1.0f);
    const DeviceTypePtr device = GetEngineDevice();
    if (!device || !root)
        return false;
    const std::string deviceName = device->GetName();
    bool sawLanguages = false;
    std::shared_ptr<IXMLNode> match;
    std::shared_ptr<IXMLNode> fallback;
    for (unsigned int i = 0; i < root->GetChildCount(); ++i) {
        auto child = root->GetChild(i);
        if (!child)
            continue;
        if (child->NameIs("languages")) {
            sawLanguages = true;
            for (unsigned int j = 0; j < child->GetChildCount(); ++j) {
                auto lang = child->GetChild(j);
                if (!lang || !lang->NameIs("lang"))
                    continue;
                // The reference creates the entry if needed, so a language without packs is still
                // listed.
                std::vector<std::string>& packs = m_languages[LoadInfoAttribute(*lang, "name")];
                SplitString(LoadInfoAttribute(*lang, "packs"), ", ", packs, true);
            }
        } else if (child->NameIs("device")) {
            // If several elements name this device, the last one wins. Elements for other devices
            // overwrite the fallback in turn, so it ends up as the last of those.
            if (LoadInfoAttribute(*child, "name") == deviceName)
                match = child;
            else
                fallback = child;
        }
    }
    // With devices "a" and "b" listed and the engine running on "c", the settings of "b" are used.
    // Loading fails here only if there is no device element at all, and the languages read above
    // are kept even then.
    const std::shared_ptr<IXMLNode> chosen = match ? match : fallback;
    if (!chosen)
        return false;
    SplitString(LoadInfoAttribute(*chosen, "packages"), ",", m_packages, true);
    SplitString(LoadInfoAttribute(*chosen, "loc_packages"), ",", m_localizedPackages, true);
    SplitString(LoadInfoAttribute(*chosen, "atlases"), ",", m_atlases, true);
    SplitString(LoadInfoAttribute(*chosen, "texts"), ",", m_texts, true);
    m_fontDescription = LoadInfoAttribute(*chosen, "fontdesc");
    m_videoExtension = LoadInfoAttribute(*chosen, "video_ext");
    m_atlasFormat = GetAtlasFormatByName(LoadInfoAttribute(*chosen, "atlas_fmt"));
    for (unsigned int i = 0; i < chosen->GetChildCount(); ++i) {
        auto zoom = chosen->GetChild(i);
        if (!zoom || !zoom->NameIs("zoom"))
            continue;
        // A scene name that is missing or unknown lands on index 8, and a repeated scene
        // overwrites its earlier factor.
        const uint32_t scene = GetSceneTypeByName(LoadInfoAttribute(*zoom, "scene"));
        // Text that strtod cannot read as a number, including an absent factor, yields 0 and not
        // the default of 1.
        m_zoomFactors[scene] =
            static_cast<float>(std::strtod(LoadInfoAttribute(*zoom, "factor").c_str(), nullptr));
    }
    // The device's values are already stored at this point; the result tells whether a "languages"
    // element was present.
    return sawLanguages;
}

// Reads a leading word, the languages and then the device records, decoding one record at most.
// Unlike LoadXml it does not reset the zoom factors first and does not set the atlases, which the
// record does not carry.
bool CLoadInfo::LoadBinary(const std::shared_ptr<IStreamReader>& stream)
{
    const DeviceTypePtr device = GetEngineDevice();
    if (!stream || !device)
        return false;
    const char* file = stream->GetName().c_str();
    const std::string deviceName = device->GetName();
    uint32_t firstWord = 0;
    ReadU32(*stream, firstWord);

    // Everything is read into locals first, so a damaged file changes nothing.
    std::vector<std::pair<std::string, std::vector<std::string>>> languages;
    uint32_t languageCount = 0;
    ReadU32(*stream, languageCount);
    // A language needs at least 8 bytes: 4 for the length of its name and 4 for its count of
    // packs. With 100 bytes left, 12 languages are possible and 13 are refused.
    if (languageCount > Remaining(*stream) / 8) {
        TOVIK_LOG(this, LOG_ERROR, "CLoadInfo::LoadBinary", "'%s': %u languages exceed the %u bytes left",
                  file, languageCount, Remaining(*stream));
        return false;
    }
    for (uint32_t i = 0; i < languageCount; ++i) {
        std::pair<std::string, std::vector<std::string>> language;
        if (!ReadString(*stream, language.first) || !ReadStringList(*stream, language.second)) {
            TOVIK_LOG(this, LOG_ERROR, "CLoadInfo::LoadBinary", "'%s': language entry %u is damaged", file,
                      i);
            return false;
        }
        // Kept in file order in a vector, so if a name is repeated the later entry wins when they
        // are stored in m_languages.
        languages.push_back(std::move(language));
    }

    uint32_t deviceCount = 0;
    ReadU32(*stream, deviceCount);
    // The same bound holds for devices, whose smallest entry is a 4-byte name length and a 4-byte
    // record size.
    if (deviceCount > Remaining(*stream) / 8) {
        TOVIK_LOG(this, LOG_ERROR, "CLoadInfo::LoadBinary",
                  "'%s': %u device records exceed the %u bytes left", file, deviceCount, Remaining(*stream));
        return false;
    }
    bool haveRecord = false;
    SDeviceRecord record;
    for (uint32_t i = 1; i <= deviceCount; ++i) {
        std::string name;
        uint32_t recordSize = 0;
        const uint32_t at = stream->Tell();
        if (!ReadString(*stream, name) || !ReadU32(*stream, recordSize) || recordSize > Remaining(*stream)) {
            TOVIK_LOG(this, LOG_ERROR, "CLoadInfo::LoadBinary",
                      "'%s': the device record at offset %u is damaged", file, at);
            return false;
        }
        // The last record stands in when no name matches. With records "a", "b" and "c" on device
        // "x", the first two are skipped and "c" is used. Unlike in LoadXml, the first matching
        // record wins, because the loop stops there.
        if (name == deviceName || i == deviceCount) {
            // Takes the record into its own stream. The size comparison catches a short read, and
            // bytes left over after the known fields are ignored.
            CMemoryStreamReader bytes(*stream, recordSize);
            if (bytes.GetSize() != recordSize || !ReadRecord(bytes, record)) {
                TOVIK_LOG(this, LOG_ERROR, "CLoadInfo::LoadBinary",
                          "'%s': the record of device '%s' is damaged", file, name.c_str());
                return false;
            }
            haveRecord = true;
            break;
        }
        // Skips the contents without decoding them, so damage inside a skipped record goes
        // unnoticed. The size was checked against the remaining bytes above, so the target is not
        // past the end.
        stream->Seek(stream->Tell() + recordSize);
    }

    // Each language read replaces the entry of the same name, and others already present stay. A
    // file with no device records still delivers its languages, although the result is then false.
    for (auto& language : languages)
        m_languages[language.first] = std::move(language.second);
    if (!haveRecord)
        return false;
    m_packages = std::move(record.packages);
    m_localizedPackages = std::move(record.localizedPackages);
    m_texts = std::move(record.texts);
    m_fontDescription = std::move(record.fontDescription);
    m_videoExtension = std::move(record.videoExtension);
    m_atlasFormat = record.atlasFormat;
    // An empty zoom block keeps the factors as they are (and has no bytes to copy from).
    if (!record.zoom.empty())
        std::memcpy(m_zoomFactors, record.zoom.data(),
                    std::min<size_t>(record.zoom.size(), sizeof(m_zoomFactors)));
    return true;
}

bool CLoadInfo::LoadFromBuild(const std::shared_ptr<CBuildSettings_Build>& build, const char* platform,
                              const char* language)
{
    if (!build)
        return false;
    // The reader must be installed beforehand. It supplies the resource sets and the build's
    // multivalue groups, and LoadFromResourceSets does the rest.
    if (!m_buildReader) {
        TOVIK_LOG(this, LOG_ERROR, "CLoadInfo::LoadFromBuild", "no reader of builds is installed");
        return false;
    }
    std::vector<SBuildResourceSet> sets;
    std::vector<std::string> groups;
    m_buildReader->Read(*build, sets, groups);
    return LoadFromResourceSets(sets, groups, platform, language);
}

bool CLoadInfo::LoadFromResourceSets(const std::vector<SBuildResourceSet>& sets,
                                     const std::vector<std::string>& buildMultivalueGroups,
                                     const char* platform, const char* language)
{
    if (sets.empty())
        return false;
    const std::string device = platform ? platform : "windows";
    const std::string lang = language ? language : "en";
    // Starts from the last set as the fallback, then takes the first one that lists the device.
    // The pointer refers into the caller's vector, which stays unchanged during the call. The
    // empty check above makes back() valid.
    const SBuildResourceSet* chosen = &sets.back();
    for (const SBuildResourceSet& set : sets) {
        if (std::find(set.supportedDevices.begin(), set.supportedDevices.end(), device) !=
            set.supportedDevices.end()) {
            chosen = &set;
            break;
        }
    }
    // Registers the language with an empty list of packs, discarding any it had.
    m_languages[lang].clear();
    m_packages.push_back("Game");
    // The localized package is named after the language: "de" gives "Game_de", and a null language
    // gives "Game_en".
    m_localizedPackages.push_back("Game_" + lang);
    m_texts = chosen->textFiles;
    // A set uses its own groups only when its flag says so; otherwise those of the build apply,
    // even if the set has some listed.
    m_multivalueGroups =
        chosen->useCustomMultivalueGroups ? chosen->customMultivalueGroups : buildMultivalueGroups;
    m_fontDescription = chosen->fontsDefinitionsFile;
    m_videoExtension = GetVideoContainerExtension(static_cast<uint32_t>(chosen->videoContainer));
    // Copies as many factors as the set holds, so m_zoomFactors must be at least as long as
    // maxZoomFactors.
    std::copy(std::begin(chosen->maxZoomFactors), std::end(chosen->maxZoomFactors),
              std::begin(m_zoomFactors));
    m_atlasFormat = kAtlasFormatNone;
    return true;
}

} // namespace Tovik
