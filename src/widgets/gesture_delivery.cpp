// Delivery of gestures to the target of an interaction record: drag, grab, zoom, rotation and other
// gestures with their render layers and the filter's used widgets, and the enter, over, leave and drop
// of the widget under a dragged or grabbed one.
#include "hierarchy/hierarchy.h"
#include "widgets/widget.h"
#include "widgets/widgets_input_manager.h"

namespace Tovik {

// Turns gesture records into calls on the widget a proxy is bound to, and keeps, per gesture id,
// whether that gesture is under way, so that changes and ends without a beginning are dropped. A
// drag or grab also moves the widget to another render layer, remembers the old one and tests what
// lies beneath. For the widget beneath, the carrying proxy owns a second proxy that sends enter,
// over, leave and drop; its target is the widget beneath, and the carried one is an argument.
// Picking needs the target's hierarchy and yields null without one.
std::shared_ptr<CHierarchyObject> CInputEventsProxy::PickUnder(const std::shared_ptr<CWidget>& target,
                                                               const vec2& point)
{
    std::shared_ptr<CHierarchy> hierarchy = target->GetOwner();
    return hierarchy ? hierarchy->PickObject(point, false) : nullptr;
}

// The locked pointer keeps the target alive for the whole delivery, whatever its handlers do. The
// gesture id alone decides the casts below, so a record must really be of the type its id
// announces.
void CInputEventsProxy::DispatchGesture(SGestureEventInfo* record)
{
    std::shared_ptr<CWidget> target = LockTarget();
    if (!target || !record)
        return;
    // A recognised gesture is reported as a first touch whatever its id, and returns before any
    // active flag or last record is changed.
    if (record->phase == GESTURE_RECOGNIZED) {
        SGestureEventRecord event = ToGestureEventRecord(*record);
        target->DispatchFirstTouch(&event);
        return;
    }
    switch (record->gestureId) {
    case GESTURE_DRAG:
        DispatchDrag(target, static_cast<SDragGestureEventInfo*>(record));
        break;
    case GESTURE_GRAB:
        DispatchGrab(target, static_cast<SGrabGestureEventInfo*>(record));
        break;
    case GESTURE_PINCH:
        DispatchZoom(target, static_cast<SZoomGestureEventInfo*>(record));
        break;
    case GESTURE_ROTATION:
        DispatchRotation(target, static_cast<SRotateGestureEventInfo*>(record));
        break;
    default:
        DispatchOther(target, record);
        break;
    }
}

// Shared start of drag and grab. The current layer goes to savedLayer before it is changed,
// because the end and cancel paths restore it from there.
template <class R>
void CInputEventsProxy::BeginCarry(const std::shared_ptr<CWidget>& target, R* record, int& savedLayer,
                                   size_t id, void (CWidget::*start)(R*))
{
    const vec2 at = target->GetWorldPosition();
    // The offset leads from the pointer to the widget: a widget at (100, 50) and a pointer at
    // (110, 60) give (-10, -10). Added to a later pointer at (200, 80) it gives (190, 70), the
    // place the widget is carried to.
    record->offset = vec2{at.x - record->position.x, at.y - record->position.y};
    savedLayer = target->GetRenderLayer();
    if (m_Filter)
        m_Filter->AddUsedWidget(target);
    // Written before the start handler and read back after it, so the handler can choose another
    // layer.
    record->renderLayer = kDragRenderLayer;
    ((*target).*start)(record);
    target->SetRenderLayer(record->renderLayer);
    // The gesture counts as active only once the start handler has returned. The end and cancel
    // paths clear this flag but leave the started flag set.
    m_GestureActive[id] = true;
    m_GestureStarted[id] = true;
}

// Shared update of drag and grab; nothing happens unless the gesture is active. The hit test uses
// the carried position, not the pointer itself, and the widget beneath is told before the carried
// widget's own update handler runs.
template <class R>
void CInputEventsProxy::MoveCarry(const std::shared_ptr<CWidget>& target, R* record, size_t id,
                                  void (CWidget::*update)(R*))
{
    if (!m_GestureActive[id])
        return;
    const vec2 point{record->position.x + record->offset.x, record->position.y + record->offset.y};
    // A picked object that is not a widget casts to null and counts as nothing beneath.
    UpdateDragOver(CastByClassDescriptor<CWidget>(PickUnder(target, point)), record);
    ((*target).*update)(record);
}

// Undoes BeginCarry without a drop: the widget beneath gets a leave, dropObject is empty when the
// cancel handler sees the record, and then the saved layer and the filter entry are put back.
template <class R>
void CInputEventsProxy::CancelCarry(const std::shared_ptr<CWidget>& target, R* record, int savedLayer,
                                    size_t id, void (CWidget::*cancel)(R*))
{
    if (!m_GestureActive[id])
        return;
    CancelDragOver(record);
    record->dropObject.reset();
    ((*target).*cancel)(record);
    target->SetRenderLayer(savedLayer);
    if (m_Filter)
        m_Filter->RemoveUsedWidget(target);
    m_GestureActive[id] = false;
}

void CInputEventsProxy::DispatchDrag(const std::shared_ptr<CWidget>& target, SDragGestureEventInfo* record)
{
    const size_t id = GESTURE_DRAG;
    // Computed for each phase, so every handler called below finds the pointer in the target's
    // local space too.
    record->localPosition = target->WorldToLocal(record->position, true);
    switch (record->phase) {
    case GESTURE_BEGAN: {
        // Read before BeginCarry, since the start handler may move the widget. The start record is
        // filled in after it, because BeginCarry computes the offset.
        const vec2 from = target->GetWorldPosition();
        BeginCarry(target, record, m_DragLayer, id, &CWidget::HandleDragStart);
        m_DragStart = SCarryStart{record->position, record->offset, from};
        break;
    }
    case GESTURE_CHANGED:
        MoveCarry(target, record, id, &CWidget::HandleDragUpdate);
        break;
    case GESTURE_ENDED:
        if (m_GestureActive[id]) {
            const vec2 point{record->position.x + record->offset.x, record->position.y + record->offset.y};
            record->dropObject = PickUnder(target, point);
            // Brings the widget beneath up to date with the release point: a change since the last
            // move still produces a leave and an enter, and the drop below goes to the widget
            // picked here, or to none if the object is not a widget.
            UpdateDragOver(CastByClassDescriptor<CWidget>(record->dropObject), record);
            target->HandleDragEnd(record);
            target->SetRenderLayer(m_DragLayer);
            if (m_Filter)
                m_Filter->RemoveUsedWidget(target);
            // The other widget gets its drop after the carried one has handled its end and
            // returned to its old layer. DispatchGrab drops before restoring the layer.
            DropOnTarget(record);
            m_GestureActive[id] = false;
        }
        break;
    case GESTURE_CANCELLED:
        CancelCarry(target, record, m_DragLayer, id, &CWidget::HandleDragCancel);
        break;
    default:
        break;
    }
    // Copied after the switch, so the stored record includes the offset and whatever the handlers
    // changed. This also happens when the gesture was not active.
    m_LastDrag = *record;
}

void CInputEventsProxy::DispatchGrab(const std::shared_ptr<CWidget>& target, SGrabGestureEventInfo* record)
{
    const size_t id = GESTURE_GRAB;
    record->localPosition = target->WorldToLocal(record->position, true);
    switch (record->phase) {
    case GESTURE_BEGAN: {
        const vec2 from = target->GetWorldPosition();
        BeginCarry(target, record, m_GrabLayer, id, &CWidget::HandleGrabStart);
        m_GrabStart = SCarryStart{record->position, record->offset, from};
        break;
    }
    case GESTURE_CHANGED:
        MoveCarry(target, record, id, &CWidget::HandleGrabUpdate);
        break;
    case GESTURE_ENDED:
        if (m_GestureActive[id]) {
            const vec2 point{record->position.x + record->offset.x, record->position.y + record->offset.y};
            record->dropObject = PickUnder(target, point);
            UpdateDragOver(CastByClassDescriptor<CWidget>(record->dropObject), record);
            target->HandleGrabEnd(record);
            DropOnTarget(record);
            // Tested after the end and drop handlers, so either can set it. While it is set, the
            // layer, the filter entry and the active flag stay, and the grab goes on accepting
            // changes and a later end.
            if (!record->keepGrab) {
                // The handlers above may have done away with the widget, so layer and filter entry
                // are restored only on a live one; the active flag is cleared in both cases.
                if (target->IsAlive()) {
                    target->SetRenderLayer(m_GrabLayer);
                    if (m_Filter)
                        m_Filter->RemoveUsedWidget(target);
                }
                m_GestureActive[id] = false;
            }
            // Cleared before the copy into m_LastGrab, so the stored record does not refer to the
            // object dropped on.
            record->dropObject.reset();
        }
        break;
    case GESTURE_CANCELLED:
        CancelCarry(target, record, m_GrabLayer, id, &CWidget::HandleGrabCancel);
        break;
    default:
        break;
    }
    m_LastGrab = *record;
}

void CInputEventsProxy::DispatchZoom(const std::shared_ptr<CWidget>& target, SZoomGestureEventInfo* record)
{
    const size_t id = GESTURE_PINCH;
    // Copied before the switch, so the stored record keeps the startScale it arrived with, not the
    // one filled in below.
    m_LastZoom = *record;
    switch (record->phase) {
    case GESTURE_BEGAN:
        // Put into the record before the start handler runs, so the handler can read the scale the
        // zoom begins from.
        record->startScale = target->GetScale();
        target->HandleZoomStart(record);
        m_GestureActive[id] = true;
        m_GestureStarted[id] = true;
        break;
    case GESTURE_CHANGED:
        if (m_GestureActive[id])
            target->HandleZoomUpdate(record);
        break;
    case GESTURE_ENDED:
        if (m_GestureActive[id]) {
            target->HandleZoomEnd(record);
            m_GestureActive[id] = false;
        }
        break;
    case GESTURE_CANCELLED:
        if (m_GestureActive[id]) {
            target->HandleZoomCancel(record);
            m_GestureActive[id] = false;
        }
        break;
    default:
        break;
    }
}

// Runs like the zoom, with the world rotation as the starting value. A second end or cancel finds
// the flag cleared and calls nothing.
void CInputEventsProxy::DispatchRotation(const std::shared_ptr<CWidget>& target,
                                         SRotateGestureEventInfo* record)
{
    const size_t id = GESTURE_ROTATION;
    m_LastRotation = *record;
    switch (record->phase) {
    case GESTURE_BEGAN:
        record->startRotation = target->GetWorldRotation();
        target->HandleRotateStart(record);
        m_GestureActive[id] = true;
        m_GestureStarted[id] = true;
        break;
    case GESTURE_CHANGED:
        if (m_GestureActive[id])
            target->HandleRotateUpdate(record);
        break;
    case GESTURE_ENDED:
        if (m_GestureActive[id]) {
            target->HandleRotateEnd(record);
            m_GestureActive[id] = false;
        }
        break;
    case GESTURE_CANCELLED:
        if (m_GestureActive[id]) {
            target->HandleRotateCancel(record);
            m_GestureActive[id] = false;
        }
        break;
    default:
        break;
    }
}

void CInputEventsProxy::DispatchOther(const std::shared_ptr<CWidget>& target, SGestureEventInfo* record)
{
    // The id indexes the per-gesture arrays, so a value outside 0 to kSlots - 1 is dropped before
    // they are touched.
    if (record->gestureId < 0 || record->gestureId >= kSlots)
        return;
    const size_t id = size_t(record->gestureId);
    m_LastGesture[id] = *record;
    // The handlers work on this converted copy; what they write to it does not reach the record
    // stored above.
    SGestureEventRecord event = ToGestureEventRecord(*record);
    switch (record->phase) {
    case GESTURE_BEGAN:
        target->DispatchGestureStart(&event);
        m_GestureActive[id] = true;
        m_GestureStarted[id] = true;
        break;
    case GESTURE_CHANGED:
        if (m_GestureActive[id])
            target->DispatchGestureUpdate(&event);
        break;
    case GESTURE_ENDED:
        if (m_GestureActive[id]) {
            target->DispatchGestureEnd(&event);
            m_GestureActive[id] = false;
        }
        break;
    case GESTURE_CANCELLED:
        if (m_GestureActive[id]) {
            target->DispatchGestureCancel(&event);
            m_GestureActive[id] = false;
        }
        break;
    default:
        break;
    }
}

// ---- the widget under a dragged or grabbed one ----

namespace {

// The gesture id decides the cast; other gestures are left untouched. A null widget clears the
// field, as leave and drop do.
void SetOverTarget(SGestureEventInfo* record, const std::shared_ptr<CWidget>& widget)
{
    if (record->gestureId == GESTURE_DRAG)
        static_cast<SDragGestureEventInfo*>(record)->overTarget = widget;
    else if (record->gestureId == GESTURE_GRAB)
        static_cast<SGrabGestureEventInfo*>(record)->overTarget = widget;
}

} // namespace

namespace {

using GrabHandler = void (CWidget::*)(const std::shared_ptr<CWidget>&, SGrabGestureEventInfo*);
using DragHandler = void (CWidget::*)(const std::shared_ptr<CWidget>&, SDragGestureEventInfo*);

// Hands a drag or grab record to the target's handler of its kind; other gestures go nowhere.
void DeliverToTarget(CWidget& target, const std::shared_ptr<CWidget>& dragged, SGestureEventInfo* record,
                     GrabHandler onGrab, DragHandler onDrag)
{
    if (record->gestureId == GESTURE_GRAB)
        (target.*onGrab)(dragged, static_cast<SGrabGestureEventInfo*>(record));
    else if (record->gestureId == GESTURE_DRAG)
        (target.*onDrag)(dragged, static_cast<SDragGestureEventInfo*>(record));
}

} // namespace

// Runs on the proxy of the widget beneath, so the locked target is that widget, not the carried
// one. The record names it as overTarget before its enter handler is called.
void CInputEventsProxy::SendDragEnter(const std::shared_ptr<CWidget>& dragged, SGestureEventInfo* record)
{
    std::shared_ptr<CWidget> target = LockTarget();
    if (!target || !record)
        return;
    SetOverTarget(record, target);
    m_DragOver = true;
    DeliverToTarget(*target, dragged, record, &CWidget::HandleGrabEnter, &CWidget::HandleDragEnter);
}

// Repeats while the carried widget stays above the same target; overTarget and the over flag are
// not touched.
void CInputEventsProxy::SendDragOver(const std::shared_ptr<CWidget>& dragged, SGestureEventInfo* record)
{
    std::shared_ptr<CWidget> target = LockTarget();
    if (!target || !record)
        return;
    DeliverToTarget(*target, dragged, record, &CWidget::HandleGrabOver, &CWidget::HandleDragOver);
}

// The record and the over flag are cleared first, so the leave handler already finds the hover
// ended.
void CInputEventsProxy::SendDragLeave(const std::shared_ptr<CWidget>& dragged, SGestureEventInfo* record)
{
    std::shared_ptr<CWidget> target = LockTarget();
    if (!target || !record)
        return;
    SetOverTarget(record, nullptr);
    m_DragOver = false;
    DeliverToTarget(*target, dragged, record, &CWidget::HandleGrabLeave, &CWidget::HandleDragLeave);
}

// Ends the hover as a leave does, but calls the drop handler instead: one hover gets one or the
// other, not both.
void CInputEventsProxy::SendDrop(const std::shared_ptr<CWidget>& dragged, SGestureEventInfo* record)
{
    std::shared_ptr<CWidget> target = LockTarget();
    if (!target || !record)
        return;
    SetOverTarget(record, nullptr);
    m_DragOver = false;
    DeliverToTarget(*target, dragged, record, &CWidget::HandleGrabDrop, &CWidget::HandleDragDrop);
}

// Runs on the carried widget's proxy and compares the widget beneath with the previous one. Moving
// from widget A to widget B sends a leave to A and then an enter to B; moving from A to empty
// space sends only the leave.
void CInputEventsProxy::UpdateDragOver(const std::shared_ptr<CWidget>& under, SGestureEventInfo* record)
{
    std::shared_ptr<CWidget> dragged = LockTarget();
    if (!dragged)
        return;
    // An idle proxy is discarded without a leave; if a widget is beneath, it gets a fresh enter
    // further down.
    if (m_DragOverRecord && m_DragOverRecord->IsIdle())
        m_DragOverRecord.reset();
    if (m_DragOverRecord) {
        if (m_DragOverRecord->PeekTarget() == under) {
            // In the end phase an unchanged widget gets no further over, since the drop follows.
            if (record->phase == GESTURE_CHANGED)
                m_DragOverRecord->SendDragOver(dragged, record);
            return;
        }
        // Taken out of the member before the leave handler runs, so a nested call cannot send a
        // second leave. Such a call could also fill the member again, which is why it is tested
        // once more below.
        std::shared_ptr<CInputEventsProxy> over = std::move(m_DragOverRecord);
        m_DragOverRecord.reset();
        over->SendDragLeave(dragged, record);
    }
    if (!m_DragOverRecord && under) {
        // The new proxy is bound to the widget beneath and shares this proxy's filter.
        m_DragOverRecord = std::make_shared<CInputEventsProxy>(under, m_Filter);
        m_DragOverRecord->SendDragEnter(dragged, record);
    }
}

// Emptying the member first means one hover yields at most one drop. If the grab is kept, the next
// move over a widget begins with a new enter.
void CInputEventsProxy::DropOnTarget(SGestureEventInfo* record)
{
    std::shared_ptr<CInputEventsProxy> over = std::move(m_DragOverRecord);
    m_DragOverRecord.reset();
    if (over)
        over->SendDrop(LockTarget(), record);
}

// Hands the proxy over as a drop does but sends a leave, and sends nothing if no widget was
// beneath.
void CInputEventsProxy::CancelDragOver(SGestureEventInfo* record)
{
    std::shared_ptr<CInputEventsProxy> over = std::move(m_DragOverRecord);
    m_DragOverRecord.reset();
    if (over)
        over->SendDragLeave(LockTarget(), record);
}

} // namespace Tovik
