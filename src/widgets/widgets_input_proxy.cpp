// The interaction record of one target widget: its weak target, hover and button bookkeeping, the
// mouse calls into the widget, the cancel of everything open when the record goes, and its debug text.
#include "widgets/widgets_input_manager.h"

#include "core/zull.h"
#include "input/gesture_recognizer.h"
#include "widgets/widget.h"

namespace Tovik {

namespace {

// Keeps what one widget has been told about hover, held buttons, gestures and drags, so that
// whatever was opened on it can be closed again. After construction the widget is reached through
// LockTarget, which holds it for the length of a call, or wipes the bookkeeping when it is gone.
// The enter, leave and button calls test and change their flag before calling the widget, so
// repeated or unpaired events are dropped. CancelAll reads the same flags to send the missing
// leave, button-up and gesture cancels, and the destructor runs it.
int ButtonKey(int button)
{
    return button + 1;
}

} // namespace

CInputEventsProxy::CInputEventsProxy(const std::shared_ptr<CWidget>& target, CActiveWidgetsFilter* filter)
    : m_Target(target), m_Filter(filter)
{
    m_LastDrag.gestureId = GESTURE_DRAG;
    m_LastDrag.phase = GESTURE_CANCELLED;
    m_LastGrab.gestureId = GESTURE_GRAB;
    m_LastZoom.gestureId = GESTURE_PINCH;
    m_LastRotation.gestureId = GESTURE_ROTATION;
    // -1 lies outside the slot range, so an unused record cannot pass for a gesture; CancelAll
    // therefore writes the real id into its copy.
    for (SGestureEventInfo& info : m_LastGesture)
        info.gestureId = -1;
    if (target)
        target->GetExpectedGestures(m_ExpectedGestures);
}

CInputEventsProxy::~CInputEventsProxy()
{
    CancelAll();
}

// Returns a strong pointer, so the widget cannot be destroyed while the caller is still working
// with it. A widget that still exists but is no longer alive counts as gone too.
std::shared_ptr<CWidget> CInputEventsProxy::LockTarget()
{
    std::shared_ptr<CWidget> target = m_Target.lock();
    if (target && target->IsAlive())
        return target;
    Clear();
    return nullptr;
}

// Resets the flags without telling the widget anything, which is why it suits a target that is
// gone. For a living one, CancelAll sends the closing events.
void CInputEventsProxy::Clear()
{
    m_GestureActive.fill(false);
    m_GestureStarted.fill(false);
    m_Hovered = false;
    m_DragOver = false;
    m_ButtonHeld.fill(false);
    m_DragOverRecord.reset();
}

// Not const, because LockTarget may clear the record on the way. A lost target counts as idle.
bool CInputEventsProxy::IsIdle()
{
    if (!LockTarget())
        return true;
    for (bool active : m_GestureActive)
        if (active)
            return false;
    for (bool held : m_ButtonHeld)
        if (held)
            return false;
    return !m_Hovered && !m_DragOver;
}

// Does nothing while a gesture is active, so the list stays the same from a gesture's start to its
// end.
void CInputEventsProxy::RefreshExpectedGestures()
{
    for (bool active : m_GestureActive)
        if (active)
            return;
    std::shared_ptr<CWidget> target = LockTarget();
    if (!target)
        return;
    m_ExpectedGestures.clear();
    target->GetExpectedGestures(m_ExpectedGestures);
}

bool CInputEventsProxy::IsGestureActive(int gestureId) const
{
    // The range test must come first: a negative id cast to size_t would index far outside the
    // array.
    return gestureId >= 0 && gestureId < kSlots && m_GestureActive[size_t(gestureId)];
}

void CInputEventsProxy::SendMouseEnter(const std::shared_ptr<CWidget>& other, const vec2& position)
{
    std::shared_ptr<CWidget> target = LockTarget();
    if (!target || m_Hovered)
        return;
    // Raised before the call, so a handler that leads back here finds the widget hovered already
    // and gets no second enter.
    m_Hovered = true;
    target->HandleMouseEnter(other, &position);
}

void CInputEventsProxy::SendMouseMoveOver(const vec2& position)
{
    std::shared_ptr<CWidget> target = LockTarget();
    if (!target || !m_Hovered)
        return;
    target->HandleMouseMoveOver(&position);
}

void CInputEventsProxy::SendMouseLeave(const std::shared_ptr<CWidget>& other, const vec2& position)
{
    std::shared_ptr<CWidget> target = LockTarget();
    if (!target || !m_Hovered)
        return;
    m_Hovered = false;
    target->HandleMouseLeave(other, &position);
}

void CInputEventsProxy::SendMouseButtonDown(int button, const vec2& position)
{
    std::shared_ptr<CWidget> target = LockTarget();
    // A second press of a held button is dropped, which also keeps the first press position.
    if (!target || button < 0 || button > 2 || m_ButtonHeld[size_t(button)])
        return;
    m_ButtonHeld[size_t(button)] = true;
    m_PressPosition[size_t(button)] = position;
    target->HandleMouseButtonDown(ButtonKey(button), &position);
}

void CInputEventsProxy::SendMouseButtonUp(int button, const vec2& position)
{
    std::shared_ptr<CWidget> target = LockTarget();
    if (!target || button < 0 || button > 2 || !m_ButtonHeld[size_t(button)])
        return;
    m_ButtonHeld[size_t(button)] = false;
    target->HandleMouseButtonUp(ButtonKey(button), &position);
}

void CInputEventsProxy::SendMouseClick(int button, const vec2& position)
{
    std::shared_ptr<CWidget> target = LockTarget();
    // A click counts only once the button is up, so SendMouseButtonUp has to run before this for
    // the same button.
    if (!target || button < 0 || button > 2 || m_ButtonHeld[size_t(button)])
        return;
    // The click handler takes the button index 0 to 2 itself, while the down and up handlers take
    // ButtonKey's 1 to 3.
    target->HandleMouseClick(button, &position);
}

void CInputEventsProxy::SendTouchClick(const vec2& position)
{
    if (std::shared_ptr<CWidget> target = LockTarget())
        target->HandleMouseClick(CWidget::kClickTouch, &position);
}

// Sets the widget straight back to where the carry found it and makes the cancel event agree:
// start position, start offset and no movement, so the cancel adds no further step.
template <class R> void CInputEventsProxy::PutCarryBack(CWidget& target, R& cancel, const SCarryStart& start)
{
    target.SetWorldPosition(start.widgetAt);
    cancel.position = start.position;
    cancel.offset = start.offset;
    cancel.delta = vec2{};
}

template <class R> void CInputEventsProxy::BringCarryBack(const R& last, const SCarryStart& start)
{
    // One step of the carry back to the pointer where it began: the game moves with it what the carry
    // moved (a linked slider, a row, a turned dial), as the player's own way back would.
    R back = last;
    back.phase = GESTURE_CHANGED;
    // The step from the last known point to the start: a carry begun at (100, 50) and last seen at
    // (120, 80) gives (-20, -30).
    back.delta = vec2{start.position.x - last.position.x, start.position.y - last.position.y};
    back.position = start.position;
    back.offset = start.offset;
    DispatchGesture(&back);
}

// Closes what is open in a fixed order: hover, buttons, drag, grab, pinch, rotation, the remaining
// gestures, then drag-over. With carryBackToStart a drag or grab is first returned to its start.
// Without a live target nothing is sent, as LockTarget has already cleared the flags.
void CInputEventsProxy::CancelAll(bool carryBackToStart)
{
    std::shared_ptr<CWidget> target = LockTarget();
    if (!target)
        return;
    const vec2 origin{0.0f, 0.0f};
    if (m_Hovered)
        SendMouseLeave(nullptr, origin);
    for (int button = 0; button < 3; ++button)
        if (m_ButtonHeld[size_t(button)])
            SendMouseButtonUp(button, origin);
    if (m_GestureActive[GESTURE_DRAG]) {
        // The step back goes out before the cancel, while the gesture is still open, so that it
        // arrives as an ordinary change.
        if (carryBackToStart)
            BringCarryBack(m_LastDrag, m_DragStart);
        SDragGestureEventInfo cancel = m_LastDrag;
        cancel.phase = GESTURE_CANCELLED;
        if (carryBackToStart)
            PutCarryBack(*target, cancel, m_DragStart);
        DispatchGesture(&cancel);
    }
    if (m_GestureActive[GESTURE_GRAB]) {
        if (carryBackToStart)
            BringCarryBack(m_LastGrab, m_GrabStart);
        SGrabGestureEventInfo cancel = m_LastGrab;
        cancel.phase = GESTURE_CANCELLED;
        // The copy of the last grab may still ask to keep hold; a cancel must not.
        cancel.keepGrab = false;
        if (carryBackToStart)
            PutCarryBack(*target, cancel, m_GrabStart);
        DispatchGesture(&cancel);
    }
    if (m_GestureActive[GESTURE_PINCH]) {
        SZoomGestureEventInfo cancel = m_LastZoom;
        cancel.phase = GESTURE_CANCELLED;
        DispatchGesture(&cancel);
    }
    if (m_GestureActive[GESTURE_ROTATION]) {
        SRotateGestureEventInfo cancel = m_LastRotation;
        cancel.phase = GESTURE_CANCELLED;
        DispatchGesture(&cancel);
    }
    for (int id = 0; id < kSlots; ++id) {
        // These four have records of their own types and were handled above; going on here would
        // cancel them again with a plain record.
        if (id == GESTURE_DRAG || id == GESTURE_GRAB || id == GESTURE_PINCH || id == GESTURE_ROTATION)
            continue;
        if (!m_GestureActive[size_t(id)])
            continue;
        SGestureEventInfo cancel = m_LastGesture[size_t(id)];
        cancel.gestureId = id;
        cancel.phase = GESTURE_CANCELLED;
        DispatchGesture(&cancel);
    }
    if (m_DragOver) {
        SDragGestureEventInfo last = m_LastDrag;
        SendDragLeave(nullptr, &last);
    }
    // Moved into a local first: the other record stays alive through its own CancelAll, and a call
    // coming back to this one no longer finds it.
    if (std::shared_ptr<CInputEventsProxy> over = std::move(m_DragOverRecord)) {
        m_DragOverRecord.reset();
        over->CancelAll();
    }
}

void CInputEventsProxy::AppendDebugLines(std::vector<std::string>& lines, int sequenceId)
{
    std::shared_ptr<CWidget> target = LockTarget();
    if (!target)
        return;
    const std::string name = target->GetFullName();
    if (m_Hovered) {
        const vec2 at = target->GetWorldPosition();
        lines.push_back("Mouse over: " + name + " " + std::to_string(at.x) + ", " + std::to_string(at.y));
    }
    if (m_DragOver) {
        const vec2 at = target->GetWorldPosition();
        lines.push_back("Drag over: " + name + " " + std::to_string(at.x) + ", " + std::to_string(at.y));
    }
    IZull* engine = GetEngine();
    std::shared_ptr<IInput> input = engine ? engine->GetInput() : nullptr;
    for (int button = 0; button < 3; ++button)
        if (m_ButtonHeld[size_t(button)]) {
            const uint32_t key = uint32_t(ButtonKey(button));
            // Without an engine or input the bare key number is shown, so the left button at index
            // 0 reads "1 down: ".
            const std::string keyName = input ? input->GetKeyName(key) : std::to_string(key);
            lines.push_back(keyName + " down: " + name);
        }
    for (int id = 0; id < kSlots; ++id)
        if (m_GestureActive[size_t(id)])
            lines.push_back(GetGestureName(id) + " (sequence: " + std::to_string(sequenceId) +
                            ") gesture on: " + name);
}

} // namespace Tovik
