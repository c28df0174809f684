// The project node classes: map nodes (CProject_Hierarchy and its kinds), group and content-part nodes
// that a project file holds below the CProject root (the resource and settings nodes have their own files).
#pragma once

#include "filesystem/file_entry.h"
#include "hierarchy/hierarchy_object.h"
#include "project/hierarchy_entry.h"
#include "reflection/delegate.h"
#include "reflection/reference_ptr.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Tovik {

class CBaseProgressBar;
class CHierarchy;
class CProject;
class IAsyncTask;

// A node that names one map file and tells what kind of scene it is.
class CProject_Hierarchy : public CHierarchyObject {
    TOVIK_CLASS(CProject_Hierarchy, CHierarchyObject)
public:
    static constexpr uint32_t kDisableInGameMenu = 0x10000;

    CProject_Hierarchy();
    ~CProject_Hierarchy() override;

    // The project whose hierarchy holds this node: the root when its class name is exactly "CProject".
    std::shared_ptr<CProject> GetProject() const override;

    virtual bool IsCEOnly() const { return m_ceOnly; }
    virtual void OnEnter(const std::shared_ptr<CHierarchyObject>&) {}
    virtual bool IsCutSceneLike() const { return false; }
    virtual bool UsesOwnResGroup() const { return false; }
    virtual bool IsNoResGroup() const { return m_noResGroup; }
    virtual bool IsMainMenu() const { return m_isMainMenu; }
    virtual const std::string& GetFileName() const { return m_fileName; }
    virtual bool IsInGameMenuAllowed() const { return true; }
    // Whether a round of this node under way holds the progress save: it is saved by its win or by the
    // switch that leaves it, since a save in its middle keeps what nothing finishes after a load. (A
    // hidden-object round is kept as it stands, its finds and its list, as a place is.)
    virtual bool HoldsTheSave() const { return false; }

    bool IsForceNoBack() const { return m_forceNoBack; }
    const std::string& GetCheat() const { return m_cheat; }
    // "Custom ZoomScene" resolved; empty when unset or gone.
    std::shared_ptr<CHierarchyObject> GetCustomZoomScene() const;

    std::string m_fileName;
    reference_ptr<CHierarchyObject> m_target;
    // The zoom scene lives in the game folder above this one: the reference holds any object, and
    // GetCustomZoomScene answers it only when it is a zoom scene (IProjectZoomScene).
    reference_ptr<CHierarchyObject> m_customZoomScene;
    std::string m_cheat;
    bool m_forceNoBack = false;
    bool m_isMainMenu = false;
    bool m_noResGroup = false;
    bool m_ceOnly = false;
};

class CProject_Location : public CProject_Hierarchy {
    TOVIK_CLASS(CProject_Location, CProject_Hierarchy)
public:
    CProject_Location();
    ~CProject_Location() override;
    bool IsInGameMenuAllowed() const override { return (GetObjectWord() & kDisableInGameMenu) == 0; }
    std::shared_ptr<CHierarchyObject> GetZoomRoot() const;

    reference_ptr<CHierarchyObject> m_zoomRoot;
};

class CProject_Zoom : public CProject_Hierarchy {
    TOVIK_CLASS(CProject_Zoom, CProject_Hierarchy)
public:
    CProject_Zoom();
    ~CProject_Zoom() override;
    bool UsesOwnResGroup() const override { return m_useOwnResGroup; }

    bool m_useOwnResGroup = false;
};

class CProject_Dialogs : public CProject_Hierarchy {
    TOVIK_CLASS(CProject_Dialogs, CProject_Hierarchy)
public:
    CProject_Dialogs();
    ~CProject_Dialogs() override;

    int m_contentType = 0;
};

class CProject_CutScene : public CProject_Hierarchy {
    TOVIK_CLASS(CProject_CutScene, CProject_Hierarchy)
public:
    CProject_CutScene();
    ~CProject_CutScene() override;
    bool HoldsTheSave() const override { return true; }
};

class CProject_GameContent;

// The cut-scene map shown while a content part loads or saves: entering it wires the project's frame event
// to the part's job poll, its progress bar follows the job, and "OnJobCompleted" fires when the job ends.
// (job_nodes.cpp)
class CProject_CutSceneWorkingThread : public CProject_CutScene {
    TOVIK_CLASS(CProject_CutSceneWorkingThread, CProject_CutScene)
public:
    static constexpr int kLoadJob = 0;
    static constexpr int kSaveJob = 1;

    CProject_CutSceneWorkingThread();
    ~CProject_CutSceneWorkingThread() override;
    void OnEnter(const std::shared_ptr<CHierarchyObject>& content) override;
    void Update(float dt) override;
    void NotifyJobCompleted(const SEventCallInfo& info);
    // The screen of a load or a save plays no round of the player's.
    bool HoldsTheSave() const override { return false; }

    int m_jobType = kLoadJob;
    reference_ptr<CProject_GameContent> m_content;
    reference_ptr<CBaseProgressBar> m_progressBar;
};

// A map whose content is grafted under an object of a running scene: the file is read on the I/O manager's
// loader thread and its root's children are moved under the requesting object, then "OnLoad" fires.
// (job_nodes.cpp)
class CProject_CustomMap : public CProject_Hierarchy {
    TOVIK_CLASS(CProject_CustomMap, CProject_Hierarchy)
public:
    static constexpr int kIdle = 0;
    static constexpr int kLoadRequested = 1;
    static constexpr int kLoading = 2;

    CProject_CustomMap();
    ~CProject_CustomMap() override;
    bool RequestLoad(const std::shared_ptr<CHierarchyObject>& target,
                     const std::shared_ptr<CHierarchy>& hierarchy);
    void Update(float dt) override;
    int GetLoadState() const { return m_state; }

private:
    std::shared_ptr<CHierarchy> m_loadedMap;
    std::weak_ptr<CHierarchy> m_targetHierarchy;
    std::weak_ptr<CHierarchyObject> m_targetObject;
    int m_state = kIdle;
};

class CProject_StrategyGuide : public CProject_CutScene {
    TOVIK_CLASS(CProject_StrategyGuide, CProject_CutScene)
public:
    CProject_StrategyGuide();
    ~CProject_StrategyGuide() override;
    bool IsCutSceneLike() const override { return true; }
    // The guide is read, not played: it holds no save.
    bool HoldsTheSave() const override { return false; }
    // The first entry builds the guide's zoom groups in its map and opens its zoom scene.
    void OnEnter(const std::shared_ptr<CHierarchyObject>& content) override;
    // A zoom group in the map for each child zoom node that names a map file, its map read under it and
    // the first pop-up down its chain of first children hidden.
    void BuildZoomGroups(const std::shared_ptr<CHierarchy>& map);
    // Content-independent: entering it keeps the current content part.
    bool m_opened = false;
};

class CProject_MiniGame : public CProject_Hierarchy {
    TOVIK_CLASS(CProject_MiniGame, CProject_Hierarchy)
public:
    CProject_MiniGame();
    ~CProject_MiniGame() override;
    bool HoldsTheSave() const override { return true; }
};

// The node kinds without fields or behaviour of their own.
#define TOVIK_PLAIN_PROJECT_NODE(Name, Base)                                                                 \
    class Name : public Base {                                                                               \
        TOVIK_CLASS(Name, Base)                                                                              \
    public:                                                                                                  \
        Name();                                                                                              \
        ~Name() override;                                                                                    \
    };

TOVIK_PLAIN_PROJECT_NODE(CProject_HOGame, CProject_Hierarchy)
TOVIK_PLAIN_PROJECT_NODE(CProject_Items, CProject_Hierarchy)
TOVIK_PLAIN_PROJECT_NODE(CProject_Diary, CProject_Hierarchy)
TOVIK_PLAIN_PROJECT_NODE(CProject_HUD, CProject_Hierarchy)
TOVIK_PLAIN_PROJECT_NODE(CProject_InGameMenu, CProject_Hierarchy)
TOVIK_PLAIN_PROJECT_NODE(CProject_Templates, CProject_Hierarchy)
TOVIK_PLAIN_PROJECT_NODE(CProject_StartupMap, CProject_Hierarchy)

#undef TOVIK_PLAIN_PROJECT_NODE

// A node that groups other nodes.
class CProject_Group : public CHierarchyObject {
    TOVIK_CLASS(CProject_Group, CHierarchyObject)
public:
    CProject_Group();
    ~CProject_Group() override;
    bool IsCEOnly() const { return m_ceOnly; }

    bool m_ceOnly = false;
};

// A content part (0 standard game, 1 collector's content, 2 extras): the group whose maps are loaded and
// saved together, into the current profile's save slot of the part; its load and save jobs run on worker
// tasks polled from the frame, and its clock counts the time played in it. (game_content.cpp)
class CProject_GameContent : public CProject_Group {
    TOVIK_CLASS(CProject_GameContent, CProject_Group)
public:
    using HierarchyTable = std::map<CProject_Hierarchy*, SProjectHierarchyEntry>;
    // The content type of the extras part (its boards of the Puzzles page), which asks no save of its
    // progress but its won games and boards left.
    static constexpr int kExtrasContentType = 2;

    CProject_GameContent();
    ~CProject_GameContent() override;

    int GetContentType() const { return m_contentType; }
    bool IsSaveDisabled() const { return m_saveDisabled; }

    // Fills the table of the part's maps (start-up job).
    void PrepareHierarchyTable();
    // Reads the part's maps, fresh or from the current profile's save slot; the first map node holding a
    // "HUDScene" (empty when none). A second call returns it again without touching the maps. A copy of the
    // slot that does not load (damaged, or a map of it missing or unreadable: another version's slot, or
    // one copied from another profile) is refused as a whole and renamed aside, and the load goes on from
    // the backup, else fresh as a new game.
    std::shared_ptr<CProject_Hierarchy> Load(bool fromSave);
    // Where a save goes: the profile folder, the save and backup names, and whether a backup is kept.
    struct SSaveSlot {
        std::string folder;
        std::string saveName;
        std::string backupName;
        bool backups = true;
    };
    // A file of the save pack: its name in the pack and its bytes.
    using SSaveEntry = SPackFileBytes;
    // The name in the pack of the copy of the player's achievements a save carries.
    static constexpr const char* kAchievementsEntry = "achievements.xml";
    // Whether a save writes the pack: not for a finished part, one marked "Save Disabled", nor while the
    // project's saving is off ("USE_SAVE" 0).
    bool IsPackSaved() const;
    // The current profile's slot; false (logged) when there is none or its folder cannot be made.
    bool ResolveSaveSlot(SSaveSlot& slot) const;
    // The maps of the save as bytes, each under its name in the pack, taken on the calling thread; false
    // (logged) when one cannot be written.
    bool CollectSaveEntries(const SSaveSlot& slot, std::vector<SSaveEntry>& entries);
    // The pack written from the entries' bytes on any thread (it touches only files): a temporary file that
    // replaces the slot only when whole. Every other use of the slot (a save, a load, the unload, the end
    // of the story) waits for the game's save job first.
    bool WriteSaveEntries(const SSaveSlot& slot, const std::vector<SSaveEntry>& entries) const;
    // Stores the played time in the current profile (before the profiles are written with a save).
    void StorePlayedTime();
    void Unload();
    // Reads the part's separate HUD map from the HUD file path.
    void AttachHudScene();
    void Update(float dt) override;

    // The job polls, connected to the project's "UpdateWorkingThread" by a cut-scene worker.
    void PollAsyncLoading();
    void PollAsyncSaving();
    // Waits for a running load job and for the game's save job.
    void WaitForJobs();
    // Waits for a running load job only: a save still on its job writes from the bytes it took.
    void WaitForLoadJob();
    bool IsJobRunning() const;

    std::shared_ptr<CHierarchy> GetMapFor(const std::shared_ptr<CProject_Hierarchy>& node) const;
    std::shared_ptr<CHierarchy> FindRegistryHierarchy(const std::shared_ptr<CProject_Hierarchy>& node) const
    {
        return GetMapFor(node);
    }
    const HierarchyTable& GetHierarchyTable() const { return m_table; }
    // The file name of a map of the part; empty when the map is not one of them.
    std::string FindMapFileName(const std::shared_ptr<CHierarchy>& map) const;

    // The story has ended. A pack still being written is not waited for: the end's unit, which removes the
    // slot, is handed to the save's job behind it, so that the removal is the last word.
    void MarkFinished();
    bool IsFinished() const { return m_finished; }
    bool IsLoaded() const { return m_loaded; }
    // The last load read the part back from a copy of the save slot.
    bool IsRestored() const { return m_restored; }
    float GetLoadProgress() const { return m_loadProgress.load(); }
    uint32_t GetPlayedTime() const { return m_playedTime; }
    void SetClockStopped(bool stopped) { m_clockStopped = stopped; }
    void ResetPlayedTime();
    std::shared_ptr<CHierarchyObject> GetKeptNode() const { return m_keptNode.lock(); }
    void ReleaseHierarchy();
    std::shared_ptr<CHierarchy> GetHudMap() const { return m_hudMap; }
    std::shared_ptr<CHierarchyObject> GetHudScene() const { return m_hudScene.lock(); }
    const std::string& GetHudFileName() const { return m_hudFileName; }

    // The shared objects of the part's maps (HUD scene and zoom groups).
    void RestoreSharedObjects(const std::shared_ptr<CProject_Hierarchy>& node);
    void BuildZoomGroups(const std::shared_ptr<CHierarchy>& map,
                         const std::shared_ptr<CProject_Hierarchy>& node, std::vector<std::string>& names);
    void RestoreZoomGroups(const std::shared_ptr<CHierarchy>& map,
                           const std::shared_ptr<CProject_Hierarchy>& node, std::vector<std::string>& names);
    std::shared_ptr<CHierarchyObject> FindZoomGroup(const std::string& fileName) const;

    // The millisecond tick count the played-time clock reads (a steady clock from the first reading);
    // an empty function puts it back.
    static void SetMillisecondClock(std::function<uint32_t()> clock);

    int m_contentType = 0;
    bool m_saveDisabled = false;

private:
    struct SLoadResult;
    bool BeginLoad(bool fromSave, SLoadResult& result);
    void LoadMaps(SLoadResult& result);
    std::shared_ptr<CProject_Hierarchy> EndLoad(SLoadResult& result);
    void ReadHudMap(const std::string& path, SLoadResult& result) const;
    // Mounts the first copy of the slot from result.copy on that passes its check; sets aside the others.
    void MountSaveCopy(SLoadResult& result);
    // After the maps' load: when it refused the mounted copy, sets the copy aside and readies the result
    // for the next copy (or a fresh load); false when nothing was refused.
    bool RefuseLoadedCopy(SLoadResult& result);
    // Waits for the save of the game being written on its job, if one is.
    void JoinBackgroundSave();
    void FinishJob(const char* poll);

    uint32_t m_playedTime = 0;
    uint32_t m_clockMark = 0;
    bool m_clockStopped = false;
    HierarchyTable m_table;
    bool m_lookForHudScene = true;
    std::shared_ptr<CProject_Hierarchy> m_firstMapNode;
    bool m_loaded = false;
    bool m_restored = false;
    bool m_finished = false;
    // A refused copy of the slot could not be set aside: the part is not saved over it until the next load.
    bool m_slotKept = false;
    std::string m_hudFileName;
    std::string m_hudFilePath;
    std::weak_ptr<CHierarchyObject> m_hudScene;
    std::shared_ptr<CProject_Hierarchy> m_hudNode;
    std::shared_ptr<IAsyncTask> m_loadTask;
    std::unique_ptr<SLoadResult> m_pendingLoad;
    std::atomic<float> m_loadProgress{0.0f};
    std::shared_ptr<CHierarchy> m_hudMap;
    std::map<std::string, std::weak_ptr<CHierarchyObject>> m_zoomGroups;
    std::weak_ptr<CHierarchyObject> m_keptNode;
    std::shared_ptr<CHierarchy> m_ownHierarchy;
};

// The first object of that name at or below the object (or in the map), depth first; empty when none.
std::shared_ptr<CHierarchyObject> FindNamedObject(const std::shared_ptr<CHierarchyObject>& object,
                                                  const std::string& name);
std::shared_ptr<CHierarchyObject> FindNamedObject(const std::shared_ptr<CHierarchy>& map,
                                                  const std::string& name);

// Appends every "CZoomContent" at or below the object to the list, depth first.
void CollectZoomContents(const std::shared_ptr<CHierarchyObject>& object,
                         std::vector<std::shared_ptr<CHierarchyObject>>& out);

} // namespace Tovik
