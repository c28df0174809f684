// CProject's saving and shutdown: the settle loop that plays queued switches through before a save, the
// project's side of the save (CSave writes it; the project is its host, answering what holds a save and
// handing it the maps of the unit), unloading the content part, the shared HUD scene of a
// content part's maps, the save names and binary twins, and the shutdown that waits for running jobs.
#include "project/project.h"

#include "audio/sound_manager.h"
#include "core/async_task.h"
#include "core/zull.h"
#include "hierarchy/hierarchy.h"
#include "hierarchy/hierarchy_lists.h"
#include "hierarchy/io_manager.h"
#include "input/input_service.h"
#include "logic/logic_game.h"
#include "project/achievements.h"
#include "project/game_event_codes.h"
#include "project/profile_services.h"
#include "project/project_hints.h"
#include "project/project_nodes.h"
#include "project/save.h"
#include "reflection/trigger.h"
#include "reflection/type_info.h"
#include "scenario/hierarchy_switcher.h"

namespace Tovik {

namespace {

bool HasClassName(const std::shared_ptr<CHierarchyObject>& node, const char* name)
{
    return node && node->GetClassName() == name;
}

} // namespace

std::string CProject::GetSaveName(int contentType, bool backup) const
{
    IProjectProfiles& profiles = GetProjectProfiles();
    // A game that asks its players' names never has a profile made behind the player's back: with no
    // player chosen there is no slot, and the save is refused (logged) rather than kept under a name
    // nobody gave.
    if (m_asksPlayerNames && !profiles.HasCurrentProfile())
        return std::string();
    return profiles.SaveName(contentType, backup);
}

std::string CProject::GetDeviceFileName(const std::string& name)
{
    const std::string twin = CHierarchy::GetBinaryMapName(name);
    return twin.empty() ? name : twin;
}

void CProject::ListZoomNames(const std::shared_ptr<CProject_Hierarchy>& node,
                             std::vector<std::pair<std::string, std::string>>& out)
{
    if (!node || !(node->IsKindOf(CProject_Location::GetStaticClass()) ||
                   node->IsKindOf(CProject_MiniGame::GetStaticClass())))
        return;
    for (unsigned i = 0; i < node->GetChildCount(); ++i) {
        const HierarchyObjectPtr& child = node->GetChildObject(i);
        if (!HasClassName(child, "CProject_Zoom"))
            continue;
        const std::string& file = std::static_pointer_cast<CProject_Hierarchy>(child)->GetFileName();
        if (!file.empty())
            out.emplace_back(child->GetName(), file);
    }
}

void CProject::UnloadGameContent()
{
    if (!m_contentLoaded)
        return;
    if (m_currentContent)
        m_currentContent->Unload();
    // The active-widgets filter keeps no mode value, so its reset to mode 0 has nothing to set.
    m_currentContent.reset();
    m_contentLoaded = false;
}

// ---- the HUD of a content part
// ------------------------------------------------------------------------------

void CProject::AttachHud(bool create, bool restore)
{
    std::shared_ptr<CHierarchyObject> hud = m_currentContent ? m_currentContent->GetHudScene() : nullptr;
    if (hud && m_activeMap && m_activeMap->HasRoot()) {
        std::shared_ptr<CHierarchy> from = hud->GetOwner();
        if (from != m_activeMap && from) {
            from->Reparent(hud, m_activeMap->GetRoot(), false);
            if (HierarchyObjectPtr top = FindNamedObject(m_activeMap, "TopScene2D"))
                while (top->MoveDown()) {
                }
        }
        if (restore)
            RestoreHudVisibility();
    } else if (m_activeMap && create && m_currentContent) {
        m_currentContent->AttachHudScene();
        AttachHud(false, restore);
    }
}

void CProject::RestoreHudVisibility()
{
    if (m_currentContent && m_currentContent == FindGameContentAncestor(m_currentNode))
        m_currentContent->RestoreSharedObjects(m_currentNode);
}

// ---- saving
// -------------------------------------------------------------------------------------------------

void CProject::SaveGame(bool skipSettle, bool)
{
    const bool finished = m_currentContent && m_currentContent->IsFinished();
    if (m_activeMap && !skipSettle && !finished) {
        // Settle: the switches already queued are played through, so that the save shows the place where
        // the player ends up.
        m_activeMap->FinishAllFlights(3);
        m_activeMap->Deactivate();
        m_activeMap->FinishAllFlights(5);
        m_activeMap->ReleaseGraphics();
        SSwitchRequest local;
        local.target = m_switchRequest.target;
        local.requester = m_switchRequest.requester;
        bool go = local.requester.lock() && local.target && IsInsideGameContent(local.target);
        if (!go)
            go = PickActivatedSwitcher(local, true);
        while (go) {
            const std::string kind = m_currentNode ? m_currentNode->GetClassName() : std::string();
            const bool playable =
                kind == "CProject_CutScene" || kind == "CProject_HOGame" || kind == "CProject_MiniGame";
            const bool locationToCutScene =
                kind == "CProject_Location" && HasClassName(local.target, "CProject_CutScene");
            if (!playable && !locationToCutScene && local.zoom == 0)
                break;
            const bool reset = local.target && IsInsideGameContent(local.target) &&
                               !local.target->GetCustomZoomScene() &&
                               !HasClassName(local.target, "CProject_CutScene");
            HideZoomScene(reset);
            m_currentNode = local.target;
            if (m_currentNode && !m_currentNode->GetFileName().empty())
                m_activeMap = GetMapFor(m_currentNode);
            m_switchers.clear();
            SuspendSwitchers();
            if (!HasClassName(m_currentNode, "CProject_CutScene"))
                AttachHud(true, true);
            PlayTransition(0, m_currentNode);
            if (m_activeMap) {
                m_activeMap->Activate();
                m_activeMap->FinishAllFlights(3);
                m_activeMap->Deactivate();
                m_activeMap->FinishAllFlights(5);
            }
            go = PickActivatedSwitcher(local, true);
        }
    }
    FadeOutSoundsForSave();
    WriteSave();
}

void CProject::FadeOutSoundsForSave()
{
    if (std::shared_ptr<CSoundManager> sounds = CSoundManager::GetInstance())
        sounds->FadeOutAllSounds();
}

void CProject::WriteSave(bool)
{
    m_save->Write();
}

IProgressSave& CProject::GetProgressSave()
{
    return *m_save;
}

void CProject::WaitForSaveJob()
{
    m_save->WaitForJob();
}

bool CProject::IsSaveJobRunning() const
{
    return m_save->IsJobRunning();
}

bool CProject::IsSavePending() const
{
    return m_save->IsPending();
}

bool CProject::IsStorySaveDue() const
{
    return m_save->IsStoryDue();
}

bool CProject::IsSwitchQueued()
{
    // The way back to the menu asked for by the game's end is not counted: that switch writes no save.
    if (m_switching || m_switchRequest.target || m_jumpTarget.Lock())
        return true;
    for (const auto& weak : m_switchers)
        if (std::shared_ptr<CHierarchySwitcher> switcher = weak.lock())
            if (switcher->IsAlive() && switcher->IsActive())
                return true;
    return false;
}

// ---- the save's host
// ----------------------------------------------------------------------------------------

bool CProject::IsInStory() const
{
    return m_currentNode && IsInsideGameContent(m_currentNode);
}

bool CProject::IsProgressSaveHeld() const
{
    // A dialog open over the place holds nothing up: the save takes the place as it stands under it. An item
    // game under way in the place (glowworms caught into a jar) is kept as it stands, each catch a step, as
    // a hidden-object round's finds are.
    ILogicItems* items = LogicItems();
    if (items && !items->HandAllowsFollower())
        return true;
    return m_currentNode && m_currentNode->HoldsTheSave();
}

bool CProject::IsSaveHeldByFlight(bool progress) const
{
    const int query = kFastForwardFlightsPass | CHierarchy::kSaveInPlaceQuery |
                      (progress ? CHierarchy::kProgressSaveQuery : 0);
    std::shared_ptr<CHierarchy> map = GetActiveMap();
    return map && map->FindObjectInFlight(query);
}

bool CProject::CollectPartMaps(const std::shared_ptr<CProject_GameContent>& content,
                               const CProject_GameContent::SSaveSlot& slot,
                               std::vector<CProject_GameContent::SSaveEntry>& entries)
{
    // The cursor object belongs to the running game, not to the player's: it leaves the active map while
    // the maps are taken, or every resume would add one more to the saved map.
    std::shared_ptr<CHierarchy> map = GetActiveMap();
    const bool cursorShown = HasCursorObject();
    if (cursorShown)
        ReleaseCursorObject(map);
    const bool taken = content->CollectSaveEntries(slot, entries);
    if (cursorShown && map)
        AttachCursorObject(map);
    return taken;
}

void CProject::SaveState()
{
    // The save writes the profiles with the story; outside the story they are written alone.
    if (m_currentNode && IsInsideGameContent(m_currentNode))
        SaveGame(false, false);
    else if (!m_hierarchyTable.empty())
        GetProjectProfiles().SaveProfiles();
}

// ---- shutdown
// -----------------------------------------------------------------------------------------------

void CProject::Shutdown(bool)
{
    // The game's end answers no dialog: what stands open closes before anything is written, so that what it
    // shows unconfirmed is put back first.
    if (m_activeMap)
        m_activeMap->DismissDialogs();
    IZull* engine = GetEngine();
    if (auto input = engine ? engine->GetInput() : nullptr)
        input->Reset(false);
    if (m_startupTask) {
        m_startupTask->Wait();
        m_startupTask.reset();
    }
    for (const auto& weak : m_contentParts)
        if (auto content = weak.lock())
            content->WaitForJobs();

    const bool inContent = m_currentNode && IsInsideGameContent(m_currentNode);
    if (inContent)
        m_currentNode->ReportGameEvent(kGameEventCategoryLevel, kGameEventLeave, m_currentNode, -1.0f);
    // The save writes the profiles with the story; without one they are written alone.
    bool saved = false;
    if (inContent && !m_savesDisabled) {
        saved = true;
        SaveGame(false, false);
        if (m_currentContent)
            m_currentContent->Unload();
    } else if (m_currentNode && !inContent && m_contentLoaded) {
        if (auto jobs = GetTrigger(std::string_view("UpdateWorkingThread")))
            while (jobs->GetConnectionCount() > 0)
                jobs->RemoveConnection(0);
        if (auto io = engine ? engine->GetIOManager() : nullptr)
            io->WaitUntilIdle();
        saved = true;
        SaveGame(true, false);
        if (m_currentContent)
            m_currentContent->Unload();
    } else if (m_savesDisabled && m_contentLoaded && m_currentContent) {
        m_currentContent->Unload();
    }
    m_save->WaitForJob();
    m_currentContent.reset();
    m_contentLoaded = false;
    m_currentNode.reset();
    if (!saved && !m_hierarchyTable.empty())
        GetProjectProfiles().SaveProfiles();
    // The quit's write is the last try of a save that failed: the player is told when it fails too.
    m_save->FinishAtQuit();

    if (m_activeMap) {
        m_activeMap->Deactivate();
        m_activeMap->ReleaseGraphics();
    }
    ReleaseCursorObject(m_activeMap);
    m_switchers.clear();
    for (auto& [node, entry] : m_hierarchyTable)
        if (entry.map)
            entry.map->Shutdown();
    m_hierarchyTable.clear();
    if (m_activeMap)
        m_activeMap->Shutdown();
    m_activeMap.reset();
    m_dialogsByContentType.clear();
    m_asksPlayerNames = false;
    m_templatesMap.reset();
    m_templatesNode.reset();
    m_previousLocation.reset();
    m_backTarget.reset();
    m_switchRequest = SSwitchRequest{};
    // The project's own hierarchy goes last; the caller's pointer keeps the project object itself.
    if (auto own = std::move(m_ownHierarchy))
        own->Shutdown();
}

} // namespace Tovik
