// The project layer's answers to the folders below it (faders offering themselves to their project) and
// the loading of a project file into its own hierarchy.
#include "project/project_loader.h"

#include "audio/music_manager.h"
#include "core/engine_instance.h"
#include "core/name_tables.h"
#include "core/zull.h"
#include "filesystem/file_system.h"
#include "hierarchy/hierarchy.h"
#include "hierarchy/hierarchy_lists.h"
#include "hierarchy/hierarchy_services.h"
#include "logic/logic_project.h"
#include "platform/host.h"
#include "project/achievements.h"
#include "project/mechanics_sounds.h"
#include "project/project.h"
#include "project/project_developer.h"
#include "project/project_nodes.h"
#include "project/project_settings_nodes.h"
#include "scenario/hierarchy_switcher.h"
#include "scenario/scenario.h"

namespace Tovik {

namespace {

// Walks from the fader to its hierarchy and on to that hierarchy's project. Any missing link ends
// the walk with null, so a caller needs just one test.
std::shared_ptr<CProject> ProjectOf(const std::shared_ptr<CFaderScenario>& fader)
{
    std::shared_ptr<CHierarchy> owner = fader ? fader->GetOwner() : nullptr;
    return owner ? owner->GetProject() : nullptr;
}

// A fader offered to, and withdrawn from, the project of its hierarchy.
class CFaderProjectView : public IFaderProject {
public:
    // The project files the fader in a cell chosen by its direction and type, so a later fader
    // with the same pair takes the place of the earlier one. A fader whose map has no project is
    // passed over.
    void RegisterFader(const std::shared_ptr<CFaderScenario>& fader) override
    {
        if (auto project = ProjectOf(fader))
            project->RegisterFader(fader);
    }
    // The project is found through the fader's owner, so a fader must be withdrawn while it still
    // belongs to its hierarchy. The project empties the cell only if it still holds this same
    // fader, so a late withdrawal does not remove a newer one.
    void UnregisterFader(const std::shared_ptr<CFaderScenario>& fader) override
    {
        if (auto project = ProjectOf(fader))
            project->UnregisterFader(fader);
    }
};

// The project as actions and conditions see it.
class CLogicProjectView : public ILogicProject {
public:
    // The project must not be null: the methods below call through it without a test. The lookup
    // in InstallProjectServices makes a view only once it has found a project.
    explicit CLogicProjectView(std::shared_ptr<CProject> project) : m_project(std::move(project)) {}

    int GetGameContentType() const override { return m_project->GetGameContentType(); }
    int GetCurrentSceneType() const override { return m_project->GetCurrentSceneType(); }
    std::shared_ptr<CHierarchyObject> GetCurrentMapNode() const override
    {
        return m_project->GetCurrentNode();
    }
    std::shared_ptr<CHierarchy> GetActiveMap() const override { return m_project->GetActiveMap(); }
    std::shared_ptr<CHierarchy> GetNodeHierarchy(const std::shared_ptr<CHierarchyObject>& node) const override
    {
        return m_project->GetNodeHierarchy(CastByClassDescriptor<CProject_Hierarchy>(node));
    }
    bool IsOpenedFromMainMenu() const override { return m_project->IsOpenedFromMainMenu(); }
    bool IsCE() const override { return m_project->IsCE(); }
    bool IsGamePaused() const override { return m_project->IsGamePaused(); }
    bool IsFastForwarding() const override { return m_project->IsFastForwarding(); }
    // The project's call gives no result here, so true tells only that the request was handed
    // over, not that the stop target was reached.
    bool FastForwardUntil(const std::shared_ptr<CHierarchyObject>& stopTarget, bool withResources) override
    {
        m_project->FastForwardUntil(stopTarget, withResources);
        return true;
    }
    // The duration is that of the fader registered for this direction and kind, or 0.5 without
    // one. Kind 3, for example, lies outside the fader table, finds no fader and gives 0.5.
    float GetFaderDuration(int direction, int kind) const override
    {
        return m_project->GetFadeDuration(direction, kind);
    }
    int GetSceneWidth() const override { return m_project->GetSceneWidth(); }
    void RequestSave() override { m_project->RequestSave(); }
    void ReturnToMainMenuNow() override { m_project->ForceMainMenu(); }
    void QuitGame() override { m_project->QuitGame(); }
    std::shared_ptr<const SGameObjects> GetObjectsOfEveryMap() override
    {
        return m_project->GetObjectsOfEveryMap();
    }
    // The one method here that does not go through m_project: the host belongs to the engine.
    // Without an engine or a host the notification is dropped. Calls are passed on one for one and
    // not counted, so nested cut-scenes would reach the host as nested starts and ends.
    void NotifyHostCutscene(bool started) override
    {
        IZull* engine = GetEngine();
        IHost* host = engine ? engine->GetHost() : nullptr;
        if (!host)
            return;
        if (started)
            host->OnCutsceneStart();
        else
            host->OnCutsceneEnd();
    }

private:
    // A strong reference: whoever stores a view keeps the project alive with it.
    std::shared_ptr<CProject> m_project;
};

// The same walk as ProjectOf, for callers that hold the object by reference. It gives null for an
// object outside a hierarchy and for a hierarchy without a project.
std::shared_ptr<CProject> ProjectOfObject(const CHierarchyObject& object)
{
    std::shared_ptr<CHierarchy> owner = object.GetOwner();
    return owner ? owner->GetProject() : nullptr;
}

// What a switcher asks of its project: the map of a node, the fader's duration, the touch effects on
// switchers and the screen size.
class CSwitcherProjectView : public ISwitcherProject {
public:
    // The switcher serves only to find the project; the map returned is the node's, not the one
    // the switcher sits in.
    std::shared_ptr<CHierarchy> GetNodeHierarchy(const CHierarchyObject& switcher,
                                                 const std::shared_ptr<CHierarchyObject>& node) override
    {
        auto project = ProjectOfObject(switcher);
        return project ? project->GetNodeHierarchy(CastByClassDescriptor<CProject_Hierarchy>(node)) : nullptr;
    }
    float GetFaderDuration(const CHierarchyObject& switcher, int direction, int kind) override
    {
        auto project = ProjectOfObject(switcher);
        // This 0.5 equals what CProject::GetFadeDuration gives when no fader is registered, so a
        // switcher without a project keeps the same timing. Change both together.
        return project ? project->GetFadeDuration(direction, kind) : 0.5f;
    }
    bool AreTouchEffectsOnSwitchers(const CHierarchyObject& switcher) override
    {
        auto project = ProjectOfObject(switcher);
        auto settings = project ? project->GetTapSettings() : nullptr;
        // Effects play unless a tap settings node turns them off. A missing project or missing
        // settings counts as on, which matches the default of m_touchEffectsOnSwitchers.
        return !settings || settings->m_touchEffectsOnSwitchers;
    }
    vec2 GetScreenSize(const CHierarchyObject& switcher) override
    {
        auto project = ProjectOfObject(switcher);
        // A zero size stands for "no project", so a caller must test it before dividing by it.
        return project ? project->GetScreenSize() : vec2{0.0f, 0.0f};
    }
};

// What a map asks of its project: the dialog notifications, templates, game events for the achievements
// node, and the mechanics sounds, which go to the project's published table whatever the map, unless the
// map's project fast-forwards.
class CHierarchyProjectView : public IHierarchyProject {
public:
    void DialogOpened(const std::shared_ptr<CHierarchy>& map, bool stackWasEmpty) override
    {
        if (auto project = map ? map->GetProject() : nullptr)
            project->OnDialogPushed(stackWasEmpty);
    }
    void DialogStackChanged(const std::shared_ptr<CHierarchy>& map, bool stackIsEmpty) override
    {
        if (auto project = map ? map->GetProject() : nullptr)
            project->OnDialogHidden(stackIsEmpty);
    }
    std::shared_ptr<CHierarchyObject> FindTemplate(const std::shared_ptr<CHierarchy>& map,
                                                   const std::string& name, int contentKind) override
    {
        auto project = map ? map->GetProject() : nullptr;
        return project ? project->FindTemplate(name, contentKind) : nullptr;
    }
    void ReportGameEvent(const std::shared_ptr<CHierarchy>& map, const SGameEventReport& report) override
    {
        auto project = map ? map->GetProject() : nullptr;
        auto achievements = project ? project->GetAchievements() : nullptr;
        // A report is dropped when its map has no project or the project has no achievements node;
        // it is not kept for later.
        if (!achievements)
            return;
        SGameEvent event(report.code, report.param, report.category, report.object);
        // The delay is read only for a timed report, where it goes into a second event built from
        // the first. An untimed report may therefore leave the field at any value.
        achievements->OnGameEvent(report.timed ? SGameEvent(event, report.delay) : event);
    }
    void RegisterMechanicsSound(const std::shared_ptr<CHierarchy>&, const std::string& cue) override
    {
        // The namespace must be spelled out: inside the class the bare name finds this method,
        // which hides the free function.
        Tovik::RegisterMechanicsSound(cue);
    }
    bool PlayMechanicsSound(const std::shared_ptr<CHierarchy>&, const std::string& cue) override
    {
        return Tovik::PlayMechanicsSound(cue);
    }
    bool IsFastForwarding(const std::shared_ptr<CHierarchy>& map) override
    {
        std::shared_ptr<CProject> project = map ? map->GetProject() : nullptr;
        // A missing map or project counts as not fast-forwarding.
        return project && project->IsFastForwarding();
    }
};

// The developer commands' view of the player profiles, through the profile manager.
class CDeveloperProfileView : public IDeveloperProfile {
public:
    // Without the qualifier the method would call itself without end.
    bool IsCheatProfileActive() override { return Tovik::IsCheatProfileActive(); }
    bool AreHotkeysBlocked() override
    {
        auto manager = CProfileManager::GetInstance();
        // Without a profile manager the hotkeys count as not blocked.
        return manager && manager->AreDeveloperHotkeysBlocked();
    }
};

// Whether the game of an object's project is paused, for the music that follows the cutscenes.
class CMusicProjectView : public IMusicProject {
public:
    bool IsGamePaused(const CHierarchyObject& object) override
    {
        auto project = ProjectOfObject(object);
        // An object outside a project counts as not paused.
        return project && project->IsGamePaused();
    }
};

} // namespace

// The views installed as shared objects hold no project and look it up again on each call from the
// fader, map or object they are given. One installation thus also serves projects that are loaded
// afterwards.
void InstallProjectServices()
{
    // The logic view is the exception: it is bound to one project, so each lookup makes a new one.
    // An object without a project gets null, which the caller must expect.
    SetLogicProjectLookup([](const CHierarchyObject& object) -> std::shared_ptr<ILogicProject> {
        auto project = ProjectOfObject(object);
        return project ? std::make_shared<CLogicProjectView>(project) : nullptr;
    });
    InstallSwitcherProject(std::make_shared<CSwitcherProjectView>());
    InstallHierarchyProject(std::make_shared<CHierarchyProjectView>());
    InstallDeveloperProfile(std::make_shared<CDeveloperProfileView>());
    InstallFaderProject(std::make_shared<CFaderProjectView>());

    InstallMusicProject(std::make_shared<CMusicProjectView>());
}

// Reads the project file into a new hierarchy and accepts it only if the root is the one project
// in it. Each failed check returns null, so the caller needs no other error test.
std::shared_ptr<CProject> LoadProject(IZull& engine, const std::string& name, int scope, bool option)
{
    std::shared_ptr<CHierarchy> hierarchy = engine.CreateHierarchy(option);
    if (!hierarchy)
        return nullptr;
    // Set before the load, so that the scope is already in place while the file's objects are
    // read.
    hierarchy->SetGuidScope(scope);
    // Project names end in "project": the binary twin replaces those seven characters by "binproj".
    std::string binary = name.size() >= 7 ? name.substr(0, name.size() - 7) + "binproj" : name;
    // "game.project" has 12 characters: the first 5, "game.", are kept and the twin is
    // "game.binproj". Only the length is tested, not the ending, so the name passed in must really
    // end in "project".
    auto files = engine.GetFileSystem();
    // The length is tested again because a shorter name is its own "binary" name; without the test
    // an existing text file would be read as binary. Without a file system the text form is
    // loaded.
    if (files && name.size() >= 7 && files->FileExists(binary))
        hierarchy->LoadBinaryFile(binary, true);
    else
        hierarchy->Load(name, true);
    // The load calls' results are not used; a failed load shows here as a hierarchy without a
    // root.
    if (!hierarchy->HasRoot())
        return nullptr;
    HierarchyObjectPtr root = hierarchy->GetRoot();
    // The static cast further down relies on this class test.
    if (!root || !root->IsKindOf(CProject::GetStaticClass()))
        return nullptr;
    // The root is itself a project, so a count of 1 means that no second project is nested below
    // it.
    auto all = hierarchy->CollectObjectsOfClass(CProject::GetStaticClass());
    if (!all || all->Count() != 1)
        return nullptr;
    auto project = std::static_pointer_cast<CProject>(root);
    project->SetGuidScope(scope);
    // The root holds its hierarchy only weakly; the project keeps it until its shutdown.
    project->KeepOwnHierarchy(hierarchy);
    return project;
}

} // namespace Tovik
