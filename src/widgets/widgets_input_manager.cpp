// The widgets input manager: hit tests in the input hierarchy, the mouse and touch interaction records,
// hover, press, release and click, the wheel, keys to every widget, the mouse grab by clicks, gesture
// routing, sequences, input observers, global gesture listeners, reset and debug text.
#include "widgets/widgets_input_manager.h"

#include "core/zull.h"
#include "hierarchy/hierarchy.h"
#include "hierarchy/hierarchy_object.h"
#include "input/gesture_recognizer.h"
#include "widgets/widget.h"
#include "widgets/widgets_input_observer.h"

#include <algorithm>

namespace Tovik {

namespace {

std::shared_ptr<IInput> EngineInput()
{
    IZull* engine = GetEngine();
    return engine ? engine->GetInput() : nullptr;
}

// The engine key of a mouse button (the input service's fixed table).
int ButtonToKey(int button)
{
    if (std::shared_ptr<IInput> input = EngineInput())
        return int(input->MouseButtonToKey(button));
    // Used while there is no input service: buttons 0, 1 and 2 give 1, 2 and 3, and any other
    // gives 136.
    return button >= 0 && button <= 2 ? button + 1 : 136;
}

// A weak reference that still locks is not enough: an object can be held by someone after it
// stopped being alive, and such an object gets no notices.
bool IsLive(const std::shared_ptr<CHierarchyObject>& object)
{
    return object && object->IsAlive();
}

} // namespace

std::shared_ptr<IWidgetsInputManager> CreateWidgetsInputManager()
{
    return std::make_shared<CWidgetsInputManager>();
}

// Null when there is no input service, no manager, or a manager of another class. The raw pointer
// does not keep the manager alive, so fetch it anew rather than store it.
CWidgetsInputManager* GetEngineWidgetsInputManager()
{
    std::shared_ptr<IInput> input = EngineInput();
    if (!input)
        return nullptr;
    return dynamic_cast<CWidgetsInputManager*>(input->GetWidgetsInputManager().get());
}

CActiveWidgetsFilter* GetEngineActiveWidgetsFilter()
{
    std::shared_ptr<IInput> input = EngineInput();
    if (!input)
        return nullptr;
    std::shared_ptr<IWidgetsInputManager> manager = input->GetWidgetsInputManager();
    return manager ? &manager->GetActiveWidgetsFilter() : nullptr;
}

CWidgetsInputManager::CWidgetsInputManager()
{
    m_MouseGrabInfo.gestureId = GESTURE_GRAB;
}

CWidgetsInputManager::~CWidgetsInputManager()
{
    // The records close what is open on their widgets as they go.
    m_MouseRecord.reset();
    // The records were given the address of m_Filter, so they go here, while it is still alive.
    m_TouchRecords.clear();
}

uint32_t CWidgetsInputManager::CurrentModifiers() const
{
    std::shared_ptr<IInput> input = EngineInput();
    return input ? input->GetModifiers() : 0;
}

// ---- records and picking ----

std::shared_ptr<CWidget> CWidgetsInputManager::Pick(const vec2& point)
{
    std::shared_ptr<CHierarchy> hierarchy = m_Hierarchy.lock();
    if (!hierarchy)
        return nullptr;
    return CastByClassDescriptor<CWidget>(hierarchy->PickObject(point, false));
}

std::shared_ptr<CInputEventsProxy> CWidgetsInputManager::MakeRecord(const std::shared_ptr<CWidget>& widget)
{
    return std::make_shared<CInputEventsProxy>(widget, &m_Filter);
}

void CWidgetsInputManager::DropMouseRecord(bool carryBackToStart)
{
    // Moved out before the cancel, so handlers that CancelAll runs find no mouse record and cannot
    // reach a half-cancelled one.
    std::shared_ptr<CInputEventsProxy> record = std::move(m_MouseRecord);
    m_MouseRecord.reset();
    if (record)
        record->CancelAll(carryBackToStart);
}

// Answers true when it has dealt with the gesture itself: an active drag or grab that ends over a
// widget the filter keeps open is cancelled and carried back. RouteGesture then stops, so neither
// the widget's end handler nor the observers get the end from it.
bool CWidgetsInputManager::PutBackCarryLetGoOnTheWayOut(int sequenceId, const SGestureEventInfo& record)
{
    if (record.phase != GESTURE_ENDED ||
        (record.gestureId != GESTURE_DRAG && record.gestureId != GESTURE_GRAB))
        return false;
    std::shared_ptr<CInputEventsProxy> carry = FindRecord(sequenceId);
    if (!carry || !carry->IsGestureActive(record.gestureId) || !m_Filter.IsKeptOpen(Pick(record.position)))
        return false;
    if (carry == m_MouseRecord) {
        DropMouseRecord(true);
    } else {
        m_TouchRecords.erase(sequenceId);
        carry->CancelAll(true);
    }
    return true;
}

// Tells whether a pointer other than this one is dragging or grabbing the widget. OnTap and
// RouteGesture ask it, so that a second finger neither clicks nor picks up a piece the first one
// holds.
bool CWidgetsInputManager::IsCarriedByAnother(int sequenceId, const std::shared_ptr<CWidget>& widget) const
{
    if (!widget)
        return false;
    const auto carries = [&widget](const std::shared_ptr<CInputEventsProxy>& record) {
        return record && record->PeekTarget() == widget &&
               (record->IsGestureActive(GESTURE_DRAG) || record->IsGestureActive(GESTURE_GRAB));
    };
    if (sequenceId != m_MouseSequenceId && carries(m_MouseRecord))
        return true;
    for (const auto& [id, record] : m_TouchRecords)
        if (id != sequenceId && carries(record))
            return true;
    return false;
}

std::shared_ptr<CInputEventsProxy> CWidgetsInputManager::FindRecord(int sequenceId) const
{
    if (sequenceId == m_MouseSequenceId)
        return m_MouseRecord;
    return GetTouchRecord(sequenceId);
}

std::shared_ptr<CInputEventsProxy> CWidgetsInputManager::GetTouchRecord(int sequenceId) const
{
    auto it = m_TouchRecords.find(sequenceId);
    return it == m_TouchRecords.end() ? nullptr : it->second;
}

// ---- observers ----

std::vector<std::shared_ptr<CHierarchyObject>> CWidgetsInputManager::LiveObservers(ObserverList& list)
{
    // Prunes and collects in one pass. The strong references keep the observers alive through the
    // round, and because callers walk this copy, a handler may add or remove observers meanwhile:
    // an added one waits for the next round, a removed one still gets this one.
    std::vector<std::shared_ptr<CHierarchyObject>> live;
    std::erase_if(list, [&](const ObserverRef& ref) {
        std::shared_ptr<CHierarchyObject> object = ref.lock();
        if (!IsLive(object))
            return true;
        live.push_back(std::move(object));
        return false;
    });
    return live;
}

CWidgetsInputManager::ObserverList& CWidgetsInputManager::SequenceObservers(int sequenceId)
{
    // A finger's sequence reports to the list copied when it began; the mouse, and a sequence with
    // no copy, report to the current list. Returning a reference lets LiveObservers prune the very
    // list that is used.
    if (sequenceId != m_MouseSequenceId) {
        auto it = m_SequenceObservers.find(sequenceId);
        if (it != m_SequenceObservers.end())
            return it->second;
    }
    return m_Observers;
}

template <class F>
static void ForEachObserver(const std::vector<std::shared_ptr<CHierarchyObject>>& live, F call)
{
    for (const std::shared_ptr<CHierarchyObject>& object : live)
        if (auto* observer = dynamic_cast<IWidgetsInputObserver*>(object.get()))
            call(*observer);
}

void CWidgetsInputManager::AddInputObserver(const std::shared_ptr<CHierarchyObject>& object,
                                            const std::set<int>& gestures)
{
    if (!object)
        return;
    // Not checked for duplicates: an object added twice is called twice in a round, while its
    // gesture set is the last one given.
    m_Observers.push_back(object);
    m_ObserverGestures[object] = gestures;
}

void CWidgetsInputManager::RemoveInputObserver(const std::shared_ptr<CHierarchyObject>& object)
{
    if (!object)
        return;
    // Takes out every entry of the object. Copies made for running touch sequences stay as they
    // are, so a removed observer still hears from a finger that was already down, though its
    // gestures are no longer asked for.
    std::erase_if(m_Observers, [&](const ObserverRef& ref) { return ref.lock() == object; });
    m_ObserverGestures.erase(object);
}

void CWidgetsInputManager::AddGlobalListener(const std::shared_ptr<CHierarchyObject>& object,
                                             const std::set<int>& gestures)
{
    if (!object)
        return;
    // Unlike the input observers, a listener has one entry: adding it again replaces its gestures.
    for (auto& entry : m_GlobalListeners)
        if (entry.first.lock() == object) {
            entry.second = gestures;
            return;
        }
    m_GlobalListeners.emplace_back(object, gestures);
}

void CWidgetsInputManager::RemoveGlobalListener(const std::shared_ptr<CHierarchyObject>& object)
{
    if (!object)
        return;
    std::erase_if(m_GlobalListeners, [&](const auto& entry) { return entry.first.lock() == object; });
}

void CWidgetsInputManager::NotifyGlobalListeners(SGestureEventInfo* record,
                                                 const std::shared_ptr<CWidget>& widget)
{
    // Listeners are chosen first and called afterwards, so a handler that adds or removes
    // listeners does not disturb the walk through m_GlobalListeners. Dead entries are erased; live
    // ones whose set lacks this gesture stay but are not called.
    std::vector<std::shared_ptr<CHierarchyObject>> live;
    std::erase_if(m_GlobalListeners, [&](const auto& entry) {
        std::shared_ptr<CHierarchyObject> object = entry.first.lock();
        if (!IsLive(object))
            return true;
        if (entry.second.count(record->gestureId))
            live.push_back(std::move(object));
        return false;
    });
    const std::shared_ptr<CHierarchyObject> touched = widget;
    for (const std::shared_ptr<CHierarchyObject>& object : live) {
        auto* listener = dynamic_cast<IGlobalGestureListener*>(object.get());
        if (!listener)
            continue;
        SGestureEventRecord event = ToGestureEventRecord(*record);
        switch (record->phase) {
        case GESTURE_RECOGNIZED:
            listener->OnGlobalGesture(&event, touched, record->position);
            break;
        case GESTURE_BEGAN:
            listener->OnGlobalGestureBegin(&event);
            break;
        case GESTURE_CHANGED:
            listener->OnGlobalGestureUpdate(&event);
            break;
        case GESTURE_ENDED:
            listener->OnGlobalGestureEnd(&event);
            break;
        case GESTURE_CANCELLED:
            listener->OnGlobalGestureCancel(&event);
            break;
        default:
            break;
        }
    }
}

// ---- keys ----

void CWidgetsInputManager::OnKeyDown(uint32_t key, uint32_t modifiers)
{
    // Keys do not depend on the pointer: the widgets of the broadcast get them first, then the
    // observers, who are told even with no hierarchy set. OnKeyUp and OnChar work alike.
    if (std::shared_ptr<CHierarchy> hierarchy = m_Hierarchy.lock())
        hierarchy->BroadcastToWidgets([&](const HierarchyObjectPtr& object) {
            if (auto widget = CastByClassDescriptor<CWidget>(object))
                widget->HandleKeyDown(int(key));
        });
    ForEachObserver(LiveObservers(m_Observers),
                    [&](IWidgetsInputObserver& o) { o.OnInputKeyDown(int(key), modifiers); });
}

void CWidgetsInputManager::OnKeyUp(uint32_t key, uint32_t modifiers)
{
    if (std::shared_ptr<CHierarchy> hierarchy = m_Hierarchy.lock())
        hierarchy->BroadcastToWidgets([&](const HierarchyObjectPtr& object) {
            if (auto widget = CastByClassDescriptor<CWidget>(object))
                widget->HandleKeyUp(int(key));
        });
    ForEachObserver(LiveObservers(m_Observers),
                    [&](IWidgetsInputObserver& o) { o.OnInputKeyUp(int(key), modifiers); });
}

void CWidgetsInputManager::OnChar(uint32_t code)
{
    if (std::shared_ptr<CHierarchy> hierarchy = m_Hierarchy.lock())
        hierarchy->BroadcastToWidgets([&](const HierarchyObjectPtr& object) {
            if (auto widget = CastByClassDescriptor<CWidget>(object))
                widget->HandleChar(int(code));
        });
    ForEachObserver(LiveObservers(m_Observers), [&](IWidgetsInputObserver& o) { o.OnInputChar(int(code)); });
}

// ---- pointer ----

void CWidgetsInputManager::OnMouseMove(const vec2& position, uint32_t modifiers)
{
    // Settles which widget the pointer is over and keeps the mouse record to match: the same
    // widget gets a move, a new one an enter after the old one's leave. "hovered" is what
    // observers are told, and stays empty when the pointer is off the record's widget but the
    // record has to be kept.
    std::shared_ptr<CWidget> picked = Pick(position);
    std::shared_ptr<CWidget> hovered;
    if (m_MouseRecord) {
        // A drag gets its moves as gesture updates, so the move ends here and the observers are
        // not told of it either.
        if (m_MouseRecord->IsGestureActive(GESTURE_DRAG))
            return;
        // A mouse grab is made from clicks, not recognized as a gesture, so each move is turned
        // into a grab update here and sent down the route gestures take.
        if (m_MouseRecord->IsGestureActive(GESTURE_GRAB)) {
            m_MouseGrabInfo.phase = GESTURE_CHANGED;
            m_MouseGrabInfo.position = position;
            m_MouseGrabInfo.modifiers = int(modifiers);
            m_MouseGrabInfo.keepGrab = false;
            OnGestureUpdate(m_MouseSequenceId, &m_MouseGrabInfo);
            return;
        }
        std::shared_ptr<CWidget> target = m_MouseRecord->LockTarget();
        if (picked && picked == target) {
            if (m_MouseRecord->IsHovered())
                m_MouseRecord->SendMouseMoveOver(position);
            else
                m_MouseRecord->SendMouseEnter(nullptr, position);
            hovered = target;
        } else {
            if (m_MouseRecord->IsHovered())
                m_MouseRecord->SendMouseLeave(picked, position);
            // A record that is not idle stays after the leave, so that a later release still finds
            // the widget that was pressed.
            if (m_MouseRecord->IsIdle()) {
                DropMouseRecord();
                if (picked) {
                    m_MouseRecord = MakeRecord(picked);
                    m_MouseRecord->SendMouseEnter(target, position);
                    hovered = picked;
                }
            }
        }
    } else if (picked) {
        m_MouseRecord = MakeRecord(picked);
        m_MouseRecord->SendMouseEnter(nullptr, position);
        hovered = picked;
    }
    ForEachObserver(LiveObservers(m_Observers),
                    [&](IWidgetsInputObserver& o) { o.OnInputMouseMove(hovered, position, modifiers); });
}

void CWidgetsInputManager::OnIdle(uint32_t)
{
    if (!m_Hierarchy.lock())
        return;
    std::shared_ptr<IInput> input = EngineInput();
    if (!input)
        return;
    const vec2 pointer = input->GetPointerPosition();
    std::shared_ptr<CWidget> picked = Pick(pointer);
    // Makes up a move when the pointer rests but the widget under it changes, as when one appears
    // or is hidden. With no record, a move is sent on each idle call.
    if (!m_MouseRecord || picked != m_MouseRecord->PeekTarget())
        OnMouseMove(pointer, input->GetModifiers());
}

void CWidgetsInputManager::OnMouseButtonDown(const vec2& position, int button, uint32_t modifiers)
{
    std::shared_ptr<CWidget> pressed;
    if (m_Hierarchy.lock()) {
        std::shared_ptr<CWidget> picked = Pick(position);
        // A press goes to the widget a drag or a grab carries, except a press on a widget kept open (the
        // way out of a minigame): that one cancels the carry, so that a piece kept in the hand never
        // takes the click meant for the way out.
        const bool carrying = m_MouseRecord && (m_MouseRecord->IsGestureActive(GESTURE_DRAG) ||
                                                m_MouseRecord->IsGestureActive(GESTURE_GRAB));
        if (m_MouseRecord && m_MouseRecord->PeekTarget() != picked &&
            (!carrying || m_Filter.IsKeptOpen(picked))) {
            // The carry's cancel may ask for a reset of the input (an item's grab ended): dropping the
            // record has served it, and the press on the way out goes on to its click.
            const bool resetAsked = m_ResetRequested;
            DropMouseRecord(carrying);
            if (carrying)
                m_ResetRequested = resetAsked;
        }
        // A carrying record is still here and gets the press; otherwise the picked widget gets a
        // record if it has none. With neither, observers are told of a press on no widget.
        if (picked && !m_MouseRecord)
            m_MouseRecord = MakeRecord(picked);
        if (m_MouseRecord) {
            m_MouseRecord->SendMouseButtonDown(button, position);
            pressed = m_MouseRecord->LockTarget();
        }
    }
    const int key = ButtonToKey(button);
    ForEachObserver(LiveObservers(m_Observers),
                    [&](IWidgetsInputObserver& o) { o.OnInputMouseDown(pressed, position, key, modifiers); });
}

void CWidgetsInputManager::OnMouseButtonUp(const vec2& position, int button, uint32_t modifiers)
{
    // Stays true when nothing was hit, so observers also hear of a click on empty space, with an
    // empty widget. It goes false where OnTap will report the click or the click went into a grab.
    bool reportClick = true;
    std::shared_ptr<CWidget> released;
    std::shared_ptr<CWidget> clicked;
    if (m_Hierarchy.lock() && m_MouseRecord) {
        std::shared_ptr<CWidget> picked = Pick(position);
        // The record may go while the handlers run; keep it for this call.
        std::shared_ptr<CInputEventsProxy> record = m_MouseRecord;
        if (record->IsButtonHeld(button)) {
            record->SendMouseButtonUp(button, position);
            released = record->LockTarget();
            // A widget that takes drags gets its left click from OnTap, once the gesture turns out
            // to be a tap; clicking here too would count a plain click twice and add one after a
            // drag.
            if (record->Expects(GESTURE_DRAG) && button == 0) {
                reportClick = false;
            } else {
                const bool grabActive = record->IsGestureActive(GESTURE_GRAB);
                // During a grab the release counts as over the widget wherever it falls, since the
                // picking passes over a widget while it is carried.
                const bool over = (picked && picked == released) || grabActive;
                if (!over) {
                    // A missed click: reported with no widget.
                } else if (grabActive) {
                    // Whichever button gets here ends a running grab; starting one, below, takes
                    // button 0.
                    ToggleMouseGrab(position, button, modifiers);
                    reportClick = false;
                } else if (record->Expects(GESTURE_GRAB) && button == 0) {
                    ToggleMouseGrab(position, button, modifiers);
                    reportClick = false;
                } else {
                    clicked = released;
                    record->SendMouseClick(button, position);
                }
            }
        }
        if (m_MouseRecord && m_MouseRecord->IsIdle())
            DropMouseRecord();
    }
    const int key = ButtonToKey(button);
    // One list serves both rounds, so the observers told of the release are the ones told of the
    // click, whatever the first round adds or removes.
    auto live = LiveObservers(m_Observers);
    ForEachObserver(live,
                    [&](IWidgetsInputObserver& o) { o.OnInputMouseUp(released, position, key, modifiers); });
    if (reportClick)
        ForEachObserver(live,
                        [&](IWidgetsInputObserver& o) { o.OnInputClick(clicked, position, key, modifiers); });
}

void CWidgetsInputManager::OnMouseWheel(const vec2& position, float amount, uint32_t modifiers)
{
    std::shared_ptr<CWidget> target = m_MouseRecord ? m_MouseRecord->LockTarget() : Pick(position);
    if (target)
        target->HandleMouseWheel(amount, &position);
    ForEachObserver(LiveObservers(m_Observers),
                    [&](IWidgetsInputObserver& o) { o.OnInputMouseWheel(target, amount, modifiers); });
    // Global listeners get the wheel wherever the pointer is.
    std::vector<std::shared_ptr<CHierarchyObject>> listeners;
    // The listeners' gesture sets are not asked, as the wheel is no gesture. They are collected
    // before the calls, so a handler may change m_GlobalListeners.
    for (const auto& entry : m_GlobalListeners)
        if (std::shared_ptr<CHierarchyObject> object = entry.first.lock(); IsLive(object))
            listeners.push_back(std::move(object));
    for (const auto& object : listeners)
        if (auto* listener = dynamic_cast<IGlobalGestureListener*>(object.get()))
            listener->OnGlobalMouseWheel(amount);
}

// ---- taps and grabs by clicks ----

void CWidgetsInputManager::OnTap(int sequenceId, const vec2& position)
{
    if (sequenceId == m_MouseSequenceId) {
        // A tap counts here for widgets that take drags; the mouse's other clicks were already
        // dealt with in OnMouseButtonUp.
        if (!m_MouseRecord || !m_MouseRecord->Expects(GESTURE_DRAG))
            return;
        if (m_MouseRecord->Expects(GESTURE_GRAB)) {
            ToggleMouseGrab(position, 0, CurrentModifiers());
            return;
        }
        // Locked before the click, so observers still get the widget when its handler deletes it
        // or drops the record.
        std::shared_ptr<CWidget> target = m_MouseRecord->LockTarget();
        m_MouseRecord->SendMouseClick(0, position);
        const uint32_t modifiers = CurrentModifiers();
        ForEachObserver(LiveObservers(m_Observers),
                        [&](IWidgetsInputObserver& o) { o.OnInputClick(target, position, 1, modifiers); });
        return;
    }
    std::shared_ptr<CInputEventsProxy> record = GetTouchRecord(sequenceId);
    std::shared_ptr<CWidget> target;
    if (record) {
        target = record->LockTarget();
        // The observers below are told of the tap in either case, also when the widget does not
        // take taps or another pointer carries it.
        if (record->Expects(GESTURE_TAP) && !IsCarriedByAnother(sequenceId, target))
            record->SendTouchClick(position);
    }
    ForEachObserver(LiveObservers(SequenceObservers(sequenceId)),
                    [&](IWidgetsInputObserver& o) { o.OnInputTouchClick(target, position); });
}

void CWidgetsInputManager::ToggleMouseGrab(const vec2& position, int button, uint32_t modifiers)
{
    // Buttons 1 and 2 keep their number, -1 becomes 3, and the rest, 0 included, become 0.
    const int grabButton = (button == 1 || button == 2) ? button : (button == -1 ? 3 : 0);
    std::shared_ptr<CWidget> target = m_MouseRecord ? m_MouseRecord->LockTarget() : nullptr;
    // The same call puts down and picks up: a grab running on the record's widget is ended,
    // otherwise a new one begins. The end goes through OnGestureEnd, so RouteGesture can still
    // turn it into a carry back when it falls on a kept-open widget.
    if (target && m_MouseRecord->IsGestureActive(GESTURE_GRAB)) {
        m_MouseGrabInfo.button = grabButton;
        m_MouseGrabInfo.phase = GESTURE_ENDED;
        m_MouseGrabInfo.position = position;
        m_MouseGrabInfo.modifiers = int(modifiers);
        m_MouseGrabInfo.keepGrab = false;
        OnGestureEnd(m_MouseSequenceId, &m_MouseGrabInfo);
        m_MouseGrabInfo.keepGrab = false;
        return;
    }
    // Starts from an empty record so that nothing of the last grab, such as its offset, carries
    // over. That also wipes the gesture id, which must be set again.
    m_MouseGrabInfo = SGrabGestureEventInfo{};
    m_MouseGrabInfo.gestureId = GESTURE_GRAB;
    m_MouseGrabInfo.button = grabButton;
    m_MouseGrabInfo.phase = GESTURE_BEGAN;
    m_MouseGrabInfo.position = position;
    m_MouseGrabInfo.modifiers = int(modifiers);
    OnGestureStart(m_MouseSequenceId, &m_MouseGrabInfo);
}

bool CWidgetsInputManager::HandOverGrab(const std::shared_ptr<CWidget>& widget)
{
    if (!widget)
        return false;
    std::set<int> expected;
    widget->GetExpectedGestures(expected);
    if (!expected.count(GESTURE_GRAB))
        return false;
    // Just noted here; EndDispatch starts the grab once the running handlers are done. A second
    // hand-over replaces the first, and RequestReset drops it.
    m_PendingGrabWidget = widget;
    return true;
}

// ---- gestures ----

void CWidgetsInputManager::OnGestureStart(int sequenceId, SGestureEventInfo* record)
{
    // All five entry points end in RouteGesture, which goes by the record's phase and not by which
    // of them was called, so the phase must be set before the call.
    RouteGesture(sequenceId, record);
}

void CWidgetsInputManager::OnGestureUpdate(int sequenceId, SGestureEventInfo* record)
{
    RouteGesture(sequenceId, record);
}

void CWidgetsInputManager::OnGestureEnd(int sequenceId, SGestureEventInfo* record)
{
    RouteGesture(sequenceId, record);
}

void CWidgetsInputManager::OnGestureCancel(int sequenceId, SGestureEventInfo* record)
{
    RouteGesture(sequenceId, record);
}

void CWidgetsInputManager::OnGestureRecognized(int sequenceId, SGestureEventInfo* record)
{
    RouteGesture(sequenceId, record);
}

// Offers the gesture in turn to the carry's put-back, to a running mouse grab, to the record's
// widget, to the sequence's observers and to the global listeners. The first two can end it there;
// after them observers and listeners are told in any case, with an empty widget when none took the
// gesture.
void CWidgetsInputManager::RouteGesture(int sequenceId, SGestureEventInfo* record)
{
    if (!record)
        return;
    const bool mouse = sequenceId == m_MouseSequenceId;
    record->source = mouse ? GESTURE_SOURCE_MOUSE : GESTURE_SOURCE_TOUCH;
    // A piece let go over the way out is not left under it: it goes back to where it was taken.
    if (PutBackCarryLetGoOnTheWayOut(sequenceId, *record))
        return;
    // ToggleMouseGrab comes back into this method with the grab's own record, whose gesture id is
    // not a drag, so it does not stop here again.
    if (mouse && record->gestureId == GESTURE_DRAG && m_MouseRecord && m_MouseRecord->LockTarget() &&
        m_MouseRecord->IsGestureActive(GESTURE_GRAB)) {
        // A drag while a mouse grab runs is the grab's; its end drops the grabbed widget.
        if (record->phase == GESTURE_ENDED)
            ToggleMouseGrab(record->position, 0, CurrentModifiers());
        return;
    }
    std::shared_ptr<CWidget> widget;
    std::shared_ptr<CInputEventsProxy> target = FindRecord(sequenceId);
    // A gesture already active goes on even if the widget has stopped expecting it, so that its
    // end or cancel arrives. The exception is the start of a carry on a widget another pointer
    // already carries.
    if (target && (target->Expects(record->gestureId) || target->IsGestureActive(record->gestureId)) &&
        !(record->phase == GESTURE_BEGAN && IsCarry(record->gestureId) &&
          IsCarriedByAnother(sequenceId, target->PeekTarget()))) {
        widget = target->LockTarget();
        target->DispatchGesture(record);
    }
    auto live = LiveObservers(SequenceObservers(sequenceId));
    ForEachObserver(live, [&](IWidgetsInputObserver& o) {
        switch (record->phase) {
        case GESTURE_RECOGNIZED:
            o.OnInputGestureRecognized(widget, record);
            break;
        case GESTURE_BEGAN:
            o.OnInputGestureStart(widget, record);
            break;
        case GESTURE_CHANGED:
            o.OnInputGestureUpdate(widget, record);
            break;
        case GESTURE_ENDED:
            o.OnInputGestureEnd(widget, record);
            break;
        case GESTURE_CANCELLED:
            o.OnInputGestureCancel(widget, record);
            break;
        default:
            break;
        }
    });
    NotifyGlobalListeners(record, widget);
}

// ---- sequences ----

int CWidgetsInputManager::BeginSequence(float x, float y, bool isMouse)
{
    // Fingers try the first touch id. While that is taken, a new finger either joins it or gets a
    // free id: a second finger that does not join gets kTouchSequenceId + 1, unless that is the
    // mouse's.
    int id = isMouse ? m_MouseSequenceId : kTouchSequenceId;
    if (m_ActiveSequences.count(id)) {
        if (isMouse || JoinsTheFirstFinger(vec2{x, y}))
            return id;
        id = FreeTouchSequenceId();
        // FreeTouchSequenceId falls back on the first finger's id when none is free; that id is
        // active, so the finger joins it instead of starting it over.
        if (m_ActiveSequences.count(id))
            return id;
    }
    m_ActiveSequences.insert(id);
    if (!isMouse) {
        std::shared_ptr<CWidget> picked = Pick(vec2{x, y});
        std::shared_ptr<CInputEventsProxy> previous = GetTouchRecord(id);
        m_TouchRecords.erase(id);
        if (previous)
            previous->CancelAll();
        if (picked)
            m_TouchRecords[id] = MakeRecord(picked);
    }
    // A copy, so an observer added while a finger is down does not come into the middle of its
    // gestures.
    m_SequenceObservers[id] = m_Observers;
    return id;
}

namespace {

bool TakesTwoFingers(const std::set<int>& gestures)
{
    return gestures.count(GESTURE_PINCH) != 0 || gestures.count(GESTURE_ROTATION) != 0;
}

} // namespace

bool CWidgetsInputManager::JoinsTheFirstFinger(const vec2& at)
{
    // A finger on the way out (the HUD's skip, its menu, the way back) is its own pointer whatever the
    // first finger turns or pinches, so that its tap is never taken into the first one's gesture.
    if (m_Filter.IsKeptOpen(Pick(at)))
        return false;
    // Nor does a finger on the widget the first one carries (which the picking passes over while it is
    // carried) join it: joined, it would end the carry half-way; on its own it takes nothing of it.
    if (std::shared_ptr<CInputEventsProxy> first = FindRecord(kTouchSequenceId);
        first && (first->IsGestureActive(GESTURE_DRAG) || first->IsGestureActive(GESTURE_GRAB)))
        if (std::shared_ptr<CWidget> carried = first->LockTarget(); carried && carried->HitTest(at.x, at.y))
            return false;
    // The first finger's widget takes a pinch or a turn: the new finger is its second finger.
    std::set<int> own;
    if (std::shared_ptr<CInputEventsProxy> record = FindRecord(kTouchSequenceId)) {
        record->RefreshExpectedGestures();
        own = record->GetExpectedGestures();
        m_Filter.FilterExpectedGestures(record->LockTarget(), own);
    }
    if (TakesTwoFingers(own))
        return true;
    // Only an observer of the first finger's sequence takes them (a scene's zoom by a pinch): the new
    // finger joins where no widget under it takes a gesture of its own, so that two fingers on the
    // scene still pinch it while a finger on a button or a piece is a pointer of its own.
    std::set<int> all;
    GetExpectedGestures(kTouchSequenceId, all);
    if (!TakesTwoFingers(all))
        return false;
    std::shared_ptr<CWidget> picked = Pick(at);
    std::set<int> there;
    if (picked) {
        picked->GetExpectedGestures(there);
        m_Filter.FilterExpectedGestures(picked, there);
    }
    // Empty when nothing is under the finger or the filter leaves the widget nothing; the base
    // widget's tap, if let through, is enough to keep the finger apart.
    return there.empty();
}

int CWidgetsInputManager::FreeTouchSequenceId() const
{
    // Tries the kMostFingers - 1 ids after the first finger's, stepping over the mouse's should it
    // lie among them. With the first two ids in use and the next one free, the answer is
    // kTouchSequenceId + 2.
    for (int id = kTouchSequenceId + 1; id < kTouchSequenceId + kMostFingers; ++id)
        if (id != m_MouseSequenceId && !m_ActiveSequences.count(id))
            return id;
    // More fingers than that at once: the newest ones join the first finger's sequence.
    return kTouchSequenceId;
}

void CWidgetsInputManager::GetExpectedGestures(int sequenceId, std::set<int>& gestures)
{
    std::shared_ptr<CInputEventsProxy> record = FindRecord(sequenceId);
    std::shared_ptr<CWidget> target;
    if (record) {
        record->RefreshExpectedGestures();
        // Replaces what the caller passed in; without a record the observers' gestures are added
        // to it instead.
        gestures = record->GetExpectedGestures();
        target = record->LockTarget();
    }
    auto it = m_SequenceObservers.find(sequenceId);
    ObserverList& list = it != m_SequenceObservers.end() ? it->second : m_Observers;
    for (const std::shared_ptr<CHierarchyObject>& observer : LiveObservers(list)) {
        auto found = m_ObserverGestures.find(observer);
        if (found != m_ObserverGestures.end())
            gestures.insert(found->second.begin(), found->second.end());
    }
    // The mouse's grabs are made by ToggleMouseGrab from clicks, so a grab is not to be expected
    // as a recognized gesture as well.
    if (sequenceId == m_MouseSequenceId)
        gestures.erase(GESTURE_GRAB);
    m_Filter.FilterExpectedGestures(target, gestures);
}

bool CWidgetsInputManager::IsSequenceActive(int sequenceId)
{
    return m_ActiveSequences.count(sequenceId) != 0;
}

void CWidgetsInputManager::EndSequence(int sequenceId)
{
    // The id goes before any handler runs; Reset's loop counts on each call taking one id out.
    m_ActiveSequences.erase(sequenceId);
    m_SequenceObservers.erase(sequenceId);
    auto it = m_TouchRecords.find(sequenceId);
    if (it == m_TouchRecords.end())
        return;
    std::shared_ptr<CInputEventsProxy> record = std::move(it->second);
    m_TouchRecords.erase(it);
    // A sequence ended by a reset that puts the carries back (the input service clears its sequences
    // before it resets this manager) puts its finger's carry back where it began, as the mouse's is.
    if (record)
        record->CancelAll(m_ResetRequested && m_ResetPutsCarriesBack);
}

// ---- hierarchy, reset and removal ----

void CWidgetsInputManager::SetHierarchy(const std::shared_ptr<CHierarchy>& hierarchy)
{
    if (hierarchy == m_Hierarchy.lock())
        return;
    // Done before the pointer changes, so outside a dispatch the old widgets are cancelled while
    // their hierarchy is still the current one. In a dispatch the reset is put off while the
    // hierarchy changes at once.
    Reset();
    m_Hierarchy = hierarchy;
}

void CWidgetsInputManager::RequestReset(bool putCarriesBack)
{
    m_ResetRequested = true;
    // Sticks once asked for: a later request without it does not take it back, and it lasts until
    // Reset clears it.
    m_ResetPutsCarriesBack = m_ResetPutsCarriesBack || putCarriesBack;
    m_PendingGrabWidget.reset();
}

bool CWidgetsInputManager::IsCarryingUnder(const CHierarchyObject& root) const
{
    const auto carriesUnder = [&root](const std::shared_ptr<CInputEventsProxy>& record) {
        if (!record || !(record->IsGestureActive(GESTURE_DRAG) || record->IsGestureActive(GESTURE_GRAB)))
            return false;
        for (HierarchyObjectPtr object = record->PeekTarget(); object; object = object->GetParentObject())
            if (object.get() == &root)
                return true;
        return false;
    };
    if (carriesUnder(m_MouseRecord))
        return true;
    for (const auto& [id, record] : m_TouchRecords)
        if (carriesUnder(record))
            return true;
    return false;
}

void CWidgetsInputManager::Reset()
{
    // Records must not be cancelled under the handlers now running on them, so within a dispatch
    // the reset is noted and EndDispatch does it.
    if (m_Dispatching) {
        RequestReset();
        return;
    }
    // A reset asked for and done now is done: the end of the next dispatch runs no second one.
    m_ResetRequested = false;
    // Copied and cleared before the cancels run handlers, so a new request made by one of them is
    // kept for later.
    const bool putCarriesBack = m_ResetPutsCarriesBack;
    m_ResetPutsCarriesBack = false;
    DropMouseRecord(putCarriesBack);
    // The flags are already cleared, so EndSequence below would cancel without the carry back. The
    // fingers' records are therefore cancelled here first, from a swapped-out map that handlers
    // cannot change.
    if (putCarriesBack) {
        std::map<int, std::shared_ptr<CInputEventsProxy>> touches;
        touches.swap(m_TouchRecords);
        for (auto& [id, record] : touches)
            if (record)
                record->CancelAll(true);
    }
    while (!m_ActiveSequences.empty())
        EndSequence(*m_ActiveSequences.begin());
}

void CWidgetsInputManager::BeginDispatch()
{
    m_Dispatching = true;
}

void CWidgetsInputManager::EndDispatch()
{
    m_Dispatching = false;
    // m_Dispatching has to be false by now, as Reset would otherwise just note the request again.
    if (m_ResetRequested) {
        m_ResetRequested = false;
        Reset();
    }
    // Comes after the reset, so that the new grab is not cancelled by it.
    if (m_PendingGrabWidget) {
        std::shared_ptr<CWidget> widget = std::move(m_PendingGrabWidget);
        m_PendingGrabWidget.reset();
        // Set again so that a reset asked for by the grab's handlers is noted, not run on the
        // record in use; the next EndDispatch does it.
        m_Dispatching = true;
        if (!m_MouseRecord || m_MouseRecord->PeekTarget() != widget) {
            DropMouseRecord();
            m_MouseRecord = MakeRecord(widget);
        }
        ToggleMouseGrab(widget->GetWorldPosition(), 0, 0);
        m_Dispatching = false;
    }
}

void CWidgetsInputManager::OnWidgetRemoved(const std::shared_ptr<CWidget>& widget)
{
    // During a dispatch the record may be in use by a caller further up, so it is left alone.
    if (m_Dispatching || !widget)
        return;
    if (m_MouseRecord && m_MouseRecord->PeekTarget() == widget)
        DropMouseRecord();
    for (int id : m_ActiveSequences) {
        std::shared_ptr<CInputEventsProxy> record = GetTouchRecord(id);
        if (record && record->PeekTarget() == widget) {
            EndSequence(id);
            // The loop must be left here: EndSequence has just erased from the set being walked.
            break;
        }
    }
}

// ---- debug text ----

std::vector<std::string> CWidgetsInputManager::GetDebugLines()
{
    std::vector<std::string> lines;
    std::shared_ptr<IInput> input = EngineInput();
    if (input && m_Hierarchy.lock())
        if (std::shared_ptr<CWidget> under = Pick(input->GetLastInputPosition()))
            lines.push_back("Last input pos widget: " + under->GetFullName());
    for (std::string& line : m_Filter.GetDebugLines())
        lines.push_back(std::move(line));
    if (m_MouseRecord)
        m_MouseRecord->AppendDebugLines(lines, m_MouseSequenceId);
    for (auto& [id, record] : m_TouchRecords)
        if (record)
            record->AppendDebugLines(lines, id);
    return lines;
}

void CWidgetsInputManager::DrawDebugInfo()
{
    // The engine has no debug-drawing switch nor a debug text call of the renderer yet; the lines are
    // available through GetDebugLines for whoever draws them.
}

} // namespace Tovik
