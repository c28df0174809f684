// Resource name resolution: resource files by kind, movie descriptions, the atlas switch, the resource
// handler table and the report helpers.
#include "filesystem/resource_names.h"

#include "core/config.h"
#include "core/enum_tables.h"
#include "core/porting_manager.h"
#include "core/stream.h"
#include "core/value_text.h"
#include "core/xml.h"
#include "filesystem/file_system.h"
#include "filesystem/load_info.h"
#include "platform/log.h"

namespace Tovik {

namespace {

// The marker may stand anywhere in the text, not only at its end, so "a.ogv.bak" also counts as
// containing ".ogv".
bool Contains(const std::string& text, const char* marker)
{
    return text.find(marker) != std::string::npos;
}

// The name without its extension: the text before the last '.', when that dot lies in the file name.
std::string WithoutExtension(const std::string& name)
{
    const std::size_t dot = name.rfind('.');
    const std::size_t separator = name.find_last_of("/\\");
    // A dot before the last separator belongs to a folder: "v1.2/intro" stays whole, while
    // "v1.2/intro.ogv" gives "v1.2/intro".
    if (dot == std::string::npos || (separator != std::string::npos && separator > dot))
        return name;
    return name.substr(0, dot);
}

// The table sits behind a pointer so that "nothing registered yet" stays null. As a function-local
// static it is ready even for registrations that run during static initialization.
std::unique_ptr<std::map<std::string, void*>>& HandlerTable()
{
    static std::unique_ptr<std::map<std::string, void*>> table;
    return table;
}

} // namespace

CResourceNames::CResourceNames(SResourceNameServices services) : m_services(std::move(services)) {}

// The first marker found in the name decides the kind. Results are appended, and on false the list
// is unchanged.
bool CResourceNames::GetResourceFiles(const std::string& name, std::vector<std::string>& list)
{
    std::string lower = name;
    // Only ASCII letters are lowered, so the bytes of multi-byte characters stay as they are. The
    // hooks and the movie lookup below all get this lower-case name.
    for (char& c : lower) {
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    if (Contains(lower, ".zullimage")) {
        // The hook fills a local list, so names it appended before failing do not reach the
        // caller.
        std::vector<std::string> frames;
        if (!m_services.imageFrames || !m_services.imageFrames(lower, frames))
            return false;
        list.insert(list.end(), frames.begin(), frames.end());
        return true;
    }
    if (Contains(lower, ".tovikeffect") || Contains(lower, ".zull_effect")) {
        std::vector<std::string> textures;
        if (!m_services.effectTextures || !m_services.effectTextures(lower, textures))
            return false;
        list.insert(list.end(), textures.begin(), textures.end());
        return true;
    }
    if (Contains(lower, ".tovikmovie")) {
        std::string source;
        if (!ResolveMovieSource(lower, source, kMovieSelectByDevice))
            return false;
        list.push_back(source);
        return true;
    }
    // A video file stands for itself: its lower-case name is returned without a test that the file
    // exists.
    if (Contains(lower, ".ogv") || Contains(lower, ".webm")) {
        list.push_back(lower);
        return true;
    }
    return false;
}

bool CResourceNames::ResolveMovieSource(const std::string& name, std::string& out, int selection)
{
    IFileSystem* fileSystem = m_services.fileSystem.get();
    if (!fileSystem)
        return false;
    const ILoadInfo* loadInfo = m_services.loadInfo.get();
    // With languages in use, a missing description is replaced by the video beside it:
    // "intro.tovikmovie" becomes "intro.webm" if the video extension is "webm". This branch
    // settles the result, so no description is looked for afterwards.
    if (loadInfo && loadInfo->HasLanguages() && GetFileExtension(name) == "tovikmovie" &&
        !fileSystem->FileExists(name)) {
        out = WithoutExtension(name) + "." + loadInfo->GetVideoExtension();
        return fileSystem->FileExists(out);
    }
    if (!Contains(name, ".tovikmovie") && !Contains(name, ".ogv") && !Contains(name, ".webm"))
        return false;
    // One of the markers was found above, so there is a dot to cut at. A video name leads to its
    // description as well: "clip.ogv" is looked up as "clip.tovikmovie" and fails without it.
    const std::size_t dot = name.rfind('.');
    const std::string description = name.substr(0, dot) + ".tovikmovie";
    if (!fileSystem->FileExists(description))
        return false;
    auto stream = fileSystem->OpenFile(description);
    auto root = stream ? LoadXml(stream) : nullptr;
    if (!root || !EqualsNoCaseC(root->GetName(), "movie")) {
        TOVIK_LOG(this, LOG_ERROR, "CZull::ResolveMovieSource", "%s is not a readable movie description",
                  description.c_str());
        return false;
    }
    // The movie's own source is the default; it stays when no device is known, whichever selection
    // is asked, or when no override matches.
    std::string source = root->GetAttribute("source");
    const auto device = m_services.device ? m_services.device() : GetEngineDevice();
    if (device) {
        const char* deviceName = device->GetName();
        const char* attribute = selection == kMovieSelectByDevice ? "device" : "quality";
        const std::string wanted = selection == kMovieSelectByDevice
                                       ? std::string(deviceName ? deviceName : "")
                                       : GetMovieQualityName(static_cast<unsigned>(selection));
        const unsigned count = root->GetChildCount();
        for (unsigned i = 0; i < count; ++i) {
            auto child = root->GetChild(i);
            // An override takes part only if it carries the attribute being selected by, so device
            // overrides do not disturb a choice by quality.
            if (!child || !EqualsNoCaseC(child->GetName(), "override") || !child->HasAttribute(attribute))
                continue;
            if (EqualsNoCase(wanted, child->GetAttribute(attribute))) {
                source = child->GetAttribute("source");
                // The first matching override wins, so their order in the description matters.
                break;
            }
        }
    }
    out = source;
    return true;
}

bool CResourceNames::GetSoundFiles(const std::string& name, std::vector<std::string>& list)
{
    if (!m_services.soundFiles || GetFileExtension(name) != "snd")
        return false;
    // The hook reports no result, so true means that it was asked, not that it added files.
    m_services.soundFiles(name, list);
    return true;
}

bool CResourceNames::UseAtlas()
{
    if (!m_services.config)
        return false;
    bool value = false;
    if (m_services.config->GetBool("UseAtlas", value))
        return value;
    // Storing the default makes the setting exist, so that later calls can find it in the
    // configuration.
    m_services.config->SetBool("UseAtlas", false);
    return false;
}

std::shared_ptr<CPortingManager> CResourceNames::GetPortingManager()
{
    if (!m_portingManager)
        m_portingManager = std::make_shared<CPortingManager>();
    return m_portingManager;
}

void RegisterResourceHandler(const std::string& name, void* handler)
{
    if (name.empty() || !handler)
        return;
    auto& table = HandlerTable();
    // The first accepted registration creates the table; ignored ones return earlier and leave it
    // null.
    if (!table)
        table = std::make_unique<std::map<std::string, void*>>();
    (*table)[name] = handler;
}

const std::map<std::string, void*>* GetResourceHandlers()
{
    // The table is not replaced once made, so the pointer stays good and shows later registrations
    // too.
    return HandlerTable().get();
}

int GetAtlasCategoryIndex(unsigned int index)
{
    return index <= 3 ? static_cast<int>(index) + 1 : 1;
}

void ReplaceAnyOf(std::string& text, const std::string& characters, const std::string& replacement)
{
    if (characters.empty())
        return;
    // The search resumes behind the inserted text, which keeps the loop finite when the
    // replacement contains a searched character: "a/b" with "/" replaced by "//" ends as "a//b".
    // With an empty replacement it resumes at the same place, so neighbours are caught too: "a//b"
    // becomes "ab".
    for (std::size_t at = text.find_first_of(characters); at != std::string::npos;
         at = text.find_first_of(characters, at + replacement.size())) {
        text.replace(at, 1, replacement);
    }
}

} // namespace Tovik
