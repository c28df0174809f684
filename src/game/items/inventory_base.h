// CInventoryBase: the sliding slot bar under the inventory: its slot list kept from left to right, paging
// with the slide buttons, slot creation from a reference slot, the open progress animated between closed
// (0) and open (1) and handed to the open behaviours, the timed hide, freezing, full hiding and the
// objects that block the bar while they are on their way into it.
#pragma once

#include "core/math_types.h"
#include "game/scene/logic_object.h"
#include "reflection/reference_ptr.h"

#include <deque>
#include <memory>
#include <vector>

namespace Tovik {

class CInvOpenBehavior;
class CInvOpenBehaviorMove;
class CScenario;
class CSlotBase;
class ISlotBarInventory;
struct SDragGestureEventInfo;

class CInventoryBase : public CLogicObject {
    TOVIK_CLASS(CInventoryBase, CLogicObject)
public:
    // The slots the bar makes for itself on its first enter, and the longest queue of slides asked for
    // while slots glide.
    static constexpr size_t kCreatedSlotCount = 20;
    static constexpr size_t kSlideQueueLimit = 10;

    CInventoryBase();
    ~CInventoryBase() override;

    // The panel update, then the slide buttons, the timed hide, the slot visibility, queued and
    // gap-filling slides and the open animation (nothing past the panel update in the editor).
    void Update(float dt) override;
    // The logic object's enter; then, on the first run, the reference slot and the bar's 20 slots.
    void Enter() override;
    // Forgets the slots, the behaviours and the drag behaviour, then detaches.
    void DetachAll() override;
    // Takes the active open behaviours and starts closed (open when the bar cannot be closed).
    void PostLoad() override;
    // In the editor the bar declares the two mechanics sounds it plays.
    void SetHierarchy(const std::shared_ptr<CHierarchy>& hierarchy) override;

    // Opening and closing.
    virtual void Open();
    virtual void TimedOpen();
    virtual void SetOpenProgress(float progress);
    virtual void ResumeOpenAnimation() { m_animating = true; }
    virtual void Close();
    virtual float GetOpenProgress() const { return m_openProgress; }
    // The grab handle drags the progress (through the last move behaviour).
    virtual void OnGrabDragStart(SDragGestureEventInfo* info, const std::shared_ptr<CWidget>& handle);
    virtual void OnGrabDragUpdate(SDragGestureEventInfo* info, const std::shared_ptr<CWidget>& handle);
    virtual void OnGrabDragEnd(SDragGestureEventInfo* info, const std::shared_ptr<CWidget>& handle);

    // Paging.
    virtual bool CanSlideForward();
    virtual bool CanSlideBackward();
    virtual void SlideSlots(int first, int last, int positions);
    virtual void SlideForward();
    virtual void SlideSlotsBack(int first, int last, int positions);
    virtual void SlideBackward();

    virtual void Freeze(bool freeze, bool asSlidIn);
    // Stores the auto-hiding switch ("Can Be Closed"); switching it off slides a bar that is not fully in
    // back in, with its hide timers reset, so that it stays visible.
    virtual void SetAutoHiding(bool on);
    virtual void FullHide();
    virtual void RevertFullHide();

    // Objects on their way into the bar (item flights), and whatever else blocks it: each object is
    // listed once; while any is listed the bar is locked.
    virtual void AddPendingObject(const std::shared_ptr<CHierarchyObject>& object);
    virtual void RemovePendingObject(const std::shared_ptr<CHierarchyObject>& object);
    void AddBlocker(const std::shared_ptr<CHierarchyObject>& object) { AddPendingObject(object); }
    void RemoveBlocker(const std::shared_ptr<CHierarchyObject>& object) { RemovePendingObject(object); }

    // The slots register themselves when attached under the bar; the reference slot never is listed.
    virtual void RegisterSlot(const std::shared_ptr<CSlotBase>& slot);
    virtual void UnregisterSlot(const std::shared_ptr<CSlotBase>& slot);

    virtual void NotifyOnMouseEnter();
    virtual void NotifyOnMouseLeave();

    // Blocked by a pending object or fully hidden.
    virtual bool IsLocked() const;
    bool IsBlocked() const { return IsLocked(); }
    virtual bool IsHidden() const { return m_InventoryHidden; }
    // Whether the bar counts as open for its slots (item taking and hover).
    virtual bool IsOpen() const { return m_open; }
    virtual void SetOpen(bool open) { m_open = open; }

    // Sorts the slot list by the x of each slot's target position, when a slot was registered since.
    virtual void SortSlots();
    virtual void RunQueuedSlide();
    // Whether the slot lies inside the "Slots panel" (wholly, or partly); true without either.
    virtual bool IsSlotVisible(const std::shared_ptr<CSlotBase>& slot, bool whole);
    // Brings the slot into view, sliding the whole bar, and keeps the bar open for a while.
    virtual void RevealSlot(const std::shared_ptr<CSlotBase>& slot, float keepOpenTime);
    virtual void UpdateSlotVisibility(bool whole);
    virtual void PlayEffectScenario(const std::shared_ptr<CScenario>& scenario);
    // A clone of the reference slot after the last slot; empty without a reference slot.
    virtual std::shared_ptr<CSlotBase> CreateSlot();
    virtual std::shared_ptr<CSlotBase> GetLastOccupiedSlot();
    virtual std::shared_ptr<CSlotBase> GetLastEmptySlot();
    virtual std::shared_ptr<CSlotBase> GetLastVisibleSlot(bool whole);
    // Nothing holds the bar open: no pointer over it, no moving slot, not frozen, closable.
    virtual bool CanAutoHide();

    // Re-lays the slots so that the ones holding an item come first, each keeping its order; the slots
    // whose place changes glide there. True when a slot moved.
    bool ArrangeSlots();
    // Sets the open flag by the value, then applies the current progress to every behaviour.
    void ApplyOpenProgress(float value);
    bool IsAnySlotMoving() const;

    // The inventory built on this bar; empty for a plain bar.
    virtual ISlotBarInventory* GetSlotBarInventory() { return nullptr; }

    // The bar of the inventory the player uses, set by that inventory (empty withdraws it) and held
    // weakly; the slide area opens and closes it.
    static void SetCurrentBar(const std::shared_ptr<CInventoryBase>& bar);
    static std::shared_ptr<CInventoryBase> GetCurrentBar();

    const std::vector<std::shared_ptr<CSlotBase>>& GetSlots() const { return m_slots; }
    bool IsAnimating() const { return m_animating; }
    float GetOpenVelocity() const { return m_openVelocity; }
    float GetOpenSpeed() const { return m_openSpeed; }
    bool IsFrozen() const { return m_frozen; }
    bool IsAutoCloseArmed() const { return m_autoCloseArmed; }
    size_t GetQueuedSlideCount() const { return m_slideQueue.size(); }
    int GetPendingCount() const { return m_pendingCount; }
    float GetKeepOpenTime() const { return m_keepOpenTime; }
    const std::vector<std::shared_ptr<CInvOpenBehavior>>& GetBehaviors() const { return m_behaviors; }
    const std::shared_ptr<CInvOpenBehaviorMove>& GetDragBehavior() const { return m_dragBehavior; }

    reference_ptr<CPanel> m_SlotsPanel;
    reference_ptr<CScenario> m_FullHideEffectScenario;
    reference_ptr<CScenario> m_RevertFullHideEffectScenario;
    float m_SlotsSlideSpeed = 100.0f;
    float m_SlotsDistance = 80.0f;
    float m_AutoHideDelay = 1.0f;
    reference_ptr<CWidget> m_SlideLeftButton;
    reference_ptr<CWidget> m_SlideRightButton;
    bool m_CanBeClosed = true;
    reference_ptr<CScenario> m_ShowEffectScenario;
    reference_ptr<CScenario> m_HideEffectScenario;
    reference_ptr<CWidget> m_ItemFlightRoot;
    reference_ptr<CWidget> m_StaticItemFlightRoot;
    bool m_MouseOver = false;
    bool m_Counter = false;
    vec2 m_SlotsOffset;
    reference_ptr<CSlotBase> m_RefSlot;
    float m_TimeToHide = 0.0f;
    bool m_InventoryHidden = false;

    // The flight tuning that the inventory registers as its own fields.
    float m_AverangeSpeed = 200.0f;
    float m_SpeedSinMultipler = 1.5f;
    float m_MinFlightTime = 0.5f;
    float m_StartScale = 0.4f;

protected:
    // Fast-finish mode or a paused game: every opening and closing request is ignored.
    bool IsOpeningSuspended() const;
    // The guard of the player-facing requests: not suspended, locked or frozen, and closable.
    bool CanPlayerMoveBar() const;
    bool InEditor() const;
    // The point the bar would reach following the handle's drag, and its progress on the drag behaviour.
    float DraggedProgress(const SDragGestureEventInfo& info, const std::shared_ptr<CWidget>& handle);
    // Shows the frame of the show or hide effect scenario that matches the progress.
    void ScrubEffectScenarios();

    std::vector<std::shared_ptr<CSlotBase>> m_slots;
    bool m_slotsUnsorted = true;
    float m_openProgress = 0.0f;
    float m_openSpeed = 1.0f;
    float m_openVelocity = 1.0f;
    bool m_animating = false;
    bool m_autoCloseArmed = false;
    bool m_open = true;
    bool m_frozen = false;
    std::vector<std::weak_ptr<CHierarchyObject>> m_pending;
    int m_pendingCount = 0;
    float m_keepOpenTime = 0.0f;
    std::deque<int> m_slideQueue;
    std::vector<std::shared_ptr<CInvOpenBehavior>> m_behaviors;
    std::shared_ptr<CInvOpenBehaviorMove> m_dragBehavior;
    std::shared_ptr<CScenario> m_currentEffectScenario;
};

// Divides the vector by the product of the scales of the object's ancestors (multiplies by it when a
// component of the product is 0), so that a size in screen units becomes one in the object's parent.
vec2 ScaleToParentSpace(const std::shared_ptr<CHierarchyObject>& object, const vec2& vector);

} // namespace Tovik
