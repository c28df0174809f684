// The widgets input manager: the receiver of all processed input, which hovers, presses, clicks, drags
// and grabs the widgets of the input hierarchy, tells input observers and global gesture listeners, and
// owns the active-widgets filter. CInputEventsProxy is its interaction record of one target widget.
#pragma once

#include "core/math_types.h"
#include "input/gesture_records.h"
#include "input/input_service.h"
#include "widgets/active_widgets_filter.h"

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <vector>

namespace Tovik {

class CHierarchy;
class CHierarchyObject;
class CWidget;
class CInputEventsProxy;
class IInput;

// Sequence ids: the mouse has its own; the first finger down starts the touch sequence, which a finger
// that comes down while it runs joins where the first finger's widget takes a gesture of two fingers (a
// pinch, a turn), or where only an observer takes one (a scene's pinch) and the finger comes down on no
// widget that takes a gesture; elsewhere, and on a widget kept open (the way out of a minigame) whatever the
// first finger does, that finger is a pointer of its own, with a sequence of the next ids. A widget carried
// by one pointer takes no carry nor tap of another.
inline constexpr int kTouchSequenceId = 123;
inline constexpr int kMouseSequenceId = 999;
// Render layer of a widget while it is dragged or grabbed, unless its start handler chooses another.
inline constexpr int kDragRenderLayer = 13;

class CWidgetsInputManager : public IWidgetsInputManager {
public:
    CWidgetsInputManager();
    ~CWidgetsInputManager() override;
    CWidgetsInputManager(const CWidgetsInputManager&) = delete;
    CWidgetsInputManager& operator=(const CWidgetsInputManager&) = delete;

    // IHighInputEventsListener.
    void OnKeyDown(uint32_t key, uint32_t modifiers) override;
    void OnKeyUp(uint32_t key, uint32_t modifiers) override;
    void OnChar(uint32_t code) override;
    void OnMouseButtonDown(const vec2& position, int button, uint32_t modifiers) override;
    void OnMouseButtonUp(const vec2& position, int button, uint32_t modifiers) override;
    void OnMouseMove(const vec2& position, uint32_t modifiers) override;
    void OnMouseWheel(const vec2& position, float amount, uint32_t modifiers) override;
    void OnTap(int sequenceId, const vec2& position) override;
    void OnGestureStart(int sequenceId, SGestureEventInfo* record) override;
    void OnGestureUpdate(int sequenceId, SGestureEventInfo* record) override;
    void OnGestureEnd(int sequenceId, SGestureEventInfo* record) override;
    void OnGestureCancel(int sequenceId, SGestureEventInfo* record) override;
    void OnGestureRecognized(int sequenceId, SGestureEventInfo* record) override;
    void OnIdle(uint32_t time) override;

    // IWidgetsInputManager.
    CActiveWidgetsFilter& GetActiveWidgetsFilter() override { return m_Filter; }
    void SetHierarchy(const std::shared_ptr<CHierarchy>& hierarchy) override;
    std::shared_ptr<CHierarchy> GetHierarchy() override { return m_Hierarchy.lock(); }
    void AddInputObserver(const std::shared_ptr<CHierarchyObject>& object,
                          const std::set<int>& gestures) override;
    void RemoveInputObserver(const std::shared_ptr<CHierarchyObject>& object) override;
    // Hands the grab to the widget when it accepts grabs: at the next end of dispatch it receives a grab
    // start at its world position as if the player had grabbed it there. False for no widget or one
    // that takes no grab.
    bool HandOverGrab(const std::shared_ptr<CWidget>& widget) override;
    void RequestReset(bool putCarriesBack = false) override;
    void OnWidgetRemoved(const std::shared_ptr<CWidget>& widget) override;
    void BeginDispatch() override;
    void EndDispatch() override;
    void Reset() override;
    int BeginSequence(float x, float y, bool isMouse) override;
    void GetExpectedGestures(int sequenceId, std::set<int>& gestures) override;
    bool IsSequenceActive(int sequenceId) override;
    void EndSequence(int sequenceId) override;
    void DrawDebugInfo() override;

    // Whether an input event is being delivered now (a gesture's handlers run).
    bool IsDispatching() const { return m_Dispatching; }
    // Whether a drag or a grab of the widget root, or of one under it, runs (by the mouse or a touch).
    bool IsCarryingUnder(const CHierarchyObject& root) const;

    // Global gesture listeners: every event of a listed gesture id reaches the listener's global gesture
    // hooks besides the normal routing; the wheel reaches every listener wherever the pointer is.
    void AddGlobalListener(const std::shared_ptr<CHierarchyObject>& object, const std::set<int>& gestures);
    void RemoveGlobalListener(const std::shared_ptr<CHierarchyObject>& object);

    // The debug text lines DrawDebugInfo draws.
    std::vector<std::string> GetDebugLines();

    // For inspection: the interaction records.
    const std::shared_ptr<CInputEventsProxy>& GetMouseRecord() const { return m_MouseRecord; }
    std::shared_ptr<CInputEventsProxy> GetTouchRecord(int sequenceId) const;

private:
    using ObserverRef = std::weak_ptr<CHierarchyObject>;
    using ObserverList = std::vector<ObserverRef>;

    // Whether a finger that comes down at the point while the first touches joins the first's sequence:
    // the first's widget takes a pinch or a turn, or an observer of the sequence does and no widget under
    // the point takes a gesture of its own.
    bool JoinsTheFirstFinger(const vec2& at);
    // The touch sequence id of a finger of its own: the first not in use.
    int FreeTouchSequenceId() const;
    std::shared_ptr<CWidget> Pick(const vec2& point);
    std::shared_ptr<CInputEventsProxy> MakeRecord(const std::shared_ptr<CWidget>& widget);
    // Forgets the mouse's record, cancelling what it has open (a carry put back where it began, if asked).
    void DropMouseRecord(bool carryBackToStart = false);
    // A carry let go over the way out (a widget kept open) is undone rather than ended: true when this
    // gesture's end was such a let-go and the carry has been put back where it began.
    bool PutBackCarryLetGoOnTheWayOut(int sequenceId, const SGestureEventInfo& record);
    std::shared_ptr<CInputEventsProxy> FindRecord(int sequenceId) const;
    // A drag or a grab of the widget runs in a sequence other than this one (the mouse's or another
    // finger's): a widget carries for one pointer at a time, so that a second finger takes neither the
    // first one's piece nor the selection of a board that keeps one.
    bool IsCarriedByAnother(int sequenceId, const std::shared_ptr<CWidget>& widget) const;
    static bool IsCarry(int gestureId) { return gestureId == GESTURE_DRAG || gestureId == GESTURE_GRAB; }
    // The live observers of the list (dead entries pruned), in order.
    std::vector<std::shared_ptr<CHierarchyObject>> LiveObservers(ObserverList& list);
    ObserverList& SequenceObservers(int sequenceId);
    void RouteGesture(int sequenceId, SGestureEventInfo* record);
    void ToggleMouseGrab(const vec2& position, int button, uint32_t modifiers);
    void NotifyGlobalListeners(SGestureEventInfo* record, const std::shared_ptr<CWidget>& widget);
    uint32_t CurrentModifiers() const;

    CActiveWidgetsFilter m_Filter;
    ObserverList m_Observers;
    std::map<ObserverRef, std::set<int>, std::owner_less<ObserverRef>> m_ObserverGestures;
    std::set<int> m_ActiveSequences;
    std::map<int, ObserverList> m_SequenceObservers;
    std::map<int, std::shared_ptr<CInputEventsProxy>> m_TouchRecords;
    std::weak_ptr<CHierarchy> m_Hierarchy;
    std::shared_ptr<CInputEventsProxy> m_MouseRecord;
    SGrabGestureEventInfo m_MouseGrabInfo;
    bool m_ResetRequested = false;
    bool m_ResetPutsCarriesBack = false;
    std::shared_ptr<CWidget> m_PendingGrabWidget;
    bool m_Dispatching = false;
    int m_MouseSequenceId = kMouseSequenceId;
    // The fingers at once that each have a sequence of their own.
    static constexpr int kMostFingers = 10;
    std::vector<std::pair<ObserverRef, std::set<int>>> m_GlobalListeners;
};

// The interaction record of one target widget (of the mouse or of a touch sequence): hover, held buttons,
// running gestures with their last records, and the record of the widget under a dragged or grabbed target.
class CInputEventsProxy {
public:
    CInputEventsProxy(const std::shared_ptr<CWidget>& target, CActiveWidgetsFilter* filter);
    ~CInputEventsProxy();
    CInputEventsProxy(const CInputEventsProxy&) = delete;
    CInputEventsProxy& operator=(const CInputEventsProxy&) = delete;

    // The target while it lives and is alive; otherwise empty, and the record clears its flags.
    std::shared_ptr<CWidget> LockTarget();
    void Clear();
    bool IsIdle();
    bool Expects(int gestureId) const { return m_ExpectedGestures.count(gestureId) != 0; }
    bool IsGestureActive(int gestureId) const;
    bool IsHovered() const { return m_Hovered; }
    bool IsDragOver() const { return m_DragOver; }
    bool IsButtonHeld(int button) const { return button >= 0 && button < 3 && m_ButtonHeld[size_t(button)]; }
    const std::set<int>& GetExpectedGestures() const { return m_ExpectedGestures; }
    // Asks the target again for the gestures it expects, unless one of them runs: a record lives as long as
    // the pointer rests on its widget, and the widget's wishes can change meanwhile (an item that has
    // landed in a slot can be dragged, one in flight cannot).
    void RefreshExpectedGestures();
    // The target without the alive check (for comparisons).
    std::shared_ptr<CWidget> PeekTarget() const { return m_Target.lock(); }

    void SendMouseEnter(const std::shared_ptr<CWidget>& other, const vec2& position);
    void SendMouseMoveOver(const vec2& position);
    void SendMouseLeave(const std::shared_ptr<CWidget>& other, const vec2& position);
    void SendMouseButtonDown(int button, const vec2& position);
    void SendMouseButtonUp(int button, const vec2& position);
    void SendMouseClick(int button, const vec2& position);
    void SendTouchClick(const vec2& position);

    // Gesture delivery to the target.
    void DispatchGesture(SGestureEventInfo* record);
    // The drag-over notifications this record's target gets from a dragged or grabbed widget.
    void SendDragEnter(const std::shared_ptr<CWidget>& dragged, SGestureEventInfo* record);
    void SendDragOver(const std::shared_ptr<CWidget>& dragged, SGestureEventInfo* record);
    void SendDragLeave(const std::shared_ptr<CWidget>& dragged, SGestureEventInfo* record);
    void SendDrop(const std::shared_ptr<CWidget>& dragged, SGestureEventInfo* record);
    void UpdateDragOver(const std::shared_ptr<CWidget>& under, SGestureEventInfo* record);
    void DropOnTarget(SGestureEventInfo* record);
    void CancelDragOver(SGestureEventInfo* record);

    // Closes everything open on the target: leave, button-ups, gesture cancels, drag leave. With
    // carryBackToStart, a drag or grab is undone as if let go where it was taken: a last step of the carry
    // takes the pointer back where it began (so that what the game moved with it goes back too), the
    // carried widget is put back where it stood at the carry's start, and the cancel reports the start's
    // pointer and offset (so that a game putting the piece down at the pointer puts it back in its place).
    void CancelAll(bool carryBackToStart = false);

    // The debug lines of this record.
    void AppendDebugLines(std::vector<std::string>& lines, int sequenceId);

private:
    void DispatchDrag(const std::shared_ptr<CWidget>& target, SDragGestureEventInfo* record);
    void DispatchGrab(const std::shared_ptr<CWidget>& target, SGrabGestureEventInfo* record);
    // The phases a drag and a grab share: the start lifts the widget into the drag layer, a change follows
    // the pointer over the widgets below, a cancel puts the widget back.
    template <class R>
    void BeginCarry(const std::shared_ptr<CWidget>& target, R* record, int& savedLayer, size_t id,
                    void (CWidget::*start)(R*));
    template <class R>
    void MoveCarry(const std::shared_ptr<CWidget>& target, R* record, size_t id, void (CWidget::*update)(R*));
    template <class R>
    void CancelCarry(const std::shared_ptr<CWidget>& target, R* record, int savedLayer, size_t id,
                     void (CWidget::*cancel)(R*));
    void DispatchZoom(const std::shared_ptr<CWidget>& target, SZoomGestureEventInfo* record);
    void DispatchRotation(const std::shared_ptr<CWidget>& target, SRotateGestureEventInfo* record);
    void DispatchOther(const std::shared_ptr<CWidget>& target, SGestureEventInfo* record);
    std::shared_ptr<CHierarchyObject> PickUnder(const std::shared_ptr<CWidget>& target, const vec2& point);
    // Where a carry began: the pointer and the offset its start handler left, and the widget's position.
    struct SCarryStart {
        vec2 position;
        vec2 offset;
        vec2 widgetAt;
    };
    template <class R> static void PutCarryBack(CWidget& target, R& cancel, const SCarryStart& start);
    // A last step of the carry (the record last) to the pointer where it began, before it is put back.
    template <class R> void BringCarryBack(const R& last, const SCarryStart& start);

    static constexpr int kSlots = 21;
    std::weak_ptr<CWidget> m_Target;
    CActiveWidgetsFilter* m_Filter = nullptr;
    std::array<bool, kSlots> m_GestureActive{};
    std::array<bool, kSlots> m_GestureStarted{};
    bool m_Hovered = false;
    bool m_DragOver = false;
    std::array<bool, 3> m_ButtonHeld{};
    std::array<vec2, 3> m_PressPosition{};
    SDragGestureEventInfo m_LastDrag;
    SGrabGestureEventInfo m_LastGrab;
    SCarryStart m_DragStart;
    SCarryStart m_GrabStart;
    SZoomGestureEventInfo m_LastZoom;
    SRotateGestureEventInfo m_LastRotation;
    std::array<SGestureEventInfo, kSlots> m_LastGesture{};
    int m_DragLayer = 7;
    int m_GrabLayer = 7;
    std::shared_ptr<CInputEventsProxy> m_DragOverRecord;
    std::set<int> m_ExpectedGestures;
};

// A new widgets input manager, for the engine to hand to its input service.
std::shared_ptr<IWidgetsInputManager> CreateWidgetsInputManager();
// The engine's widgets input manager (through its input service), or null while there is none.
CWidgetsInputManager* GetEngineWidgetsInputManager();
// The active-widgets filter of that manager, or null.
CActiveWidgetsFilter* GetEngineActiveWidgetsFilter();

} // namespace Tovik
