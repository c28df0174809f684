// CProject's map switching: the switch itself ("DoSwitchMap"), the fades around it, the switchers of the
// active map, back targets and reloaded worker maps; and the keys the project answers for the whole game.
#include "project/game_event_codes.h"
#include "project/project.h"

#include "core/platform_services.h"
#include "core/string_utils.h"
#include "core/zull.h"
#include "gfx/gfx_renderer.h"
#include "hierarchy/console.h"
#include "hierarchy/hierarchy.h"
#include "hierarchy/hierarchy_lists.h"
#include "input/input_service.h"
#include "platform/host.h"
#include "project/project_back_key.h"
#include "project/project_dialog.h"
#include "project/project_diary.h"
#include "project/project_game_map.h"
#include "project/project_nodes.h"
#include "project/project_tutorial.h"
#include "project/project_zoom_scene.h"
#include "project/save.h"
#include "reflection/property.h"
#include "reflection/trigger.h"
#include "reflection/type_info.h"
#include "scenario/hierarchy_switcher.h"
#include "scenario/scenario.h"
#include "widgets/active_widgets_filter.h"
#include "widgets/widget.h"

namespace Tovik {

namespace {

constexpr int kKeyEnter = 19;
constexpr int kKeyEscape = 23;
constexpr int kKeyBack = 132;

bool IsClassNamed(const std::shared_ptr<CProject_Hierarchy>& node, const char* name)
{
    return node && node->GetClassName() == name;
}

// A requester that still lives and is still part of a map.
bool IsInMap(const std::shared_ptr<CHierarchyObject>& object)
{
    return object && object->IsAlive() && object->GetOwner() != nullptr;
}

} // namespace

// ---- the switchers of the active map
// -----------------------------------------------------------------------

void CProject::SuspendSwitchers()
{
    m_switchers.clear();
    if (!m_activeMap)
        return;
    auto found = m_activeMap->FindObjectsOfClass(CHierarchySwitcher::GetStaticClass());
    for (uint32_t i = 0; found && i < found->Count(); ++i) {
        auto switcher = std::static_pointer_cast<CHierarchySwitcher>(found->GetObjectAt(i));
        switcher->SetActiveProperty(false);
        m_switchers.push_back(switcher);
    }
}

bool CProject::PickActivatedSwitcher(SSwitchRequest& request, bool contentCheck)
{
    if (auto jobs = GetTrigger(std::string_view("UpdateWorkingThread")))
        if (jobs->GetConnectionCount() > 0)
            return false;
    for (const auto& weak : m_switchers) {
        std::shared_ptr<CHierarchySwitcher> switcher = weak.lock();
        if (!switcher || !switcher->IsAlive() || !switcher->IsActive())
            continue;
        auto target = CastByClassDescriptor<CProject_Hierarchy>(switcher->GetTarget());
        // A switcher whose request is refused here keeps its "Active" flag, so that its request is taken
        // once the refusal no longer holds; only the picked switcher's request is consumed.
        const bool picked =
            target ? !(contentCheck && !IsInsideGameContent(target)) : switcher->IsExitGameSwitch();
        if (!picked)
            continue;
        request.zoom = switcher->IsActionSwitch() ? 1 : 0;
        switcher->SetActiveProperty(false);
        request.requester = switcher;
        request.target = target;
        request.first.reset();
        return true;
    }
    return false;
}

void CProject::PickBackTarget()
{
    for (const auto& weak : m_switchers) {
        std::shared_ptr<CHierarchySwitcher> switcher = weak.lock();
        if (!switcher || !switcher->IsBackSwitch())
            continue;
        if (auto target = CastByClassDescriptor<CProject_Hierarchy>(switcher->GetTarget())) {
            m_backTarget = target;
            return;
        }
    }
}

void CProject::ApplyBackTarget()
{
    // The back switchers lead to the node the player came from. Without one (the first node entered in a
    // content part), the first back switcher's own target is recorded and handed to the others; a target
    // recorded once must not send the back switchers of every later map to that same node.
    std::shared_ptr<CProject_Hierarchy> target = m_previousLocation;
    if (!target) {
        if (!m_backTarget)
            PickBackTarget();
        target = m_backTarget;
    }
    if (!target || target == m_currentNode)
        return;
    for (const auto& weak : m_switchers)
        if (std::shared_ptr<CHierarchySwitcher> switcher = weak.lock(); switcher && switcher->IsBackSwitch())
            switcher->SetTarget(target);
}

// ---- faders
// -------------------------------------------------------------------------------------------------

// The fader table's cell of a fader's direction and type; null for a direction or type outside the table.
std::weak_ptr<CFaderScenario>* CProject::FaderCell(const CFaderScenario& fader)
{
    const int type = fader.GetFadeType();
    const int direction = fader.GetFadeDirection();
    if (type < 0 || type >= 3 || (direction != 0 && direction != 1))
        return nullptr;
    return &m_faders[size_t(direction)][size_t(type)];
}

void CProject::RegisterFader(const std::shared_ptr<CFaderScenario>& fader)
{
    if (auto* cell = fader ? FaderCell(*fader) : nullptr; cell && cell->lock() != fader)
        *cell = fader;
}

void CProject::UnregisterFader(const std::shared_ptr<CFaderScenario>& fader)
{
    if (auto* cell = fader ? FaderCell(*fader) : nullptr; cell && cell->lock() == fader)
        cell->reset();
}

std::shared_ptr<CFaderScenario> CProject::GetFader(int direction, int type) const
{
    if ((direction != 0 && direction != 1) || type < 0 || type > 2)
        return nullptr;
    return m_faders[size_t(direction)][size_t(type)].lock();
}

float CProject::GetFadeDuration(int direction, int type) const
{
    auto fader = GetFader(direction, type);
    return fader ? fader->ComputeDuration() : 0.5f;
}

std::shared_ptr<CFaderScenario> CProject::FindMapFader(const std::shared_ptr<CHierarchy>& map, int direction,
                                                       int type)
{
    auto found = map ? map->FindObjectsOfClass(CFaderScenario::GetStaticClass()) : nullptr;
    for (uint32_t i = 0; found && i < found->Count(); ++i) {
        auto fader = std::static_pointer_cast<CFaderScenario>(found->GetObjectAt(i));
        if (fader->IsAlive() && fader->GetFadeDirection() == direction && fader->GetFadeType() == type)
            return fader;
    }
    return nullptr;
}

void CProject::PlayTransition(int direction, const std::shared_ptr<CProject_Hierarchy>& node)
{
    int type = 0;
    if (node && node->IsKindOf(CProject_CutScene::GetStaticClass()))
        type = 1;
    else if (node &&
             (node->GetClassName() == "CProject_MainMenu" || CompareNoCase(node->GetName(), "mainmenu") == 0))
        type = 2;
    std::shared_ptr<CFaderScenario> fader = GetFader(direction, type);
    // The fade played is the one of the node's map. Every map's faders offer themselves as they load, so
    // the table holds the last map read (after a restored save, the last map of the slot); a map that has
    // a fader of its own for this switch plays that one, and its fade-in clears the curtain its fade-out
    // left drawn (and saved) at the end of the last visit.
    if (!(fader && m_activeMap && fader->GetOwner() == m_activeMap))
        if (std::shared_ptr<CFaderScenario> own = FindMapFader(m_activeMap, direction, type)) {
            RegisterFader(own);
            fader = own;
        }
    if (fader)
        if (HierarchyObjectPtr parent = fader->GetParentObject())
            while (parent->MoveDown()) {
            }
    const bool inActiveMap = fader && m_activeMap && fader->GetOwner() == m_activeMap;
    if (direction == 0) {
        if (inActiveMap)
            fader->Play();
        return;
    }
    if (direction != 1)
        return;
    m_switching = true;
    if (inActiveMap) {
        fader->ConnectTrigger("OnEnd", GetSelf(), "NotifyOnFadeOutEnd");
        if (auto widget = CastByClassDescriptor<CWidget>(fader->GetParentObject()))
            widget->SetVisible(true);
        fader->Play();
    } else {
        NotifyOnFadeOutEnd(SEventCallInfo{});
    }
}

void CProject::PrefetchMapPictures(const std::shared_ptr<CProject_Hierarchy>& node)
{
    // Only a map already read can name its pictures, and only one that will make its graphics.
    if (m_fastForward && !m_initialiseMapsWhileFastForwarding)
        return;
    std::shared_ptr<CHierarchy> map = node ? GetMapFor(node) : nullptr;
    IZull* engine = GetEngine();
    std::shared_ptr<CGfxRenderer> renderer = engine ? engine->GetRenderer() : nullptr;
    if (map && renderer && map != m_activeMap)
        renderer->PrefetchImages(map->CollectTextureNames());
}

void CProject::NotifyOnFadeOutEnd(const SEventCallInfo& info)
{
    if (info.sender)
        info.sender->DisconnectTrigger("OnEnd", GetSelf(), "NotifyOnFadeOutEnd");
    m_switching = false;
    // One switch per fade, however often the end is reported before "SwitchMap" fires.
    ConnectTriggerOnce("SwitchMap", GetSelf(), "DoSwitchMap");
}

// ---- the switch
// ---------------------------------------------------------------------------------------------

bool CProject::IsOtherGameContent(const std::shared_ptr<CProject_Hierarchy>& node) const
{
    if (!node)
        return m_currentContent != nullptr;
    if (node->IsKindOf(CProject_StrategyGuide::GetStaticClass()))
        return false;
    return FindGameContentAncestor(node) != m_currentContent;
}

bool CProject::IsContentChangingSwitch(const std::shared_ptr<CProject_Hierarchy>& target) const
{
    if (FindGameContentAncestor(target) == m_currentContent)
        return false;
    return !(target && target->IsCutSceneLike());
}

void CProject::MarkWorkerForReload(const std::shared_ptr<CProject_Hierarchy>& node)
{
    if (!node || !node->IsKindOf(CProject_CutSceneWorkingThread::GetStaticClass()))
        return;
    auto it = m_hierarchyTable.find(node.get());
    if (it != m_hierarchyTable.end())
        it->second.reload = true;
}

void CProject::ReloadMarkedNode(const std::shared_ptr<CProject_Hierarchy>& node)
{
    auto it = node ? m_hierarchyTable.find(node.get()) : m_hierarchyTable.end();
    if (it == m_hierarchyTable.end() || !it->second.reload)
        return;
    SProjectHierarchyEntry& entry = it->second;
    if (entry.map) {
        entry.map->ReleaseGraphics();
        entry.map->Clear();
    }
    if (IZull* engine = GetEngine()) {
        entry.map = engine->CreateHierarchy(false);
        if (entry.map) {
            entry.map->SetProject(std::static_pointer_cast<CProject>(GetSelfObject()));
            entry.map->SetGuidScope(m_hierarchyScope);
            if (!node->GetFileName().empty())
                entry.map->Load(node->GetFileName(), false);
        }
    }
    entry.reload = false;
}

void CProject::HideZoomScene(bool reset)
{
    // The current node's zoom scene is hidden and, with reset, gives its contents back to their homes.
    IProjectZoomScene* scene = AsProjectZoomScene(GetZoomSceneFor(m_currentNode));
    if (!scene)
        return;
    scene->SetSceneVisible(false);
    if (reset)
        scene->ReturnContents();
}

void CProject::QuitGame()
{
    m_switchRequest.requester.reset();
    m_switchRequest.target.reset();
    if (IZull* engine = GetEngine())
        RequestHostClose(engine->GetHost());
}

void CProject::DoSwitchMap()
{
    std::shared_ptr<CProject_Hierarchy> target = m_switchRequest.target;
    std::shared_ptr<CHierarchySwitcher> requester = m_switchRequest.requester.lock();
    if (requester && !requester->IsAlive())
        requester.reset();
    const std::shared_ptr<CProject_Hierarchy> current = m_currentNode;

    // 1. An exit switcher closes the game window.
    if (requester && requester->IsExitGameSwitch()) {
        if (auto renderer = GetEngine() ? GetEngine()->GetRenderer() : nullptr)
            renderer->DropPrefetchedImages();
        QuitGame();
        return;
    }
    const bool currentInContent = current && IsInsideGameContent(current);
    if (currentInContent)
        CloseZoomForSwitch(target);

    // 3. Take the request.
    m_switchRequest.requester.reset();
    m_switchRequest.target.reset();

    m_inMainMenu = target && target->IsMainMenu();
    m_openedFromMainMenu = current && current->IsMainMenu();
    const bool menuAsked = m_mainMenuRequested;
    if (target && target == m_mainMenuNode.lock())
        m_mainMenuRequested = false; // no platform-services object on the desktop
    const bool freshStart = requester && requester->IsForceNewGameSwitch();

    // 7. Leave the current map.
    IZull* engine = GetEngine();
    if (m_activeMap) {
        m_save->OnLeavingMap();
        m_activeMap->FinishAllFlights(2);
        m_activeMap->Deactivate();
        m_activeMap->FinishAllFlights(4);
        if (auto input = engine ? engine->GetInput() : nullptr)
            if (auto manager = input->GetWidgetsInputManager())
                manager->GetActiveWidgetsFilter().ClearAll();
        RefreshWidgetOverlay(false);
        m_activeMap->ReleaseGraphics();
    }
    // 8. The zoom scene of the current node.
    bool reset = true;
    if (currentInContent)
        reset = target && IsInsideGameContent(target) && !target->GetCustomZoomScene() &&
                (target->GetClassName() != "CProject_CutScene" ||
                 target->IsKindOf(CProject_StrategyGuide::GetStaticClass()));
    HideZoomScene(reset);
    ReleaseCursorObject(m_activeMap);
    // 10. Leaving a level of a content part is a game event (action Leave, category Level).
    if (currentInContent)
        current->ReportGameEvent(kGameEventCategoryLevel, kGameEventLeave, current, -1.0f);

    // 11. Content parts.
    const bool targetInContent = target && IsInsideGameContent(target);
    if (targetInContent && IsOtherGameContent(target)) {
        m_previousLocation.reset();
        m_currentContent = FindGameContentAncestor(target);
        // A save that failed is written again before the part reads its slot back (from the save, which
        // holds it until it is written).
        m_save->WriteKeptNow();
        std::shared_ptr<CProject_Hierarchy> resumed = m_currentContent->Load(!freshStart && !m_savesDisabled);
        m_contentLoaded = true;
        // A part read back from its save slot goes on where the player was: the map that holds the part's
        // HUD scene is the one the save was written in (the HUD lives in the map being played).
        if (m_currentContent->IsRestored() && resumed && resumed != target &&
            FindGameContentAncestor(resumed) == m_currentContent)
            target = resumed;
    } else if (IsOtherGameContent(target) && !targetInContent) {
        if (target && target->IsKindOf(CProject_CutSceneWorkingThread::GetStaticClass())) {
            // The saving screen's job writes the pack and unloads the part when it completes.
            if (m_savesDisabled || menuAsked)
                UnloadGameContent();
            else
                SaveGame(false, true);
        } else {
            if (!m_savesDisabled && !menuAsked)
                SaveGame(false, false);
            UnloadGameContent();
        }
        m_previousLocation.reset();
    } else if (targetInContent || (target && target->IsKindOf(CProject_StrategyGuide::GetStaticClass()))) {
        if (!(current && current->IsForceNoBack()))
            m_previousLocation = current;
        // A place of the story left for another is progress of its own, also when nothing was done there:
        // the switch saves where the player arrives (not in the extras part, nor while fast-forwarding),
        // so that a restart after a crash goes on there.
        if (currentInContent && targetInContent)
            RequestSave();
        // So is a board of the extras part left: the switch saves what the player did on it.
        if (currentInContent && targetInContent && current->IsKindOf(CProject_MiniGame::GetStaticClass()))
            m_save->RequestLeftBoard();
    } else {
        m_previousLocation.reset();
    }

    // 12 to 14. The target becomes current.
    m_activeMap.reset();
    m_switchers.clear();
    m_currentNode = target;
    ReloadMarkedNode(target);
    m_activeMap = GetMapFor(target);

    if (m_activeMap) {
        if (targetInContent && !IsClassNamed(target, "CProject_Hierarchy") &&
            !IsClassNamed(target, "CProject_CutScene"))
            AttachHud(true, true);
        AttachCursorObject(m_activeMap);
        if (!m_fastForward || m_initialiseMapsWhileFastForwarding)
            m_activeMap->CreateGraphics();
        if (auto renderer = engine ? engine->GetRenderer() : nullptr)
            renderer->DropPrefetchedImages();
        SuspendSwitchers();
        ApplyBackTarget();
        if (IsInMap(requester))
            requester->FireTrigger("AfterEnterTarget");
        // The arrival's save is written in the frame the map is entered, right after its enter: it holds
        // the map as entered together with what its first enter changed (an item given, an object shown,
        // a round begun), so that a restart after a kill goes on from there and never shows the first
        // visit's lines again, also in a round under way, which no save takes until its win or the way
        // out of it. The sounds still playing from the place left are ended before the enter, as a save
        // ends them, so that those the new place starts play on. A cut-scene node (and the strategy guide)
        // is still saved before its enter, untouched: a restart there plays it from its start, never from
        // a scenario saved as begun.
        const bool saveDue = m_save->IsDueAtArrival();
        const bool saveBeforeEnter = saveDue && target->IsKindOf(CProject_CutScene::GetStaticClass());
        if (saveDue)
            FadeOutSoundsForSave();
        if (saveBeforeEnter)
            WriteSave();
        MarkWorkerForReload(target);
        m_activeMap->Activate();
        target->OnEnter(m_currentContent);
        if (saveDue && !saveBeforeEnter)
            WriteSave();
        RequestInputReset();
        if (!requester || !requester->IsNoFade())
            PlayTransition(0, target);
        if (engine && engine->GetRenderer())
            CConsole::GetInstance()->SetHierarchy(m_activeMap);
    }
    m_startupCountdown = 2.0f;
}

// ---- keys
// ---------------------------------------------------------------------------------------------------

void CProject::HandleKey(int key)
{
    HierarchyObjectPtr top = m_activeMap ? m_activeMap->GetTopDialog() : nullptr;
    auto topWidget = CastByClassDescriptor<CWidget>(top);
    const bool topFading = topWidget && topWidget->IsFading();
    IProjectDialog* topDialog = AsProjectDialog(top);
    if (key == kKeyEnter) {
        if (topDialog && !topFading && topDialog->ClosesOnEnter())
            topDialog->Hide(false, 0.125f);
        return;
    }
    if (key != kKeyEscape && key != kKeyBack)
        return;
    // The playing cut-scene invoker of the active map is not asked for the key yet.
    if (top) {
        // An object on the stack that is no dialog closes through the map.
        if (!topFading && (!topDialog || topDialog->ClosesOnEscape())) {
            if (topDialog)
                topDialog->Hide(true, 0.125f);
            else
                m_activeMap->CloseTopDialogs(top, true, 0.125f);
        }
        return;
    }
    if (GetCurrentNodeKind() == 2)
        return;
    // A shown tutorial step takes the key.
    if (IsProjectTutorialShown())
        return;
    // The back key hides a shown game map.
    if (key == kKeyBack && m_currentContent)
        if (std::shared_ptr<IProjectGameMap> gameMap = FindProjectGameMap(m_activeMap);
            gameMap && gameMap->IsMapShown()) {
            gameMap->HideMap(false);
            return;
        }
    // Escape and the back key close a shown diary (unless its button is animating) and do nothing else
    // meanwhile: the player is back in the place before a second press opens the in-game menu.
    if (std::shared_ptr<IProjectDiary> diary = FindShownProjectDiary()) {
        diary->CloseDiaryIfIdle();
        return;
    }
    // The back key's steps of the new-item window, then, inside a content part, of the open zoom.
    if (key == kKeyBack) {
        if (IProjectItems* items = ProjectItems(); items && items->TakeBackKey())
            return;
        if (IProjectHud* hud = ProjectHud(); m_currentContent && hud && hud->TakeBackKey())
            return;
    }
    if (m_currentContent) {
        if (!m_currentNode || m_currentNode->IsInGameMenuAllowed())
            ShowInGameMenu(false);
        return;
    }
    if (key == kKeyBack) {
        IZull* engine = GetEngine();
        std::shared_ptr<IPlatformServices> platform = engine ? engine->GetPlatformServices() : nullptr;
        if (auto handler = platform ? platform->GetBackKeyHandler() : nullptr)
            if (handler->TakesBackKey()) {
                handler->OnBackKey();
                return;
            }
    }
    if (GetCurrentNodeKind() == 6)
        if (HierarchyObjectPtr quit = FindDialog("CQuestionQuitDialog"))
            AsProjectDialog(quit)->Show(m_activeMap, 0.125f);
}

} // namespace Tovik
