// CProject_Achievements: the progress file of each profile written and read back (refusing a damaged file
// or one that names classes the achievements map does not hold), the switch of progress with the current
// profile, the game-event queue with its trace lines, the reactions to the profile manager's notifications
// and to "Primary Type", and the class record.
#include "project/achievements.h"

#include "core/config.h"
#include "core/stream_memory.h"
#include "core/xml.h"
#include "core/zull.h"
#include "filesystem/file_system.h"
#include "filesystem/package.h"
#include "filesystem/package_stream.h"
#include "hierarchy/hierarchy.h"
#include "platform/log.h"
#include "project/game_event_codes.h"
#include "project/profile_services.h"
#include "project/progress_merge.h"
#include "project/progress_save.h"
#include "project/project.h"
#include "project/project_nodes.h"
#include "reflection/class_binder.h"
#include "reflection/class_field.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <vector>

namespace Tovik {

namespace {

bool IsSavingEnabled()
{
    IZull* engine = GetEngine();
    auto config = engine ? engine->GetConfig() : nullptr;
    int useSave = 1;
    return !(config && config->GetInt("USE_SAVE", useSave) && useSave == 0);
}

std::string ProfileFolder()
{
    auto manager = CProfileManager::GetInstance();
    return manager ? manager->GetProfileFolder() : std::string("profile/");
}

// Appends printf-formatted text to a fixed buffer; text that does not fit is cut off.
template <size_t N, class... Args>
void Append(char (&buffer)[N], size_t& used, const char* format, Args... args)
{
    if (used >= N - 1)
        return;
    const int written = std::snprintf(buffer + used, N - used, format, args...);
    if (written > 0)
        used = std::min(N - 1, used + size_t(written));
}

// The copy of the achievements a save pack carries (its entry named entryName), as the save will leave it:
// from the maps the save holds unwritten for the slot, else read from the pack file itself without mounting
// it; empty when the pack is missing or to be removed, does not hold its check value or has no copy.
std::string ReadCopyFromPack(IProgressSave& save, const std::string& basePath, const std::string& entryName)
{
    std::vector<CProject_GameContent::SSaveEntry> held;
    switch (save.FindHeldPack(basePath, held)) {
    case IPlayerFilesKeeper::EHeld::kHeld:
        for (const CProject_GameContent::SSaveEntry& entry : held)
            if (entry.name == entryName)
                return std::string(entry.bytes.begin(), entry.bytes.end());
        return std::string();
    case IPlayerFilesKeeper::EHeld::kRemoved:
        return std::string();
    case IPlayerFilesKeeper::EHeld::kNotHeld:
        break;
    }
    bool opened = false;
    if (!VerifyPackFile(basePath, opened))
        return std::string();
    auto loader = std::make_shared<CPackageLoader>(basePath);
    FileIndex index;
    if (!loader->ReadIndex(index, true))
        return std::string();
    auto it = index.find(entryName);
    if (it == index.end() || it->second.size == 0)
        return std::string();
    const SFileEntry& entry = it->second;
    std::string bytes(entry.size, '\0');
    if (std::shared_ptr<const unsigned char[]> kept = loader->GetKeptBytes())
        std::memcpy(bytes.data(), kept.get() + entry.offset, entry.size);
    else if (CStreamReaderPackage(entry).Read(bytes.data(), entry.size) != entry.size)
        bytes.clear();
    return bytes;
}

} // namespace

const char* const CProject_Achievements::kNoProfileKey = "{D806BBBF-0272-46A4-AC0D-28B70379B9F4}";
const char* const CProject_Achievements::kSaveStampAttribute = kProgressSaveStampAttribute;
const char* const CProject_Achievements::kStoryEndStampAttribute = kProgressStoryEndStampAttribute;
const char* const CProject_Achievements::kStoryEndSavesAttribute = kProgressStoryEndSavesAttribute;

CProject_Achievements::CProject_Achievements() = default;
CProject_Achievements::~CProject_Achievements() = default;

// ---- ProfileMonitor ---------------------------------------------------------------------------------------

void ProfileMonitor::OnGameStarted(const std::shared_ptr<IProfile>& profile, int part)
{
    if (auto owner = m_owner.lock())
        owner->OnProfileGameStarted(profile, part);
}

void ProfileMonitor::OnProfilesSaved()
{
    if (auto owner = m_owner.lock())
        owner->SaveProgress();
}

void ProfileMonitor::OnProfileDeleted(const std::shared_ptr<IProfile>& profile)
{
    if (auto owner = m_owner.lock())
        owner->OnProfileDeleted(profile);
}

void ProfileMonitor::OnDifficultyChanged(const std::shared_ptr<IProfile>& profile, int difficulty)
{
    if (auto owner = m_owner.lock())
        owner->OnDifficultyChanged(profile, difficulty);
}

// ---- names ------------------------------------------------------------------------------------------------

std::string CProject_Achievements::GetProgressFileName(const std::string& profileName)
{
    return MakeProgressFileName(profileName);
}

std::string CProject_Achievements::GetCurrentProfileName() const
{
    auto manager = CProfileManager::GetInstance();
    auto profile = manager ? manager->GetCurrentProfile() : nullptr;
    std::string name = profile ? profile->GetName() : std::string();
    return name.empty() ? std::string(kNoProfileKey) : name;
}

// ---- the map ----------------------------------------------------------------------------------------------

void CProject_Achievements::SetAchievementMap(const std::shared_ptr<CHierarchy>& map)
{
    m_map = map;
    LearnAllowedClasses();
}

void CProject_Achievements::ClearMap()
{
    if (m_map)
        m_map->Clear();
}

void CProject_Achievements::LearnAllowedClasses()
{
    if (!m_map)
        return;
    std::vector<HierarchyObjectPtr> pending;
    if (HierarchyObjectPtr root = m_map->GetRoot())
        pending.push_back(root);
    while (!pending.empty()) {
        HierarchyObjectPtr object = pending.back();
        pending.pop_back();
        m_allowedClasses.insert(object->GetClassName());
        for (unsigned i = 0; i < object->GetChildCount(); ++i)
            if (auto child = object->GetChildObject(i))
                pending.push_back(child);
    }
}

bool CProject_Achievements::IsAcceptableProgress(const IXMLNode& document, std::string& reason) const
{
    // The walk keeps its own stack: the file may nest objects deeper than the thread's stack would bear.
    std::vector<const IXMLNode*> pending{&document};
    std::vector<std::shared_ptr<IXMLNode>> keep;
    size_t objects = 0;
    while (!pending.empty()) {
        const IXMLNode* node = pending.back();
        pending.pop_back();
        for (unsigned i = 0; i < node->GetChildCount(); ++i) {
            std::shared_ptr<IXMLNode> child = node->GetChild(i);
            if (!child || !child->NameIs("OBJECT"))
                continue;
            const char* className = child->GetAttribute("CLASSNAME");
            if (!className || m_allowedClasses.count(className) == 0) {
                reason = std::string("it names the class '") + (className ? className : "") +
                         "', which the achievements map does not hold";
                return false;
            }
            ++objects;
            keep.push_back(child);
            pending.push_back(child.get());
        }
    }
    if (objects == 0) {
        reason = "it holds no object";
        return false;
    }
    return true;
}

std::string CProject_Achievements::GetProgressBackupFileName(const std::string& profileName)
{
    return MakeProgressFileName(profileName, true);
}

bool CProject_Achievements::CollectProgressFile(SDurableFile& file, bool laterVersion)
{
    if (!IsSavingEnabled() || m_profileKey.empty() || m_profileKey == kNoProfileKey || !m_container || !m_map)
        return false;
    IZull* engine = GetEngine();
    std::shared_ptr<IXMLNode> document = engine ? engine->CreateXmlNode() : nullptr;
    HierarchyObjectPtr root = m_map->GetRoot();
    if (!document || !root)
        return false;
    m_map->SaveObjectXml(document, root, true);
    // Each save is one later than the last: a save pack carrying a later copy than the file holds was put
    // in place by a save whose progress file a crash cut off. A write without a pack is no later save.
    if (laterVersion)
        ++m_saveStamp;
    document->SetAttribute(kSaveStampAttribute, std::to_string(m_saveStamp));
    if (!m_storyEndSaves.empty()) {
        std::string saves;
        for (const std::string& name : m_storyEndSaves)
            saves += (saves.empty() ? "" : ";") + name;
        document->SetAttribute(kStoryEndStampAttribute, std::to_string(m_storyEndStamp));
        document->SetAttribute(kStoryEndSavesAttribute, saves);
    }
    file.path = ProfileFolder() + GetProgressFileName(m_profileKey);
    file.copyPath = ProfileFolder() + GetProgressBackupFileName(m_profileKey);
    file.bytes = XmlFileBytes(document);
    return true;
}

void CProject_Achievements::SaveProgress()
{
    std::shared_ptr<CProject> project = GetProject();
    // Another thread (a dialog's map set up on the loader's) neither reads the achievements nor writes:
    // the game's thread writes the progress with the player files in its next frame.
    if (project && !project->GetProgressSave().IsOnGameThread()) {
        project->GetProgressSave().WritePlayerFiles();
        return;
    }
    SDurableFile file;
    if (!CollectProgressFile(file, false))
        return;
    // Handed to the keeper of the player's files: written after what it still writes, kept and tried
    // again when it fails, and read back from it until then.
    if (IPlayerFilesKeeper* keeper = project ? project->GetPlayerFilesKeeper() : nullptr;
        keeper && keeper->Keep(file))
        return;
    WriteDurableFile(file);
}

std::string CProject_Achievements::UniteProgress(const std::string& earlier, const std::string& later)
{
    return Tovik::UniteProgress(earlier, later);
}

void CProject_Achievements::MarkStoryEnd(const std::vector<std::string>& packs)
{
    const std::string folder = ProfileFolder();
    m_storyEndStamp = m_saveStamp;
    m_storyEndSaves.clear();
    for (const std::string& pack : packs)
        m_storyEndSaves.push_back(pack.compare(0, folder.size(), folder) == 0 ? pack.substr(folder.size())
                                                                              : pack);
}

void CProject_Achievements::FinishStoryEnd()
{
    std::shared_ptr<CProject> project = GetProject();
    IZull* engine = GetEngine();
    if (m_storyEndSaves.empty() || !project || !engine || m_profileKey.empty() ||
        m_profileKey == kNoProfileKey)
        return;
    auto ended = [&](const std::string& name) {
        return std::find(m_storyEndSaves.begin(), m_storyEndSaves.end(), name) != m_storyEndSaves.end();
    };
    const std::string folder = ProfileFolder();
    std::vector<std::string> packs;
    for (int part = 0; part < 3; ++part) {
        const std::string saveName = project->GetSaveName(part, false);
        bool left = false;
        for (int copy = 0; copy < 2 && !saveName.empty(); ++copy) {
            const std::string pack = project->GetSaveName(part, copy == 1);
            if (pack.empty() || !ended(pack))
                continue;
            // A pack carrying a later copy than the end's is a new game's, begun after it: it stays.
            const std::string bytes =
                ReadCopyFromPack(project->GetProgressSave(), folder + pack,
                                 saveName + "_" + CProject_GameContent::kAchievementsEntry);
            if (bytes.empty())
                continue;
            auto stream =
                std::make_shared<CMemoryStreamReader>(bytes.data(), unsigned(bytes.size()), pack.c_str());
            std::shared_ptr<IXMLNode> document = engine->LoadXml(stream);
            if (!document || ReadProgressSaveStamp(*document) > m_storyEndStamp)
                continue;
            packs.push_back(folder + pack);
            left = true;
        }
        if (left)
            GetProjectProfiles().ClearGameStarted(part);
    }
    if (packs.empty())
        return;
    TOVIK_LOG(
        this, LOG_WARNING, "CProject_Achievements::FinishStoryEnd",
        "the progress file '%s' records the end of the story, and its save %s is still there: the end is "
        "finished and the save removed",
        (folder + GetProgressFileName(m_profileKey)).c_str(), GetPackFileName(packs.front()).c_str());
    if (std::shared_ptr<IFileSystem> files = engine->GetFileSystem())
        for (const std::string& pack : packs)
            files->UnmountPack(pack);
    project->GetProgressSave().RequestStoryEnd(std::move(packs));
}

bool CProject_Achievements::ReadProgressFile(const std::string& path, std::string& reason)
{
    reason = "it cannot be read whole";
    std::string bytes;
    if (!ReadPlayerFile(path, bytes))
        return false;
    reason = "it is not an XML map";
    std::shared_ptr<IXMLNode> document = ParseXmlBytes(bytes, path);
    if (!document || !IsAcceptableProgress(*document, reason))
        return false;
    m_map->LoadXmlDocument(document, true);
    m_saveStamp = ReadProgressSaveStamp(*document);
    // The end of a story it records, if any.
    m_storyEndSaves.clear();
    m_storyEndStamp = 0;
    if (const char* saves = document->GetAttribute(kStoryEndSavesAttribute)) {
        const char* stamp = document->GetAttribute(kStoryEndStampAttribute);
        m_storyEndStamp = stamp ? uint32_t(std::strtoul(stamp, nullptr, 10)) : 0u;
        std::string list = saves;
        for (size_t at = 0; at <= list.size();) {
            const size_t end = std::min(list.find(';', at), list.size());
            if (end > at)
                m_storyEndSaves.push_back(list.substr(at, end - at));
            at = end + 1;
        }
    }
    return true;
}

void CProject_Achievements::LoadProgress()
{
    if (m_profileKey.empty() || !m_map)
        return;
    // The files are read as the keeper of the player's files will leave them: what it holds unwritten (her
    // progress file handed to it as she left a moment ago, a save of hers that failed and is kept) before
    // the disk, with no wait for its job.
    m_saveStamp = 0;
    m_storyEndStamp = 0;
    m_storyEndSaves.clear();
    const std::string path = ProfileFolder() + GetProgressFileName(m_profileKey);
    const std::string backup = ProfileFolder() + GetProgressBackupFileName(m_profileKey);
    const bool listed = IsPlayerFileThere(path), backupListed = IsPlayerFileThere(backup);
    if (!listed && !backupListed) {
        // A new player's (a save of the story carries its own copy, read back as it loads).
        LoadDefaultMap();
        return;
    }
    if (m_allowedClasses.empty()) {
        // The classes a progress file may name are those of the node's own map.
        LoadDefaultMap();
    }
    std::string reason = "it is missing";
    if (listed && ReadProgressFile(path, reason))
        return;
    // The file is kept under a name of its own and never replaced, nor is an earlier damaged one.
    if (listed)
        SetDamagedFileAside(path, "progress file: " + reason, "CProject_Achievements::LoadProgress");
    std::string backupReason = "it is missing";
    if (backupListed && ReadProgressFile(backup, backupReason)) {
        TOVIK_LOG(this, LOG_WARNING, "CProject_Achievements::LoadProgress",
                  "the progress file '%s' %s: the achievements are read from its backup '%s'", path.c_str(),
                  reason.c_str(), backup.c_str());
        return;
    }
    if (backupListed) {
        SetDamagedFileAside(backup, "progress file's backup: " + backupReason,
                            "CProject_Achievements::LoadProgress");
    } else if (!listed) {
        TOVIK_LOG(this, LOG_WARNING, "CProject_Achievements::LoadProgress",
                  "the progress file '%s' is missing and so is its backup", path.c_str());
    }
    // The progress the map holds stays, and a map emptied for the switch starts from the node's own map.
    if (m_map->GetRoot()->GetChildCount() == 0)
        LoadDefaultMap();
}

void CProject_Achievements::AdoptLaterPackCopies()
{
    std::shared_ptr<CProject> project = GetProject();
    if (!project || m_profileKey.empty() || m_profileKey == kNoProfileKey)
        return;
    // Each part's slot, or its backup when the slot does not read, as the part's load would take it.
    const std::string folder = ProfileFolder();
    for (int part = 0; part < 3; ++part) {
        for (int copy = 0; copy < 2; ++copy) {
            const std::string saveName = project->GetSaveName(part, false);
            const std::string pack = project->GetSaveName(part, copy == 1);
            if (saveName.empty() || pack.empty())
                break;
            const std::string bytes =
                ReadCopyFromPack(project->GetProgressSave(), folder + pack,
                                 saveName + "_" + CProject_GameContent::kAchievementsEntry);
            if (bytes.empty())
                continue;
            TakeCopyIfLater(bytes, folder + pack);
            break;
        }
    }
}

bool CProject_Achievements::AdoptSavedCopy(const std::string& bytes, const std::string& pack)
{
    if (bytes.empty())
        return false;
    // The pack is the current player's: their progress is the one it is compared with.
    SyncWithCurrentProfile();
    return TakeCopyIfLater(bytes, pack);
}

bool CProject_Achievements::TakeCopyIfLater(const std::string& bytes, const std::string& pack)
{
    IZull* engine = GetEngine();
    if (bytes.empty() || !engine || !m_map || m_profileKey.empty() || m_profileKey == kNoProfileKey)
        return false;
    auto stream = std::make_shared<CMemoryStreamReader>(bytes.data(), unsigned(bytes.size()), pack.c_str());
    std::shared_ptr<IXMLNode> document = engine->LoadXml(stream);
    std::string reason;
    if (!document || ReadProgressSaveStamp(*document) <= m_saveStamp)
        return false;
    if (!IsAcceptableProgress(*document, reason)) {
        TOVIK_LOG(this, LOG_WARNING, "CProject_Achievements::AdoptSavedCopy",
                  "the achievements the save '%s' carries are not read: %s", pack.c_str(), reason.c_str());
        return false;
    }
    TOVIK_LOG(this, LOG_WARNING, "CProject_Achievements::AdoptSavedCopy",
              "the progress file '%s' is older than the save '%s': the achievements are read from the save",
              (ProfileFolder() + GetProgressFileName(m_profileKey)).c_str(), pack.c_str());
    m_map->LoadXmlDocument(document, true);
    m_saveStamp = ReadProgressSaveStamp(*document);
    if (m_container)
        m_container->Refresh();
    return true;
}

void CProject_Achievements::LoadDefaultMap()
{
    if (!m_map)
        return;
    ClearMap();
    m_map->Load(GetFileName(), true);
    LearnAllowedClasses();
}

// ---- following the profile --------------------------------------------------------------------------------

void CProject_Achievements::SyncWithCurrentProfile()
{
    const std::string current = GetCurrentProfileName();
    if (current == m_profileKey)
        return;
    SaveProgress();
    m_profileKey.clear();
    ClearMap();
    m_profileKey = current;
    LoadProgress();
    // A crash may have left a save pack's copy later than the file: it is taken now, before anything of
    // this session writes the file again with a stamp that would tie with it or pass it.
    AdoptLaterPackCopies();
    // A kill between the end's progress file and the removal of its slot: the end is finished now.
    FinishStoryEnd();
    if (m_container)
        m_container->Refresh();
}

void CProject_Achievements::OnProfileGameStarted(const std::shared_ptr<IProfile>& profile, int)
{
    auto manager = CProfileManager::GetInstance();
    if (manager && profile && manager->GetCurrentProfile() == profile && m_container)
        m_container->ResetForNewGame();
}

void CProject_Achievements::OnProfileDeleted(const std::shared_ptr<IProfile>& profile)
{
    if (!profile)
        return;
    const std::string name = profile->GetName();
    // Nothing of hers a failed save kept is written after; her progress file and its backup go with the
    // rest of her files in her deletion's unit, on the save's job.
    if (std::shared_ptr<CProject> project = GetProject())
        project->GetProgressSave().ForgetPlayer(*profile);
    if (name == m_profileKey) {
        m_profileKey.clear();
        ClearMap();
    }
    // While the deleted profile is still the current one (the manager tells before it removes it), a
    // synchronisation would load it again and the save that ends the deletion would write its file anew;
    // the next frame's synchronisation picks up whichever profile is current then.
    auto manager = CProfileManager::GetInstance();
    if (manager && manager->GetCurrentProfile() == profile)
        return;
    SyncWithCurrentProfile();
}

float CProject_Achievements::CurrentPlayedSeconds() const
{
    std::shared_ptr<CProject> project = GetProject();
    auto content = project ? project->GetGameContent() : nullptr;
    return content ? float(double(content->GetPlayedTime()) * 0.001) : 0.0f;
}

void CProject_Achievements::OnDifficultyChanged(const std::shared_ptr<IProfile>&, int)
{
    OnGameEvent(
        SGameEvent(SGameEvent(kGameEventChange, kGameEventCategoryDifficulty), CurrentPlayedSeconds()));
}

// ---- game events ------------------------------------------------------------------------------------------

void CProject_Achievements::OnGameEvent(const SGameEvent& event)
{
    std::shared_ptr<CProject> project = GetProject();
    auto content = project ? project->GetGameContent() : nullptr;
    if (content && content->GetContentType() == CProject_GameContent::kExtrasContentType)
        return;
    if (event.hasValue)
        m_events.push_back(event);
    else
        m_events.push_back(SGameEvent(event, CurrentPlayedSeconds()));
}

std::string CProject_Achievements::FormatTraceLine(const SGameEvent& event)
{
    // Object names come from map data, so the line is cut at the buffer's end rather than overrunning it.
    char line[kTraceBufferSize];
    size_t used = 0;
    line[0] = '\0';
    const long t = long(double(event.value) * 100.0);
    Append(line, used, "Game event %3ld:%02ld:%02ld: ", t / 6000, t / 100 % 60, t % 100);
    if (event.outcome != 0)
        Append(line, used, "%s ", GetGameEventOutcomeName(event.outcome).c_str());
    Append(line, used, "%s ", GetGameEventActionName(unsigned(event.action)).c_str());
    if (event.object)
        Append(line, used, "\"%s\" ", event.object->GetName().c_str());
    Append(line, used, "%s", GetGameEventCategoryName(unsigned(event.category)).c_str());
    return std::string(line, used);
}

bool CProject_Achievements::ApplyGameEvents()
{
    SyncWithCurrentProfile();
    if (m_profileKey.empty()) {
        m_events.clear();
        return false;
    }
    std::deque<SGameEvent> events;
    events.swap(m_events);
    bool changed = false;
    for (const SGameEvent& event : events) {
        const std::string line = FormatTraceLine(event);
        TOVIK_LOG(this, LOG_PROGRESS, "CProject_Achievements::ProcessGameEvents", "%s", line.c_str());
        if (m_container && m_container->ProcessGameEvent(event))
            changed = true;
    }
    return changed;
}

void CProject_Achievements::ProcessGameEvents()
{
    if (!ApplyGameEvents())
        return;
    // An achievement earned is progress of the story's as well: the story is saved soon after, and the
    // progress file with it rather than before it, so that after a crash the two agree.
    std::shared_ptr<CProject> project = GetProject();
    if (project)
        project->RequestSave();
    // Otherwise it is written now, on the save's job with the player files (as they are written at the
    // menu), and so kept and tried again when the write fails.
    if (!project || !project->IsStorySaveDue())
        if (!project || !project->GetProgressSave().WritePlayerFiles())
            SaveProgress();
}

// ---- hooks ------------------------------------------------------------------------------------------------

void CProject_Achievements::OnPropertyChanged(const std::shared_ptr<CClassField>& field)
{
    if (field && field->GetName() == "Primary Type") {
        const int wanted = m_primaryType;
        m_primaryType = m_appliedPrimaryType;
        SaveProgress();
        m_profileKey.clear();
        ClearMap();
        m_primaryType = wanted;
        m_appliedPrimaryType = wanted;
        m_profileKey = GetCurrentProfileName();
        LoadProgress();
        AdoptLaterPackCopies();
        if (m_container)
            m_container->Refresh();
    }
    CProject_Hierarchy::OnPropertyChanged(field);
}

void CProject_Achievements::OnCreated(bool loading)
{
    CProject_Hierarchy::OnCreated(loading);
    if (!loading)
        CreateProfileMonitor();
}

void CProject_Achievements::PostLoad()
{
    CProject_Hierarchy::PostLoad();
    m_appliedPrimaryType = m_primaryType;
    CreateProfileMonitor();
}

void CProject_Achievements::CreateProfileMonitor()
{
    auto manager = CProfileManager::GetInstance();
    if (m_monitor && manager)
        manager->RemoveMonitor(m_monitor);
    m_monitor =
        std::make_shared<ProfileMonitor>(std::static_pointer_cast<CProject_Achievements>(GetSelfObject()));
    if (manager)
        manager->AddMonitor(m_monitor);
}

void CProject_Achievements::DetachAll()
{
    CProject_Hierarchy::DetachAll();
    if (m_monitor)
        if (auto manager = CProfileManager::GetInstance())
            manager->RemoveMonitor(m_monitor);
    m_monitor.reset();
}

TOVIK_IMPLEMENT_CLASS(CProject_Achievements, 2)
{
    bind.Field("Primary Type", &CProject_Achievements::m_primaryType).Flags(64);
}

} // namespace Tovik
