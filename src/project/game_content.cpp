// CProject_GameContent: the table of a content part's maps, their load (fresh or from the save slot), the
// durable save pack, unloading, the played-time clock and the background load and save jobs.
//
// The jobs run on worker tasks; what the worker does is limited to reading and writing maps and files.
// Everything that touches state the main thread also uses (the file system's index when a save pack is
// mounted, the profile, game events, the part's own table) happens on the main thread, before the job
// starts or when its poll sees it ended.
#include "project/project_nodes.h"

#include "core/async_task.h"
#include "core/stream_memory.h"
#include "core/value_text.h"
#include "core/zull.h"
#include "filesystem/file_system.h"
#include "filesystem/package.h"
#include "hierarchy/hierarchy.h"
#include "hierarchy/hierarchy_lists.h"
#include "hierarchy/io_manager.h"
#include "hierarchy/save_as_played.h"
#include "platform/log.h"
#include "profiles/profile.h"
#include "project/achievements.h"
#include "project/game_event_codes.h"
#include "project/profile_services.h"
#include "project/project.h"
#include "project/project_zoom_scene.h"
#include "project/save.h"
#include "reflection/class_binder.h"
#include "reflection/function_bind.h"
#include "reflection/property.h"
#include "reflection/reference_family.h"
#include "reflection/trigger.h"
#include "reflection/type_info.h"

#include <chrono>
#include <limits>

namespace Tovik {

TOVIK_REFERENCE_FAMILY(CProject_GameContent);

namespace {

std::function<uint32_t()>& MillisecondClock()
{
    static std::function<uint32_t()> clock;
    return clock;
}

uint32_t NowMilliseconds()
{
    if (const auto& clock = MillisecondClock())
        return clock();
    using Clock = std::chrono::steady_clock;
    static const Clock::time_point start = Clock::now();
    return static_cast<uint32_t>(
        std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count());
}

std::shared_ptr<IFileSystem> Files()
{
    IZull* engine = GetEngine();
    return engine ? engine->GetFileSystem() : nullptr;
}

// Whether the file system holds the map under this name, in its binary or its XML form.
bool MapFileExists(const std::string& name)
{
    std::shared_ptr<IFileSystem> files = Files();
    return files && (files->FileExists(CProject::GetDeviceFileName(name)) || files->FileExists(name));
}

void MoveToEnd(const HierarchyObjectPtr& object)
{
    if (object)
        while (object->MoveDown()) {
        }
}

bool IsOfClassNamed(const HierarchyObjectPtr& object, const char* name)
{
    auto cls = FindClassByName(name);
    return object && cls && object->IsKindOf(cls);
}

// The bytes of a map as the save pack stores it, written without changing the live map; false when the
// writer could not write the map whole.
bool SerializeMap(const std::shared_ptr<CHierarchy>& map, bool xml, std::vector<unsigned char>& bytes)
{
    auto writer = std::make_shared<CMemoryStreamWriter>(bytes);
    if (!xml)
        return SaveBinaryAsPlayed(*map, writer);
    map->SaveXmlStream(writer);
    return !bytes.empty();
}

// The whole bytes of a file of the mounted packs; empty when there is none.
std::string ReadPackedFile(const std::string& name)
{
    std::shared_ptr<IFileSystem> files = Files();
    std::shared_ptr<IStreamReader> reader =
        files && files->FileExists(name) ? files->OpenFile(name, true) : nullptr;
    std::string bytes(reader ? reader->GetSize() : 0u, '\0');
    if (!bytes.empty() && reader->Read(bytes.data(), unsigned(bytes.size())) != bytes.size())
        bytes.clear();
    return bytes;
}

// Keeps a copy of a save slot that does not load: it is unmounted and set aside beside itself under a free
// name ("<pack>.zul.damaged", "<pack>.zul.damaged-2", ...), so that no later save writes over it. False when
// it could not be renamed (it is then still in its place).
bool SetSaveCopyAside(IFileSystem& files, const std::string& pack, const std::string& why)
{
    files.UnmountPack(pack);
    return SetDamagedFileAside(GetPackFileName(pack), "the save does not load: " + why,
                               "CProject_GameContent::Load");
}

} // namespace

// What a load produces before the main thread takes it into the part.
struct CProject_GameContent::SLoadResult {
    struct Map {
        CProject_Hierarchy* node = nullptr;
        std::shared_ptr<CHierarchy> map;
        std::vector<std::string> names;
    };
    bool restored = false;
    // The copy of the save slot the load reads or tries next: 0 the slot, 1 its backup.
    int copy = 0;
    // A copy of the slot was refused on the way (and set aside).
    bool copyRefused = false;
    // Set by the maps' load: the map of the mounted copy that does not read, which refuses the copy.
    std::string refusedMap;
    // The maps read back from the mounted copy, and the first map the copy does not hold at all (the game
    // gained it after the copy was written), which is read fresh from the game's own files.
    int mapsFromCopy = 0;
    std::string firstFreshMap;
    std::string prefix;
    // The save pack the load mounted: it keeps the bytes it checked only until the load ends.
    std::string mountedPack;
    std::weak_ptr<CProject> project;
    uint8_t scope = 0;
    std::vector<Map> maps;
    bool searching = true;
    std::shared_ptr<CProject_Hierarchy> foundNode;
    std::weak_ptr<CHierarchyObject> hudScene;
    bool hudRead = false;
    bool hudSceneRead = false;
    std::string hudFilePath;
    std::shared_ptr<CHierarchy> hudMap;
    // The copy of the player's achievements the mounted copy carries (empty in an older save).
    std::string achievementsCopy;
    // The copy read is the slot's save kept in memory since its write failed, not a file.
    bool fromKeptSave = false;
};

CProject_GameContent::CProject_GameContent() : m_clockMark(NowMilliseconds()) {}

CProject_GameContent::~CProject_GameContent()
{
    WaitForJobs();
}

void CProject_GameContent::SetMillisecondClock(std::function<uint32_t()> clock)
{
    MillisecondClock() = std::move(clock);
}

// ---- the table
// ----------------------------------------------------------------------------------------------

void CProject_GameContent::PrepareHierarchyTable()
{
    auto nodes = FindObjectsOfClass(CProject_Hierarchy::GetStaticClass());
    std::shared_ptr<CProject> project = GetProject();
    for (uint32_t i = 0; nodes && i < nodes->Count(); ++i) {
        auto node = std::static_pointer_cast<CProject_Hierarchy>(nodes->GetObjectAt(i));
        if (node->IsKindOf(CProject_Zoom::GetStaticClass()) ||
            node->IsKindOf(CProject_Diary::GetStaticClass()))
            continue;
        const std::string& fileName = node->GetFileName();
        if (fileName.empty())
            continue;
        if (!node->IsKindOf(CProject_HUD::GetStaticClass())) {
            SProjectHierarchyEntry& entry = m_table[node.get()];
            entry.contentEntry = true;
            entry.fileName = fileName;
            continue;
        }
        if (MapFileExists(fileName))
            m_hudFileName = fileName;
        m_hudNode = node;
    }
}

std::shared_ptr<CHierarchy>
CProject_GameContent::GetMapFor(const std::shared_ptr<CProject_Hierarchy>& node) const
{
    auto it = node ? m_table.find(node.get()) : m_table.end();
    return it == m_table.end() ? nullptr : it->second.map;
}

std::string CProject_GameContent::FindMapFileName(const std::shared_ptr<CHierarchy>& map) const
{
    for (const auto& [node, entry] : m_table)
        if (map && entry.map == map)
            return entry.fileName;
    return std::string();
}

// ---- loading
// ------------------------------------------------------------------------------------------------

std::shared_ptr<CProject_Hierarchy> CProject_GameContent::Load(bool fromSave)
{
    SLoadResult result;
    if (!BeginLoad(fromSave, result))
        return m_firstMapNode;
    do
        LoadMaps(result);
    while (RefuseLoadedCopy(result));
    return EndLoad(result);
}

bool CProject_GameContent::BeginLoad(bool fromSave, SLoadResult& result)
{
    // The save's job still writing is not waited for: the slot is read as the save will leave it (from the
    // maps it holds unwritten, or from disk when it holds nothing of the slot, which it then does not write).
    IProjectProfiles& profiles = GetProjectProfiles();
    m_playedTime = profiles.HasCurrentProfile() ? profiles.PlayedTime(m_contentType) : 0;
    if (m_loaded)
        return false;
    // The active-widgets filter keeps no mode value, so its reset to mode 0 has nothing to set.
    IZull* engine = GetEngine();
    if (auto io = engine ? engine->GetIOManager() : nullptr)
        io->WaitUntilIdle();
    m_loadProgress = 0.0f;

    std::shared_ptr<CProject> project = GetProject();
    result.project = project;
    result.scope = project ? project->GetHierarchyScope() : 0;
    result.searching = m_lookForHudScene;
    m_slotKept = false;
    if (fromSave && project)
        MountSaveCopy(result);
    return true;
}

void CProject_GameContent::MountSaveCopy(SLoadResult& result)
{
    // A save pack is mounted only when its check trailer holds, so a damaged slot falls back to its backup
    // and then to a fresh start, and never feeds broken maps to the load.
    std::shared_ptr<CProject> project = result.project.lock();
    std::shared_ptr<IFileSystem> files = Files();
    const std::string saveName = project ? project->GetSaveName(m_contentType, false) : std::string();
    if (!files || saveName.empty())
        return;
    const std::string folder = GetProjectProfiles().ProfileFolder(*project);
    // The save holds the player's last step of the slot unwritten (a save on its job, one that failed and is
    // kept): it is read in place of the older copy on disk, from its bytes (a Start before room is made goes
    // on from it, and one while the job writes waits for nothing). A slot it removes (a finished story's)
    // begins a new game.
    std::vector<SSaveEntry> kept;
    const IPlayerFilesKeeper::EHeld held = result.copy == 0 && !result.copyRefused
                                               ? project->GetSave().FindHeldPack(folder + saveName, kept)
                                               : IPlayerFilesKeeper::EHeld::kNotHeld;
    if (held == IPlayerFilesKeeper::EHeld::kRemoved) {
        TOVIK_LOG(this, LOG_INFO, "CProject_GameContent::Load",
                  "the save %s is removed by the end of the story, still to be written: a new game begins",
                  GetPackFileName(folder + saveName).c_str());
        return;
    }
    if (held == IPlayerFilesKeeper::EHeld::kHeld && files->MountPackFiles(folder + saveName, kept)) {
        TOVIK_LOG(this, LOG_INFO, "CProject_GameContent::Load",
                  "the save %s is read from the save still to be written",
                  GetPackFileName(folder + saveName).c_str());
        result.prefix = saveName + "_";
        result.restored = true;
        result.fromKeptSave = true;
        result.mountedPack = folder + saveName;
        return;
    }
    for (; result.copy < 2; ++result.copy) {
        const std::string pack = folder + project->GetSaveName(m_contentType, result.copy == 1);
        if (files->MountPack(pack, true)) {
            if (result.copy == 1)
                TOVIK_LOG(this, LOG_WARNING, "CProject_GameContent::Load",
                          "the save %s is missing or does not load; its backup %s is read",
                          GetPackFileName(folder + saveName).c_str(), GetPackFileName(pack).c_str());
            result.prefix = saveName + "_";
            result.restored = true;
            result.mountedPack = pack;
            return;
        }
        // A copy that is there but does not mount is damaged: it is kept aside, never saved over.
        if (OpenPackFile(pack)) {
            result.copyRefused = true;
            if (!SetSaveCopyAside(*files, pack, "its check value does not match (damaged or cut short)"))
                m_slotKept = true;
        }
    }
}

bool CProject_GameContent::RefuseLoadedCopy(SLoadResult& result)
{
    if (result.refusedMap.empty())
        return false;
    // The copy was written by another version of the game or for another save slot: it is refused as a
    // whole, kept aside, and the load starts again from the next copy (or fresh).
    if (std::shared_ptr<IFileSystem> files = Files(); files && result.fromKeptSave) {
        // (No file to set aside: the next copy is the slot's file.)
        files->UnmountPack(result.mountedPack);
        TOVIK_LOG(this, LOG_ERROR, "CProject_GameContent::Load",
                  "the save kept for %s does not load: its map '%s' is missing or does not read",
                  result.mountedPack.c_str(), result.refusedMap.c_str());
    } else if (files) {
        files->ReleasePackBytes(result.mountedPack);
        if (!SetSaveCopyAside(*files, result.mountedPack,
                              "its map '" + result.refusedMap + "' is missing or does not read"))
            m_slotKept = true;
    }
    SLoadResult next;
    next.project = result.project;
    next.scope = result.scope;
    next.copy = result.fromKeptSave ? 0 : result.copy + 1;
    next.copyRefused = true;
    next.searching = m_lookForHudScene;
    result = std::move(next);
    m_loadProgress = 0.0f;
    MountSaveCopy(result);
    return true;
}

void CProject_GameContent::LoadMaps(SLoadResult& result)
{
    IZull* engine = GetEngine();
    std::shared_ptr<CProject> project = result.project.lock();
    const float step = m_table.empty() ? 0.0f : 1.0f / float(m_table.size());
    float progress = 0.0f;
    // The zoom groups as they were, for a copy of the slot that is refused.
    const auto zoomGroups = m_zoomGroups;
    for (auto& [key, entry] : m_table) {
        if (!result.refusedMap.empty())
            break;
        auto node = std::static_pointer_cast<CProject_Hierarchy>(key->GetSelfObject());
        if (!entry.map && node && node->GetClassName() != "CProject_CustomMap" && engine) {
            std::shared_ptr<CHierarchy> map = engine->CreateHierarchy(false);
            if (map) {
                map->SetProject(project);
                map->SetGuidScope(result.scope);
                const std::string saved = result.prefix + entry.fileName;
                map->Load(saved, true);
                bool fresh = false;
                if (result.restored && !map->HasRoot() && !MapFileExists(saved)) {
                    // The copy was written before the game gained this map: the map starts fresh from the
                    // game's own files and the rest of the player's progress stays.
                    map = engine->CreateHierarchy(false);
                    map->SetProject(project);
                    map->SetGuidScope(result.scope);
                    map->Load(entry.fileName, true);
                    fresh = true;
                    if (result.firstFreshMap.empty())
                        result.firstFreshMap = entry.fileName;
                    TOVIK_LOG(this, LOG_WARNING, "CProject_GameContent::LoadMaps",
                              "the save %s holds no map %s; it starts fresh", result.mountedPack.c_str(),
                              entry.fileName.c_str());
                }
                // A map the slot holds that does not read (another format version, not a map) refuses the
                // whole slot.
                if (result.restored && !map->HasRoot()) {
                    result.refusedMap = entry.fileName;
                    break;
                }
                const bool fromCopy = result.restored && !fresh;
                // A map read back from the save pack keeps the name of its own file.
                if (fromCopy) {
                    map->SetName(GetFileBaseName(entry.fileName));
                    ++result.mapsFromCopy;
                }
                SLoadResult::Map loaded{key, map, entry.sharedObjects};
                const std::string& kind = node->GetClassName();
                if (kind == "CProject_Location" || kind == "CProject_MiniGame") {
                    if (fromCopy)
                        RestoreZoomGroups(map, node, loaded.names);
                    else
                        BuildZoomGroups(map, node, loaded.names);
                }
                if (result.searching)
                    if (auto hud = FindNamedObject(map, "HUDScene")) {
                        result.searching = false;
                        result.foundNode = node;
                        result.hudScene = hud;
                    }
                result.maps.push_back(std::move(loaded));
            }
        }
        progress += step;
        m_loadProgress = progress;
    }
    if (result.restored && result.refusedMap.empty())
        result.achievementsCopy = ReadPackedFile(result.prefix + kAchievementsEntry);
    // A copy that holds none of the part's maps was not written for this part: it is refused.
    if (result.restored && result.refusedMap.empty() && result.mapsFromCopy == 0 &&
        !result.firstFreshMap.empty())
        result.refusedMap = result.firstFreshMap;
    if (result.searching && !m_hudFileName.empty()) {
        std::string path = result.prefix + m_hudFileName;
        if (!MapFileExists(path))
            path = m_hudFileName;
        result.hudFilePath = path;
        ReadHudMap(path, result);
        if (result.restored && path != m_hudFileName && !(result.hudMap && result.hudMap->HasRoot()))
            result.refusedMap = m_hudFileName;
    }
    if (result.refusedMap.empty())
        return;
    for (SLoadResult::Map& loaded : result.maps)
        loaded.map->Clear();
    result.maps.clear();
    if (result.hudMap)
        result.hudMap->Clear();
    m_zoomGroups = zoomGroups;
}

std::shared_ptr<CProject_Hierarchy> CProject_GameContent::EndLoad(SLoadResult& result)
{
    if (!result.mountedPack.empty())
        if (std::shared_ptr<IFileSystem> files = Files())
            files->ReleasePackBytes(result.mountedPack);
    std::shared_ptr<CProject> project = result.project.lock();
    // The save carries the achievements it was written with: a later copy than the progress file's is the
    // one that goes with the story read back.
    if (std::shared_ptr<CProject_Achievements> achievements = project ? project->GetAchievements() : nullptr)
        achievements->AdoptSavedCopy(result.achievementsCopy, result.mountedPack);
    for (SLoadResult::Map& loaded : result.maps) {
        auto it = m_table.find(loaded.node);
        if (it == m_table.end() || it->second.map)
            continue;
        if (project)
            project->NoteNameScreen(loaded.map);
        it->second.map = std::move(loaded.map);
        it->second.sharedObjects = std::move(loaded.names);
    }
    if (!result.searching) {
        m_hudScene = result.hudScene;
    } else if (result.hudRead) {
        m_hudFilePath = result.hudFilePath;
        m_hudMap = result.hudMap;
        if (result.hudSceneRead)
            m_hudScene = result.hudScene;
    }
    m_loaded = true;
    m_restored = result.restored;
    m_clockMark = NowMilliseconds();

    IProjectProfiles& profiles = GetProjectProfiles();
    bool newGame = false;
    // Every copy of the slot refused: the game starts again, with its clock at zero.
    const bool startedAgain = result.copyRefused && !result.restored;
    if (profiles.HasCurrentProfile() && (startedAgain || !profiles.IsGameStarted(m_contentType))) {
        profiles.SetGameStarted(m_contentType);
        newGame = true;
    }
    if (newGame)
        ResetPlayedTime();
    const int seconds = static_cast<int>(double(m_playedTime) * 0.001);
    HierarchyObjectPtr self = GetSelfObject();
    ReportGameEventWithParam(kGameEventCategoryGame, seconds, kGameEventEnter, self, -1.0f);
    if (newGame)
        ReportGameEventWithParam(kGameEventCategoryGame, seconds, kGameEventStart, self, -1.0f);
    m_firstMapNode = result.foundNode;
    return m_firstMapNode;
}

void CProject_GameContent::ReadHudMap(const std::string& path, SLoadResult& result) const
{
    IZull* engine = GetEngine();
    std::shared_ptr<CHierarchy> hud = engine ? engine->CreateHierarchy(false) : nullptr;
    if (!hud)
        return;
    result.hudRead = true;
    result.hudMap = hud;
    std::shared_ptr<CHierarchy> owner = GetOwner();
    hud->SetProject(owner ? owner->GetProject() : nullptr);
    hud->LoadFile(path, nullptr);
    MoveToEnd(FindNamedObject(hud, "TopScene2D"));
    // A HUD read back from the save pack already holds its scene and the objects of its sub-files.
    if (path != m_hudFileName)
        return;
    result.hudSceneRead = true;
    result.hudScene = FindNamedObject(hud, "HUDScene");
    // The HUD is found by this one name: without it the HUD is laid over no place, and a game read back
    // from its save cannot tell which place it was saved in, so it begins again at the way in.
    if (result.hudScene.expired() && hud->HasRoot())
        TOVIK_LOG(this, LOG_WARNING, "CProject_GameContent::ReadHudMap",
                  "%s: the HUD map holds no object named \"HUDScene\"; the HUD is not shown, and a game read "
                  "back from its save goes on at the place it is entered by, not where it was left (see "
                  "docs/making-a-game.md, \"What the HUD holds\")",
                  path.c_str());
    if (!m_hudNode)
        return;
    std::shared_ptr<IFileSystem> files = Files();
    auto nodes = m_hudNode->FindObjectsOfClass(CProject_Hierarchy::GetStaticClass());
    for (uint32_t i = 0; nodes && files && i < nodes->Count(); ++i) {
        auto node = std::static_pointer_cast<CProject_Hierarchy>(nodes->GetObjectAt(i));
        if (node == m_hudNode)
            continue;
        const std::string& name = node->GetFileName();
        if (name.empty() || !MapFileExists(name))
            continue;
        HierarchyObjectPtr target = node->m_target.Lock();
        hud->LoadFile(name, target && target->IsAlive() ? target : hud->GetRoot());
    }
}

void CProject_GameContent::AttachHudScene()
{
    if (m_hudFilePath.empty())
        return;
    SLoadResult result;
    ReadHudMap(m_hudFilePath, result);
    if (!result.hudRead)
        return;
    m_hudMap = result.hudMap;
    if (result.hudSceneRead)
        m_hudScene = result.hudScene;
}

// ---- zoom groups ----------------------------------------------------------------------------------------

std::shared_ptr<CHierarchyObject> CProject_GameContent::FindZoomGroup(const std::string& fileName) const
{
    auto it = m_zoomGroups.find(fileName);
    return it == m_zoomGroups.end() ? nullptr : it->second.lock();
}

void CProject_GameContent::BuildZoomGroups(const std::shared_ptr<CHierarchy>& map,
                                           const std::shared_ptr<CProject_Hierarchy>& node,
                                           std::vector<std::string>& names)
{
    std::shared_ptr<CProject> project = GetProject();
    if (!map || !node || !project)
        return;
    // The groups hang under the node's zoom scene and are kept by the zoom's file name, which is also
    // their "Filename" field (the name a group is found by again after a load).
    HierarchyObjectPtr zoomScene = project->GetZoomSceneFor(node);
    std::vector<std::pair<std::string, std::string>> zooms;
    CProject::ListZoomNames(node, zooms);
    for (const auto& [zoomName, fileName] : zooms) {
        names.push_back(fileName);
        if (m_zoomGroups.count(fileName))
            continue;
        HierarchyObjectPtr group = map->CreateObjectByClassName(zoomName, "CZoomGroup", zoomScene);
        if (!group)
            continue;
        map->LoadFile(fileName, group);
        std::vector<HierarchyObjectPtr> contents;
        CollectZoomContents(group, contents);
        for (const auto& content : contents)
            content->SetObjectWord(content->GetObjectWord() & ~1u);
        if (std::shared_ptr<IProperty> groupName = group->FindProperty("Filename", ""))
            groupName->SetString(fileName);
        m_zoomGroups[fileName] = group;
    }
}

void CProject_GameContent::RestoreZoomGroups(const std::shared_ptr<CHierarchy>& map,
                                             const std::shared_ptr<CProject_Hierarchy>& node,
                                             std::vector<std::string>& names)
{
    std::vector<std::pair<std::string, std::string>> zooms;
    CProject::ListZoomNames(node, zooms);
    for (const auto& zoom : zooms)
        names.push_back(zoom.second);
    auto cls = FindClassByName("CZoomGroup");
    auto groups = map && cls ? map->FindObjectsOfClass(cls) : nullptr;
    // A group is registered under its group name ("Filename"); a group saved without one under its object
    // name.
    for (uint32_t i = 0; groups && i < groups->Count(); ++i) {
        const HierarchyObjectPtr& group = groups->GetObjectAt(i);
        std::string groupName;
        if (std::shared_ptr<IProperty> field = group->FindProperty("Filename", ""))
            field->GetString(groupName);
        m_zoomGroups[groupName.empty() ? group->GetName() : groupName] = group;
    }
}

void CProject_GameContent::RestoreSharedObjects(const std::shared_ptr<CProject_Hierarchy>& node)
{
    auto it = node ? m_table.find(node.get()) : m_table.end();
    if (it != m_table.end() && it->second.map && it->second.map->HasRoot()) {
        const std::shared_ptr<CHierarchy>& map = it->second.map;
        for (const std::string& name : it->second.sharedObjects) {
            HierarchyObjectPtr group = FindZoomGroup(name);
            if (!group || group->GetOwner() == map)
                continue;
            if (std::shared_ptr<CHierarchy> from = group->GetOwner())
                from->Reparent(group, map->GetRoot(), false);
        }
    }
    // The zoom scene used with the node: reset when no zoom was open, rebuilt, and shown again when one was.
    std::shared_ptr<CProject> project = GetProject();
    IProjectZoomScene* scene = project ? AsProjectZoomScene(project->GetZoomSceneFor(node)) : nullptr;
    if (!scene)
        return;
    const bool wasVisible = scene->WasVisible();
    if (!wasVisible)
        scene->ReturnContents();
    scene->AdoptContents();
    if (wasVisible)
        scene->SetSceneVisible(true);
}

namespace {

// The walk behind FindNamedObject: it runs over every object of a map that lacks the name, so it takes no
// references on the way and answers where the found object's pointer is kept.
const HierarchyObjectPtr* FindNamedIn(const HierarchyObjectPtr& object, const std::string& name)
{
    if (!object)
        return nullptr;
    if (object->GetName() == name)
        return &object;
    const unsigned count = object->GetChildCount();
    for (unsigned i = 0; i < count; ++i)
        if (const HierarchyObjectPtr* found = FindNamedIn(object->GetChildObject(i), name))
            return found;
    return nullptr;
}

} // namespace

HierarchyObjectPtr FindNamedObject(const HierarchyObjectPtr& object, const std::string& name)
{
    const HierarchyObjectPtr* found = FindNamedIn(object, name);
    return found ? *found : nullptr;
}

HierarchyObjectPtr FindNamedObject(const std::shared_ptr<CHierarchy>& map, const std::string& name)
{
    return map && map->HasRoot() ? FindNamedObject(map->GetRoot(), name) : nullptr;
}

void CollectZoomContents(const HierarchyObjectPtr& object, std::vector<HierarchyObjectPtr>& out)
{
    if (!object)
        return;
    if (IsOfClassNamed(object, "CZoomContent"))
        out.push_back(object);
    for (unsigned i = 0; i < object->GetChildCount(); ++i)
        CollectZoomContents(object->GetChildObject(i), out);
}

// ---- saving
// -------------------------------------------------------------------------------------------------

void CProject_GameContent::StorePlayedTime()
{
    IProjectProfiles& profiles = GetProjectProfiles();
    if (profiles.HasCurrentProfile())
        profiles.SetPlayedTime(m_contentType, m_playedTime);
}

bool CProject_GameContent::ResolveSaveSlot(SSaveSlot& slot) const
{
    std::shared_ptr<CProject> project = GetProject();
    std::shared_ptr<IFileSystem> files = Files();
    if (!project || !files)
        return false;
    IProjectProfiles& profiles = GetProjectProfiles();
    slot.saveName = project->GetSaveName(m_contentType, false);
    slot.backupName = project->GetSaveName(m_contentType, true);
    slot.folder = profiles.ProfileFolder(*project);
    slot.backups = profiles.BackupsEnabled();
    if (slot.saveName.empty()) {
        if (!profiles.HasCurrentProfile())
            TOVIK_LOG(this, LOG_ERROR, "CProject_GameContent::Save",
                      "no player is chosen, so the game is not saved: a player's name is asked first");
        else
            TOVIK_LOG(this, LOG_ERROR, "CProject_GameContent::Save", "the current profile has no save slot");
        return false;
    }
    if (!slot.folder.empty() && !files->CreateFolder(slot.folder)) {
        TOVIK_LOG(this, LOG_ERROR, "CProject_GameContent::Save", "the profile folder %s cannot be made",
                  slot.folder.c_str());
        return false;
    }
    return true;
}

bool CProject_GameContent::CollectSaveEntries(const SSaveSlot& slot, std::vector<SSaveEntry>& entries)
{
    auto add = [&](const std::shared_ptr<CHierarchy>& map, bool xml, const std::string& name) {
        SSaveEntry entry{name, {}};
        if (!SerializeMap(map, xml, entry.bytes)) {
            TOVIK_LOG(this, LOG_ERROR, "CProject_GameContent::Save", "the map %s could not be written",
                      name.c_str());
            return false;
        }
        entries.push_back(std::move(entry));
        return true;
    };
    bool whole = !m_hudMap || add(m_hudMap, true, slot.saveName + "_" + m_hudFileName);
    for (const auto& [node, entry] : m_table)
        if (whole && entry.contentEntry && entry.map)
            whole = add(entry.map, false, CProject::GetDeviceFileName(slot.saveName + "_" + entry.fileName));
    if (!whole)
        TOVIK_LOG(this, LOG_ERROR, "CProject_GameContent::Save",
                  "the save pack %s%s could not be written; the previous save is kept", slot.folder.c_str(),
                  slot.saveName.c_str());
    return whole;
}

bool CProject_GameContent::WriteSaveEntries(const SSaveSlot& slot,
                                            const std::vector<SSaveEntry>& entries) const
{
    std::shared_ptr<IFileSystem> files = Files();
    if (!files)
        return false;
    // The pack goes to a temporary file and replaces the slot only when every map is in it; a failure at
    // any point keeps the old slot and its backup as they were.
    std::shared_ptr<IPackageFactory> pack = files->CreatePackage(slot.folder + slot.saveName, "");
    bool written = pack != nullptr;
    // The backup is written beside the slot from the same bytes, only once the new slot is in place and its
    // folder synced, and then replaces the old backup: a save needs room for one new pack at a time.
    const bool copying = written && slot.backups && pack->AddCopy(slot.folder + slot.backupName);
    for (const SSaveEntry& entry : entries)
        written =
            written && pack->AddFile(std::make_shared<CMemoryStreamReader>(entry.bytes, entry.name.c_str()));
    if (!written || !pack->Finish()) {
        TOVIK_LOG(this, LOG_ERROR, "CProject_GameContent::Save",
                  "the save pack %s%s could not be written; the previous save is kept", slot.folder.c_str(),
                  slot.saveName.c_str());
        return false;
    }
    // The new slot is complete: only now was the backup replaced by a copy of it, or is it dropped.
    if (slot.backups) {
        if (!copying || !pack->IsCopyInPlace())
            TOVIK_LOG(this, LOG_WARNING, "CProject_GameContent::Save", "the backup %s%s could not be written",
                      slot.folder.c_str(), slot.backupName.c_str());
    } else {
        files->RemoveFile(GetPackFileName(slot.folder + slot.backupName));
    }
    return true;
}

bool CProject_GameContent::IsPackSaved() const
{
    // "USE_SAVE" 0 turns saving off everywhere: also the saves asked from outside a switch (suspending,
    // quitting from a loading screen), which would otherwise write the pack.
    std::shared_ptr<CProject> project = GetProject();
    return !m_finished && !m_saveDisabled && !m_slotKept && !(project && project->IsSavingDisabled());
}

void CProject_GameContent::JoinBackgroundSave()
{
    if (std::shared_ptr<CProject> project = GetProject())
        project->WaitForSaveJob();
}

void CProject_GameContent::MarkFinished()
{
    m_finished = true;
}

// ---- unloading
// ----------------------------------------------------------------------------------------------

void CProject_GameContent::Unload()
{
    // A save still on its job is not waited for: it writes its pack from the maps' bytes it took, through
    // the engine's files, not from the part; the next load of the part reads the slot from the save while
    // the save holds it.
    for (auto& [node, entry] : m_table) {
        if (!entry.map)
            continue;
        entry.map->ReleaseGraphics();
        entry.map->Clear();
        entry.map.reset();
    }
    m_firstMapNode.reset();
    m_hudScene.reset();
    m_zoomGroups.clear();
    m_lookForHudScene = true;
    ReleaseHierarchy();
    m_keptNode.reset();
    const bool wasFinished = m_finished;
    m_loaded = false;
    m_restored = false;
    m_finished = false;
    HierarchyObjectPtr self = GetSelfObject();
    if (wasFinished) {
        IProjectProfiles& profiles = GetProjectProfiles();
        if (profiles.HasCurrentProfile())
            profiles.ClearGameStarted(m_contentType);
        ReportGameEventWithParam(kGameEventCategoryGame, -1, kGameEventFinish, self, -1.0f);
    }
    ReportGameEventWithParam(kGameEventCategoryGame, -1, kGameEventLeave, self, -1.0f);
    m_loadProgress = 0.0f;
}

void CProject_GameContent::ReleaseHierarchy()
{
    if (m_ownHierarchy) {
        m_ownHierarchy->Clear();
        m_ownHierarchy.reset();
    }
}

// ---- the played-time clock
// ----------------------------------------------------------------------------------

void CProject_GameContent::Update(float dt)
{
    CProject_Group::Update(dt);
    const uint32_t now = NowMilliseconds();
    std::shared_ptr<CProject> project = GetProject();
    const bool counting = !m_clockStopped && project && project->GetGameContentType() == m_contentType &&
                          !project->IsGamePaused();
    if (counting) {
        const uint32_t added = now - m_clockMark;
        const uint32_t sum = m_playedTime + added;
        m_playedTime = sum < added ? std::numeric_limits<uint32_t>::max() : sum;
    }
    m_clockMark = now;
}

void CProject_GameContent::ResetPlayedTime()
{
    m_playedTime = 0;
    IProjectProfiles& profiles = GetProjectProfiles();
    if (profiles.HasCurrentProfile())
        profiles.SetPlayedTime(m_contentType, 0);
}

// ---- the jobs
// -----------------------------------------------------------------------------------------------

bool CProject_GameContent::IsJobRunning() const
{
    std::shared_ptr<CProject> project = GetProject();
    return (m_loadTask && m_loadTask->IsRunning()) || (project && project->IsSaveJobRunning());
}

void CProject_GameContent::WaitForJobs()
{
    JoinBackgroundSave();
    WaitForLoadJob();
}

void CProject_GameContent::WaitForLoadJob()
{
    if (m_loadTask && m_loadTask->IsRunning())
        m_loadTask->Wait();
}

void CProject_GameContent::FinishJob(const char* poll)
{
    FireTrigger("JobCompleted");
    if (std::shared_ptr<CProject> project = GetProject())
        project->DisconnectTrigger("UpdateWorkingThread", GetSelf(), poll);
}

void CProject_GameContent::PollAsyncLoading()
{
    if (!m_loadTask && !m_pendingLoad) {
        std::shared_ptr<CProject> project = GetProject();
        const bool fromSave = project && !project->IsSavingDisabled();
        m_loadProgress = 0.0f;
        auto result = std::make_unique<SLoadResult>();
        if (BeginLoad(fromSave, *result)) {
            SLoadResult* pending = result.get();
            m_pendingLoad = std::move(result);
            // The destructor waits for a running job, so the job may use the part itself.
            if (!StartIOJob(m_loadTask, [this, pending] { LoadMaps(*pending); }))
                LoadMaps(*pending);
        }
    }
    if (m_loadTask && m_loadTask->IsRunning())
        return;
    if (m_loadTask)
        m_loadTask->Wait();
    m_loadTask.reset();
    if (m_pendingLoad && RefuseLoadedCopy(*m_pendingLoad)) {
        // The next copy (or the fresh maps) load in a job of their own; a later poll sees it end.
        SLoadResult* pending = m_pendingLoad.get();
        if (!StartIOJob(m_loadTask, [this, pending] { LoadMaps(*pending); }))
            LoadMaps(*pending);
        return;
    }
    if (auto pending = std::move(m_pendingLoad))
        EndLoad(*pending);
    FinishJob("PollAsyncLoading");
}

void CProject_GameContent::PollAsyncSaving()
{
    // The switch to the saving screen wrote the save: its job writes the pack while the screen shows.
    std::shared_ptr<CProject> project = GetProject();
    if (project && project->IsSaveJobRunning())
        return;
    FinishJob("PollAsyncSaving");
    if (project)
        project->UnloadGameContent();
}

TOVIK_IMPLEMENT_CLASS(CProject_GameContent, 2)
{
    bind.Field("Content Type", &CProject_GameContent::m_contentType).Flags(64);
    bind.Field("Save Disabled", &CProject_GameContent::m_saveDisabled);
    bind.Function(MakeFunctionDef("PollAsyncLoading", &CProject_GameContent::PollAsyncLoading));
    bind.Function(MakeFunctionDef("PollAsyncSaving", &CProject_GameContent::PollAsyncSaving));
    bind.Event(MakeTriggerDef<void()>("JobCompleted"));
}

} // namespace Tovik
