// The hidden-object inventory: the list of inventories, starting, leaving and finishing games, the find
// from the tap to the count, the per-frame update with the miss-tap punishment, and its bindings.
#include "game/hidden_objects/ho_inventory.h"

#include "core/weak_registry.h"
#include "core/zull.h"
#include "effects/particle_effect.h"
#include "game/hidden_objects/ho_effects.h"
#include "game/hidden_objects/ho_find_logic.h"
#include "game/hidden_objects/ho_instance.h"
#include "game/hidden_objects/ho_item.h"
#include "game/hidden_objects/ho_mechanics.h"
#include "game/hidden_objects/ho_minigame.h"
#include "game/items/open_behaviors.h"
#include "game/minigame_ho_hooks.h"
#include "game/scene/active_element.h"
#include "hierarchy/hierarchy.h"
#include "hierarchy/hierarchy_lists.h"
#include "input/cursor.h"
#include "input/input_service.h"
#include "logic/logic_binding.h"
#include "logic/logic_game.h"
#include "logic/logic_project.h"
#include "profiles/profile.h"
#include "profiles/profile_manager.h"
#include "project/project_parts.h"
#include "project/project_settings_nodes.h"
#include "reflection/delegate.h"
#include "reflection/function_bind.h"
#include "reflection/property.h"
#include "reflection/trigger.h"
#include "scenario/scenario.h"
#include "widgets/active_widgets_filter.h"
#include "widgets/widgets_input_manager.h"

#include "platform/thread.h"
#include <algorithm>

namespace Tovik {

namespace {

// Game events of hidden-object games.
constexpr int kHoEventEnter = 1;
constexpr int kHoEventLeave = 2;
constexpr int kHoEventStart = 3;
constexpr int kHoEventFinish = 4;
constexpr int kHoEventMove = 8;
constexpr int kHoCategoryAction = 2;
constexpr int kHoCategoryHiddenObject = 5;
// These values go out as the param of a reported event: FinishInstance sends the skip value or 0,
// LeaveInstance the cancel value, OnItemFound the good one and ClassifyTap the wrong one.
constexpr int kHoResultSkip = 512;
constexpr int kHoResultCancel = 768;
constexpr int kHoResultGood = 1024;
constexpr int kHoResultWrong = 1280;
constexpr float kHoReportNow = -1.0f;
// The filter set whose blocked classes take no input during a punishment.
constexpr int kPunishFilterSet = 2;
constexpr uint32_t kHoKeyF1 = 82;
constexpr uint32_t kHoKeyDebug = 18;
// The height of the design rectangle taps are taken in.
constexpr float kHoDesignHeight = 768.0f;

// The cursor type whose image a punishment replaces, and the type whose image it shows.
constexpr uint32_t kHoHandCursorType = 2;
constexpr uint32_t kHoPunishCursorType = 22;
// The same name binds the slot in the class description and finds its members in
// CollectOpenBehaviors, so both uses have to go through this constant.
constexpr const char* kHoOpenBehaviorList = "Open Behavior";

// Each of these names is used twice, by a FireEvent call and by the slot bound under the "Events"
// group. A name changed in one place alone would fire an event that has no slot.
constexpr const char* kOnHoItemFound = "OnHoItemFound";
constexpr const char* kOnHoPunish = "OnHoPunish";
constexpr const char* kOnHoPunishEnd = "OnHoPunishEnd";
constexpr const char* kOnHoEnter = "OnHoEnter";
constexpr const char* kOnHoLeave = "OnHoLeave";
constexpr const char* kOnHoFinished = "OnHoFinished";

// The list is a function-local static, so it is built on first use and does not depend on the
// order in which statics of different source files are initialised.
CWeakRegistry<CHOInventory>& InventoryList()
{
    static CWeakRegistry<CHOInventory> list;
    return list;
}

// The result is a separate vector of shared pointers. A caller can loop over it while inventories
// come and go, and the ones in it stay alive until the loop ends.
std::vector<std::shared_ptr<CHOInventory>> LiveInventories()
{
    return InventoryList().Live();
}

// An object without an owning hierarchy counts as being in the game, not in the editor.
bool InventoryInEditor(const CHierarchyObject& object)
{
    std::shared_ptr<CHierarchy> owner = object.GetOwner();
    return owner && owner->IsEditorMode();
}

std::shared_ptr<CCursor> HoInventoryCursor()
{
    IZull* engine = GetEngine();
    return engine ? engine->GetCursor() : nullptr;
}

void MakeHoOpenBehaviorClassList(std::vector<std::string>& values, CRttiClass*)
{
    values.push_back("...");
    values.push_back("CInvOpenBehavior");
    FillClassList(values, "CInvOpenBehavior");
}

// The walk starts at the object itself, so the root counts as being in its own scene. A null
// object gives false, and so does a null root, because the loop ends before a null pointer is
// compared.
bool IsSameOrBelow(const HierarchyObjectPtr& object, const HierarchyObjectPtr& root)
{
    for (HierarchyObjectPtr up = object; up; up = up->GetParentObject())
        if (up == root)
            return true;
    return false;
}

} // namespace

CHOInventory::CHOInventory() = default;
CHOInventory::~CHOInventory() = default;

// ---- the list of inventories ---------------------------------------------------------------------------

std::shared_ptr<CHOInventory> CHOInventory::GetActiveInventory()
{
    // When several inventories are active at once, the first in list order is returned.
    for (const std::shared_ptr<CHOInventory>& inventory : LiveInventories())
        if (inventory->IsActive())
            return inventory;
    return nullptr;
}

std::shared_ptr<CHOInventory> CHOInventory::FindInventory(bool mini, bool frog)
{
    return FindInventory(mini, frog, nullptr);
}

// Both flags must match exactly. Among the matches one that lives in the given map wins; failing
// that, the first match in list order is returned. With matches A in map 1 and B in map 2, asking
// for map 2 gives B and asking for map 3 gives A. A null map takes the first match at once.
std::shared_ptr<CHOInventory> CHOInventory::FindInventory(bool mini, bool frog,
                                                          const std::shared_ptr<CHierarchy>& map)
{
    std::shared_ptr<CHOInventory> first;
    for (const std::shared_ptr<CHOInventory>& inventory : LiveInventories()) {
        if (inventory->m_MiniInventory != mini || inventory->m_FrogInventory != frog)
            continue;
        if (!map || inventory->GetOwner() == map)
            return inventory;
        if (!first)
            first = inventory;
    }
    return first;
}

void CHOInventory::ClearAllInventories()
{
    InventoryList().Clear();
}

// ---- life of the object --------------------------------------------------------------------------------

void CHOInventory::PostLoad()
{
    CLogicObject::PostLoad();
    // Mechanics, effects and open behaviours are set up in the editor too. The find logic and the
    // entry in the list come after the editor's early return, so they are made for a running game
    // alone.
    CreateMechanics();
    CollectOpenBehaviors();
    if (InventoryInEditor(*this)) {
        for (const char* sound : {"HO_Enter", "HO_Finding", "HO_Erasing", "HO_Finishing"})
            RegisterMechanicsSound(sound);
        return;
    }
    std::shared_ptr<CHOInventory> self = CastByClassDescriptor<CHOInventory>(GetSelfObject());
    m_itemFindLogic = std::make_shared<CHOItemFindLogic>(self);
    // The flag keeps a repeated post-load from adding the same inventory to the list twice.
    if (!m_listed) {
        InventoryList().Add(self);
        m_listed = true;
    }
}

// The two flags are independent, which gives four combinations: mini or fullscreen picks the size
// mechanics, frog or standard picks the type mechanics together with the matching effects. The
// flags are read at this moment, so they must have their loaded values before the call. Without a
// self object nothing is created, and callers therefore test these pointers before use.
void CHOInventory::CreateMechanics()
{
    std::shared_ptr<CHOInventory> self = CastByClassDescriptor<CHOInventory>(GetSelfObject());
    if (!self)
        return;
    if (m_MiniInventory)
        m_sizeMechanics = std::make_shared<CHOMiniMechanics>(self);
    else
        m_sizeMechanics = std::make_shared<CHOFullscreenMechanics>(self);
    if (m_FrogInventory) {
        m_typeMechanics = std::make_shared<CHOFrogMechanics>(self);
        m_effects = std::make_shared<CHOFrogEffects>(self);
    } else {
        m_typeMechanics = std::make_shared<CHOStandardMechanics>(self);
        m_effects = std::make_shared<CHOStdEffects>(self);
    }
}

// The punishment is ended before the base detaches, so its end event is fired while this object is
// still in place. Once the helpers are released IsActive answers false, and the methods that test
// them for null do nothing with them.
void CHOInventory::DetachAll()
{
    // A punishment must not outlive its inventory: its blocked classes would keep every later scene's
    // items from taking input.
    EndPunishment();
    CLogicObject::DetachAll();
    m_itemFindLogic.reset();
    m_effects.reset();
    m_sizeMechanics.reset();
    m_typeMechanics.reset();
    m_openBehaviors.clear();
}

// The observer added here is removed in Leave, and the two must stay paired. Ending the punishment
// on both sides means that no miss count or blocked class is carried from one visit to the next.
void CHOInventory::Enter()
{
    CLogicObject::Enter();
    EndPunishment();
    if (CWidgetsInputManager* manager = GetEngineWidgetsInputManager())
        manager->AddInputObserver(GetSelfObject(), {});
}

void CHOInventory::Leave()
{
    CLogicObject::Leave();
    EndPunishment();
    if (CWidgetsInputManager* manager = GetEngineWidgetsInputManager())
        manager->RemoveInputObserver(GetSelfObject());
}

void CHOInventory::OnPropertyChanged(const std::shared_ptr<CClassField>& field)
{
    CLogicObject::OnPropertyChanged(field);
    if (!field)
        return;
    const std::string& name = field->GetName();
    auto clamp01 = [](float value) { return std::clamp(value, 0.0f, 1.0f); };
    // The spacing edited last wins and pulls the other along. With a minimum of 0.2 and a maximum
    // of 0.5, setting the minimum to 0.8 raises the maximum to 0.8; setting the maximum to 0.3
    // afterwards lowers the minimum to 0.3. The maximum is set through its property, and should
    // that lead back into this method, the other branch finds the two equal and changes nothing
    // more.
    if (name == "Min line spacing") {
        m_MinLineSpacing = clamp01(m_MinLineSpacing);
        if (m_MaxLineSpacing < m_MinLineSpacing)
            if (std::shared_ptr<IProperty> property = FindProperty("Max line spacing", ""))
                property->SetFloat(m_MinLineSpacing);
    } else if (name == "Max line spacing") {
        m_MaxLineSpacing = clamp01(m_MaxLineSpacing);
        if (m_MinLineSpacing > m_MaxLineSpacing)
            m_MinLineSpacing = m_MaxLineSpacing;
    } else if (name == "Item name spacing") {
        m_ItemNameSpacing = clamp01(m_ItemNameSpacing);
    }
}

void CHOInventory::CollectFontUsage(std::vector<FontUsageRecord>& records)
{
    CLogicObject::CollectFontUsage(records);
    records.emplace_back(m_Font, "0123456789/- ");
}

std::shared_ptr<CClassField> CHOInventory::FindLegacyProperty(const std::string& name,
                                                              const std::string& group, bool& wholeValue)
{
    // The two punishment fields exist once per mode under the same name, so a name without a group
    // is ambiguous. It is resolved to the "Expert mode" field, while a name that carries a group,
    // or finds no such field, goes to the base.
    if (group.empty() && (name == "Click count to punish" || name == "Click time to punish"))
        if (std::shared_ptr<CClassField> field = GetStaticClass()->FindFieldByName(name, "Expert mode")) {
            wholeValue = true;
            return field;
        }
    return CLogicObject::FindLegacyProperty(name, group, wholeValue);
}

// The answer comes from the size mechanics, so an inventory is inactive before CreateMechanics and
// after DetachAll.
bool CHOInventory::IsActive() const
{
    return m_sizeMechanics && m_sizeMechanics->IsActive();
}

SHOLabelStyle CHOInventory::GetLabelStyle() const
{
    SHOLabelStyle style;
    style.changeFoundColor = m_ChangeFoundColor;
    style.font = m_Font;
    style.notFound = m_NotFoundColor;
    style.found = m_FoundColor;
    return style;
}

// Both sides of the area must be above 0 for it to be used: an area of 300 by 0 is passed over as
// a whole, and its width is not mixed with the inventory's height.
vec2 CHOInventory::GetLabelsAreaSize()
{
    // An area of no size only places the labels (a node they hang under): they are laid out over the
    // inventory's size, not all on one line of no height.
    if (std::shared_ptr<CHierarchyObject2D> area = GetLabelsArea())
        if (area->GetWidth() > 0.0f && area->GetHeight() > 0.0f)
            return vec2{area->GetWidth(), area->GetHeight()};
    return vec2{GetWidth(), GetHeight()};
}

// ---- games ---------------------------------------------------------------------------------------------

bool CHOInventory::StartInstance(const std::shared_ptr<CHOInstance>& instance)
{
    // A game still in play is stopped and released before the new one is stored, so the inventory
    // has one current instance at a time.
    if (std::shared_ptr<CHOInstance> current = GetCurrentInstance()) {
        current->StopHoGame();
        m_currentInstance.reset();
    }
    SetVisible(true);
    if (m_sizeMechanics)
        m_sizeMechanics->OnInstanceStart();
    m_currentInstance = instance;
    m_items.clear();
    if (instance) {
        // Items are chosen once per instance: when they are already assigned, the solver is
        // skipped and the stored choice is read back, which keeps a resumed game on the same
        // items. The old logic fills m_items directly. The newer one solves for the whole
        // hierarchy that owns the instance, and this instance's share is then collected from it.
        if (!instance->AreItemsAssigned() && m_itemFindLogic) {
            if (m_UseOldLogic) {
                m_itemFindLogic->SolveOldLogic(instance, m_items);
            } else {
                m_itemFindLogic->Solve(instance->GetOwner());
                instance->CollectItemsToCollect(m_items);
            }
        } else {
            instance->CollectItemsToCollect(m_items);
        }
        // The entries are weak, so an item that no longer exists is passed over. Preparing comes
        // before the display update below, which then shows the items in their prepared state.
        for (const std::weak_ptr<CHOItemBase>& entry : m_items)
            if (std::shared_ptr<CHOItemBase> item = entry.lock())
                item->Prepare(instance->IsFirstTimeStarted());
    }
    if (m_effects)
        m_effects->UpdateItemDisplay(m_items, nullptr, GetLabelStyle(), std::string());
    FireTrigger(kOnGameStart);
    FireEvent(kOnHoEnter);
    if (std::shared_ptr<CPanel> panel = m_ImageHintPanel.IsNull() ? nullptr : m_ImageHintPanel.Lock())
        panel->SetVisible(false);
    // Misses counted in an earlier game must not bring the new one closer to a punishment.
    EndPunishment();
    ReportGameEvent(kHoCategoryHiddenObject, kHoEventEnter, instance, kHoReportNow);
    ReportGameEvent(kHoCategoryHiddenObject, kHoEventStart, instance, kHoReportNow);
    PlayMechanicsSound("HO_Enter");
    return true;
}

void CHOInventory::LeaveInstance()
{
    // The local pointer keeps the instance alive through the reports and callbacks below. The
    // member is released last, so the mechanics, the trigger and the event still find the current
    // instance while they run.
    std::shared_ptr<CHOInstance> instance = GetCurrentInstance();
    ReportGameEventWithParam(kHoCategoryHiddenObject, kHoResultCancel, kHoEventFinish, instance,
                             kHoReportNow);
    ReportGameEvent(kHoCategoryHiddenObject, kHoEventLeave, instance, kHoReportNow);
    if (m_sizeMechanics)
        m_sizeMechanics->OnInstanceLeft();
    if (m_typeMechanics)
        m_typeMechanics->OnInstanceFinished();
    FireTrigger(kOnGamePaused);
    FireEvent(kOnHoLeave);
    SetVisible(false);
    m_currentInstance.reset();
}

void CHOInventory::FinishInstance(bool skipped)
{
    // Winning goes in a fixed order: the reports, the instance's own OnWin, the trigger and event,
    // then the mechanics. The current instance is released after these, so they can still ask for
    // it, and before the save is requested, so the inventory no longer holds the game when that
    // request is made.
    std::shared_ptr<CHOInstance> instance = GetCurrentInstance();
    ReportGameEventWithParam(kHoCategoryHiddenObject, skipped ? kHoResultSkip : 0, kHoEventFinish, instance,
                             kHoReportNow);
    ReportGameEvent(kHoCategoryHiddenObject, kHoEventLeave, instance, kHoReportNow);
    if (instance)
        instance->OnWin();
    FireTrigger(kOnGameFinished);
    FireEvent(kOnHoFinished);
    if (m_typeMechanics)
        m_typeMechanics->OnInstanceFinished();
    if (m_sizeMechanics)
        m_sizeMechanics->OnInstanceFinished();
    m_currentInstance.reset();
    PlayMechanicsSound("HO_Finishing");
    if (std::shared_ptr<IProjectPlay> project = ProjectPlay(GetProject()))
        project->RequestSaveOfWin();
    // The items are still in m_items here, although the instance has been released. The list is
    // emptied when the next game starts.
    if (m_effects)
        m_effects->OnInstanceFinished(m_items);
}

// A find is refused during a punishment, without a running instance, and for an item that belongs
// to another instance than the current one.
bool CHOInventory::AcceptsFind(CHOItemBase& item)
{
    if (IsPunishing())
        return false;
    std::shared_ptr<CHOInstance> instance = GetCurrentInstance();
    return instance && instance->IsActive() && item.GetInstance() == instance;
}

void CHOInventory::OnItemFound(const std::shared_ptr<CHOItemBase>& item)
{
    if (!item || !AcceptsFind(*item))
        return;
    std::shared_ptr<CHOInstance> instance = GetCurrentInstance();
    // AcceptsFind has ruled out a punishment in force, so this call only forgets the misses
    // counted so far: a good find starts the count again from 0.
    EndPunishment();
    if (instance->GetFindingSound().empty())
        PlayMechanicsSound("HO_Finding");
    else
        PlaySound(instance->GetFindingSound());
    FireEvent(kOnHoItemFound);
    // The find is pending until InventoryEffectsOnItemFoundFinished counts it. It has to be added
    // before the effects are started, because without effects the flight is completed further down
    // in this same call.
    instance->AddPendingFind();
    // A find is a step the player took: the round is saved as it stands once its flight to the list ends.
    NoteStoryChange(*item);
    if (m_sizeMechanics)
        m_sizeMechanics->OnFind();
    // The effects are given the name of the item's completion method to call when the flight ends.
    // If visuals are switched off or nothing was played, that method is called directly, so the
    // find is completed with or without a flight. Renaming the method means changing the string as
    // well.
    bool played = false;
    if (m_ShowVisualsOnHoItemFound && m_effects)
        played = m_effects->PlayItemFoundEffects(item, item, "PerformOnFinishedFlightToInventory",
                                                 m_ParticlesOnHitmap);
    if (!played)
        item->PerformOnFinishedFlightToInventory();
    // While the hidden-object minigame is shown, a find is not reported as a good move.
    if (!instance->IsHoMinigameShown())
        ReportGameEventWithParam(kHoCategoryAction, kHoResultGood, kHoEventMove, item, kHoReportNow);
}

void CHOInventory::OnItemInInventory(const std::shared_ptr<CHOItemBase>& item)
{
    if (IsActive() && m_typeMechanics)
        m_typeMechanics->OnItemInInventory(item);
}

void CHOInventory::OnItemActivationChanged(const std::shared_ptr<CHOItemBase>& item)
{
    // The labels are refreshed just for a change that matters to the player now: an item of the
    // running instance, not yet found and able to take input.
    std::shared_ptr<CHOInstance> instance = GetCurrentInstance();
    if (!item || !instance || !instance->IsActive() || item->GetInstance() != instance || item->IsFound() ||
        !item->IsInputEnabled())
        return;
    if (m_effects)
        m_effects->UpdateItemDisplay(m_items, nullptr, GetLabelStyle(), std::string());
}

std::shared_ptr<CHOItemBase> CHOInventory::FindRandomItem()
{
    std::shared_ptr<CHOInstance> instance = GetCurrentInstance();
    if (!IsActive() || !instance)
        return nullptr;
    return instance->FindOneRandomItem();
}

void CHOInventory::InventoryEffectsOnItemFoundFinished()
{
    // This method is also bound by name and can be reached after a flight, when the game may have
    // been left in the meantime. The instance is therefore looked up afresh, and a stopped one is
    // not counted.
    std::shared_ptr<CHOInstance> instance = GetCurrentInstance();
    if (!instance || !instance->IsActive())
        return;
    // The find is counted before the completion test, which leaves out the finds still flying.
    // With 10 items to find, 9 landed and 1 in flight, the game goes on; it can finish when the
    // tenth lands.
    instance->CountFind();
    bool mayFinish = true;
    // A loaded minigame with hooks holds the finish back until it reports being paused or won.
    // Without hooks it has no say here.
    if (instance->IsMinigameLoaded())
        if (std::shared_ptr<IHOMinigameHooks> hooks = GetHOMinigameHooks(instance->GetLoadedMinigameObject()))
            mayFinish = hooks->IsHOPausedOrWon();
    // A hidden-object minigame in play finishes the game itself.
    if (instance->IsMinigameLoaded() && instance->HasHoMinigame() && instance->IsHoMinigameActive() &&
        !instance->GetHoMinigame()->IsMinigamePaused())
        mayFinish = false;
    if (instance->IsCompleted(false) && mayFinish)
        FinishInstance(false);
}

void CHOInventory::OnHoItemLabelMouseEnter(const SEventCallInfo& info)
{
    if (m_effects && m_effects->CanShowImageHint())
        m_effects->OnLabelMouseEnter(info);
}

// Leaving a label does not hide the image hint at once. The effects get the show time as the time
// left, and Update runs that timer down; the label's background goes immediately.
void CHOInventory::OnHoItemLabelMouseLeave(const SEventCallInfo&)
{
    if (!m_effects)
        return;
    m_effects->SetImageHintTimeLeft(m_ImageHintShowTime);
    m_effects->ShowLabelBackground(false, nullptr);
}

void CHOInventory::FinishPendingEffects()
{
    CHOEffects::FinishMiniInventoryEffects(CastByClassDescriptor<CHOInventory>(GetSelfObject()));
}

// ---- the open movement ---------------------------------------------------------------------------------

void CHOInventory::CollectOpenBehaviors()
{
    // All active behaviours share one progress from 0 (closed) to 1 (open), and the longest sets
    // the pace: durations of 0.5 and 2 seconds give a rate of 0.5 per second. The inventory starts
    // fully open, and the behaviours are told so at once. Without an active behaviour the movement
    // state is left as it was.
    m_openBehaviors.clear();
    float longest = 0.0f;
    VisitListMembers(*this, kHoOpenBehaviorList, [&](const HierarchyObjectPtr& member) {
        std::shared_ptr<CInvOpenBehavior> behavior = CastByClassDescriptor<CInvOpenBehavior>(member);
        if (behavior && behavior->IsActive()) {
            m_openBehaviors.push_back(behavior);
            longest = std::max(longest, behavior->GetDuration());
        }
        return true;
    });
    if (m_openBehaviors.empty())
        return;
    // Behaviours that all last 0 seconds move in 1 second.
    if (longest <= 0.0f)
        longest = 1.0f;
    m_opening = false;
    m_openRate = 1.0f / longest;
    m_openProgress = 1.0f;
    m_openSpeed = m_openRate;
    std::shared_ptr<CHierarchyObject> self = GetSelfObject();
    // The loop runs over a copy of the list, so a behaviour that causes m_openBehaviors to change
    // does not invalidate the iteration.
    for (const std::shared_ptr<CInvOpenBehavior>& behavior : std::vector(m_openBehaviors))
        behavior->SetProgress(m_openProgress, self);
}

void CHOInventory::Open()
{
    StartOpenMovement(true);
}

void CHOInventory::Close()
{
    StartOpenMovement(false);
}

void CHOInventory::StartOpenMovement(bool open)
{
    std::shared_ptr<CHierarchy> owner = GetOwner();
    // A request for the end already reached just clears the moving flag. Without this test a new
    // movement would be started with nowhere to go.
    const bool atGoal = open ? m_openProgress >= 1.0f : m_openProgress <= 0.0f;
    if ((owner && owner->IsFinishingFlights()) || atGoal) {
        m_opening = false;
        return;
    }
    if (std::shared_ptr<IProjectPlay> project = ProjectPlay(GetProject()); project && project->IsGamePaused())
        return;
    // A request against the current direction flips the speed and keeps the progress: a panel
    // closing at 0.4 opens again from 0.4, without a jump. Repeating the request for the direction
    // already taken changes nothing.
    const bool otherWay = open ? m_openSpeed <= 0.0f : m_openSpeed >= 0.0f;
    if (!m_opening || otherWay) {
        m_opening = true;
        m_openSpeed = open ? m_openRate : -m_openRate;
    }
}

void CHOInventory::UpdateOpenMovement(float dt)
{
    if (!m_opening)
        return;
    // At a rate of 0.5 per second a frame of 0.1 seconds moves the progress by 0.05. A step past
    // the end, say to 1.03, stops the movement and is clamped to 1, and the behaviours still get
    // that last exact value because they are updated after the stop.
    m_openProgress += m_openSpeed * dt;
    if (m_openSpeed > 0.0f)
        m_opening = m_openProgress < 1.0f;
    else if (m_openSpeed < 0.0f)
        m_opening = m_openProgress > 0.0f;
    m_openProgress = std::clamp(m_openProgress, 0.0f, 1.0f);
    std::shared_ptr<CHierarchyObject> self = GetSelfObject();
    for (const std::shared_ptr<CInvOpenBehavior>& behavior : std::vector(m_openBehaviors))
        behavior->SetProgress(m_openProgress, self);
}

// The panel fades over half a second.
constexpr float kPanelFadeSpeed = 2.0f;

void CHOInventory::StartPanelFade(float target)
{
    if (std::shared_ptr<IProjectPlay> project = ProjectPlay(GetProject()); project && project->IsGamePaused())
        return;
    // A panel already there stays (a fade the other way that has not moved yet is dropped).
    m_panelFadeTarget = target;
}

// The alpha moves by 2 per second, so a frame of 0.1 seconds changes it by 0.2. The min and max
// stop it exactly on the target, which is what lets the comparison for equality at the top end the
// fade.
void CHOInventory::UpdatePanelFade(float dt)
{
    if (m_panelFade == m_panelFadeTarget)
        return;
    const float step = kPanelFadeSpeed * dt;
    if (m_panelFade < m_panelFadeTarget)
        m_panelFade = std::min(m_panelFadeTarget, m_panelFade + step);
    else
        m_panelFade = std::max(m_panelFadeTarget, m_panelFade - step);
    SetAlpha(m_panelFade);
}

void CHOInventory::DebugFindAll()
{
    if (!IsActive())
        return;
    if (std::shared_ptr<CHOInstance> instance = GetCurrentInstance())
        instance->DebugFindAllItems();
}

// ---- taps and the punishment ---------------------------------------------------------------------------

void CHOInventory::OnInputClick(const std::shared_ptr<CWidget>& widget, const vec2& position, int key,
                                uint32_t)
{
    if (key != 1)
        return;
    // The width is the project's design width, or 1024 when the project gives none. A click
    // outside the design rectangle is still recorded as pending but brings no widget with it, so
    // by itself it counts neither as a hit nor as a miss.
    float width = 1024.0f;
    if (std::shared_ptr<IProjectDisplay> project = ProjectDisplay(GetProject());
        project && project->GetDesignWidth() > 0)
        width = float(project->GetDesignWidth());
    if (widget && position.x >= 0.0f && position.y >= 0.0f && position.x <= width &&
        position.y <= kHoDesignHeight)
        m_tappedObject = widget;
    m_tapPosition = position;
    m_tapPending = true;
    m_tapIsTouch = false;
}

// Input is only noted here and judged in Update, so a second tap before that frame replaces the
// first. Unlike a mouse click, a touch is taken without a test of its position, and it is the kind
// of tap that can show an indicator.
void CHOInventory::OnInputTouchClick(const std::shared_ptr<CWidget>& widget, const vec2& position)
{
    m_tappedObject = widget;
    m_tapPosition = position;
    m_tapIsTouch = true;
    m_tapPending = true;
}

// Without a profile the answer is 1 with known set to false. The limit and window then fall back
// to the advanced values, while UpdatePunishment does not punish at all.
int CHOInventory::CurrentDifficulty(bool& known) const
{
    known = false;
    std::shared_ptr<CProfileManager> manager = CProfileManager::GetInstance();
    std::shared_ptr<IProfile> profile = manager ? manager->GetCurrentProfile() : nullptr;
    if (!profile)
        return 1;
    known = true;
    return profile->GetDifficulty();
}

// Difficulties 2 and 3 use the expert count and any other value the advanced one. GetPunishWindow
// makes the same choice, and the two must agree, or a count of one mode would be paired with the
// time of the other.
int CHOInventory::GetPunishLimit() const
{
    bool known = false;
    const int difficulty = CurrentDifficulty(known);
    return (known && (difficulty == 2 || difficulty == 3)) ? m_ExpertClickCount : m_AdvancedClickCount;
}

float CHOInventory::GetPunishWindow() const
{
    bool known = false;
    const int difficulty = CurrentDifficulty(known);
    return (known && (difficulty == 2 || difficulty == 3)) ? m_ExpertClickTime : m_AdvancedClickTime;
}

bool CHOInventory::IsPunishing() const
{
    // Time left or a count at the limit each mean a punishment. The count matters at the end: when
    // the timer has just run down to 0, the count still tells EndPunishment that there are blocked
    // classes to clear and an end event to fire.
    if (m_punishmentTimeLeft > 0.0f)
        return true;
    // A limit of 0 or below would hold the count at the limit for ever and refuse every find: it means
    // that miss taps are not punished.
    const int limit = GetPunishLimit();
    return limit > 0 && m_missTapCount >= limit;
}

void CHOInventory::ClassifyTap(bool& hit, bool& miss)
{
    hit = miss = false;
    // The tapped widget is held weakly, so one destroyed since the input gives no result. A tap
    // outside the scene root, on the inventory itself for instance, is no miss either.
    std::shared_ptr<CHierarchyObject> tapped = m_tappedObject.lock();
    std::shared_ptr<CHOInstance> instance = GetCurrentInstance();
    std::shared_ptr<CHierarchyObject> root = instance ? instance->GetHoSceneRoot() : nullptr;
    if (!tapped || !root || !IsSameOrBelow(tapped, root))
        return;
    const bool target =
        tapped->IsKindOf(CHOItemBase::GetStaticClass()) || tapped->IsKindOf(CActiveElement::GetStaticClass());
    // During a punishment even a tap on an item or active element falls through to the miss below.
    // Otherwise both are hits, but the move is reported here for active elements alone, since a
    // found item is reported by OnItemFound.
    if (!IsPunishing() && target) {
        hit = true;
        if (tapped->IsKindOf(CActiveElement::GetStaticClass()))
            ReportGameEvent(kHoCategoryAction, kHoEventMove, instance, kHoReportNow);
        return;
    }
    miss = true;
    ReportGameEventWithParam(kHoCategoryAction, kHoResultWrong, kHoEventMove, instance, kHoReportNow);
}

void CHOInventory::UpdatePunishment(float dt, bool miss)
{
    if (!IsActive())
        return;
    // A paused game leaves the method before any timer is touched, so the miss window and the
    // punishment stand still until play goes on.
    if (std::shared_ptr<IProjectPlay> project = ProjectPlay(GetProject()); project && project->IsGamePaused())
        return;
    bool known = false;
    const int difficulty = CurrentDifficulty(known);
    if (!known)
        return;
    // Difficulty 0 has no punishment, and one in force is lifted as soon as the difficulty changes
    // to it.
    if (difficulty == 0) {
        EndPunishment();
        return;
    }
    if (std::shared_ptr<CHOInstance> instance = GetCurrentInstance();
        instance && instance->IsMinigameLoaded())
        if (std::shared_ptr<IHOMinigameHooks> hooks = GetHOMinigameHooks(instance->GetLoadedMinigameObject()))
            if (!hooks->IsHOBusy()) {
                // A loaded minigame that does not report being busy lifts the punishment. Only the
                // time is cleared first; the count is left for EndPunishment, which needs it to
                // recognise a punishment that has to be undone.
                m_punishmentTimeLeft = -1.0f;
                EndPunishment();
                return;
            }
    const int limit = GetPunishLimit();
    const float window = GetPunishWindow();
    if (limit <= 0) {
        // No punishment at this limit: nothing is counted.
        m_missTapCount = 0;
        m_missTapWindowLeft = 0.0f;
        m_punishmentTimeLeft = 0.0f;
        return;
    }
    // Each miss opens the full window again, so the window is the longest gap allowed between
    // misses and not the time for all of them. With a window of 3 seconds, misses at 0, 2 and 4
    // seconds count as three in a row.
    if (miss) {
        ++m_missTapCount;
        m_missTapWindowLeft = window;
    }
    float left = 0.0f;
    // Take a limit of 3, a window of 2 and a punishment of 5 seconds. The first two misses only
    // run the window down; the third sets the time to 5 and starts the punishment. Later frames
    // without a miss reduce that time, and at 0 it ends. A miss meanwhile restarts the full 5
    // seconds.
    if (m_missTapCount < limit) {
        m_missTapWindowLeft -= dt;
        left = m_missTapWindowLeft;
    } else {
        if (miss) {
            m_punishmentTimeLeft = m_PunishmentTime;
            StartPunishment();
        }
        m_punishmentTimeLeft -= dt;
        left = m_punishmentTimeLeft;
    }
    // With no misses counted the window is already used up, so this is reached in ordinary frames
    // too. EndPunishment must therefore stay harmless when nothing is being punished.
    if (left <= 0.0f)
        EndPunishment();
}

void CHOInventory::StartPunishment()
{
    if (std::shared_ptr<CCursor> cursor = HoInventoryCursor())
        cursor->SetTypeImageFromType(kHoHandCursorType, kHoPunishCursorType);
    FireEvent(kOnHoPunish);
    if (ILogicItems* items = LogicItems())
        items->DropItemInHand();
    if (CWidgetsInputManager* manager = GetEngineWidgetsInputManager()) {
        // The classes are denied in a filter set of the punishment's own, so EndPunishment can
        // lift them by clearing that set. A class added here under another set would stay blocked
        // afterwards.
        manager->GetActiveWidgetsFilter().AddDeniedClass("CGameObject", kPunishFilterSet);
        manager->GetActiveWidgetsFilter().AddDeniedClass("CHOItemBase", kPunishFilterSet);
    }
    // A copy of the effect plays where the player tapped and removes itself when it ends.
    std::shared_ptr<CParticleEffect2D> effect = m_PunishmentFX.IsNull() ? nullptr : m_PunishmentFX.Lock();
    // The clone is made under this inventory, leaving the configured effect untouched for the next
    // punishment. Without an effect or an owner the punishment goes on without the visual.
    std::shared_ptr<CHierarchy> map = GetOwner();
    if (effect && map)
        if (std::shared_ptr<CParticleEffect2D> copy =
                CastByClassDescriptor<CParticleEffect2D>(map->Clone(effect, GetSelfObject()))) {
            copy->SetWorldPosition(m_tapPosition);
            copy->SetAutoDelete(true);
            copy->Play();
        }
}

void CHOInventory::EndPunishment()
{
    // This test has to come before the fields are reset, since they are what it reads. It lets
    // callers end a punishment at any moment: the filter is cleared and the event fired only when
    // one was in force, while the counters and the cursor image are reset in either case.
    if (IsPunishing()) {
        if (CWidgetsInputManager* manager = GetEngineWidgetsInputManager())
            manager->GetActiveWidgetsFilter().ClearEntry(kPunishFilterSet);
        FireEvent(kOnHoPunishEnd);
    }
    m_missTapWindowLeft = 0.0f;
    m_punishmentTimeLeft = 0.0f;
    m_missTapCount = 0;
    if (std::shared_ptr<CCursor> cursor = HoInventoryCursor())
        cursor->SetTypeImageByName(kHoHandCursorType, std::string());
}

void CHOInventory::ShowTapIndicator(bool miss)
{
    std::shared_ptr<IProjectPlay> play = ProjectPlay(GetProject());
    if (!play || !play->IsCurrentNodeHOGame())
        return;
    std::shared_ptr<IProjectTaps> taps = ProjectTaps(GetProject());
    std::shared_ptr<CProject_TapSettings> settings = taps->GetTapSettings();
    if (!settings)
        return;
    // This runs after UpdatePunishment, so the miss that sets off a punishment already finds it in
    // force and does not get the miss indicator. It falls back to the ordinary tap indicator if
    // that is enabled, as does a miss when the miss indicator is switched off.
    if (miss && !IsPunishing() && settings->m_missTapInHO)
        taps->ShowTapIndicator("OnHOMissTap", m_tapPosition);
    else if (settings->m_tapInGame)
        taps->ShowTapIndicator("OnTap", m_tapPosition);
}

// ---- the frame -----------------------------------------------------------------------------------------

void CHOInventory::Update(float dt)
{
    CLogicObject::Update(dt);
    if (InventoryInEditor(*this))
        return;
    if (IsCheatProfileActive()) {
        IZull* engine = GetEngine();
        std::shared_ptr<IInput> input = engine ? engine->GetInput() : nullptr;
        if (input && (input->WasKeyReleased(kHoKeyF1) || input->WasKeyReleased(kHoKeyDebug)))
            DebugFindAll();
    }
    // Without a pending tap both stay false, and the punishment is still updated below, because
    // its timers have to run in frames without input.
    bool hit = false, miss = false;
    if (m_tapPending)
        ClassifyTap(hit, miss);
    // The tap is classified before the punishment is updated, so it is judged by the state the
    // player saw when tapping. The indicator comes afterwards and sees the new state.
    UpdatePunishment(dt, miss);
    if (m_tapPending && m_tapIsTouch && IsActive())
        ShowTapIndicator(miss);
    UpdateOpenMovement(dt);
    UpdatePanelFade(dt);
    if (m_effects)
        m_effects->UpdateImageHintTimer(dt);
    // A tap lives for one frame. If it stayed pending, the same miss would be counted again in the
    // next frame and reach the limit by itself.
    m_tapPending = false;
    m_tapIsTouch = false;
    m_tappedObject.reset();
}

// ---- bindings ------------------------------------------------------------------------------------------

namespace {

// A field whose full name is the prefix, a ".", and the name.
template <class M>
FieldBuilder PrefixedInventoryField(ClassBinder<CHOInventory>& bind, const char* prefix, const char* name,
                                    M CHOInventory::*member)
{
    // The null pointer carries just the field's type M, and the value's place comes from the
    // member offset. The prefix keeps apart the fields of the two modes, which otherwise have the
    // same names.
    return bind.Add(MakeSimpleField(static_cast<const M*>(nullptr), prefix, name,
                                    BindDetail::MemberOffset<CHOInventory>(member)));
}

} // namespace

TOVIK_IMPLEMENT_CLASS(CHOInventory, 0)
{
    bind.Field("Mini Inventory", &CHOInventory::m_MiniInventory);
    bind.Field("Frog Inventory", &CHOInventory::m_FrogInventory);
    bind.Field("Particles generated on hitmap", &CHOInventory::m_ParticlesOnHitmap);
    bind.Field("Item found scenario", &CHOInventory::m_ItemFoundScenario)
        .Description(
            "Scenario to be played after a HO item is found. The first track should animate the "
            "Position property of a HO item placeholder. In the placeholder object, the 'Editor only' "
            "flag must be set.");
    bind.Field("Inv Item found scenario", &CHOInventory::m_InvItemFoundScenario)
        .Description(
            "Scenario to be played on the HOInventory after a HO item is found. The first track should "
            "animate the Position property.");
    bind.Field("Frog element completed scenario", &CHOInventory::m_FrogCompletedScenario)
        .Description(
            "Scenario to be played on a FROG element after completion. The first track should animate "
            "the Position property.");
    bind.Field("Frog item fly scenario on frog completed", &CHOInventory::m_FrogItemFlyScenario)
        .Description("Flight scenario of FROG items to the FROG element after completion. The first track "
                     "should animate the Position property.");
    bind.Field("Max label columns count", &CHOInventory::m_MaxLabelColumnsCount)
        .Description("Maximum number of columns in the HO inventory.");
    bind.Field("Center horizontal labels", &CHOInventory::m_CenterHorizontalLabels)
        .Description("Labels in inventory will be centered.");
    // This value and the two line spacings are fractions: OnPropertyChanged clamps them to the
    // range from 0 to 1 when they are edited.
    bind.Field("Item name spacing", &CHOInventory::m_ItemNameSpacing)
        .Description("Minimum margin between columns in the HO inventory.");
    bind.Field("Min line spacing", &CHOInventory::m_MinLineSpacing)
        .Description("Minimum line spacing between labels in the HO inventory.");
    bind.Field("Max line spacing", &CHOInventory::m_MaxLineSpacing)
        .Description("Maximum line spacing between labels in the HO inventory.");
    bind.Field("Speed of Ho Item", &CHOInventory::m_SpeedOfHoItem)
        .Description("Animation speed of flying HO item.");
    bind.Field("Font", &CHOInventory::m_Font).Description("Font used to display labels in HO inventory.");
    bind.Field("Not found items color", &CHOInventory::m_NotFoundColor)
        .Description("The color used to display names of items which have not been found yet.");
    bind.Field("Change found item label color", &CHOInventory::m_ChangeFoundColor)
        .Description("Select this flag to change font color after an item is found.");
    bind.Field("Found items color", &CHOInventory::m_FoundColor)
        .Description("The color used to display names of items which have already been found.");
    bind.Field("Flying item particle", &CHOInventory::m_FlyingItemParticle)
        .Description("The Particle FX to follow the item after an item is found.");
    bind.Field("Inv Item found FX", &CHOInventory::m_InvItemFoundFX)
        .Description("The Particle FX to be played in the inventory after an item is found.");
    bind.Field("Labels area", &CHOInventory::m_LabelsArea)
        .Description("Select a container for the HO item name labels.");
    bind.Field("Item Deactivated label scenario", &CHOInventory::m_DeactivatedLabelScenario)
        .Description("Scenario playen on the label after an item is found.");
    bind.Field("Image Hint Panel", &CHOInventory::m_ImageHintPanel)
        .Description("A Panel object used as a container for the Image hint - Sonar. The sonar shows a "
                     "silhouette of an item.");
    bind.Field("Image Hint Show Time", &CHOInventory::m_ImageHintShowTime)
        .Description("Timeout for the Sonar hint.");
    bind.Field("Image Hint Panel Size", &CHOInventory::m_ImageHintPanelSize)
        .Description("The size of the Sonar Panel.");
    bind.Field("Image Hint Panel Color", &CHOInventory::m_ImageHintPanelColor)
        .Description("the color of the Sonar Panel.");
    bind.Field("Image Hint Label Background", &CHOInventory::m_ImageHintLabelBackground)
        .Description("The background displayed under the label of the item which is having its Image hint "
                     "displayed.");
    const char* countText =
        "Exceeding the number of successive clicks or taps will temporarily disable input "
        "(i.e. punish the player) and show a visual.";
    const char* timeText = "The interval between punishable clicks or taps.";
    PrefixedInventoryField(bind, "Advanced mode", "Click count to punish",
                           &CHOInventory::m_AdvancedClickCount)
        .Description(countText);
    PrefixedInventoryField(bind, "Advanced mode", "Click time to punish", &CHOInventory::m_AdvancedClickTime)
        .Description(timeText);
    PrefixedInventoryField(bind, "Expert mode", "Click count to punish", &CHOInventory::m_ExpertClickCount)
        .Description(countText);
    PrefixedInventoryField(bind, "Expert mode", "Click time to punish", &CHOInventory::m_ExpertClickTime)
        .Description(timeText);
    bind.Field("Punishment FX", &CHOInventory::m_PunishmentFX)
        .Description("The Particle FX used to visualize a punishment having effect.");
    // This time also decides how long finds are refused and the two classes stay blocked. The copy
    // of the effect is not tied to it: it removes itself when its own playing ends.
    bind.Field("Punishment Time", &CHOInventory::m_PunishmentTime)
        .Description("The duration of the punishment FX.");
    bind.Field("Item fly to inventory", &CHOInventory::m_ItemFlyToInventory)
        .Description("When selected, the HO item will move to the HO inventory.");
    bind.Field("Item to inventory flight scenario", &CHOInventory::m_ItemToInventoryFlightScenario)
        .Description(
            "Flight scenario of the found HO item to the HO inventory. The first track should animate "
            "the Position property.");
    bind.Field("Use Curved HoItem Flight", &CHOInventory::m_UseCurvedFlight);
    bind.EventSlot(kHoOpenBehaviorList).Values(&MakeHoOpenBehaviorClassList);
    // When this is off, a find skips the effects and is completed within the same OnItemFound
    // call.
    bind.Field("ShowVisualsOnHoItemFound", &CHOInventory::m_ShowVisualsOnHoItemFound);
    bind.Group("Events");
    for (const char* name :
         {kOnHoItemFound, kOnHoPunish, kOnHoPunishEnd, kOnHoEnter, kOnHoLeave, kOnHoFinished})
        bind.EventSlot(name).Values(MakeActionClassList);
    bind.Group("");
    // The choice is read in StartInstance, and it matters only for an instance whose items have
    // not been assigned yet.
    bind.Field("Use old logic", &CHOInventory::m_UseOldLogic)
        .Description("If set to true, instance items will be selected using old logic");
    // Starting, leaving and finishing a game each fire one of these triggers and, right after it,
    // the matching event of the "Events" group, so a listener on either kind is told.
    bind.Event(MakeTriggerDef<void()>(CHOInventory::kOnGameFinished));
    bind.Event(MakeTriggerDef<void()>(CHOInventory::kOnGameStart));
    bind.Event(MakeTriggerDef<void()>(CHOInventory::kOnGamePaused));
    // These methods are reachable by the name given here, so the string is part of the contract
    // with whatever calls them by name and must not change along with the C++ method alone.
    bind.Function(MakeFunctionDef("InventoryEffectsOnItemFoundFinished",
                                  &CHOInventory::InventoryEffectsOnItemFoundFinished));
    bind.Function(MakeFunctionDef("OnHoItemLabelMouseEnter", &CHOInventory::OnHoItemLabelMouseEnter));
    bind.Function(MakeFunctionDef("OnHoItemLabelMouseLeave", &CHOInventory::OnHoItemLabelMouseLeave));
}

} // namespace Tovik
