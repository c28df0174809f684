// CBaseMinigame's life cycle, its HUD link and skip, its forwarders and its binding block.
#include "minigames/framework/base_minigame.h"

#include "core/string_utils.h"
#include "core/zull.h"
#include "game/board_kit/board_rows.h"
#include "game/hud/hint_system.h"
#include "game/hud/hud.h"
#include "game/hud/switchers.h"
#include "game/hud/zoom_content.h"
#include "game/items/inventory.h"
#include "game/scene/comment.h"
#include "hierarchy/console.h"
#include "hierarchy/hierarchy.h"
#include "hierarchy/hierarchy_lists.h"
#include "input/cursor.h"
#include "input/input_service.h"
#include "minigames/framework/board_helpers.h"
#include "minigames/framework/forwarders.h"
#include "minigames/framework/minigame_object.h"
#include "profiles/profile.h"
#include "profiles/profile_manager.h"
#include "project/mechanics_sounds.h"
#include "project/project_parts.h"
#include "reflection/class_binder.h"
#include "reflection/function_bind.h"
#include "reflection/trigger.h"
#include "scenario/base_scene_2d.h"
#include "scenario/hierarchy_switcher.h"
#include "scenario/scene_zoom_rectangle.h"
#include "widgets/active_widgets_filter.h"
#include "widgets/button.h"
#include "widgets/label_variants.h"
#include "widgets/widgets_input_manager.h"

#include <algorithm>
#include <utility>

namespace Tovik {

namespace {

constexpr char kFinishingSound[] = "Minigame_Finishing";
constexpr char kSkippingSound[] = "Minigame_Skipping";
constexpr char kOpenDialogEvent[] = "OnOpenDialog";

std::shared_ptr<CCursor> BaseMinigameCursor()
{
    IZull* engine = GetEngine();
    return engine ? engine->GetCursor() : nullptr;
}

} // namespace

CBaseMinigame::CBaseMinigame() = default;
CBaseMinigame::~CBaseMinigame() = default;

std::shared_ptr<IHudMinigame> CBaseMinigame::AsHudMinigame() const
{
    HierarchyObjectPtr self = GetSelfObject();
    if (!self)
        return nullptr;
    return std::shared_ptr<IHudMinigame>(self, const_cast<CBaseMinigame*>(this));
}

// ---- the HUD -------------------------------------------------------------------------------------------

std::shared_ptr<CHUD> CBaseMinigame::GetHUD() const
{
    return m_DontTouchHUD ? nullptr : CHUD::GetInstance();
}

std::shared_ptr<CInventory> CBaseMinigame::GetInventory() const
{
    return m_DontTouchHUD ? nullptr : CInventory::GetInstance();
}

bool CBaseMinigame::HasOwnHUD(std::shared_ptr<CHUD>& hud) const
{
    hud = GetHUD();
    return hud && hud->GetOwner() == GetOwner();
}

bool CBaseMinigame::IsShownByHUD() const
{
    std::shared_ptr<CHUD> hud = GetHUD();
    return hud && hud->GetMinigame().get() == static_cast<const IHudMinigame*>(this);
}

float CBaseMinigame::GetMinigameTime() const
{
    std::shared_ptr<CProfileManager> profiles = CProfileManager::GetInstance();
    std::shared_ptr<IProfile> profile = profiles ? profiles->GetCurrentProfile() : nullptr;
    const int difficulty = profile ? profile->GetDifficulty() : 0;
    if (difficulty == 1)
        return m_MinigameAdvancedTime;
    if (difficulty == 2 || difficulty == 3)
        return m_MinigameExpertTime;
    return m_MinigameTime;
}

void CBaseMinigame::AttachToHUD()
{
    std::shared_ptr<CHUD> hud;
    if (!HasOwnHUD(hud))
        return;
    HierarchyObjectPtr zoom = FindZoomContentAbove();
    if (zoom && !zoom->IsVisibleInTree())
        return;
    hud->AttachMinigame(GetMinigameTime(), AsHudMinigame(), m_skipProgress);
    hud->ShowHelpText(m_HelpText);
    KeepWayOutOpen(true);
}

void CBaseMinigame::DetachFromHUD(bool leaving)
{
    std::shared_ptr<CHUD> hud;
    // Only the minigame the HUD holds takes it back, so a minigame detaching late never throws another
    // one out of the minigame mode.
    if (!IsActive() || !HasOwnHUD(hud) || !IsShownByHUD())
        return;
    m_skipProgress = hud->GetProgressBarTime();
    KeepWayOutOpen(false);
    hud->ReturnToInventoryMode(leaving);
    ShowGuidelinesPopup(false, nullptr);
}

bool CBaseMinigame::IsRunning()
{
    if (!IsActive() || m_Finished || m_DontTouchHUD)
        return false;
    HierarchyObjectPtr zoom = FindZoomContentAbove();
    std::shared_ptr<CZoomContent> content = CastByClassDescriptor<CZoomContent>(zoom);
    return !content || content->IsActive();
}

void CBaseMinigame::ShowGuidelinesPopup(bool show, const std::shared_ptr<CHierarchySwitcher>& sender)
{
    std::shared_ptr<CPopUpContent> popup = m_GuidelinesPopup.Lock();
    if (!popup)
        return;
    if (!show) {
        popup->Hide();
        return;
    }
    if (m_skipped)
        return;
    SEventCallInfo info;
    info.sender = sender;
    popup->Show(info);
}

void CBaseMinigame::ToggleGuidelinesPopup(const std::shared_ptr<CHierarchySwitcher>& sender)
{
    std::shared_ptr<CPopUpContent> popup = m_GuidelinesPopup.Lock();
    if (!popup)
        return;
    ShowGuidelinesPopup(!popup->IsVisibleInTree(), sender);
}

// ---- game events ---------------------------------------------------------------------------------------

void CBaseMinigame::ReportEntry()
{
    ReportMinigameEntry(*this);
    m_entryReported = true;
}

void CBaseMinigame::ReportExit(bool withParam, int finishParam)
{
    ReportMinigameExit(*this, withParam ? finishParam : 0);
    m_entryReported = false;
}

// ---- the life cycle ------------------------------------------------------------------------------------

void CBaseMinigame::EnsureInitialized()
{
    if (m_Finished || m_initialized)
        return;
    InitGame();
    m_FirstTimeInitialized = false;
    m_initialized = true;
}

void CBaseMinigame::StartGame()
{
    // The page's start of a game saved while it ran: it comes back active and runs no start, only its
    // set-up, as the entry of its map gives it.
    ResumeOnce();
    if (IsInEditorMap() || m_Active || m_Finished)
        return;
    BeginGame(true);
}

bool CBaseMinigame::IsMarkedRunningButNeverStarted() const
{
    // "Active" 1 written in the map, while "FirstTimeStarted" still holds its first value: the game has
    // never been through its start. One saved while it ran was started and says so.
    return m_Active && m_FirstTimeStarted && !m_Finished && !IsInEditorMap();
}

void CBaseMinigame::BeginGame(bool takeHUD)
{
    EnsureInitialized();
    m_Active = true;
    m_startRunSinceLoad = true;
    OnGameStarted();
    CheckStartOnce();
    FireTrigger("Minigame started");
    FireEvent("OnStart");
    ZoomToGame(true);
    if (takeHUD)
        AttachToHUD();
    m_FirstTimeStarted = false;
    if (!m_entryReported)
        ReportEntry();
    // No progress reporter is installed in this engine, so nothing is told about the start.
}

void CBaseMinigame::CheckStartOnce()
{
    if (m_startChecked || IsInEditorMap() || !IsStartingBoardDealt())
        return;
    m_startChecked = true;
    CheckStartingBoard();
}

void CBaseMinigame::ResumeOnce()
{
    if (m_resumedSinceLoad || !m_Active || m_FirstTimeStarted || m_Finished || m_startRunSinceLoad ||
        IsInEditorMap())
        return;
    m_resumedSinceLoad = true;
    EnsureInitialized();
    OnGameResumed();
}

void CBaseMinigame::CheckResumedStart()
{
    if (m_Active && !m_FirstTimeStarted && !m_Finished && !m_startRunSinceLoad)
        CheckStartOnce();
}

void CBaseMinigame::DoPauseGame()
{
    if (!m_Active || m_Finished)
        return;
    // Detached while still active, so that the HUD hands back its skip progress.
    DetachFromHUD(false);
    m_Active = false;
    ReleaseGrabbedObject();
    FireTrigger("Minigame stopped");
    FireEvent("OnPaused");
    if (m_entryReported)
        ReportExit(true, kResultCancel);
}

void CBaseMinigame::FinishGame()
{
    if (!m_Active || m_Finished || m_endingCarries)
        return;
    // A board that wins before its checks have run (in its start's set-up, or a game resumed from a save
    // in the frames before its entry) is checked now, so that a board a map or a save leaves solved says
    // so rather than finishing in silence. A skip finishes a board the player saw.
    if (!m_skipped)
        CheckStartOnce();
    DetachFromHUD(false);
    const bool skipped = m_skipped;
    m_Active = false;
    m_Finished = true;
    m_skipped = false;
    ReleaseGrabbedObject();
    EndCarriesOfTheBoard(false);
    FireTrigger("Minigame finished");
    FireEvent("OnFinished");
    ZoomToGame(false);
    if (m_PlaysMechanicsSounds)
        PlayMechanicsSound(kFinishingSound);
    if (m_entryReported)
        ReportExit(skipped, kResultSkip);
    if (std::shared_ptr<IProjectPlay> project = ProjectPlay(GetProject()))
        project->RequestSaveOfWin();
}

bool CBaseMinigame::EndCarriesOfTheBoard(bool putBack)
{
    // A finish that comes while a gesture's handlers run is that gesture's own (the drop that solved the
    // board), whose end ends its carry.
    CWidgetsInputManager* manager = GetEngineWidgetsInputManager();
    if (!manager || manager->IsDispatching() || !manager->IsCarryingUnder(*this))
        return false;
    IZull* engine = GetEngine();
    std::shared_ptr<IInput> input = engine ? engine->GetInput() : nullptr;
    if (!input)
        return false;
    // The input starts afresh, as at the end of every flight, and the rest of the drag reaches nothing.
    // Put back, the carry is undone as a let-go on the way out is: brought back to where it was taken and
    // let go there, so that what the game moved with it goes back too. Otherwise it is cancelled where the
    // piece stands (a piece that reached its goal while dragged stays on it).
    if (putBack)
        manager->RequestReset(true);
    input->Reset(true);
    return true;
}

void CBaseMinigame::RequestSkip()
{
    if (!IsActive() || m_Finished)
        return;
    std::shared_ptr<CHUD> hud = GetHUD();
    if (hud && hud->GetOwner() != GetOwner())
        return;
    // Pressed while a gesture's handlers run (another pointer's press on the skip) with a piece of the board
    // carried: the carry is undone at the end of that dispatch, and the skip runs on the next frame, so
    // that its solve finds every piece put down. The carry's grab cursor (a view dragged by a finger shows
    // one) goes with the carry, and so does not turn the skip down; nor does an item of the board that
    // carry holds in the hand, which its undoing puts back.
    CWidgetsInputManager* manager = GetEngineWidgetsInputManager();
    if (manager && manager->IsDispatching() && manager->IsCarryingUnder(*this)) {
        manager->RequestReset(true);
        m_skipAfterDispatch = true;
        return;
    }
    std::shared_ptr<CInventory> inventory = GetInventory();
    if (inventory && inventory->GetSelectedItem())
        return;
    if (m_grabCursor)
        return;
    SkipGame();
}

void CBaseMinigame::SkipGame()
{
    m_skipped = true;
    // A skip asked for again while one waits for its finish keeps that wait: it is not put off.
    if (!m_skipWaiting) {
        m_skipWaiting = true;
        m_skipWaited = 0.0f;
        m_skipQuiet = 0.0f;
    }
    FireTrigger("Minigame skipped");
    FireEvent("OnSkipped");
    if (m_PlaysMechanicsSounds)
        PlayMechanicsSound(kSkippingSound);
    if (std::shared_ptr<CHUD> hud = GetHUD())
        hud->DisableSkipMinigameButton();
    // A piece carried at the skip is put down first, where it was taken (and what the hand holds let go),
    // and the move its let-go starts lands, so that the solve puts it on its place with the others and no
    // carry or return undoes that.
    m_skipAfterDispatch = false;
    m_endingCarries = true;
    const bool ended = EndCarriesOfTheBoard(true);
    ReleaseGrabbedObject();
    m_endingCarries = false;
    if (ended)
        BringBoardToRest();
    SolveOnSkip();
}

void CBaseMinigame::FinishStrandedSkip(float dt)
{
    if (!m_finishesStrandedSkip || !m_skipWaiting || !m_skipped || !m_Active || m_Finished ||
        IsInEditorMap() || AwaitsSkippedParts())
        return;
    m_skipWaited += dt;
    const HierarchyObjectPtr animated = FindAnimatedPart();
    m_skipQuiet = animated ? 0.0f : m_skipQuiet + dt;
    const bool settled = m_skipWaited >= kSkipSettleTime && m_skipQuiet >= kSkipQuietTime;
    if (!settled && m_skipWaited < kSkipLongestWait)
        return;
    std::string why = "its solve did not bring it to its finish";
    if (animated && animated.get() == this)
        why = StringPrintf("its animations still ran: the game's own %s",
                           m_forwarders.empty() ? "timers" : "forwarders");
    else if (animated)
        why = StringPrintf("its animations still ran: '%s' (%s)", animated->GetName().c_str(),
                           animated->GetClass() ? animated->GetClass()->GetName().c_str() : "");
    WarnOfMapObject(
        *this, "CBaseMinigame::Update",
        StringPrintf("the skip left the game unfinished for %g s (%s); it is finished as skipped, "
                     "its board brought to rest",
                     double(m_skipWaited), why.c_str()));
    // Once: a game whose own finish ends it its own way (a hidden-object board's) is not pressed again.
    m_skipWaiting = false;
    // The board is left as its solve set it, at rest: nothing of it moves on after the finish.
    BringBoardToRest();
    FinishGame();
}

std::vector<HierarchyObjectPtr> CBaseMinigame::CollectAnimatedParts(bool firstOnly) const
{
    std::vector<HierarchyObjectPtr> moving;
    for (CHierarchyIterator it(GetSelfObject()); HierarchyObjectPtr object = it.Current(); it.Next()) {
        float remaining = 0.0f;
        if (!object->IsInFlight(remaining))
            continue;
        moving.push_back(object);
        if (firstOnly)
            break;
    }
    return moving;
}

HierarchyObjectPtr CBaseMinigame::FindAnimatedPart() const
{
    std::vector<HierarchyObjectPtr> moving = CollectAnimatedParts(true);
    return moving.empty() ? nullptr : moving.front();
}

void CBaseMinigame::BringBoardToRest()
{
    // A game that finishes as its animations end (a flight's end finishing it) stops the rounds there:
    // what its finish starts (the map's "OnFinished" actions, a delay among them) is the story's, not the
    // board's, and runs its own time.
    for (int round = 0; round < kRestRounds && !m_Finished; ++round) {
        const std::vector<HierarchyObjectPtr> moving = CollectAnimatedParts(false);
        if (moving.empty())
            return;
        for (const HierarchyObjectPtr& object : moving)
            object->FinishFlight();
        if (m_Finished)
            return;
        // The game's own frame takes what ended (a stopped turn applies its step, which may move more).
        Update(0.0f);
    }
}

float CBaseMinigame::SkipShowStep(float duration, size_t steps)
{
    if (!(duration > 0.0f))
        return duration;
    const float longest = kSkipShowDuration / float(std::max<size_t>(steps, 1));
    return std::min(duration, longest);
}

HierarchyObjectPtr CBaseMinigame::GetObjectAt(const vec2& point, bool force, bool& found)
{
    HierarchyObjectPtr hit = CGameObject::GetObjectAt(point, force, found);
    return FilterHitWhenFinished(std::move(hit), force, found);
}

void CBaseMinigame::Reset()
{
    CComment::ShowMinorComment("Reset function not implemented in this minigame", 2.0f);
}

void CBaseMinigame::EnterMinigame()
{
    // A game its map marks as running is running once its map is entered, in every sense a started one
    // is: it goes through the same start, once (a game saved while it ran was started before its save and
    // keeps the board it was saved with). A map may hold several games of which one is shown at a time (a
    // collection's map): a game put away keeps its board and its running state but does not take the HUD's
    // controls from the shown one.
    if (IsMarkedRunningButNeverStarted())
        BeginGame(IsVisibleInTree());
    else if (IsActive() && IsVisibleInTree())
        AttachToHUD();
    CheckResumedStart();
    if (IsActive() && !m_Finished && !m_entryReported)
        ReportEntry();
    if (std::shared_ptr<CHierarchyObject> project = ProjectObject(GetProject())) {
        project->ConnectTriggerOnce(kOpenDialogEvent, GetSelfObject(), kOpenDialogEvent);
        m_dialogHookConnected = true;
    }
}

void CBaseMinigame::LeaveMinigame()
{
    DetachFromHUD(true);
    ReleaseGrabbedObject();
    if (m_dialogHookConnected) {
        if (std::shared_ptr<CHierarchyObject> project = ProjectObject(GetProject()))
            project->DisconnectTrigger(kOpenDialogEvent, GetSelfObject(), kOpenDialogEvent);
        m_dialogHookConnected = false;
    }
    if (IsActive() && !m_Finished && m_entryReported)
        ReportExit(true, kResultCancel);
}

void CBaseMinigame::Enter()
{
    CGameObject::Enter();
    EnsureInitialized();
    // A game in a zoom is set up and checked here as well: its board is there, while its zoom may open much
    // later.
    ResumeOnce();
    CheckResumedStart();
    if (!FindZoomContentAbove())
        EnterMinigame();
}

void CBaseMinigame::Leave()
{
    CGameObject::Leave();
    LeaveMinigame();
}

void CBaseMinigame::OnCreated(bool loading)
{
    CGameObject::OnCreated(loading);
    if (IsInEditorMap()) {
        RegisterMechanicsSound(kFinishingSound);
        RegisterMechanicsSound(kSkippingSound);
        return;
    }
    // In the game the two cues are loaded ahead, so that the first finish or skip does not wait for them.
    PreloadMechanicsSound(kFinishingSound);
    PreloadMechanicsSound(kSkippingSound);
}

void CBaseMinigame::ApplyClassDefaults()
{
    CGameObject::ApplyClassDefaults();
    // The pieces take input, not the minigame's panel.
    SetNoInput(true);
}

// ---- the zoom, the grab cursor and the input filter ----------------------------------------------------

void CBaseMinigame::ZoomToGame(bool zoomIn)
{
    if (!m_ZoomingRectangle.Lock())
        return;
    if (auto scene = CastByClassDescriptor<CBaseScene2D>(GetScene()))
        scene->SetZoomingRectangle(zoomIn ? m_ZoomingRectangle : reference_ptr<CZoomingRectangle>(), 1.0f);
}

void CBaseMinigame::SetGrabCursor(const std::string& textureName)
{
    SetGrabCursor(textureName, vec2{0.0f, 0.0f});
}

void CBaseMinigame::SetGrabCursor(const std::string& textureName, const vec2& hotSpot)
{
    const bool grab = !textureName.empty();
    if (std::shared_ptr<CCursor> cursor = BaseMinigameCursor()) {
        if (grab)
            cursor->SetImage(CMinigameObject::kGrabCursorLayer, textureName, vec2{1.0f, 1.0f}, hotSpot, 0.0f);
        else
            cursor->SetImageByName(CMinigameObject::kGrabCursorLayer, std::string());
    }
    const bool changed = grab != m_grabCursor;
    m_grabCursor = grab;
    if (changed)
        BlockButtonsWhileGrabbing(grab);
}

void CBaseMinigame::BlockButtonsWhileGrabbing(bool block)
{
    CActiveWidgetsFilter* filter = GetEngineActiveWidgetsFilter();
    if (!filter)
        return;
    if (!block) {
        filter->ClearEntry(FILTER_MINIGAME);
        return;
    }
    for (const char* name : {"CHierarchySwitcher", "CButton", "CImageButton"})
        filter->AddDeniedClass(name, FILTER_MINIGAME);
}

void CBaseMinigame::RestrictInputToMinigame(bool restrict)
{
    CActiveWidgetsFilter* filter = GetEngineActiveWidgetsFilter();
    if (!filter)
        return;
    filter->ClearEntry(FILTER_MINIGAME);
    if (!restrict)
        return;
    filter->AddDeniedClass("CWidget", FILTER_MINIGAME);
    filter->AddAllowedClass("CMinigameObject", FILTER_MINIGAME);
    filter->AddAllowedClass("CBaseMinigame", FILTER_MINIGAME);
}

// ---- the way out ---------------------------------------------------------------------------------------

const std::set<int>& CBaseMinigame::WayOutKeptOpenLayers()
{
    // The layer of the blocks above and of the games' held pieces, the layer of an item in the hand (an
    // item box's piece, or an item taken from the bar), the match-many games' drag layer, and the layer a
    // game locks input in while a move's scenario plays.
    static const std::set<int> layers{FILTER_MINIGAME, FILTER_INV_ITEM, FILTER_MATCHMANY,
                                      FILTER_CURSOR_ANIMATION};
    return layers;
}

std::vector<std::shared_ptr<CWidget>> CBaseMinigame::CollectWayOut() const
{
    std::vector<std::shared_ptr<CWidget>> wayOut;
    if (std::shared_ptr<CHUD> hud = GetHUD()) {
        for (reference_ptr<CWidget>* button : {&hud->m_MGSkipButton, &hud->m_MenuButton})
            if (std::shared_ptr<CWidget> widget = button->Lock())
                wayOut.push_back(widget);
    }
    if (std::shared_ptr<CHintSystem> hints = CHintSystem::GetInstance())
        if (std::shared_ptr<CWidget> button = hints->m_HintButton.Lock())
            wayOut.push_back(button);
    // The way back: the map's back switchers, and its switchers and buttons that show the back cursor.
    std::shared_ptr<CHierarchy> map = GetOwner();
    auto widgets = map ? map->FindObjectsOfClass(CWidget::GetStaticClass()) : nullptr;
    for (uint32_t i = 0; widgets && i < widgets->Count(); ++i) {
        auto widget = CastByClassDescriptor<CWidget>(widgets->GetObjectAt(i));
        if (widget && IsWayBack(widget))
            wayOut.push_back(widget);
    }
    return wayOut;
}

void CBaseMinigame::KeepWayOutOpen(bool open)
{
    CWidgetsInputManager* manager = GetEngineWidgetsInputManager();
    HierarchyObjectPtr self = GetSelfObject();
    if (!manager || !self)
        return;
    manager->RemoveInputObserver(self);
    if (!open) {
        manager->GetActiveWidgetsFilter().ClearKeptOpen();
        return;
    }
    manager->GetActiveWidgetsFilter().SetKeptOpen(CollectWayOut(), WayOutKeptOpenLayers());
    manager->AddInputObserver(self, {});
}

void CBaseMinigame::OnInputMouseDown(const std::shared_ptr<CWidget>& widget, const vec2&, int, uint32_t)
{
    if (!widget || !IsRunning() || !IsShownByHUD())
        return;
    CActiveWidgetsFilter* filter = GetEngineActiveWidgetsFilter();
    if (filter && filter->IsKeptOpen(widget))
        ReleaseGrabbedObject();
}

// ---- pieces in bulk ------------------------------------------------------------------------------------

void CBaseMinigame::SetObjectsOverCursor(const std::vector<std::shared_ptr<CMinigameObject>>& objects,
                                         bool on)
{
    for (const auto& object : objects)
        if (object)
            object->SetOverCursor(on ? CMinigameObject::kCursorHand : CMinigameObject::kCursorDefault);
}

void CBaseMinigame::SetObjectsInputEnabled(const std::vector<std::shared_ptr<CMinigameObject>>& objects,
                                           bool enable)
{
    for (const auto& object : objects) {
        if (!object)
            continue;
        if (enable)
            object->EnableInput();
        else
            object->DisableInput();
    }
}

void CBaseMinigame::CollectMinigameObjects(const std::shared_ptr<CHierarchyObject>& parent,
                                           std::vector<std::shared_ptr<CMinigameObject>>& out,
                                           const std::shared_ptr<CRttiClass>& handler,
                                           const std::string& functionName)
{
    if (!parent)
        return;
    auto found = parent->FindObjectsOfClass(CMinigameObject::GetStaticClass());
    for (uint32_t i = 0; found && i < found->Count(); ++i) {
        auto object = CastByClassDescriptor<CMinigameObject>(found->GetObjectAt(i));
        if (!object)
            continue;
        out.push_back(object);
        if (handler && !functionName.empty())
            object->ConnectTriggerOnce("OnMouseLeftButtonDown", handler, functionName);
    }
}

std::vector<std::vector<std::shared_ptr<CMinigameObject>>>
CBaseMinigame::CollectMinigameObjectsInRows(const std::shared_ptr<CHierarchyObject>& root, bool global)
{
    std::vector<std::shared_ptr<CMinigameObject>> objects;
    CollectMinigameObjects(root, objects);
    BoardRow pieces(objects.begin(), objects.end());
    std::vector<std::vector<std::shared_ptr<CMinigameObject>>> rows;
    for (const BoardRow& row : GroupRowsByY(pieces, global)) {
        rows.emplace_back();
        for (const std::shared_ptr<CHierarchyObject2D>& piece : row)
            rows.back().push_back(std::static_pointer_cast<CMinigameObject>(piece));
    }
    return rows;
}

bool CBaseMinigame::CanBeHinted() const
{
    if (!IsActive() || IsFinished() || !IsShownByHUD())
        return false;
    auto parent = std::dynamic_pointer_cast<CLogicObject>(GetParent());
    return !parent || parent->IsActive();
}

void CBaseMinigame::PostLoadWithEditorInit()
{
    CBaseMinigame::PostLoad();
    std::shared_ptr<IHierarchy> map = GetHierarchy();
    if (map && map->IsEditorMode())
        InitGame();
}

// ---- forwarders ----------------------------------------------------------------------------------------

std::shared_ptr<CSimpleFader> CBaseMinigame::AddFader(const std::shared_ptr<CHierarchyObject2D>& target,
                                                      bool fadeIn, float duration, float delay)
{
    auto fader = std::make_shared<CSimpleFader>(target, fadeIn, duration);
    fader->SetStartDelay(delay);
    m_forwarders.push_back(fader);
    return fader;
}

std::shared_ptr<CRotator> CBaseMinigame::AddRotator(const std::shared_ptr<CHierarchyObject2D>& target,
                                                    float angleChange, float duration, float delay)
{
    auto rotator = std::make_shared<CRotator>(target, angleChange, duration);
    rotator->SetStartDelay(delay);
    m_forwarders.push_back(rotator);
    return rotator;
}

std::shared_ptr<CPathWalker> CBaseMinigame::AddPathWalker(const std::shared_ptr<CHierarchyObject2D>& object,
                                                          const vec2& targetPoint, float duration)
{
    if (!object)
        return nullptr;
    if (duration <= 0.0f) {
        object->SetWorldPosition(targetPoint);
        return nullptr;
    }
    const vec2 from = object->GetWorldPosition();
    const vec2 displacement = WorldVectorToLocal(vec2{targetPoint.x - from.x, targetPoint.y - from.y});
    return AddPathWalkerWithPath(object, CLinePath(duration, displacement), 0.0f);
}

std::shared_ptr<CPathWalker>
CBaseMinigame::AddPathWalkerLocal(const std::shared_ptr<CHierarchyObject2D>& object, const vec2& targetPoint,
                                  float duration)
{
    if (!object)
        return nullptr;
    if (duration <= 0.0f) {
        object->SetPosition(targetPoint);
        return nullptr;
    }
    const vec2 from = object->GetPosition();
    return AddPathWalkerWithPath(
        object, CLinePath(duration, vec2{targetPoint.x - from.x, targetPoint.y - from.y}), 0.0f);
}

std::shared_ptr<CPathWalker>
CBaseMinigame::AddPathWalkerWithPath(const std::shared_ptr<CHierarchyObject2D>& object, const CPath& path,
                                     float delay)
{
    auto walker = std::make_shared<CPathWalker>(object);
    walker->AddPath(path);
    walker->SetStartDelay(delay);
    m_forwarders.push_back(walker);
    return walker;
}

bool CBaseMinigame::IsInFlight(float& remaining) const
{
    if (!m_forwarders.empty()) {
        remaining = 0.0f;
        return true;
    }
    return CGameObject::IsInFlight(remaining);
}

void CBaseMinigame::FinishFlight()
{
    CGameObject::FinishFlight();
    // Taken out first: a forwarder's end may run actions that add new forwarders to the list.
    std::vector<std::shared_ptr<CForwarder>> running;
    running.swap(m_forwarders);
    for (auto it = running.rbegin(); it != running.rend(); ++it)
        (*it)->Finish();
}

void CBaseMinigame::Update(float dt)
{
    CGameObject::Update(dt);
    // A skip put off from the last dispatch runs first, as one pressed between frames does: the moves it
    // starts and the game's own timers take this frame alike.
    if (m_skipAfterDispatch && m_Active && !m_Finished)
        SkipGame();
    m_skipAfterDispatch = false;

    // Each forwarder of the frame's start exactly once, over a copy: an update may run actions that add
    // forwarders (they wait for the next frame) or finish the flight.
    const std::vector<std::shared_ptr<CForwarder>> frame = m_forwarders;
    for (const std::shared_ptr<CForwarder>& forwarder : frame) {
        float passed = dt;
        float delay = forwarder->GetStartDelay();
        if (delay > 0.0f) {
            const float old = delay;
            delay -= dt;
            if (delay < 0.0f) {
                delay = 0.0f;
                passed = dt - old;
            }
            forwarder->SetStartDelay(delay);
        }
        if (delay <= 0.0f)
            forwarder->Update(passed);
        if (forwarder->IsFinished()) {
            auto it = std::find(m_forwarders.begin(), m_forwarders.end(), forwarder);
            if (it != m_forwarders.end())
                m_forwarders.erase(it);
        }
    }
    FinishStrandedSkip(dt);

    if (IsInEditorMap() || !m_Active || m_Finished || !IsShownByHUD())
        return;
    IZull* engine = GetEngine();
    std::shared_ptr<IInput> input = engine ? engine->GetInput() : nullptr;
    if (!input)
        return;
    if (input->WasKeyReleased(kKeyRightButton))
        ReleaseGrabbedObject();
    if (m_DontTouchHUD || !GetHUD() || !IsCheatProfileActive())
        return;
    std::shared_ptr<CConsole> console = CConsole::GetInstance();
    if (console && console->IsOpen())
        return;
    if (input->WasKeyReleased(kKeyF1) || input->WasKeyReleased(kKeyS))
        RequestSkip();
}

// ---- fonts ---------------------------------------------------------------------------------------------

bool CBaseMinigame::CollectFontNames(const std::string& fieldName, int contentPart,
                                     std::vector<std::string>& fonts, std::string& extraCharacters)
{
    if (fieldName != "Help Text")
        return CGameObject::CollectFontNames(fieldName, contentPart, fonts, extraCharacters);
    fonts.push_back("HelpText_MG" + GetContentTypeSuffix(contentPart));
    return true;
}

void CBaseMinigame::CollectFontUsage(std::vector<FontUsageRecord>& records)
{
    CGameObject::CollectFontUsage(records);
    std::shared_ptr<CHUD> hud = CHUD::GetInstance();
    std::shared_ptr<CLabel> label = hud ? hud->m_HelpLabel.Lock() : nullptr;
    if (label && !label->GetFontName().empty())
        records.emplace_back(label->GetFontName(), m_HelpText);
}

TOVIK_IMPLEMENT_CLASS(CBaseMinigame, 0)
{
    bind.Group("Logic");
    bind.Field("Active", &CBaseMinigame::m_Active, FIELD_EDITOR_1);
    bind.Field("FirstTimeInitialized", &CBaseMinigame::m_FirstTimeInitialized, FIELD_EDITOR_1);
    bind.Field("FirstTimeStarted", &CBaseMinigame::m_FirstTimeStarted, FIELD_EDITOR_1);
    bind.Field("Finished", &CBaseMinigame::m_Finished, FIELD_EDITOR_1);
    bind.Field("Dont touch HUD", &CBaseMinigame::m_DontTouchHUD, FIELD_EDITOR_1);
    bind.Field("Minigame Time", &CBaseMinigame::m_MinigameTime);
    bind.Field("Minigame Advanced Time", &CBaseMinigame::m_MinigameAdvancedTime);
    bind.Field("Minigame Expert Time", &CBaseMinigame::m_MinigameExpertTime);
    bind.Field("Help Text", &CBaseMinigame::m_HelpText, FIELD_TEXT);
    bind.Field("Guidelines popup", &CBaseMinigame::m_GuidelinesPopup);
    bind.Field("ZoomingRectangle for game", &CBaseMinigame::m_ZoomingRectangle);
    bind.Field("Plays mechanics sounds", &CBaseMinigame::m_PlaysMechanicsSounds);
    bind.Group(std::string());
    for (const char* name : {"OnStart", "OnPaused", "OnSkipped", "OnFinished", "OnShowHint"})
        bind.EventSlot(name).Values(&MakeActionClassList);
    for (const char* name : {"Minigame started", "Minigame stopped", "Minigame finished", "Minigame skipped"})
        bind.Event(MakeTriggerDef<void()>(name));
    bind.Function(MakeFunctionDef("OnOpenDialog", &CBaseMinigame::OnOpenDialog));
}

} // namespace Tovik
