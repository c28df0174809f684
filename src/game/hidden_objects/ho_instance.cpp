// The hidden-object instance: item membership, the start and self-start, entering and leaving, counting
// finds, pause, win and finish events, the reset, and the process-wide list of instances.
#include "game/hidden_objects/ho_instance.h"

#include "core/string_utils.h"
#include "core/weak_registry.h"
#include "core/zull.h"
#include "game/board_kit/board_random.h"
#include "game/hidden_objects/ho_effects.h"
#include "game/hidden_objects/ho_inventory.h"
#include "game/hidden_objects/ho_item.h"
#include "game/hidden_objects/ho_minigame.h"
#include "game/hud/hud.h"
#include "game/minigame_ho_hooks.h"
#include "hierarchy/field_warnings.h"
#include "hierarchy/hierarchy.h"
#include "hierarchy/hierarchy_lists.h"
#include "input/cursor.h"
#include "logic/logic_binding.h"
#include "profiles/profile_manager.h"
#include "project/project_nodes.h"
#include "project/project_parts.h"
#include "reflection/function_bind.h"
#include "reflection/trigger.h"
#include "widgets/active_widgets_filter.h"

#include "platform/thread.h"
#include <algorithm>

namespace Tovik {

namespace {

// Each event name is used twice, by the FireEvent calls in this class and by the event slots bound
// at the end. Sharing one constant keeps the two spellings equal, since an event fired under
// another spelling would not match its slot.
constexpr const char* kOnStarted = "OnStarted";
constexpr const char* kOnHOStart = "OnHOStart";
constexpr const char* kOnHOResume = "OnHOResume";
constexpr const char* kOnHOStop = "OnHOStop";
constexpr const char* kOnFinished = "OnFinished";

// The cursor type a running game shows its "Ho game cursor" with.
constexpr uint32_t kHoPointerCursorType = 1;

// The image of the "Pointer" cursor type; an empty name gives the type its own image back. Without a
// cursor nothing happens.
void SetHoPointerCursorImage(const std::string& name)
{
    // Both the engine and its cursor may be absent, so each is checked before the image is set.
    IZull* engine = GetEngine();
    if (std::shared_ptr<CCursor> cursor = engine ? engine->GetCursor() : nullptr)
        cursor->SetTypeImageByName(kHoPointerCursorType, name);
}

// Instances join in their post-load, which may run on the loader thread.
CWeakRegistry<CHOInstance>& InstanceList()
{
    // The list is built on first use, so no static initialisation order matters, and the language
    // makes that first construction safe when two threads reach it together.
    static CWeakRegistry<CHOInstance> list;
    return list;
}

// An object without an owner counts as being outside the editor, so PostLoad sets it up like one
// in a running game.
bool InstanceInEditor(const CHierarchyObject& object)
{
    std::shared_ptr<CHierarchy> owner = object.GetOwner();
    return owner && owner->IsEditorMode();
}

// Gathers the objects of class T below root into a vector the caller owns. A null root or a null
// collection gives an empty vector, and an entry that fails the cast is left out, so callers need
// no null checks on the elements.
template <class T> std::vector<std::shared_ptr<T>> ObjectsOfClassUnder(const HierarchyObjectPtr& root)
{
    std::vector<std::shared_ptr<T>> out;
    if (!root)
        return out;
    std::shared_ptr<CHierarchyObjectCollection> found = root->FindObjectsOfClass(T::GetStaticClass());
    for (uint32_t i = 0; found && i < found->Count(); ++i)
        if (std::shared_ptr<T> object = CastByClassDescriptor<T>(found->GetObjectAt(i)))
            out.push_back(object);
    return out;
}

// The first object of the subtree (depth first, the node itself first) that is a minigame.
HierarchyObjectPtr FirstMinigameUnder(const HierarchyObjectPtr& node)
{
    if (!node)
        return nullptr;
    // Testing the node before its children makes an outer minigame win over one nested inside it.
    // A null child ends its branch at the check above.
    if (GetHOMinigameHooks(node))
        return node;
    for (unsigned i = 0; i < node->GetChildCount(); ++i)
        if (HierarchyObjectPtr found = FirstMinigameUnder(node->GetChildObject(i)))
            return found;
    return nullptr;
}

} // namespace

CHOInstance::CHOInstance() = default;
CHOInstance::~CHOInstance() = default;

// ---- the list ------------------------------------------------------------------------------------------

std::vector<std::shared_ptr<CHOInstance>> CHOInstance::GetAllInstances()
{
    // The caller gets its own vector of strong pointers, so a loop over it is not disturbed when
    // an instance joins the list meanwhile, and the instances in it stay alive until the vector
    // goes.
    return InstanceList().Live();
}

void CHOInstance::ClearAllInstances()
{
    InstanceList().Clear();
}

// ---- membership ----------------------------------------------------------------------------------------

bool CHOInstance::BelongsToCurrentContent() const
{
    // The instance's own project decides; the running project stands in when the object has none
    // that can be played.
    std::shared_ptr<IProjectPlay> project = ProjectPlay(GetProject());
    if (!project)
        project = ProjectPlay(RunningProject());
    // With no project to ask, ordinary instances belong and extras instances do not.
    if (!project)
        return !m_ExtrasInstance;
    // Both sides are booleans, so this is true when they agree: content type 2 takes the instances
    // flagged as extras, and any other type takes the rest. With type 2 and the flag unset it
    // compares true with false, and the instance stays out.
    return (project->GetGameContentType() == 2) == m_ExtrasInstance;
}

std::shared_ptr<CHierarchyObject> CHOInstance::GetHoSceneRoot()
{
    return m_HOSceneRoot.IsNull() ? nullptr : m_HOSceneRoot.Lock();
}

// Walks the scene root, or the whole map when none is set, and keeps the items already linked to
// this instance. It therefore finds nothing before LinkItems or another SetInstance call has made
// the link, and nothing once ResetInstance has cut it.
std::vector<std::shared_ptr<CHOItemBase>> CHOInstance::CollectSceneItems()
{
    std::vector<std::shared_ptr<CHOItemBase>> out;
    HierarchyObjectPtr root = GetHoSceneRoot();
    if (!root)
        if (std::shared_ptr<CHierarchy> map = GetOwner(); map && map->HasRoot())
            root = map->GetRoot();
    for (const std::shared_ptr<CHOItemBase>& item : ObjectsOfClassUnder<CHOItemBase>(root)) {
        if (item->GetInstance().get() != this)
            continue;
        // Both flags have to agree with the instance's kind. A mini instance skips a linked item
        // that lies outside a zoom, and an ordinary instance skips one inside a zoom, even though
        // the item points back to this game.
        if (item->IsInZoom() == m_MiniHOInstance && item->IsFrogItem() == m_FrogInstance)
            out.push_back(item);
    }
    return out;
}

// Makes the direct children and the three required items point back to this instance, which is
// what CollectSceneItems filters by. Deeper descendants are not reached here. An instance of the
// other content part claims nothing, so its objects are not tied to a game that is not being
// played.
void CHOInstance::LinkItems()
{
    if (!BelongsToCurrentContent())
        return;
    std::shared_ptr<CHOInstance> self = CastByClassDescriptor<CHOInstance>(GetSelfObject());
    for (unsigned i = 0; i < GetChildCount(); ++i)
        if (std::shared_ptr<CHOItemBase> item = CastByClassDescriptor<CHOItemBase>(GetChildObject(i)))
            item->SetInstance(self);
    for (reference_ptr<CHOItemBase>* required : {&m_RequiredItem1, &m_RequiredItem2, &m_RequiredItem3})
        if (!required->IsNull())
            if (std::shared_ptr<CHOItemBase> item = required->Lock())
                item->SetInstance(self);
}

void CHOInstance::CollectItemsToCollect(std::vector<std::weak_ptr<CHOItemBase>>& out)
{
    out.clear();
    // An empty or unresolved reference still gets an entry, so positions match the stored list:
    // three references with the middle one unset give three entries, the second empty. Callers
    // have to expect entries that lock to null.
    for (reference_ptr<CHOItemBase>& entry : m_ItemsToCollect)
        out.push_back(entry.IsNull() ? nullptr : entry.Lock());
}

// The counterpart of CollectItemsToCollect: it replaces the stored list and writes an unset
// reference for an expired entry, so the count and the order survive the round trip.
void CHOInstance::SetItemsToCollect(const std::vector<std::weak_ptr<CHOItemBase>>& items)
{
    m_ItemsToCollect.clear();
    for (const std::weak_ptr<CHOItemBase>& entry : items) {
        reference_ptr<CHOItemBase> reference;
        if (std::shared_ptr<CHOItemBase> item = entry.lock())
            reference.SetObject(item);
        m_ItemsToCollect.push_back(reference);
    }
}

// The inventory is looked up anew on each call by the kind of game and the owning map. The result
// can be null, and callers check it.
std::shared_ptr<CHOInventory> CHOInstance::GetHoInventory() const
{
    return CHOInventory::FindInventory(m_MiniHOInstance, m_FrogInstance, GetOwner());
}

void CHOInstance::PostLoad()
{
    CLogicObject::PostLoad();
    if (InstanceInEditor(*this))
        return;
    // The counters are corrected first and the items linked next; the instance joins the shared
    // list last, so code going through that list does not meet it half prepared. In the editor
    // none of this happens and the instance stays unlisted.
    CheckCountersAtLoad();
    LinkItems();
    InstanceList().Add(CastByClassDescriptor<CHOInstance>(GetSelfObject()));
}

void CHOInstance::CheckCountersAtLoad()
{
    constexpr const char* kWhere = "CHOInstance::PostLoad";
    // A negative count of finds would ask for more finds than the game has items, so its last find would
    // not finish it.
    m_FoundItems = int32_t(KeepFieldWithin(*this, kWhere, "FoundItems", m_FoundItems, 0, INT_MAX));
    // A game not yet played that counts as complete never starts: it passes before the player sees it.
    // (A saved game that was played and won holds the same counters, and says nothing.)
    if (!m_FirstTimeStarted)
        return;
    // The cases go from the most specific cause to the least. A required count of 0 is reported as
    // such, whatever the counters say. A target of 0 with 0 finds is blamed on the target. While
    // the target is still INT_MAX, just a find count of INT_MAX can reach it, so the finds are
    // blamed.
    if (m_RequiredItemsCount < 1)
        WarnStartsSolved(*this, kWhere, "HO Required Items count",
                         StringPrintf("%d gives the game no item to find", int(m_RequiredItemsCount)));
    else if (IsCompleted(false) && m_RealHoItemsToFound != INT_MAX)
        WarnStartsSolved(*this, kWhere, "RealHoItemsToFound",
                         StringPrintf("%d is not above \"FoundItems\" %d before the game is played",
                                      int(m_RealHoItemsToFound), int(m_FoundItems)));
    else if (IsCompleted(false))
        WarnStartsSolved(
            *this, kWhere, "FoundItems",
            StringPrintf("%d counts every item found before the game is played", int(m_FoundItems)));
}

void CHOInstance::ApplyClassDefaults()
{
    CLogicObject::ApplyClassDefaults();
    // The exact class name is compared, so a derived class does not get this default and keeps the
    // input setting it inherits.
    if (GetClass()->GetName() == "CHOInstance")
        SetNoInput(true);
}

bool CHOInstance::CollectFontNames(const std::string& fieldName, int contentPart,
                                   std::vector<std::string>& groups, std::string& characters)
{
    // The text has to equal the name under which the field is bound at the end; if one is renamed
    // alone, the hint's font is no longer collected.
    if (fieldName != "Hint text on switcher")
        return CLogicObject::CollectFontNames(fieldName, contentPart, groups, characters);
    groups.push_back("BlackBar" + GetContentTypeSuffix(contentPart));
    return true;
}

// Lets the labels of this game's items through the filter at the given level. Items without a
// label add nothing.
void CHOInstance::AllowItemsInInputFilter(IActiveWidgetsFilter& filter, int level)
{
    for (const std::shared_ptr<CHOItemBase>& item : CollectSceneItems())
        if (std::shared_ptr<CWidget> label = item->GetLabel())
            filter.AddAllowedWidget(label, level);
}

// ---- start and self-start ------------------------------------------------------------------------------

bool CHOInstance::IsCompleted(bool countPending) const
{
    // With countPending, finds still flying to the inventory count as made. For a target of 5 with
    // 4 counted and 1 flying, the result is false without pending finds and true with them. The
    // sum is taken in 64 bits so that a large find count cannot overflow.
    const long long found = (long long)m_FoundItems + (countPending ? m_pendingFinds : 0);
    return found >= (long long)m_RealHoItemsToFound;
}

int CHOInstance::GetItemsLeftCount() const
{
    // Flying finds are already subtracted: 5 to find, 3 counted and 1 flying leave 1. When that
    // find lands, CountFind moves it from pending to counted and the result is still 1, so the
    // number shown does not jump.
    return int((long long)m_RealHoItemsToFound - m_pendingFinds - m_FoundItems);
}

// Starts or resumes the game if it can be played where the player is now, and otherwise leaves a
// request that Enter or EnterZoom takes up. It may be called repeatedly: a running game, or one
// whose finds are all made or flying, is left alone.
void CHOInstance::StartHoGame()
{
    if (m_running || IsCompleted(true))
        return;
    std::shared_ptr<CHOInventory> inventory = GetHoInventory();
    bool possible = inventory != nullptr;
    if (possible) {
        if (m_MiniHOInstance) {
            // A mini game needs its scene to be the current one, which is why its waiting start is
            // taken up by EnterZoom and not by Enter.
            possible = IsInCurrentScene();
        } else {
            // A full-screen game plays in its own location: its map has to be the one entered. A map loaded
            // beside it and not shown keeps its game waiting for the entry, so that the game never stands
            // as the running one of an active list while the player is elsewhere.
            std::shared_ptr<CHierarchy> map = GetOwner();
            possible = map && inventory->GetOwner() == map && map->IsActive();
        }
    }
    if (!possible) {
        // The request also makes UpdateAvailability skip this game, so its conditions are not
        // checked again while it waits for the entry.
        m_LaunchOnEnter = true;
        return;
    }
    std::shared_ptr<CHOInstance> self = CastByClassDescriptor<CHOInstance>(GetSelfObject());
    // The inventory takes the instance before any trigger or event goes out, so handlers run with
    // the game already handed over. It also comes before the completion test below, which has to
    // see the target that is in force after the start.
    inventory->StartInstance(self);
    // The flag tells the first start from a resume and stays cleared until ResetInstance sets it.
    // The minigame map is requested on the first start, so leaving and coming back does not ask
    // for it again.
    if (m_FirstTimeStarted) {
        FireTrigger(kOnInstanceStarted);
        FireEvent(kOnHOStart);
        m_FirstTimeStarted = false;
        RequestMinigameMap();
    } else {
        FireEvent(kOnHOResume);
        FireEvent(kOnStarted);
    }
    m_running = true;
    SetHoPointerCursorImage(m_HoGameCursor);
    // A game whose choice gave it nothing to find (it asks for no item, or the names ran out before its
    // share) ends as complete at once rather than wait for a find that cannot come; one with a minigame
    // leaves its finish to the minigame.
    if (IsCompleted(true) && m_MinigameHierarchy.IsNull() && m_HoMinigame.IsNull() &&
        inventory->GetCurrentInstance().get() == this)
        inventory->FinishInstance(false);
}

// The self-start. Games sharing a scene root and the extras flag form a sequence, and the
// unfinished one with the lowest order number is the one that may start, once its conditions hold.
// With orders 1, 2 and 3 and the first complete, game 2 is at the head and game 3 returns early.
void CHOInstance::UpdateAvailability()
{
    std::shared_ptr<CHierarchy> map = GetOwner();
    if (!map)
        return;
    const bool belongs = BelongsToCurrentContent();
    // A find still flying is not yet counted: a game whose last find flies is not complete, so it keeps
    // its place at the head of its sequence until the find lands and the game ends.
    if (m_running || m_LaunchOnEnter || IsCompleted(false) || !belongs)
        return;
    HierarchyObjectPtr root = GetHoSceneRoot();
    std::vector<std::shared_ptr<CHOInstance>> candidates;
    for (const std::shared_ptr<CHOInstance>& other : GetAllInstances())
        if (other->GetHoSceneRoot() == root && !other->IsCompleted(false) &&
            other->m_ExtrasInstance == m_ExtrasInstance)
            candidates.push_back(other);
    // A stable sort keeps games with equal order numbers in list order, so the same one stays at
    // the head from one check to the next as long as that order holds.
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const std::shared_ptr<CHOInstance>& a, const std::shared_ptr<CHOInstance>& b) {
                         return a->m_OrderNumber < b->m_OrderNumber;
                     });
    if (!candidates.empty() && candidates.front().get() != this)
        return;
    if (CheckConditions("Conditions", true))
        StartHoGame();
}

void CHOInstance::UpdateAllAvailability()
{
    for (const std::shared_ptr<CHOInstance>& instance : GetAllInstances())
        instance->UpdateAvailability();
}

// ---- entering and leaving ------------------------------------------------------------------------------

void CHOInstance::Enter()
{
    CLogicObject::Enter();
    if (!m_MiniHOInstance && m_LaunchOnEnter) {
        // The request is cleared before the start because StartHoGame sets it again when the game
        // still cannot run; clearing it afterwards would lose that renewed request.
        m_LaunchOnEnter = false;
        StartHoGame();
    }
}

void CHOInstance::EnterZoom()
{
    CLogicObject::EnterZoom();
    if (m_MiniHOInstance && m_LaunchOnEnter) {
        m_LaunchOnEnter = false;
        StartHoGame();
    }
}

void CHOInstance::Leave()
{
    CLogicObject::Leave();
    // Minigames are put away while the game still counts as running. StopOnLeave comes after,
    // since it may fire the finished events or reset the instance.
    LeaveMinigames();
    StopOnLeave();
}

void CHOInstance::LeaveZoom()
{
    CLogicObject::LeaveZoom();
    LeaveMinigames();
    StopOnLeave();
}

void CHOInstance::LeaveMinigames()
{
    if (!IsMinigameLoaded())
        return;
    // There are two kinds of minigame, those reached through the hooks and those derived from
    // CHoMinigameBase. Each is told to leave in its own way, and either may be absent.
    if (std::shared_ptr<IHOMinigameHooks> hooks = GetHOMinigameHooks(GetLoadedMinigame()))
        if (!hooks->IsHOBusy())
            hooks->CloseHOMinigame();
    if (std::shared_ptr<CHoMinigameBase> minigame = GetHoMinigame())
        minigame->LeaveMinigame();
}

// Settles what the game owes when the player goes. A running game is stopped and marked to resume
// on the next entry; a won game whose finished events were held back fires them now.
void CHOInstance::StopOnLeave()
{
    if (m_running) {
        StopHoGame();
        m_LaunchOnEnter = true;
    } else if (m_CallOnFinishedEvents) {
        CallFinishedEvents();
    }
    // A postponed reset has to come last. By now the game is stopped or its finished events have
    // gone out, so ResetInstance no longer postpones itself, and it clears the launch request set
    // just above.
    if (m_resetPending)
        ResetInstance();
}

// ---- finds, pause, win ---------------------------------------------------------------------------------

void CHOInstance::CountFind()
{
    // The guard keeps the pending count from going below zero when a find is counted that was not
    // announced as flying. With a target of 5, 4 counted and 1 pending, this call ends at 5 and 0
    // and goes on to the win steps.
    if (m_pendingFinds > 0)
        --m_pendingFinds;
    ++m_FoundItems;
    if (m_FoundItems < m_RealHoItemsToFound)
        return;
    if (std::shared_ptr<IHOMinigameHooks> hooks = GetHOMinigameHooks(GetLoadedMinigame()))
        if (!hooks->IsHOBusy())
            hooks->PlayHOWin();
    // A game completed by its finds closes its paused minigame.
    if (std::shared_ptr<CHoMinigameBase> minigame = GetHoMinigame(); minigame && minigame->IsMinigamePaused())
        minigame->CancelMinigame();
}

void CHOInstance::StopHoGame()
{
    if (!m_running)
        return;
    // The inventory is told to leave just when this game is its current one; otherwise stopping
    // this game would take another one out of play.
    if (std::shared_ptr<CHOInventory> inventory = GetHoInventory())
        if (inventory->GetCurrentInstance().get() == this)
            inventory->LeaveInstance();
    FireTrigger(kOnInstancePaused);
    FireEvent(kOnHOStop);
    m_running = false;
    SetHoPointerCursorImage(std::string());
}

void CHOInstance::OnWin()
{
    m_running = false;
    // A game won without all its finds (skipped, or won by its minigame) is complete too, so the self-start
    // after the next HUD update does not start it again.
    if (!IsCompleted(false) && m_RealHoItemsToFound != INT_MAX)
        m_FoundItems = m_RealHoItemsToFound;
    // A game outside a built-in location holds its finished events back until StopOnLeave. A
    // built-in one fires them further down in this call, since it need not wait for the player to
    // leave.
    m_CallOnFinishedEvents = !m_BuiltInLocation;
    FireTrigger(kOnWin);
    if (IsMinigameLoaded()) {
        std::shared_ptr<CWidget> node = m_MinigameTargetNode.Lock();
        std::shared_ptr<CHierarchy> map = GetOwner();
        // The children are copied first because deleting through the map changes the node's child
        // list, and an index loop over the live list could skip some. Children not owned by this
        // map are left in place.
        std::vector<HierarchyObjectPtr> children;
        for (unsigned i = 0; node && i < node->GetChildCount(); ++i)
            children.push_back(node->GetChildObject(i));
        for (const HierarchyObjectPtr& child : children)
            if (map && child->IsOwnedBy(map))
                map->DeleteObject(child);
    }
    if (m_BuiltInLocation)
        CallFinishedEvents();
    SetHoPointerCursorImage(std::string());
}

void CHOInstance::CallFinishedEvents()
{
    FireTrigger(kOnInstanceFinished);
    FireEvent(kOnFinished);
    // Cleared so that StopOnLeave does not fire the finished events a second time; it also lets a
    // waiting or later ResetInstance go through.
    m_CallOnFinishedEvents = false;
    if (std::shared_ptr<CHUD> hud = CHUD::GetInstance())
        hud->Activate();
}

// ---- minigames -----------------------------------------------------------------------------------------

bool CHOInstance::IsMinigameLoaded()
{
    if (m_MinigameHierarchy.IsNull() || !m_MinigameHierarchy.Lock())
        return false;
    std::shared_ptr<CWidget> node = m_MinigameTargetNode.IsNull() ? nullptr : m_MinigameTargetNode.Lock();
    if (!node)
        return false;
    for (unsigned i = 0; i < node->GetChildCount(); ++i)
        if (IsVisibleFlagSet(*node->GetChildObject(i)))
            return true;
    return false;
}

std::shared_ptr<CHierarchyObject> CHOInstance::GetLoadedMinigame()
{
    if (!IsMinigameLoaded())
        return nullptr;
    return FirstMinigameUnder(m_MinigameTargetNode.Lock());
}

void CHOInstance::RequestMinigameMap()
{
    std::shared_ptr<CProject_CustomMap> map =
        m_MinigameHierarchy.IsNull() ? nullptr : m_MinigameHierarchy.Lock();
    // The request flag covers the time between asking for the map and its arrival, when
    // IsMinigameLoaded is still false. Without it a second call would load the map twice.
    if (!map || m_minigameLoadRequested || IsMinigameLoaded())
        return;
    std::shared_ptr<CWidget> node = m_MinigameTargetNode.IsNull() ? nullptr : m_MinigameTargetNode.Lock();
    // The trigger is connected before the load is requested, so a load that completes at once is
    // still noticed.
    map->ConnectTriggerOnce("OnLoad", GetSelfObject(), "OnMinigameLoaded");
    map->RequestLoad(node, node ? node->GetOwner() : nullptr);
    m_minigameLoadRequested = true;
}

void CHOInstance::OnMinigameLoaded()
{
    m_minigameJustLoaded = true;
    if (std::shared_ptr<CProject_CustomMap> map =
            m_MinigameHierarchy.IsNull() ? nullptr : m_MinigameHierarchy.Lock())
        map->DisconnectTrigger("OnLoad", GetSelfObject(), "OnMinigameLoaded");
    // The fresh minigame is paused until SetLoadedMinigameActive(true) lets it run.
    if (std::shared_ptr<IHOMinigameHooks> hooks = GetHOMinigameHooks(GetLoadedMinigame()))
        hooks->SetHOPaused(true);
    // A minigame already set in the field is kept. Otherwise the first one found under the target
    // node is attached to this instance and remembered, and GetHoMinigame returns it from then on.
    if (!GetHoMinigame()) {
        std::shared_ptr<CWidget> node = m_MinigameTargetNode.IsNull() ? nullptr : m_MinigameTargetNode.Lock();
        std::vector<std::shared_ptr<CHoMinigameBase>> found = ObjectsOfClassUnder<CHoMinigameBase>(node);
        if (!found.empty()) {
            found.front()->AttachToInstance(CastByClassDescriptor<CHOInstance>(GetSelfObject()));
            m_HoMinigame.SetObject(found.front());
        }
    }
    FireTrigger(kOnMinigameLoaded);
}

void CHOInstance::Update(float dt)
{
    CLogicObject::Update(dt);
    if (!m_minigameJustLoaded)
        return;
    // Cleared before the hook is called, so the call is made on one update after a load and not on
    // each that follows.
    m_minigameJustLoaded = false;
    if (std::shared_ptr<IHOMinigameHooks> hooks = GetHOMinigameHooks(GetLoadedMinigame()))
        hooks->FinishGame();
}

// Asks both kinds of minigame. A CHoMinigameBase counts while active and not paused; one reached
// through the hooks counts while its logic object is active and the hooks do not report busy.
bool CHOInstance::IsAnyMinigameActive()
{
    if (!IsMinigameLoaded())
        return false;
    if (std::shared_ptr<CHoMinigameBase> minigame = GetHoMinigame();
        minigame && minigame->IsMinigameActive() && !minigame->IsMinigamePaused())
        return true;
    HierarchyObjectPtr loaded = GetLoadedMinigame();
    std::shared_ptr<IHOMinigameHooks> hooks = GetHOMinigameHooks(loaded);
    std::shared_ptr<CLogicObject> game = CastByClassDescriptor<CLogicObject>(loaded);
    return hooks && game && game->IsActive() && !hooks->IsHOBusy();
}

void CHOInstance::SetLoadedMinigameActive(bool active)
{
    if (!IsMinigameLoaded())
        return;
    HierarchyObjectPtr loaded = GetLoadedMinigame();
    std::shared_ptr<IHOMinigameHooks> hooks = GetHOMinigameHooks(loaded);
    std::shared_ptr<CLogicObject> game = CastByClassDescriptor<CLogicObject>(loaded);
    if (hooks && game) {
        // There are three cases. Switching off pauses. Switching on an already active game lifts
        // the pause if the hooks report busy. Switching on an inactive one starts it first and
        // then lifts the pause set when the map was loaded.
        if (!active) {
            hooks->SetHOPaused(true);
        } else if (game->IsActive()) {
            if (hooks->IsHOBusy())
                hooks->SetHOPaused(false);
        } else {
            hooks->StartGame();
            hooks->SetHOPaused(false);
        }
    }
    // The item display is refreshed after the switch, so it is drawn from the minigame's new
    // state. This also happens when the loaded map has no hooks.
    if (std::shared_ptr<CHOInventory> inventory = GetHoInventory())
        if (std::shared_ptr<CHOEffects> effects = inventory->GetEffects())
            effects->UpdateItemDisplay(inventory->Items(), nullptr, inventory->GetLabelStyle(),
                                       std::string());
}

std::shared_ptr<CHoMinigameBase> CHOInstance::GetHoMinigame()
{
    return m_HoMinigame.IsNull() ? nullptr : m_HoMinigame.Lock();
}

bool CHOInstance::HasHoMinigame()
{
    return GetHoMinigame() != nullptr;
}

bool CHOInstance::IsHoMinigameActive()
{
    std::shared_ptr<CHoMinigameBase> minigame = GetHoMinigame();
    return minigame && minigame->IsMinigameActive();
}

bool CHOInstance::IsHoMinigameShown()
{
    std::shared_ptr<CHoMinigameBase> minigame = GetHoMinigame();
    return minigame && minigame->IsMinigameShown();
}

bool CHOInstance::StartHoMinigame()
{
    std::shared_ptr<CHoMinigameBase> minigame = GetHoMinigame();
    if (!minigame)
        return false;
    minigame->ShowMinigame();
    minigame->StartMinigame();
    return true;
}

// Pauses the minigame and then hides it. Returns false when there is none, so the caller can tell
// that nothing was put away.
bool CHOInstance::PauseHoMinigame()
{
    std::shared_ptr<CHoMinigameBase> minigame = GetHoMinigame();
    if (!minigame)
        return false;
    minigame->PauseMinigame();
    minigame->HideMinigame();
    // The finds were completed while the minigame in play held the finish back: put away, it is closed and
    // the game ends as one completed by its finds, rather than waiting for a win that may never come.
    if (m_running && IsCompleted(false) && minigame->IsMinigamePaused()) {
        minigame->CancelMinigame();
        // Just the inventory's current game is finished, so putting away a minigame cannot end a
        // different game.
        if (std::shared_ptr<CHOInventory> inventory = GetHoInventory();
            inventory && inventory->GetCurrentInstance().get() == this)
            inventory->FinishInstance(false);
    }
    return true;
}

bool CHOInstance::ResumeHoMinigame()
{
    std::shared_ptr<CHoMinigameBase> minigame = GetHoMinigame();
    if (!minigame)
        return false;
    minigame->ShowMinigame();
    minigame->ResumeMinigame();
    return true;
}

bool CHOInstance::IsHoSceneCovered()
{
    if (!IsMinigameLoaded())
        return false;
    if (IsAnyMinigameActive())
        if (std::shared_ptr<IHOMinigameHooks> hooks = GetHOMinigameHooks(GetLoadedMinigame());
            hooks && hooks->IsHOMinigame())
            return true;
    // The minigame pointer may be null here. IsHoMinigameActive is false in that case and stands
    // first in the condition, so the later calls are not reached.
    std::shared_ptr<CHoMinigameBase> minigame = GetHoMinigame();
    return IsHoMinigameActive() && minigame->BlocksHOScene() && minigame->IsMinigameShown();
}

// ---- finding for the player ----------------------------------------------------------------------------

void CHOInstance::DebugFindAllItems()
{
    // The profile check is made here and not in FindAllItems, which works for any caller.
    if (IsCheatProfileActive())
        FindAllItems();
}

void CHOInstance::FindAllItems()
{
    // A shown minigame keeps the items; it only learns that the scene's input changed.
    if (IsMinigameLoaded())
        if (std::shared_ptr<CHoMinigameBase> minigame = GetHoMinigame(); minigame && IsHoMinigameShown()) {
            if (minigame->IsMinigameActive() && !minigame->IsMinigameFinished())
                minigame->OnHOInputChanged();
            return;
        }
    std::vector<std::shared_ptr<CHOItemBase>> items = CollectSceneItems();
    std::shared_ptr<CHOInventory> active = CHOInventory::GetActiveInventory();
    // Every item is activated before the first one is picked, and the active inventory, if there
    // is one, hears of each change. The picks then run over a list gathered beforehand, so items
    // that change while being picked do not disturb the loop.
    for (const std::shared_ptr<CHOItemBase>& item : items)
        if (!item->IsItemActive() && !item->IsFound()) {
            item->SetItemActive(true);
            if (active)
                active->OnItemActivationChanged(item);
        }
    for (const std::shared_ptr<CHOItemBase>& item : items)
        item->PickItem();
}

std::shared_ptr<CHOItemBase> CHOInstance::PickRandomItem(bool onlyActive)
{
    std::vector<std::shared_ptr<CHOItemBase>> left;
    for (const std::shared_ptr<CHOItemBase>& item : CollectSceneItems())
        if (!item->IsFound() && (!onlyActive || item->IsItemActive()))
            left.push_back(item);
    // The random index needs at least one entry to choose from, so an empty list is answered with
    // null first.
    if (left.empty())
        return nullptr;
    return left[size_t(BoardRandomIndex(int(left.size())))];
}

std::shared_ptr<CHOItemBase> CHOInstance::FindOneRandomItem()
{
    // Passing false lets items that are not active yet be drawn too. Null comes back when
    // everything has been found.
    std::shared_ptr<CHOItemBase> item = PickRandomItem(false);
    if (item)
        item->PickItem();
    return item;
}

// ---- reset ---------------------------------------------------------------------------------------------

void CHOInstance::ResetInstance()
{
    if (m_running || m_CallOnFinishedEvents) {
        m_resetPending = true;
        return;
    }
    m_FirstTimeStarted = true;
    m_resetPending = false;
    m_FoundItems = 0;
    m_pendingFinds = 0;
    m_LaunchOnEnter = false;
    m_CallOnFinishedEvents = false;
    // The items have to be gathered before the loop clears their instance, because
    // CollectSceneItems recognises them by that link.
    std::vector<std::shared_ptr<CHOItemBase>> items = CollectSceneItems();
    for (auto it = items.rbegin(); it != items.rend(); ++it) {
        (*it)->SetVisible(true);
        (*it)->SetNoInput(true);
        (*it)->SetFound(false);
        (*it)->SetInInventory(false);
        (*it)->SetInstance(nullptr);
    }
    // The items chosen for the game go back to the pool and are chosen anew at the next start, so every
    // object the replayed game asks for belongs to it again.
    m_ItemsAssigned = false;
    m_ItemsToCollect.clear();
    // With INT_MAX as the target the game cannot count as complete with 0 finds. A target of 0
    // would make it pass as finished before new items are chosen.
    m_RealHoItemsToFound = INT_MAX;
    // The win unloaded the minigame map: the replay loads it again.
    m_minigameLoadRequested = false;
    // The loop above unlinked every item, so the children and the required items are claimed
    // again. Items that were merely chosen from the pool stay free.
    LinkItems();
}

// Resets every listed instance owned by the hierarchy and tells whether there was one. True does
// not mean that the reset is done, as a game in play postpones it until the player leaves. A null
// hierarchy matches nothing.
bool CHOInstance::ResetInstancesOf(const std::shared_ptr<CHierarchy>& hierarchy)
{
    bool found = false;
    for (const std::shared_ptr<CHOInstance>& instance : GetAllInstances())
        if (hierarchy && instance->IsOwnedBy(hierarchy)) {
            instance->ResetInstance();
            found = true;
        }
    return found;
}

// ---- bindings ------------------------------------------------------------------------------------------

TOVIK_IMPLEMENT_CLASS(CHOInstance, 0)
{
    bind.Field("HO Scene Root", &CHOInstance::m_HOSceneRoot);
    bind.Field("HO Required Items count", &CHOInstance::m_RequiredItemsCount)
        .Description("Required HO items count in HO instance");
    bind.Field("Order Number", &CHOInstance::m_OrderNumber)
        .Description(
            "The sequence of HO instances will be sorted by this property and activated in ascending "
            "order.");
    bind.Field("Minigame hierarchy", &CHOInstance::m_MinigameHierarchy);
    bind.Field("Minigame target node", &CHOInstance::m_MinigameTargetNode);
    bind.Field("Ho Minigame", &CHOInstance::m_HoMinigame, FIELD_EDITOR_1);
    bind.Field("Mini HO Instance", &CHOInstance::m_MiniHOInstance);
    bind.Field("FROG Instance", &CHOInstance::m_FrogInstance);
    bind.Field("Required item 1", &CHOInstance::m_RequiredItem1);
    bind.Field("Required item 2", &CHOInstance::m_RequiredItem2);
    bind.Field("Required item 3", &CHOInstance::m_RequiredItem3);
    bind.Field("Hint text on switcher", &CHOInstance::m_HintTextOnSwitcher, FIELD_TEXT);
    bind.Field("Extras Instance", &CHOInstance::m_ExtrasInstance);
    bind.Field("Built in location", &CHOInstance::m_BuiltInLocation);
    bind.Field("Ho game cursor", &CHOInstance::m_HoGameCursor);
    bind.Field("Show Ho Item effects on collect", &CHOInstance::m_ShowItemEffectsOnCollect);
    bind.Field("HO Finding Sound", &CHOInstance::m_HOFindingSound, FIELD_FILE_NAME)
        .Description("Overwrites standard mechanics sound of gathering HO items");
    bind.Add(MakeSimpleField(static_cast<const bool*>(nullptr), "Launch on enter location", "LaunchOnEnter",
                             BindDetail::MemberOffset<CHOInstance>(&CHOInstance::m_LaunchOnEnter)),
             FIELD_EDITOR_1);
    bind.Field("FoundItems", &CHOInstance::m_FoundItems, FIELD_EDITOR_1);
    bind.Field("RealHoItemsToFound", &CHOInstance::m_RealHoItemsToFound, FIELD_EDITOR_1);
    bind.Field("CallOnFinishedEvents", &CHOInstance::m_CallOnFinishedEvents, FIELD_EDITOR_1);
    bind.Field("First Time Started", &CHOInstance::m_FirstTimeStarted, FIELD_EDITOR_1);
    bind.Field("ItemsAssigned", &CHOInstance::m_ItemsAssigned, FIELD_EDITOR_1);
    bind.Field("ItemsToCollect", &CHOInstance::m_ItemsToCollect, FIELD_EDITOR_1);
    bind.Group("Events");
    bind.EventSlot(kOnStarted).Values(MakeActionClassList);
    bind.EventSlot(kOnHOStart).Values(MakeActionClassList);
    bind.EventSlot(kOnHOResume).Values(MakeActionClassList);
    bind.EventSlot(kOnHOStop).Values(MakeActionClassList);
    bind.EventSlot(kOnFinished).Values(MakeActionClassList);
    bind.Group("");
    ConditionList(bind);
    bind.Event(MakeTriggerDef<void()>(CHOInstance::kOnMinigameLoaded));
    bind.Event(MakeTriggerDef<void()>(CHOInstance::kOnInstanceStarted));
    bind.Event(MakeTriggerDef<void()>(CHOInstance::kOnInstanceFinished));
    bind.Event(MakeTriggerDef<void()>(CHOInstance::kOnInstancePaused));
    bind.Event(MakeTriggerDef<void()>(CHOInstance::kOnWin));
    bind.Function(MakeFunctionDef("StartHoGame", &CHOInstance::StartHoGame, FUNCTION_STORY_STEP));
    // RequestMinigameMap connects the map's OnLoad trigger to this function by its name as text,
    // so the binding and the text in the connect and disconnect calls have to be changed together.
    bind.Function(MakeFunctionDef("OnMinigameLoaded", &CHOInstance::OnMinigameLoaded));
}

} // namespace Tovik
