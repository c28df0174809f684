// The slot bar: its slot list and paging, slot creation, the open progress and its animation, the timed
// hide, freezing and full hiding, the blocking objects, and the bar's bindings.
#include "game/items/inventory_base.h"

#include "game/items/inventory_slot.h"
#include "game/items/open_behaviors.h"
#include "hierarchy/hierarchy.h"
#include "hierarchy/hierarchy_lists.h"
#include "input/gesture_records.h"
#include "platform/thread.h"
#include "project/project_parts.h"
#include "reflection/class_binder.h"
#include "reflection/function_bind.h"
#include "reflection/trigger.h"
#include "scenario/scenario.h"

#include <algorithm>
#include <string>

namespace Tovik {

namespace {

// Runs the bar from one progress value, 0 for shut and 1 for open: a request to open or close sets
// a velocity and a flag, and Update then moves the progress each frame and passes it to the open
// behaviours. A close request that cannot be met at once starts a countdown, which Update runs
// down before it asks again. PostLoad has to come first, since it collects the behaviours and
// derives the speed, while Enter makes a pattern slot and fills the bar with clones of it. Paging
// moves the slots together, and requests made during a move wait in a short queue. Blocking
// objects and the hidden flag both lock the bar, which refuses opening but lets it close.
const char kBarUpSound[] = "Inventory_up";
const char kBarDownSound[] = "Inventory_down";
const char kBarBehaviorList[] = "Open Behavior";
const char kBarRefSlotName[] = "__INV_REF_SLOT__";
const char kBarSlotNamePrefix[] = "__INV_SLOT_";
// The reference slot waits far outside the screen.
const vec2 kBarRefSlotPosition{10000.0f, 10000.0f};
// Above this progress the bar counts as open for its slots.
constexpr float kBarOpenThreshold = 0.01f;
// The speed of the glides that re-lay the slots.
constexpr float kBarArrangeSpeed = 100.0f;

// The current bar: set by the inventory when it attaches, which may happen on the loader thread.
struct SCurrentInventoryBar {
    // Both accessors of the bar take this lock, because one thread may assign the pointer while
    // another reads it.
    CCriticalSection lock;
    // Held weakly, so being the current bar does not keep a bar alive.
    std::weak_ptr<CInventoryBase> bar;
};

SCurrentInventoryBar& CurrentInventoryBar()
{
    static SCurrentInventoryBar current;
    return current;
}

void MakeOpenBehaviorClassList(std::vector<std::string>& values, CRttiClass*)
{
    values.push_back("...");
    values.push_back("CInvOpenBehavior");
    FillClassList(values, "CInvOpenBehavior");
}

} // namespace

CInventoryBase::CInventoryBase() = default;
CInventoryBase::~CInventoryBase() = default;

void CInventoryBase::SetCurrentBar(const std::shared_ptr<CInventoryBase>& bar)
{
    SCurrentInventoryBar& current = CurrentInventoryBar();
    CScopedLock guard(current.lock);
    current.bar = bar;
}

// Gives null when no bar was set or the last one is gone. The result is an owning pointer, so it
// stays valid after the lock is released.
std::shared_ptr<CInventoryBase> CInventoryBase::GetCurrentBar()
{
    SCurrentInventoryBar& current = CurrentInventoryBar();
    CScopedLock guard(current.lock);
    return current.bar.lock();
}

// A bar without an owner counts as being in play, not in the editor.
bool CInventoryBase::InEditor() const
{
    std::shared_ptr<CHierarchy> owner = GetOwner();
    return owner && owner->IsEditorMode();
}

// Stops new requests to open or close while flights are finishing or the game is paused. An
// animation already under way goes on, as Update does not ask here.
bool CInventoryBase::IsOpeningSuspended() const
{
    std::shared_ptr<CHierarchy> owner = GetOwner();
    if (owner && owner->IsFinishingFlights())
        return true;
    std::shared_ptr<IProjectPlay> project = ProjectPlay(GetProject());
    return project && project->IsGamePaused();
}

// The common gate for opening and dragging. Close has a looser test of its own, since it must
// still work on a locked bar.
bool CInventoryBase::CanPlayerMoveBar() const
{
    return !IsOpeningSuspended() && !IsLocked() && !m_frozen && m_CanBeClosed;
}

// ---- life cycle ----------------------------------------------------------------------------------------

void CInventoryBase::SetHierarchy(const std::shared_ptr<CHierarchy>& hierarchy)
{
    CLogicObject::SetHierarchy(hierarchy);
    if (hierarchy && hierarchy->IsEditorMode()) {
        RegisterMechanicsSound(kBarUpSound);
        RegisterMechanicsSound(kBarDownSound);
    }
}

void CInventoryBase::PostLoad()
{
    CLogicObject::PostLoad();
    // Emptied first, so loading a second time does not list a behaviour twice.
    m_behaviors.clear();
    m_dragBehavior.reset();
    float longest = 0.0f;
    VisitListMembers(*this, kBarBehaviorList, [&](const HierarchyObjectPtr& member) {
        std::shared_ptr<CInvOpenBehavior> behavior = CastByClassDescriptor<CInvOpenBehavior>(member);
        // Inactive behaviours are left out altogether: they get no progress and do not lengthen
        // the animation.
        if (!behavior || !behavior->IsActive())
            return true;
        m_behaviors.push_back(behavior);
        longest = std::max(longest, behavior->GetDuration());
        // With several active move behaviours the last one visited serves the drags; with none,
        // the drag handlers do nothing.
        if (std::shared_ptr<CInvOpenBehaviorMove> move = CastByClassDescriptor<CInvOpenBehaviorMove>(member))
            m_dragBehavior = move;
        return true;
    });
    if (m_behaviors.empty())
        return;
    // The slowest behaviour sets the pace: 0.5 seconds gives a speed of 2 per second. The fallback
    // of 1 avoids a division by zero.
    const float duration = longest > 0.0f ? longest : 1.0f;
    m_animating = false;
    m_openSpeed = 1.0f / duration;
    // A bar that may not be closed starts fully open.
    m_openProgress = m_CanBeClosed ? 0.0f : 1.0f;
    m_openVelocity = -m_openSpeed;
    std::shared_ptr<CHierarchyObject> self = GetSelfObject();
    // Loops over a copy of the list, so the loop stays valid should a behaviour's code change
    // m_behaviors.
    for (const std::shared_ptr<CInvOpenBehavior>& behavior : std::vector(m_behaviors))
        behavior->SetProgress(m_openProgress, self);
}

void CInventoryBase::DetachAll()
{
    m_slots.clear();
    m_behaviors.clear();
    m_dragBehavior.reset();
    m_currentEffectScenario.reset();
    CLogicObject::DetachAll();
}

void CInventoryBase::Enter()
{
    CLogicObject::Enter();
    if (InEditor())
        return;
    m_MouseOver = false;
    // An existing pattern slot means the bar was already filled, and an empty bar has nothing to
    // copy.
    if (m_RefSlot.Lock() || m_slots.empty())
        return;
    // The slots placed in the map registered themselves while loading; the first one becomes the pattern
    // of the rest, and its spacing (to the second, else its own width) the step between them.
    const std::shared_ptr<CSlotBase> first = m_slots.front();
    // Slots at x 100 and 180 give a step of 80; a lone slot 90 wide gives 90.
    m_SlotsOffset = m_slots.size() == 1 ? vec2{first->GetWidth(), 0.0f}
                                        : (m_slots[1]->GetPosition() - first->GetPosition());
    std::shared_ptr<CHierarchy> owner = GetOwner();
    HierarchyObjectPtr parent = first->GetParentObject();
    std::shared_ptr<CSlotBase> clone =
        owner && parent ? CastByClassDescriptor<CSlotBase>(owner->Clone(first, parent)) : nullptr;
    if (!clone)
        return;
    // The pattern holds no item, or every slot made from it would show the first slot's item again.
    if (auto itemSlot = std::dynamic_pointer_cast<CInventorySlot>(clone)) {
        itemSlot->m_Item = reference_ptr<CItem>();
        itemSlot->SetIcon("");
    }
    // From here on RegisterSlot refuses this slot.
    m_RefSlot = clone;
    clone->SetName(kBarRefSlotName);
    clone->SetPosition(kBarRefSlotPosition);
    // Brings the pattern to the front of its siblings. The result of MoveUp is tested too, or a
    // refused move would loop for ever.
    while (clone->GetSiblingIndex() > 0 && clone->MoveUp()) {
    }
    // The pattern was cloned before m_RefSlot was set, so RegisterSlot could not yet tell it from
    // an ordinary slot.
    UnregisterSlot(clone);
    // CreateSlot does not touch m_slots itself; the loop advances because each new slot registers.
    // A failed clone ends it early.
    while (m_slots.size() < kCreatedSlotCount)
        if (!CreateSlot())
            break;
}

// ---- per frame -----------------------------------------------------------------------------------------

void CInventoryBase::Update(float dt)
{
    CLogicObject::Update(dt);
    if (InEditor())
        return;
    // A blocking object that is gone no longer blocks.
    const size_t listed = m_pending.size();
    std::erase_if(m_pending, [](const std::weak_ptr<CHierarchyObject>& entry) { return entry.expired(); });
    // IsLocked reads the count and not the list, so both must shrink together: with three listed
    // and one gone, the count drops by one.
    m_pendingCount = std::max(0, m_pendingCount - int(listed - m_pending.size()));

    // Must precede the paging tests below, which take the front of the list as the leftmost slot.
    SortSlots();
    if (std::shared_ptr<CWidget> left = m_SlideLeftButton.Lock())
        left->SetVisible(CanSlideForward());
    if (std::shared_ptr<CWidget> right = m_SlideRightButton.Lock())
        right->SetVisible(CanSlideBackward());

    // The countdown only pauses while the bar animates, the pointer is over it, a slot moves or
    // the bar is frozen; the time left is kept.
    if (m_Counter && !m_animating && CanAutoHide()) {
        m_TimeToHide -= dt;
        if (m_TimeToHide <= 0.0f) {
            Close();
            // Cleared even if Close refused, as it does during a pause. m_autoCloseArmed is still
            // set then, so the check further down asks again on later frames.
            m_Counter = false;
        }
    }
    if (m_keepOpenTime > 0.0f) {
        m_keepOpenTime -= dt;
        if (m_keepOpenTime <= 0.0f)
            m_keepOpenTime = 0.0f;
    }

    // At rest a slot must be wholly in the panel to show; during a slide a partial overlap is
    // enough, so slots do not vanish while crossing the edge.
    const bool moving = IsAnySlotMoving();
    UpdateSlotVisibility(!moving);
    if (!moving) {
        if (!m_slideQueue.empty())
            RunQueuedSlide();
        if (!m_slots.empty() && !IsSlotVisible(m_slots.front(), true)) {
            // Paged forward with an empty place in view: page back to fill it.
            std::shared_ptr<CSlotBase> last = GetLastVisibleSlot(true);
            if (last && !last->IsOccupied())
                SlideBackward();
        }
        // Without the m_Counter test this would call Close on each frame and set the countdown
        // back to its full delay every time.
        if (m_autoCloseArmed && !m_MouseOver && !m_Counter)
            Close();
    }

    if (m_animating) {
        m_openProgress += m_openVelocity * dt;
        // Progress is not clamped here: 0.95 plus a step of 0.1 ends at 1.05. Tests for a fully
        // open bar therefore need >= 1 and not == 1.
        if ((m_openVelocity > 0.0f && m_openProgress >= 1.0f) ||
            (m_openVelocity < 0.0f && m_openProgress <= 0.0f))
            m_animating = false;
        ScrubEffectScenarios();
        ApplyOpenProgress(m_openProgress);
    }
}

// Shows the scenario at the point that matches the progress without letting it run by itself: two
// seconds long at progress 0.25, it is set to 0.5 seconds. Both scenarios have to be assigned, or
// neither is used.
void CInventoryBase::ScrubEffectScenarios()
{
    std::shared_ptr<CScenario> show = m_ShowEffectScenario.Lock();
    std::shared_ptr<CScenario> hide = m_HideEffectScenario.Lock();
    if (!show || !hide)
        return;
    const std::shared_ptr<CScenario>& chosen = m_openProgress > 0.0f ? show : hide;
    chosen->Play();
    chosen->SetTime(std::max(0.0f, chosen->ComputeDuration() * m_openProgress));
    chosen->Stop();
}

// The argument decides only the open flag; the behaviours get m_openProgress, so a caller must
// store the new progress before calling.
void CInventoryBase::ApplyOpenProgress(float value)
{
    m_open = value > kBarOpenThreshold;
    std::shared_ptr<CHierarchyObject> self = GetSelfObject();
    for (const std::shared_ptr<CInvOpenBehavior>& behavior : std::vector(m_behaviors))
        behavior->SetProgress(m_openProgress, self);
}

// ---- opening and closing -------------------------------------------------------------------------------

void CInventoryBase::Open()
{
    if (!CanPlayerMoveBar())
        return;
    // Only an opening bar is left alone. One that is closing turns round from its present
    // progress.
    if (m_animating && m_openVelocity > 0.0f)
        return;
    if (m_openProgress >= 1.0f)
        return;
    m_openVelocity = m_openSpeed;
    m_animating = true;
    // A bar opened this way has no countdown, and stays open until something calls Close.
    m_TimeToHide = 0.0f;
    m_Counter = false;
    PlayMechanicsSound(kBarUpSound);
}

void CInventoryBase::TimedOpen()
{
    if (!CanPlayerMoveBar())
        return;
    // Fully open with no countdown means the bar is being kept open, for instance by the pointer,
    // so no time limit is put on it.
    if (m_openProgress >= 1.0f && !m_Counter)
        return;
    if (m_openProgress < 1.0f) {
        Open();
        // Set after Open, which clears m_Counter.
        m_autoCloseArmed = true;
        m_Counter = true;
    }
    // Also restarts a countdown already running. Update does not count while the bar animates, so
    // the full delay is left once it has opened.
    m_TimeToHide = m_AutoHideDelay;
}

// Has two outcomes: the bar starts to shut now, or a countdown starts that leads back here.
void CInventoryBase::Close()
{
    if (IsOpeningSuspended() || !m_CanBeClosed)
        return;
    if (m_animating && m_openVelocity < 0.0f)
        return;
    // A lock shuts the bar even under the pointer or while frozen. Without one, CanAutoHide
    // decides, and an expired countdown comes through here as well.
    if (IsLocked() || CanAutoHide()) {
        m_Counter = false;
        m_TimeToHide = 0.0f;
        m_animating = false;
        m_autoCloseArmed = false;
        // A bar that is already shut gets neither an animation nor a sound.
        if (m_openProgress > 0.0f) {
            m_openVelocity = -m_openSpeed;
            m_animating = true;
            PlayMechanicsSound(kBarDownSound);
        }
        return;
    }
    // Reached when the pointer, a moving slot or a freeze holds the bar open. Each such call
    // starts the delay afresh.
    m_autoCloseArmed = true;
    m_TimeToHide = m_AutoHideDelay;
    m_Counter = true;
}

void CInventoryBase::SetOpenProgress(float progress)
{
    if (!CanPlayerMoveBar())
        return;
    // A running animation stops even when the requested value equals the present one.
    m_animating = false;
    const float value = std::clamp(progress, 0.0f, 1.0f);
    if (value == m_openProgress)
        return;
    // Worked out before m_openProgress is overwritten, as it compares the old value with the new.
    // With m_animating off it moves nothing yet.
    m_openVelocity = m_openProgress < value ? m_openSpeed : -m_openSpeed;
    if (m_openProgress < 0.0f)
        PlayMechanicsSound(kBarUpSound);
    else if (m_openProgress >= 1.0f)
        PlayMechanicsSound(kBarDownSound);
    m_openProgress = value;
    m_TimeToHide = 0.0f;
    m_Counter = false;
    ApplyOpenProgress(value);
}

// Adds the bar's world position to the drag point and takes off the handle's: a point at x 30, the
// bar at 100 and the handle at 80 give 50. Callers must have checked m_dragBehavior.
float CInventoryBase::DraggedProgress(const SDragGestureEventInfo& info,
                                      const std::shared_ptr<CWidget>& handle)
{
    vec2 point = (info.position + info.offset) + GetWorldPosition();
    if (handle)
        point = point - handle->GetWorldPosition();
    return m_dragBehavior->ProgressFromPosition(point.x, point.y, GetSelfObject());
}

// The bar jumps to the drag point at once, and the countdown is dropped so it cannot shut the bar
// while it is held.
void CInventoryBase::OnGrabDragStart(SDragGestureEventInfo* info, const std::shared_ptr<CWidget>& handle)
{
    if (!info || !m_dragBehavior || !CanPlayerMoveBar())
        return;
    const float progress = DraggedProgress(*info, handle);
    m_animating = false;
    m_Counter = false;
    m_TimeToHide = 0.0f;
    m_openProgress = progress;
    ApplyOpenProgress(progress);
}

void CInventoryBase::OnGrabDragUpdate(SDragGestureEventInfo* info, const std::shared_ptr<CWidget>& handle)
{
    // The gate is asked on each event, so a block or pause that comes in the middle of a drag
    // stops the bar from following.
    if (!info || !m_dragBehavior || !CanPlayerMoveBar())
        return;
    const float progress = DraggedProgress(*info, handle);
    m_animating = false;
    m_openProgress = progress;
    ApplyOpenProgress(progress);
}

void CInventoryBase::OnGrabDragEnd(SDragGestureEventInfo* info, const std::shared_ptr<CWidget>& handle)
{
    if (!info || !m_dragBehavior || !CanPlayerMoveBar())
        return;
    m_openProgress = DraggedProgress(*info, handle);
    // The behaviours follow the release point; the open flag is left to the next frame.
    std::shared_ptr<CHierarchyObject> self = GetSelfObject();
    for (const std::shared_ptr<CInvOpenBehavior>& behavior : std::vector(m_behaviors))
        behavior->SetProgress(m_openProgress, self);
    // The release point picks the side: 0.6 opens the bar and starts its countdown, while exactly
    // 0.5 closes it.
    if (m_openProgress > 0.5f) {
        m_autoCloseArmed = true;
        m_TimeToHide = m_AutoHideDelay;
        m_Counter = true;
        m_openVelocity = m_openSpeed;
    } else {
        m_autoCloseArmed = false;
        m_TimeToHide = 0.0f;
        m_Counter = false;
        m_openVelocity = -m_openSpeed;
    }
    // Update covers the rest of the way from the release point at the normal speed.
    m_animating = true;
}

void CInventoryBase::NotifyOnMouseEnter()
{
    m_MouseOver = true;
    Open();
}

void CInventoryBase::NotifyOnMouseLeave()
{
    // Must come before Close: with the flag still set, CanAutoHide would fail and the bar would
    // wait out the delay.
    m_MouseOver = false;
    Close();
}

void CInventoryBase::Freeze(bool freeze, bool asSlidIn)
{
    if (freeze == m_frozen || IsLocked() || !m_CanBeClosed)
        return;
    // Lifted for the call below, since TimedOpen refuses a frozen bar and Close would only start a
    // countdown.
    m_frozen = false;
    // The countdown that TimedOpen starts cannot run once the bar is frozen, so a bar frozen open
    // stays open. Unfreezing goes through Close.
    if (freeze && asSlidIn)
        TimedOpen();
    else
        Close();
    m_frozen = freeze;
}

void CInventoryBase::SetAutoHiding(bool on)
{
    // Turning auto hiding on changes only this flag; the bar keeps its state until the next Close.
    m_CanBeClosed = on;
    if (on || m_openProgress >= 1.0f)
        return;
    // Starts the animation directly, because Open would refuse now that m_CanBeClosed is false.
    m_openVelocity = m_openSpeed;
    m_animating = true;
    m_autoCloseArmed = false;
    m_Counter = false;
    m_TimeToHide = 0.0f;
}

void CInventoryBase::FullHide()
{
    Close();
    if (m_InventoryHidden)
        return;
    // Without a scenario the bar is closed but not marked hidden, and so not locked.
    if (std::shared_ptr<CScenario> scenario = m_FullHideEffectScenario.Lock()) {
        PlayEffectScenario(scenario);
        m_InventoryHidden = true;
    }
}

void CInventoryBase::RevertFullHide()
{
    // Called while m_InventoryHidden is still set, so the bar counts as locked and shuts without a
    // delay.
    Close();
    if (!m_CanBeClosed)
        ApplyOpenProgress(m_openSpeed);
    if (m_InventoryHidden) {
        if (std::shared_ptr<CScenario> scenario = m_RevertFullHideEffectScenario.Lock())
            PlayEffectScenario(scenario);
        // Cleared even when no scenario is assigned, or the bar would stay locked.
        m_InventoryHidden = false;
    }
}

bool CInventoryBase::CanAutoHide()
{
    return !m_MouseOver && !IsAnySlotMoving() && !m_frozen && m_CanBeClosed;
}

// One effect plays at a time: the previous one is stopped first, so hiding and its reversal do not
// run together. The new one is stopped and reset before it plays, in case it has run before.
void CInventoryBase::PlayEffectScenario(const std::shared_ptr<CScenario>& scenario)
{
    if (!scenario)
        return;
    if (m_currentEffectScenario)
        m_currentEffectScenario->Stop();
    scenario->Stop();
    scenario->ResetActions();
    scenario->Play();
    m_currentEffectScenario = scenario;
}

// ---- blocking objects ----------------------------------------------------------------------------------

void CInventoryBase::AddPendingObject(const std::shared_ptr<CHierarchyObject>& object)
{
    if (!object)
        return;
    // An object is counted once however often it asks, so a single removal releases it.
    for (const std::weak_ptr<CHierarchyObject>& entry : m_pending)
        if (entry.lock() == object)
            return;
    m_pending.push_back(object);
    ++m_pendingCount;
}

void CInventoryBase::RemovePendingObject(const std::shared_ptr<CHierarchyObject>& object)
{
    if (!object)
        return;
    auto found =
        std::find_if(m_pending.begin(), m_pending.end(),
                     [&](const std::weak_ptr<CHierarchyObject>& entry) { return entry.lock() == object; });
    // Removing an object that is not listed leaves the count alone, so it cannot cancel another
    // object's block.
    if (found == m_pending.end())
        return;
    m_pending.erase(found);
    m_pendingCount = std::max(0, m_pendingCount - 1);
}

bool CInventoryBase::IsLocked() const
{
    return m_pendingCount > 0 || m_InventoryHidden;
}

// ---- slots ---------------------------------------------------------------------------------------------

void CInventoryBase::RegisterSlot(const std::shared_ptr<CSlotBase>& slot)
{
    // Keeping the pattern out of the list keeps its far position out of sorting and paging.
    if (!slot || slot == m_RefSlot.Lock())
        return;
    m_slots.push_back(slot);
    // Sorting waits for the next SortSlots, because a cloned slot gets its position only after it
    // has registered.
    m_slotsUnsorted = true;
}

void CInventoryBase::UnregisterSlot(const std::shared_ptr<CSlotBase>& slot)
{
    auto found = std::find(m_slots.begin(), m_slots.end(), slot);
    if (found != m_slots.end())
        m_slots.erase(found);
}

void CInventoryBase::SortSlots()
{
    if (!m_slotsUnsorted)
        return;
    std::stable_sort(m_slots.begin(), m_slots.end(),
                     [](const std::shared_ptr<CSlotBase>& a, const std::shared_ptr<CSlotBase>& b) {
                         // Compares where slots are heading, not where they are, so the order
                         // already holds during a glide. Slots with equal x keep their relative
                         // order.
                         return a->GetTargetPosition().x < b->GetTargetPosition().x;
                     });
    m_slotsUnsorted = false;
}

bool CInventoryBase::IsAnySlotMoving() const
{
    return std::any_of(m_slots.begin(), m_slots.end(),
                       [](const std::shared_ptr<CSlotBase>& slot) { return slot->IsMoving(); });
}

// Without a panel to measure against, a slot counts as visible.
bool CInventoryBase::IsSlotVisible(const std::shared_ptr<CSlotBase>& slot, bool whole)
{
    std::shared_ptr<CPanel> panel = m_SlotsPanel.Lock();
    if (!panel || !slot)
        return true;
    return panel->Overlaps(slot, whole);
}

// Touches only slots whose state differs, and walks a copy in case showing or hiding one alters
// the list.
void CInventoryBase::UpdateSlotVisibility(bool whole)
{
    for (const std::shared_ptr<CSlotBase>& slot : std::vector(m_slots)) {
        const bool visible = IsSlotVisible(slot, whole);
        if (visible == slot->IsVisibleInTree())
            continue;
        if (visible)
            slot->MakeVisible();
        else
            slot->Hide();
    }
}

// Searches from the back and does not sort, so it finds the rightmost occupied slot only if the
// list is already in order.
std::shared_ptr<CSlotBase> CInventoryBase::GetLastOccupiedSlot()
{
    for (auto it = m_slots.rbegin(); it != m_slots.rend(); ++it)
        if ((*it)->IsOccupied())
            return *it;
    return nullptr;
}

std::shared_ptr<CSlotBase> CInventoryBase::GetLastEmptySlot()
{
    for (auto it = m_slots.rbegin(); it != m_slots.rend(); ++it)
        if (!(*it)->IsOccupied())
            return *it;
    return nullptr;
}

std::shared_ptr<CSlotBase> CInventoryBase::GetLastVisibleSlot(bool whole)
{
    SortSlots();
    for (auto it = m_slots.rbegin(); it != m_slots.rend(); ++it)
        if (IsSlotVisible(*it, whole))
            return *it;
    return nullptr;
}

bool CInventoryBase::CanSlideForward()
{
    std::shared_ptr<CPanel> panel = m_SlotsPanel.Lock();
    if (!panel || m_slots.empty() || IsAnySlotMoving())
        return false;
    std::shared_ptr<CSlotBase> last = GetLastOccupiedSlot();
    // Positions are slot centres measured from the panel's left edge. In a panel 400 wide, an
    // occupied slot 80 wide at x 380 ends at 420, so there is more to page to. Empty slots further
    // right do not count.
    return last && panel->GetWidth() <= last->GetPosition().x + last->GetWidth() / 2.0f;
}

bool CInventoryBase::CanSlideBackward()
{
    std::shared_ptr<CPanel> panel = m_SlotsPanel.Lock();
    if (!panel || m_slots.empty() || IsAnySlotMoving())
        return false;
    const std::shared_ptr<CSlotBase>& first = m_slots.front();
    // A first slot 80 wide at x 40 starts exactly at 0 and gives false; after paging by 80 it
    // starts at -80 and gives true.
    return first->GetPosition().x - first->GetWidth() / 2.0f < 0.0f;
}

void CInventoryBase::SlideSlots(int first, int last, int positions)
{
    if (last < first || first < 0)
        return;
    // Cuts off a range that runs past the end; for an empty list this is -1 and the loop does not
    // run.
    const int end = std::min(last, int(m_slots.size()) - 1);
    // Distance and speed both grow with the number of positions, so a jump of three slots takes as
    // long as a jump of one. The last argument marks the vector as an offset; ArrangeSlots passes
    // false with a fixed place.
    for (int i = first; i <= end; ++i)
        m_slots[size_t(i)]->MoveTo(vec2{-float(positions) * m_SlotsDistance, 0.0f},
                                   float(positions) * m_SlotsSlideSpeed, true);
}

void CInventoryBase::SlideSlotsBack(int first, int last, int positions)
{
    if (last < first || first < 0)
        return;
    const int end = std::min(last, int(m_slots.size()) - 1);
    for (int i = first; i <= end; ++i)
        m_slots[size_t(i)]->MoveTo(vec2{float(positions) * m_SlotsDistance, 0.0f},
                                   float(positions) * m_SlotsSlideSpeed, true);
}

void CInventoryBase::SlideForward()
{
    // A request during a move is queued, as -1 for forward and 1 for backward. Once the queue is
    // full, further requests are dropped.
    if (IsAnySlotMoving()) {
        if (m_slideQueue.size() < kSlideQueueLimit)
            m_slideQueue.push_back(-1);
        return;
    }
    if (!CanSlideForward())
        return;
    // Paging also opens a shut bar, or restarts its countdown if one is running.
    TimedOpen();
    SlideSlots(0, int(m_slots.size()) - 1, 1);
}

void CInventoryBase::SlideBackward()
{
    if (IsAnySlotMoving()) {
        if (m_slideQueue.size() < kSlideQueueLimit)
            m_slideQueue.push_back(1);
        return;
    }
    if (!CanSlideBackward())
        return;
    TimedOpen();
    SlideSlotsBack(0, int(m_slots.size()) - 1, 1);
}

void CInventoryBase::RunQueuedSlide()
{
    if (m_slideQueue.empty())
        return;
    const int entry = m_slideQueue.front();
    // Taken out before the slide is tried, so an entry that can no longer be carried out is
    // dropped and does not hold up the rest.
    m_slideQueue.pop_front();
    if (entry <= 0)
        SlideForward();
    else
        SlideBackward();
}

// Brings a slot into view by moving it to the place of the nearest visible one. The bar opens even
// if the slot turns out not to be listed.
void CInventoryBase::RevealSlot(const std::shared_ptr<CSlotBase>& slot, float keepOpenTime)
{
    TimedOpen();
    SortSlots();
    auto found = std::find(m_slots.begin(), m_slots.end(), slot);
    if (!slot || found == m_slots.end())
        return;
    m_keepOpenTime = keepOpenTime;
    if (IsSlotVisible(slot, true))
        return;
    const int a = int(found - m_slots.begin());
    const int last = int(m_slots.size()) - 1;
    // Looks left first: with slots 0 to 3 in view and slot 5 wanted, slot 3 is found and the bar
    // moves two places forward.
    for (int i = a - 1; i >= 0; --i)
        if (IsSlotVisible(m_slots[size_t(i)], true)) {
            SlideSlots(0, last, a - i);
            return;
        }
    // Otherwise the slot lies left of the view: with slot 1 wanted and slot 3 the first in view,
    // the bar moves two places back.
    for (int j = a + 1; j <= last; ++j)
        if (IsSlotVisible(m_slots[size_t(j)], true)) {
            SlideSlotsBack(0, last, j - a);
            return;
        }
}

std::shared_ptr<CSlotBase> CInventoryBase::CreateSlot()
{
    std::shared_ptr<CSlotBase> reference = m_RefSlot.Lock();
    std::shared_ptr<CHierarchy> owner = GetOwner();
    HierarchyObjectPtr parent = reference ? reference->GetParentObject() : nullptr;
    if (!reference || !owner || !parent)
        return nullptr;
    // Worked out before cloning, since the clone registers itself and would then be the back of
    // the list. A last slot at x 180 and a step of 80 give 260.
    const vec2 position = m_slots.empty() ? vec2{} : (m_slots.back()->GetPosition() + m_SlotsOffset);
    std::shared_ptr<CSlotBase> clone = CastByClassDescriptor<CSlotBase>(owner->Clone(reference, parent));
    if (!clone)
        return nullptr;
    clone->SetPosition(position);
    clone->SetName(kBarSlotNamePrefix + std::to_string(m_slots.size()) + "_");
    return clone;
}

// Closes gaps by moving occupied slots to the front places, both groups keeping their order: with
// places 0, 80 and 160 and the middle slot empty, the third slot glides to 80 and the empty one to
// 160. Returns whether any slot had to move.
bool CInventoryBase::ArrangeSlots()
{
    SortSlots();
    std::vector<vec2> places;
    places.reserve(m_slots.size());
    for (const std::shared_ptr<CSlotBase>& slot : m_slots)
        places.push_back(slot->GetTargetPosition());
    // Only this copy is rearranged; m_slots follows at the next SortSlots, by the new target
    // positions.
    std::vector<std::shared_ptr<CSlotBase>> order = m_slots;
    std::stable_partition(order.begin(), order.end(),
                          [](const std::shared_ptr<CSlotBase>& slot) { return slot->IsOccupied(); });
    bool moved = false;
    for (size_t i = 0; i < order.size(); ++i) {
        const vec2 now = order[i]->GetTargetPosition();
        if (now.x == places[i].x && now.y == places[i].y)
            continue;
        order[i]->MoveTo(places[i], kBarArrangeSpeed, false);
        moved = true;
    }
    if (moved)
        m_slotsUnsorted = true;
    return moved;
}

// Divides a vector by the combined scale of the object's 2D ancestors, leaving out the object's
// own: two parents scaled by 2 turn 10 into 2.5.
vec2 ScaleToParentSpace(const std::shared_ptr<CHierarchyObject>& object, const vec2& vector)
{
    vec2 product{1.0f, 1.0f};
    for (HierarchyObjectPtr above = object ? object->GetParentObject() : nullptr; above;
         above = above->GetParentObject())
        if (std::shared_ptr<CHierarchyObject2D> node = CastByClassDescriptor<CHierarchyObject2D>(above)) {
            product.x *= node->GetScale().x;
            product.y *= node->GetScale().y;
        }
    // One zero axis is enough to skip the division for both; multiplying then gives 0 on that
    // axis.
    if (product.x != 0.0f && product.y != 0.0f)
        return vec2{vector.x / product.x, vector.y / product.y};
    return vec2{vector.x * product.x, vector.y * product.y};
}

// ---- bindings ------------------------------------------------------------------------------------------

TOVIK_IMPLEMENT_CLASS(CInventoryBase, 0)
{
    bind.Field("Slots panel", &CInventoryBase::m_SlotsPanel);
    bind.Field("Full Hide effect scenario", &CInventoryBase::m_FullHideEffectScenario);
    bind.Field("Revert Full Hide effect scenario", &CInventoryBase::m_RevertFullHideEffectScenario);
    bind.Field("Slots slide speed", &CInventoryBase::m_SlotsSlideSpeed);
    bind.Field("Slots distance", &CInventoryBase::m_SlotsDistance);
    bind.Field("Auto hide delay", &CInventoryBase::m_AutoHideDelay);
    bind.Field("Slide Left Button", &CInventoryBase::m_SlideLeftButton);
    bind.Field("Slide Right Button", &CInventoryBase::m_SlideRightButton);
    bind.Field("Can Be Closed", &CInventoryBase::m_CanBeClosed);
    // Must carry the same name that PostLoad walks, or no behaviour would be found; the shared
    // constant sees to that.
    bind.EventSlot(kBarBehaviorList).Values(&MakeOpenBehaviorClassList);
    bind.Field("Show effect scenario", &CInventoryBase::m_ShowEffectScenario);
    bind.Field("Hide effect scenario", &CInventoryBase::m_HideEffectScenario);
    bind.Field("Item Flight Root", &CInventoryBase::m_ItemFlightRoot);
    bind.Field("Static Item Flight Root", &CInventoryBase::m_StaticItemFlightRoot);
    bind.Field("m_MouseOver", &CInventoryBase::m_MouseOver, FIELD_EDITOR_1);
    bind.Field("Counter", &CInventoryBase::m_Counter, FIELD_EDITOR_1);
    bind.Field("Slots Offset", &CInventoryBase::m_SlotsOffset, FIELD_EDITOR_1);
    bind.Field("Ref Slot", &CInventoryBase::m_RefSlot, FIELD_EDITOR_1);
    bind.Field("Time to hide", &CInventoryBase::m_TimeToHide, FIELD_EDITOR_1);
    bind.Field("Inventory Hidden", &CInventoryBase::m_InventoryHidden, FIELD_EDITOR_1);
    bind.EventSlot("OnCollected").Values(&MakeActionClassList).Group("Events");
    bind.Group("");
    // The functions are bound by string, so renaming a method in code does not change the name it
    // is bound under.
    bind.Function(MakeFunctionDef("SlideForward", &CInventoryBase::SlideForward));
    bind.Function(MakeFunctionDef("SlideBackward", &CInventoryBase::SlideBackward));
    bind.Function(MakeFunctionDef("Open", &CInventoryBase::Open));
    bind.Function(MakeFunctionDef("Close", &CInventoryBase::Close));
    bind.Function(MakeFunctionDef("TimedOpen", &CInventoryBase::TimedOpen));
    bind.Function(MakeFunctionDef("NotifyOnMouseEnter", &CInventoryBase::NotifyOnMouseEnter));
    bind.Function(MakeFunctionDef("NotifyOnMouseLeave", &CInventoryBase::NotifyOnMouseLeave));
    bind.Event(MakeTriggerDef<void()>("OnCollected"));
}

} // namespace Tovik
