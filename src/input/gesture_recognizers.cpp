// The eleven gesture recognisers: how each follows the touches of its sequence, when it wants to fire,
// and what it reports once the arbitration accepts it.
#include "input/gesture_recognizers.h"

#include "input/input_event.h"
#include "input/input_service.h"

#include <cmath>
#include <utility>

namespace Tovik {

namespace {

constexpr float kPi = 3.14159265358979323846f;
constexpr float kTwoPi = 2.0f * kPi;

vec2 Sub(const vec2& a, const vec2& b)
{
    return {a.x - b.x, a.y - b.y};
}

float Distance(const vec2& a, const vec2& b)
{
    return Sub(a, b).Length();
}

// Milliseconds from start to now; a clock that went backwards counts as no time.
std::uint32_t Elapsed(std::uint32_t now, std::uint32_t start)
{
    // An unsigned difference would wrap here: a touch stamped 105 looked at with a clock of 100
    // would give 4294967291 ms and trip the time limits at once, so such a pair yields 0.
    return now >= start ? now - start : 0;
}

// These two states mean that a start has been reported to the listener, so stopping now has to be
// reported as a cancel. States 0 and 1 have reported nothing and can fail silently.
bool IsRunning(int state)
{
    return state == GESTURE_STATE_BEGAN || state == GESTURE_STATE_CHANGED;
}

// atan2(-y, x) brought into [0, 2π).
float VectorAngle(const vec2& v)
{
    // With y pointing down, the negated y makes the angle grow counterclockwise: (0, -1) gives
    // π/2, and (0, 1) gives -π/2, which the next step turns into 3π/2.
    float angle = std::atan2(-v.y, v.x);
    if (angle < 0.0f)
        angle += kTwoPi;
    return angle;
}

// The flick's direction: atan2(x, y) of the unit vector from a to b.
float FlickDirection(const vec2& from, const vec2& to)
{
    vec2 unit = Sub(to, from);
    unit.Normalize();
    // With x as the first argument the angle is measured from the +y axis: (0, 1) gives 0, (1, 0)
    // gives π/2 and (-1, 0) gives -π/2. Results jump between -π and π around (0, -1), which the
    // caller has to allow for when it compares two directions.
    return std::atan2(unit.x, unit.y);
}

} // namespace

// Shared by the discrete recognisers that build their record only in Accept. The state check
// stands here, so those callers don't repeat it.
void IGestureRecognizer::FireRecognized(SGestureEventInfo& record)
{
    if (m_state != GESTURE_STATE_RECOGNIZED)
        return;
    // The state moves on before the listener runs, so an Accept made from inside the callback
    // finds state 2 and reports nothing a second time.
    m_state = GESTURE_STATE_FIRED;
    record.gestureId = m_gestureId;
    record.phase = GESTURE_RECOGNIZED;
    Notify(record);
}

void IGestureRecognizer::CancelRunning(SGestureEventInfo& record)
{
    if (!IsRunning(m_state))
        return;
    m_state = GESTURE_STATE_CANCELLED;
    // Notify picks the callback by the phase, so it must be set first. The other fields go out as
    // the last report or touch left them.
    record.phase = m_state;
    Notify(record);
}

// The usual answer to a second finger or a lost touch. Cancel is virtual, so a class that adjusts
// its record before the cancel report, as the drag does, still gets to do so; Fail affects states
// 0 and 1 only.
void IGestureRecognizer::CancelOrFail()
{
    if (IsRunning(m_state))
        Cancel();
    else
        Fail();
}

// Used by the long press and the press. Both leave info.position where the touch went down, so the
// distance is the total offset from that point, not the step since the last event, and slow
// creeping is caught too.
void IGestureRecognizer::FollowStillTouch(const STouchInfo& touch, SGestureEventInfo& info, float tolerance)
{
    const bool away = Distance(touch.position, info.position) > tolerance;
    switch (touch.phase) {
    case TOUCH_PHASE_MOVED:
        if (away)
            CancelOrFail();
        break;
    case TOUCH_PHASE_ENDED:
        // Lifted before the arbitration accepted it: no start was reported, so no end may be
        // either.
        if (!IsRunning(m_state)) {
            Fail();
        } else if (away) {
            Cancel();
        } else {
            // The end report carries the position of the touch-down, not that of the lift, which
            // may differ by up to the tolerance.
            m_state = GESTURE_STATE_ENDED;
            info.phase = m_state;
            Notify(info);
        }
        break;
    case TOUCH_PHASE_CANCELLED:
        CancelOrFail();
        break;
    default:
        break;
    }
}

// ---- tap ----

CTapGestureRecognizer::CTapGestureRecognizer(int sequenceId,
                                             std::shared_ptr<IHighInputEventsListener> listener)
    : IGestureRecognizer(sequenceId, std::move(listener)),
      m_tolerance(TAP_TOLERANCE_CM * GetGesturePixelsPerCentimetre())
{
    m_gestureId = GESTURE_TAP;
    // Marks a gesture that reports once, on acceptance, and has no start, update or end.
    m_discrete = true;
}

// The first touch id seen becomes the tap's finger. The touch must lift within both the distance
// and the time limit to reach state 1, and the tap is reported only once Accept is called.
void CTapGestureRecognizer::OnTouch(const STouchInfo& touch)
{
    if (IsFinalGestureState(m_state))
        return;
    if (m_touchId == -1) {
        m_touchId = touch.id;
    } else if (touch.id != m_touchId) {
        // Another finger: the touch is no tap (in state 1 as well).
        m_state = GESTURE_STATE_FAILED;
        return;
    }
    // Tested before the state check below, so a cancelled touch also takes down a tap that is
    // already waiting in state 1.
    if (touch.phase == TOUCH_PHASE_CANCELLED) {
        m_state = GESTURE_STATE_FAILED;
        return;
    }
    if (m_state != GESTURE_STATE_POSSIBLE)
        return;
    switch (touch.phase) {
    case TOUCH_PHASE_BEGAN:
        m_downPosition = touch.position;
        m_downTime = touch.time;
        break;
    case TOUCH_PHASE_MOVED:
        // Failing during the movement, not only at the lift, matters to others: drag, flick and
        // long press all need the tap to have failed before they may fire.
        if (Distance(touch.position, m_downPosition) > m_tolerance ||
            Elapsed(touch.time, m_downTime) > m_maxDuration)
            Fail();
        break;
    case TOUCH_PHASE_ENDED:
        // Exact complement of the test for movement: a touch right at the limit still counts as a
        // tap in both places.
        if (Distance(touch.position, m_downPosition) <= m_tolerance &&
            Elapsed(touch.time, m_downTime) <= m_maxDuration)
            m_state = GESTURE_STATE_RECOGNIZED;
        else
            Fail();
        break;
    default:
        break;
    }
}

void CTapGestureRecognizer::Update(std::uint32_t now)
{
    // A motionless finger may send no touch events, so the tick has to end the tap and thereby
    // free the long press that waits for it. Without the id test, m_downTime would still be 0
    // before the first touch, and any clock value above the limit would fail the tap at once.
    if (m_state == GESTURE_STATE_POSSIBLE && m_touchId != -1 && Elapsed(now, m_downTime) > m_maxDuration)
        Fail();
}

// The limits m_tolerance and m_maxDuration stay as they are. The grab relies on this when it
// reuses one tap recogniser for several touches.
void CTapGestureRecognizer::Reset()
{
    m_state = GESTURE_STATE_POSSIBLE;
    m_touchId = -1;
    m_downTime = 0;
    m_downPosition = {};
}

void CTapGestureRecognizer::Accept()
{
    if (m_state != GESTURE_STATE_RECOGNIZED)
        return;
    m_state = GESTURE_STATE_FIRED;
    // The local copy keeps the listener alive during the call, even if the callback makes this
    // recogniser drop its own pointer.
    std::shared_ptr<IHighInputEventsListener> listener = m_listener;
    // The tap goes straight to OnTap with the sequence id and the point where the finger went
    // down, without a record and without Notify.
    if (listener)
        listener->OnTap(m_sequenceId, m_downPosition);
}

// ---- drag ----

CDragGestureRecognizer::CDragGestureRecognizer(int sequenceId,
                                               std::shared_ptr<IHighInputEventsListener> listener)
    : IGestureRecognizer(sequenceId, std::move(listener)),
      m_threshold(DRAG_THRESHOLD_CM * GetGesturePixelsPerCentimetre())
{
    m_gestureId = GESTURE_DRAG;
    // A virtual call in a constructor runs this class's own version, so m_info is filled by the
    // same code that later resets it.
    Reset();
}

GestureIdSet CDragGestureRecognizer::GetRequiredFailures() const
{
    // A drag waits in state 1 until none of these can happen any more; moving past their
    // tolerances or limits is what clears the way.
    return {GESTURE_TAP, GESTURE_LONG_PRESS, GESTURE_PRESS};
}

void CDragGestureRecognizer::Report()
{
    // The phase is taken from the state at the moment of the report, so callers set m_state first.
    m_info.phase = m_state;
    Notify(m_info);
}

void CDragGestureRecognizer::OnTouch(const STouchInfo& touch)
{
    if (IsFinalGestureState(m_state))
        return;
    if (m_touchId == -1) {
        m_touchId = touch.id;
    } else if (touch.id != m_touchId) {
        CancelOrFail();
        return;
    }
    switch (touch.phase) {
    case TOUCH_PHASE_BEGAN:
        // A repeated begin must not disturb a drag whose start has been reported.
        if (IsRunning(m_state))
            break;
        // Phase 0 marks that a touch has gone down and m_startTime is valid. Reset leaves
        // GESTURE_CANCELLED here, and Update applies its time limit only when it finds 0.
        m_info.phase = 0;
        m_state = GESTURE_STATE_POSSIBLE;
        m_info.position = touch.position;
        m_startPosition = touch.position;
        m_info.velocity = {};
        m_startTime = touch.time;
        break;
    case TOUCH_PHASE_MOVED:
        if (m_state == GESTURE_STATE_POSSIBLE) {
            // Stored even before the drag is recognised, since Accept later takes the current
            // point and velocity from the record.
            m_info.position = touch.position;
            m_info.velocity = touch.velocity;
            if (Elapsed(touch.time, m_startTime) > DRAG_START_TIMEOUT_MS)
                m_state = GESTURE_STATE_FAILED;
            // Movement wins over the time limit within the same event.
            if (Distance(touch.position, m_startPosition) > m_threshold)
                m_state = GESTURE_STATE_RECOGNIZED;
        } else if (m_state == GESTURE_STATE_RECOGNIZED) {
            // While the drag waits for arbitration the finger keeps moving. Nothing is reported
            // yet, but the newest point is kept so that Accept can catch up with it.
            m_info.position = touch.position;
            m_info.velocity = touch.velocity;
        } else {
            m_state = GESTURE_STATE_CHANGED;
            // Must be computed before the position is overwritten. Each delta is the step since
            // the last report, so the deltas of a drag add up to its whole path.
            m_info.delta = Sub(touch.position, m_info.position);
            m_info.position = touch.position;
            m_info.velocity = touch.velocity;
            Report();
        }
        break;
    case TOUCH_PHASE_ENDED:
        // The lift reports one last step, from the last reported point to where the finger left. A
        // drag still in state 0 or 1 fails unreported instead.
        if (IsRunning(m_state)) {
            m_state = GESTURE_STATE_ENDED;
            m_info.delta = Sub(touch.position, m_info.position);
            m_info.position = touch.position;
            m_info.velocity = touch.velocity;
            Report();
        } else {
            m_state = GESTURE_STATE_FAILED;
        }
        break;
    case TOUCH_PHASE_CANCELLED:
        if (IsRunning(m_state))
            Cancel();
        else
            m_state = GESTURE_STATE_FAILED;
        break;
    default:
        break;
    }
}

void CDragGestureRecognizer::Update(std::uint32_t now)
{
    // A touch held still for a second never drags.
    if (m_state == GESTURE_STATE_POSSIBLE && m_info.phase == 0 && m_touchId != -1 &&
        Elapsed(now, m_startTime) > DRAG_START_TIMEOUT_MS)
        m_state = GESTURE_STATE_FAILED;
}

// Besides clearing the touch, this puts the phase back to the "no touch yet" mark that Update
// looks for.
void CDragGestureRecognizer::Reset()
{
    m_state = GESTURE_STATE_POSSIBLE;
    m_info = SDragGestureEventInfo();
    m_info.gestureId = GESTURE_DRAG;
    m_info.phase = GESTURE_CANCELLED;
    m_info.renderLayer = 7;
    m_touchId = -1;
    m_startPosition = {};
    m_startTime = 0;
}

// Sends a start and, if the finger has moved on, an update right behind it. With a touch-down at
// (100, 100) and the finger now at (140, 100), the start reports (100, 100) with delta (0, 0),
// then the update reports (140, 100) with delta (40, 0).
void CDragGestureRecognizer::Accept()
{
    if (m_state != GESTURE_STATE_RECOGNIZED)
        return;
    // The drag starts where the touch went down and catches up with the touch at once.
    const vec2 current = m_info.position;
    // Both values are saved first because the start report overwrites them in the same record.
    const vec2 velocity = m_info.velocity;
    m_state = GESTURE_STATE_BEGAN;
    m_info.position = m_startPosition;
    m_info.delta = {};
    m_info.velocity = {};
    Report();
    // The listener may have cancelled the drag from within the start report. The state then
    // differs, and an update after the cancel must not go out.
    if (m_state != GESTURE_STATE_BEGAN || current == m_startPosition)
        return;
    m_state = GESTURE_STATE_CHANGED;
    m_info.position = current;
    m_info.delta = Sub(current, m_startPosition);
    m_info.velocity = velocity;
    Report();
}

// Does nothing in states 0 and 1, where the base default would fail the gesture; code that wants
// either outcome goes through CancelOrFail.
void CDragGestureRecognizer::Cancel()
{
    if (!IsRunning(m_state))
        return;
    m_state = GESTURE_STATE_CANCELLED;
    // A cancel carries no movement of its own, so the step and velocity of the last update are
    // cleared. The position stays at the last reported point.
    m_info.delta = {};
    m_info.velocity = {};
    Report();
}

// ---- grab ----

CGrabGestureRecognizer::CGrabGestureRecognizer(int sequenceId,
                                               std::shared_ptr<IHighInputEventsListener> listener)
    : IGestureRecognizer(sequenceId, std::move(listener)), m_tap(sequenceId, nullptr),
      m_drag(sequenceId, nullptr)
{
    // The inner tap and drag were built with no listener: they judge the touches and report
    // nothing themselves. Their states steer the grab, which does the reporting.
    m_gestureId = GESTURE_GRAB;
    Reset();
}

GestureIdSet CGrabGestureRecognizer::GetExcludedGestures() const
{
    return {GESTURE_TAP};
}

// Sends the record and reads the handler's answer from it: the record is passed by reference, so
// the listener can set keepGrab during the end report.
void CGrabGestureRecognizer::Report()
{
    m_info.phase = m_state;
    // Cleared before each report, so a value left from an earlier one can't pass for an answer to
    // this one.
    m_info.keepGrab = false;
    Notify(m_info);
    // Undoes the end: the state goes back to running, so later touches of the sequence can go on
    // moving the object. If the callback itself changed the state, the request is ignored.
    if (m_state == GESTURE_STATE_ENDED && m_info.keepGrab) {
        // A handler keeps the object in hand.
        m_info.keepGrab = false;
        m_state = GESTURE_STATE_CHANGED;
        m_info.phase = m_state;
    }
}

// Works in two stages. In state 0 a tap picks the object up; once the grab is running, each
// further touch either taps to put it down or drags it to a new place. The inner recognisers see
// the touch first, then their states decide.
void CGrabGestureRecognizer::OnTouch(const STouchInfo& touch)
{
    if (IsFinalGestureState(m_state))
        return;
    if (m_touchId == -1) {
        m_touchId = touch.id;
    } else if (touch.id != m_touchId) {
        CancelOrFail();
        return;
    }

    if (m_state == GESTURE_STATE_POSSIBLE) {
        m_tap.OnTouch(touch);
        if (m_tap.GetState() == GESTURE_STATE_RECOGNIZED) {
            // The pick-up point is where the finger lifted, not where it went down.
            m_info.position = touch.position;
            m_info.delta = {};
            m_state = GESTURE_STATE_RECOGNIZED;
            // The finished tap is cleared at once so that it can judge the next touch.
            m_tap.Reset();
        } else if (m_tap.GetState() == GESTURE_STATE_FAILED) {
            Fail();
        }
    } else if (IsRunning(m_state)) {
        // Each new touch is judged afresh, since the tap and drag of the previous one are normally
        // in a final state and would ignore it. A touch that fails as both matches none of the
        // branches below, and the object stays in hand.
        if (touch.phase == TOUCH_PHASE_BEGAN) {
            m_tap.Reset();
            m_drag.Reset();
        }
        m_tap.OnTouch(touch);
        m_drag.OnTouch(touch);
        // The inner drag has no arbitration of its own, so the rule that a drag needs the tap to
        // have failed is applied here by hand.
        if (m_drag.GetState() == GESTURE_STATE_RECOGNIZED && m_tap.GetState() == GESTURE_STATE_FAILED) {
            // Moves the inner drag on to a running state without a report, so that the next
            // movement takes the branch for state 4.
            m_drag.Accept();
            // The object jumps from its last point to where the new finger went down. After a
            // pick-up at (50, 50) and a touch at (200, 80) the delta is (150, 30); a next move to
            // (230, 80) then gives (30, 0) with step 4.
            m_info.delta = Sub(m_drag.GetStartPosition(), m_info.position);
            m_info.position = m_drag.GetStartPosition();
            m_info.step = 3;
            m_state = GESTURE_STATE_CHANGED;
            Report();
        } else if (m_drag.GetState() == GESTURE_STATE_CHANGED) {
            m_info.delta = Sub(touch.position, m_info.position);
            m_info.position = touch.position;
            m_info.step = 4;
            m_state = GESTURE_STATE_CHANGED;
            Report();
        } else if (m_drag.GetState() == GESTURE_STATE_ENDED) {
            m_info.delta = Sub(touch.position, m_info.position);
            m_info.position = touch.position;
            m_info.step = 5;
            m_state = GESTURE_STATE_ENDED;
            // If the handler keeps the object, Report leaves the grab running, and the next touch
            // can drag it again.
            Report();
        } else if (m_drag.GetState() == GESTURE_STATE_CANCELLED) {
            m_info.delta = Sub(touch.position, m_info.position);
            m_info.position = touch.position;
            // The position is brought up to date first, because the cancel report sends it.
            Cancel();
        } else if (m_tap.GetState() == GESTURE_STATE_RECOGNIZED) {
            // A tap while the object is in hand ends the grab at the tapped point. The delta is
            // zero although the position may have jumped there from elsewhere.
            m_info.delta = {};
            m_info.position = touch.position;
            m_info.step = 0;
            m_state = GESTURE_STATE_ENDED;
            Report();
            m_tap.Reset();
        }
    }

    // The next touch of the sequence drives the grab.
    if (touch.id == m_touchId && (touch.phase == TOUCH_PHASE_ENDED || touch.phase == TOUCH_PHASE_CANCELLED))
        m_touchId = -1;
}

void CGrabGestureRecognizer::Update(std::uint32_t now)
{
    // The tick matters in both stages: it also fails the tap of a finger held in place while the
    // object is in hand, which lets the drag take over. The inner drag gets no ticks, so its own
    // time limit is tested only when the touch moves.
    m_tap.Update(now);
    // A touch held too long picks nothing up.
    if (m_state == GESTURE_STATE_POSSIBLE && m_tap.GetState() == GESTURE_STATE_FAILED)
        Fail();
}

void CGrabGestureRecognizer::Reset()
{
    m_state = GESTURE_STATE_POSSIBLE;
    m_info = SGrabGestureEventInfo();
    m_info.gestureId = GESTURE_GRAB;
    m_info.button = 3;
    m_info.renderLayer = 7;
    m_touchId = -1;
    m_tap.Reset();
    m_drag.Reset();
}

void CGrabGestureRecognizer::Accept()
{
    if (m_state != GESTURE_STATE_RECOGNIZED)
        return;
    // The object is in hand.
    m_state = GESTURE_STATE_BEGAN;
    // The start report carries the point where the picking tap lifted.
    Report();
}

void CGrabGestureRecognizer::Cancel()
{
    if (!IsRunning(m_state))
        return;
    m_state = GESTURE_STATE_CANCELLED;
    m_info.phase = m_state;
    // The cancel is final: keepGrab is not read after this report, so a handler can't hold on to
    // the object here.
    m_info.keepGrab = false;
    Notify(m_info);
}

// ---- two fingers: pinch and rotation ----

CTwoFingerGestureRecognizer::CTwoFingerGestureRecognizer(int sequenceId,
                                                         std::shared_ptr<IHighInputEventsListener> listener)
    : IGestureRecognizer(sequenceId, std::move(listener))
{
}

void CTwoFingerGestureRecognizer::ResetFingers()
{
    for (int i = 0; i < 2; ++i) {
        // An id of -1 marks a free slot. Slots are filled from 0 upwards, so slot 1 belongs to the
        // second finger, and its down time starts the time limit.
        m_touchId[i] = -1;
        m_startPosition[i] = {};
        m_currentPosition[i] = {};
        m_downTime[i] = 0;
        m_down[i] = false;
    }
}

// The common first half of Accept for both gestures. It fills phase and position but does not
// report; on true the caller adds its own values and calls Notify.
bool CTwoFingerGestureRecognizer::BeginAccepted()
{
    if (m_state != GESTURE_STATE_RECOGNIZED)
        return false;
    m_state = GESTURE_STATE_BEGAN;
    // Measuring starts anew from the present fingers, so movement before acceptance causes no
    // jump. With fingers put down 100 px apart and accepted at 120 px, a later 150 px gives a
    // factor of 150 / 120 = 1.25, not 1.5.
    m_startPosition[0] = m_currentPosition[0];
    m_startPosition[1] = m_currentPosition[1];
    Record().phase = m_state;
    Record().position = Midpoint();
    return true;
}

vec2 CTwoFingerGestureRecognizer::Midpoint() const
{
    return {(m_currentPosition[0].x + m_currentPosition[1].x) * 0.5f,
            (m_currentPosition[0].y + m_currentPosition[1].y) * 0.5f};
}

// Finds or assigns a slot for the finger, then updates it. The subclasses supply only the start
// test (IsStarted) and the report of a step (Step).
void CTwoFingerGestureRecognizer::OnTouch(const STouchInfo& touch)
{
    if (IsFinalGestureState(m_state))
        return;
    int finger = -1;
    for (int i = 0; i < 2 && finger < 0; ++i) {
        // The id is compared before the slot is taken as free, and the loop stops at the first
        // hit, so a known finger keeps its slot.
        if (m_touchId[i] == touch.id) {
            finger = i;
        } else if (m_touchId[i] == -1) {
            m_touchId[i] = touch.id;
            finger = i;
        }
    }
    if (finger < 0) {
        // A third finger.
        CancelOrFail();
        return;
    }

    switch (touch.phase) {
    case TOUCH_PHASE_BEGAN:
        if (IsRunning(m_state))
            break;
        m_startPosition[finger] = touch.position;
        m_currentPosition[finger] = touch.position;
        m_downTime[finger] = touch.time;
        m_down[finger] = true;
        m_state = GESTURE_STATE_POSSIBLE;
        break;
    case TOUCH_PHASE_MOVED:
        m_currentPosition[finger] = touch.position;
        if (m_state == GESTURE_STATE_POSSIBLE) {
            const bool bothDown = HasTwoFingers() && m_down[0] && m_down[1];
            if (!bothDown) {
                // As long as one finger is alone, its start moves along with it. What it travels
                // before the second finger lands does not count towards a pinch or rotation.
                m_startPosition[finger] = touch.position;
                break;
            }
            // Fingers almost on top of each other give no usable measure: the pinch divides by the
            // start distance, and the angle between near points swings on tiny movements.
            if (Distance(m_startPosition[0], m_startPosition[1]) < TWO_FINGER_MIN_DISTANCE_PX ||
                Distance(m_currentPosition[0], m_currentPosition[1]) < TWO_FINGER_MIN_DISTANCE_PX) {
                Fail();
                break;
            }
            // The start test comes before the time limit, so a movement that qualifies in a late
            // event still wins. In state 1 only the current position is updated, which
            // BeginAccepted then uses.
            if (IsStarted())
                m_state = GESTURE_STATE_RECOGNIZED;
            else if (Elapsed(touch.time, m_downTime[1]) > TWO_FINGER_TIMEOUT_MS)
                m_state = GESTURE_STATE_FAILED;
        } else if (IsRunning(m_state)) {
            Step(GESTURE_STATE_CHANGED);
        }
        break;
    case TOUCH_PHASE_ENDED:
        m_down[finger] = false;
        if (IsRunning(m_state)) {
            // Lifting either finger ends the gesture, and its last position goes into the final
            // step. The state is final afterwards, so the remaining finger is ignored.
            m_currentPosition[finger] = touch.position;
            Step(GESTURE_STATE_ENDED);
        } else {
            m_state = GESTURE_STATE_FAILED;
        }
        break;
    case TOUCH_PHASE_CANCELLED:
        m_down[finger] = false;
        if (IsRunning(m_state))
            Cancel();
        else
            m_state = GESTURE_STATE_FAILED;
        break;
    default:
        break;
    }
}

void CTwoFingerGestureRecognizer::Update(std::uint32_t now)
{
    // There is no time limit for a single finger: before the second one lands, m_downTime[1] holds
    // no real time.
    if (m_state == GESTURE_STATE_POSSIBLE && HasTwoFingers() &&
        Elapsed(now, m_downTime[1]) > TWO_FINGER_TIMEOUT_MS)
        m_state = GESTURE_STATE_FAILED;
}

void CTwoFingerGestureRecognizer::Cancel()
{
    CancelRunning(Record());
}

CPinchGestureRecognizer::CPinchGestureRecognizer(int sequenceId,
                                                 std::shared_ptr<IHighInputEventsListener> listener)
    : CTwoFingerGestureRecognizer(sequenceId, std::move(listener)),
      m_threshold(PINCH_THRESHOLD_CM * GetGesturePixelsPerCentimetre())
{
    m_gestureId = GESTURE_PINCH;
    Reset();
}

GestureIdSet CPinchGestureRecognizer::GetSimultaneousGestures() const
{
    // The rotation names the pinch in turn, so both can run on the same two fingers, whichever is
    // accepted first.
    return {GESTURE_ROTATION};
}

void CPinchGestureRecognizer::Reset()
{
    m_state = GESTURE_STATE_POSSIBLE;
    ResetFingers();
    m_info = SZoomGestureEventInfo();
    m_info.gestureId = GESTURE_PINCH;
}

bool CPinchGestureRecognizer::IsStarted() const
{
    const float start = Distance(m_startPosition[0], m_startPosition[1]);
    const float current = Distance(m_currentPosition[0], m_currentPosition[1]);
    // The absolute value lets fingers moving together start the gesture as well as fingers moving
    // apart.
    return std::fabs(current - start) > m_threshold;
}

void CPinchGestureRecognizer::Accept()
{
    if (!BeginAccepted())
        return;
    // BeginAccepted has just made the start distance equal the current one, so the scale is 1 by
    // definition.
    m_info.factor = 1.0f;
    m_info.scaleChange = 1.0f;
    Notify(m_info);
}

// Reports two scales: factor is the total since acceptance, scaleChange the part since the last
// report. From a start of 100 px, 150 px gives 1.5 and 1.5; a following 180 px gives a factor of
// 1.8 and a change of 1.8 / 1.5 = 1.2.
void CPinchGestureRecognizer::Step(int newState)
{
    m_info.position = Midpoint();
    const float start = Distance(m_startPosition[0], m_startPosition[1]);
    const float current = Distance(m_currentPosition[0], m_currentPosition[1]);
    // Fingers that meet end the zoom (tested before the state moves on, so that an end is cancelled too).
    if (current < TWO_FINGER_MIN_DISTANCE_PX || start < TWO_FINGER_MIN_DISTANCE_PX) {
        // Leaving here also keeps the division by the start distance below away from zero.
        Cancel();
        return;
    }
    m_state = newState;
    m_info.phase = m_state;
    const float scale = current / start;
    // The factor still holds the previous total here, so it has to be read before it is replaced.
    m_info.scaleChange = m_info.factor > 0.0f ? scale / m_info.factor : 1.0f;
    m_info.factor = scale;
    Notify(m_info);
}

CRotationGestureRecognizer::CRotationGestureRecognizer(int sequenceId,
                                                       std::shared_ptr<IHighInputEventsListener> listener)
    : CTwoFingerGestureRecognizer(sequenceId, std::move(listener))
{
    m_gestureId = GESTURE_ROTATION;
    Reset();
}

GestureIdSet CRotationGestureRecognizer::GetSimultaneousGestures() const
{
    return {GESTURE_PINCH};
}

void CRotationGestureRecognizer::Reset()
{
    m_state = GESTURE_STATE_POSSIBLE;
    ResetFingers();
    m_info = SRotationGestureEventInfo();
    m_info.gestureId = GESTURE_ROTATION;
}

bool CRotationGestureRecognizer::IsStarted() const
{
    const float start = VectorAngle(Sub(m_startPosition[1], m_startPosition[0]));
    const float current = VectorAngle(Sub(m_currentPosition[1], m_currentPosition[0]));
    return std::fabs(current - start) > ROTATION_THRESHOLD_RAD;
}

void CRotationGestureRecognizer::Accept()
{
    if (!BeginAccepted())
        return;
    // The start positions were just set to the current ones, so the rotation begins at zero
    // whatever angle led to its recognition.
    m_info.angle = 0.0f;
    m_info.angleChange = 0.0f;
    Notify(m_info);
}

void CRotationGestureRecognizer::Step(int newState)
{
    m_state = newState;
    m_info.phase = m_state;
    m_info.position = Midpoint();
    const float angle = VectorAngle(Sub(m_startPosition[1], m_startPosition[0])) -
                        VectorAngle(Sub(m_currentPosition[1], m_currentPosition[0]));
    // The record still holds the total of the last report, so the change must be taken before the
    // new total is stored.
    m_info.angleChange = angle - m_info.angle;
    m_info.angle = angle;
    Notify(m_info);
}

// ---- first touch ----

CFirstTouchGestureRecognizer::CFirstTouchGestureRecognizer(int sequenceId,
                                                           std::shared_ptr<IHighInputEventsListener> listener)
    : IGestureRecognizer(sequenceId, std::move(listener))
{
    m_gestureId = GESTURE_FIRST_TOUCH;
    m_discrete = true;
}

// The first finger that goes down decides at once. Later touches, lifts and cancels change
// nothing, because the state is no longer 0.
void CFirstTouchGestureRecognizer::OnTouch(const STouchInfo& touch)
{
    if (m_state != GESTURE_STATE_POSSIBLE || touch.phase != TOUCH_PHASE_BEGAN)
        return;
    m_position = touch.position;
    m_state = GESTURE_STATE_RECOGNIZED;
}

void CFirstTouchGestureRecognizer::Update(std::uint32_t) {}

void CFirstTouchGestureRecognizer::Reset()
{
    m_state = GESTURE_STATE_POSSIBLE;
    m_position = {};
}

void CFirstTouchGestureRecognizer::Accept()
{
    SGestureEventInfo record;
    record.position = m_position;
    // No state check is needed before this: in a state other than 1 the record is simply dropped.
    FireRecognized(record);
}

// ---- flick ----

CFlickGestureRecognizer::CFlickGestureRecognizer(int sequenceId,
                                                 std::shared_ptr<IHighInputEventsListener> listener)
    : IGestureRecognizer(sequenceId, std::move(listener)),
      m_threshold(FLICK_THRESHOLD_CM * GetGesturePixelsPerCentimetre())
{
    m_gestureId = GESTURE_FLICK;
    m_discrete = true;
}

GestureIdSet CFlickGestureRecognizer::GetRequiredFailures() const
{
    return {GESTURE_TAP};
}

void CFlickGestureRecognizer::OnTouch(const STouchInfo& touch)
{
    // Once recognised, the flick ignores the rest of the sequence, while a waiting tap still fails
    // on another finger or a cancelled touch.
    if (m_state != GESTURE_STATE_POSSIBLE)
        return;
    if (m_touchId == -1) {
        m_touchId = touch.id;
    } else if (touch.id != m_touchId) {
        Fail();
        return;
    }
    switch (touch.phase) {
    case TOUCH_PHASE_BEGAN:
        m_downPosition = touch.position;
        m_downTime = touch.time;
        break;
    case TOUCH_PHASE_MOVED:
        // The limit covers the whole gesture from the touch-down, including any time the finger
        // rested before moving.
        if (Elapsed(touch.time, m_downTime) > FLICK_MAX_DURATION_MS) {
            Fail();
            break;
        }
        if (!m_moving) {
            // First stage: the finger must leave the threshold circle. The point, time and
            // direction of that event become the reference for the second stage, which checks that
            // the path stays straight.
            if (Distance(touch.position, m_downPosition) > m_threshold) {
                m_moving = true;
                m_movingStartPosition = touch.position;
                m_movingStartTime = touch.time;
                m_direction = FlickDirection(m_downPosition, touch.position);
            }
        } else {
            // The turn is measured the short way round, so that a flick along the ±π direction of
            // atan2 does not fail on a tiny wobble.
            float turn = std::fabs(FlickDirection(m_downPosition, touch.position) - m_direction);
            // With a reference of 3.1 and a present direction of -3.1 the plain difference is 6.2,
            // while the real turn is 2π - 6.2, about 0.083.
            if (turn > kPi)
                turn = kTwoPi - turn;
            if (turn > FLICK_MAX_TURN_RAD)
                Fail();
        }
        break;
    case TOUCH_PHASE_ENDED:
        if (m_moving && Elapsed(touch.time, m_downTime) <= FLICK_MAX_DURATION_MS) {
            const float seconds = static_cast<float>(Elapsed(touch.time, m_movingStartTime)) / 1000.0f;
            // Times are whole milliseconds, so this catches a lift in the same millisecond in
            // which the movement was noticed and avoids dividing by zero. The flick still counts,
            // with zero velocity.
            if (seconds < 0.001f) {
                m_velocity = {};
            } else {
                const vec2 moved = Sub(touch.position, m_movingStartPosition);
                // Pixels per second, averaged from the point where the threshold was passed, not
                // from the touch-down: 300 px in 150 ms give 2000.
                m_velocity = {moved.x / seconds, moved.y / seconds};
            }
            m_state = GESTURE_STATE_RECOGNIZED;
        } else {
            Fail();
        }
        break;
    case TOUCH_PHASE_CANCELLED:
        m_state = GESTURE_STATE_FAILED;
        break;
    default:
        break;
    }
}

void CFlickGestureRecognizer::Update(std::uint32_t now)
{
    // The id test keeps the limit from applying before a finger is down, when m_downTime is still
    // 0.
    if (m_state == GESTURE_STATE_POSSIBLE && m_touchId != -1 &&
        Elapsed(now, m_downTime) > FLICK_MAX_DURATION_MS)
        Fail();
}

void CFlickGestureRecognizer::Reset()
{
    m_state = GESTURE_STATE_POSSIBLE;
    m_touchId = -1;
    m_downTime = 0;
    m_movingStartTime = 0;
    m_downPosition = {};
    m_movingStartPosition = {};
    m_direction = 0.0f;
    m_moving = false;
    m_velocity = {};
}

void CFlickGestureRecognizer::Accept()
{
    SFlickGestureEventInfo record;
    // The flick is reported where the finger went down; the velocity alone tells where it went.
    record.position = m_downPosition;
    record.velocity = m_velocity;
    FireRecognized(record);
}

// ---- long press ----

CLongPressGestureRecognizer::CLongPressGestureRecognizer(int sequenceId,
                                                         std::shared_ptr<IHighInputEventsListener> listener)
    : IGestureRecognizer(sequenceId, std::move(listener)),
      m_tolerance(LONG_PRESS_TOLERANCE_CM * GetGesturePixelsPerCentimetre())
{
    m_gestureId = GESTURE_LONG_PRESS;
    Reset();
}

GestureIdSet CLongPressGestureRecognizer::GetRequiredFailures() const
{
    // Ties the long press to the tap's time limit too: even after its own delay has passed it
    // waits in state 1 until the tap has failed.
    return {GESTURE_TAP};
}

void CLongPressGestureRecognizer::OnTouch(const STouchInfo& touch)
{
    if (IsFinalGestureState(m_state))
        return;
    if (m_touchId == -1) {
        m_touchId = touch.id;
    } else if (touch.id != m_touchId) {
        CancelOrFail();
        return;
    }
    switch (touch.phase) {
    case TOUCH_PHASE_BEGAN:
        if (IsRunning(m_state))
            break;
        // Starts a fresh attempt at this point; the position stored here also serves as the centre
        // of the tolerance in FollowStillTouch.
        m_info.phase = 0;
        m_state = GESTURE_STATE_POSSIBLE;
        m_info.position = touch.position;
        m_downTime = touch.time;
        break;
    case TOUCH_PHASE_MOVED:
        // The delay is tested before the distance. A late event that is also too far away reaches
        // state 1 for a moment, and the shared code then fails it, since Fail works from state 1
        // as well.
        if (m_state == GESTURE_STATE_POSSIBLE && Elapsed(touch.time, m_downTime) > LONG_PRESS_DELAY_MS)
            m_state = GESTURE_STATE_RECOGNIZED;
        [[fallthrough]];
    default:
        FollowStillTouch(touch, m_info, m_tolerance);
        break;
    }
}

void CLongPressGestureRecognizer::Update(std::uint32_t now)
{
    // The normal way to recognition for a finger that rests and sends no movement. Only the state
    // changes here; the start is reported by Accept.
    if (m_state == GESTURE_STATE_POSSIBLE && m_touchId != -1 &&
        Elapsed(now, m_downTime) > LONG_PRESS_DELAY_MS)
        m_state = GESTURE_STATE_RECOGNIZED;
}

void CLongPressGestureRecognizer::Reset()
{
    m_state = GESTURE_STATE_POSSIBLE;
    m_info = SGestureEventInfo();
    m_info.gestureId = GESTURE_LONG_PRESS;
    m_touchId = -1;
    m_downTime = 0;
}

void CLongPressGestureRecognizer::Accept()
{
    if (m_state != GESTURE_STATE_RECOGNIZED)
        return;
    m_state = GESTURE_STATE_BEGAN;
    m_info.phase = m_state;
    // Reported at the point of the touch-down, as small movements within the tolerance never enter
    // the record.
    Notify(m_info);
}

void CLongPressGestureRecognizer::Cancel()
{
    CancelRunning(m_info);
}

// ---- press ----

CPressGestureRecognizer::CPressGestureRecognizer(int sequenceId,
                                                 std::shared_ptr<IHighInputEventsListener> listener)
    : IGestureRecognizer(sequenceId, std::move(listener)),
      m_tolerance(PRESS_TOLERANCE_CM * GetGesturePixelsPerCentimetre())
{
    m_gestureId = GESTURE_PRESS;
    Reset();
}

void CPressGestureRecognizer::OnTouch(const STouchInfo& touch)
{
    if (IsFinalGestureState(m_state))
        return;
    if (m_touchId == -1) {
        m_touchId = touch.id;
    } else if (touch.id != m_touchId) {
        CancelOrFail();
        return;
    }
    switch (touch.phase) {
    case TOUCH_PHASE_BEGAN:
        // A begin counts only in state 0, so a repeated one can't move the centre of the
        // tolerance.
        if (m_state != GESTURE_STATE_POSSIBLE)
            break;
        m_info.phase = GESTURE_STATE_RECOGNIZED;
        // A press wants to fire as soon as the finger lands. Until it is accepted, leaving the
        // tolerance or lifting makes it fail, and that failure is one of those a drag waits for.
        m_state = GESTURE_STATE_RECOGNIZED;
        m_info.position = touch.position;
        break;
    default:
        FollowStillTouch(touch, m_info, m_tolerance);
        break;
    }
}

// A press has no time limit in either direction, so ticks do nothing.
void CPressGestureRecognizer::Update(std::uint32_t) {}

void CPressGestureRecognizer::Reset()
{
    m_state = GESTURE_STATE_POSSIBLE;
    m_info = SGestureEventInfo();
    m_info.gestureId = GESTURE_PRESS;
    m_touchId = -1;
}

void CPressGestureRecognizer::Accept()
{
    if (m_state != GESTURE_STATE_RECOGNIZED)
        return;
    m_state = GESTURE_STATE_BEGAN;
    m_info.phase = m_state;
    Notify(m_info);
}

void CPressGestureRecognizer::Cancel()
{
    CancelRunning(m_info);
}

// ---- simple touch ----

CSimpleTouchGestureRecognizer::CSimpleTouchGestureRecognizer(
    int sequenceId, std::shared_ptr<IHighInputEventsListener> listener)
    : IGestureRecognizer(sequenceId, std::move(listener))
{
    m_gestureId = GESTURE_SIMPLE_TOUCH;
    Reset();
}

GestureIdSet CSimpleTouchGestureRecognizer::GetSimultaneousGestures() const
{
    // The one-finger gestures, which may keep running when this one is accepted. Pinch, rotation
    // and the four-finger tap are not listed.
    return {GESTURE_TAP,   GESTURE_DRAG,       GESTURE_GRAB, GESTURE_FIRST_TOUCH,
            GESTURE_FLICK, GESTURE_LONG_PRESS, GESTURE_PRESS};
}

void CSimpleTouchGestureRecognizer::OnTouch(const STouchInfo& touch)
{
    if (IsFinalGestureState(m_state))
        return;
    if (m_touchId == -1) {
        m_touchId = touch.id;
    } else if (touch.id != m_touchId) {
        CancelOrFail();
        return;
    }
    switch (touch.phase) {
    case TOUCH_PHASE_BEGAN:
        if (m_state != GESTURE_STATE_POSSIBLE)
            break;
        m_info.phase = GESTURE_STATE_RECOGNIZED;
        m_state = GESTURE_STATE_RECOGNIZED;
        m_info.position = touch.position;
        // Kept apart from m_info.position, which follows the finger while the gesture waits, so
        // that Accept can report both points.
        m_startPosition = touch.position;
        break;
    case TOUCH_PHASE_MOVED:
        if (m_state == GESTURE_STATE_RECOGNIZED) {
            m_info.position = touch.position;
        } else if (IsRunning(m_state)) {
            // No tolerance applies here: each movement of the finger is reported, however small.
            m_state = GESTURE_STATE_CHANGED;
            m_info.phase = m_state;
            m_info.position = touch.position;
            Notify(m_info);
        }
        break;
    case TOUCH_PHASE_ENDED:
        // A touch lifted before acceptance fails and is never reported, not even as a start with
        // an end.
        if (IsRunning(m_state)) {
            m_state = GESTURE_STATE_ENDED;
            m_info.phase = m_state;
            m_info.position = touch.position;
            Notify(m_info);
        } else {
            m_state = GESTURE_STATE_FAILED;
        }
        break;
    case TOUCH_PHASE_CANCELLED:
        if (IsRunning(m_state))
            Cancel();
        else
            m_state = GESTURE_STATE_FAILED;
        break;
    default:
        break;
    }
}

void CSimpleTouchGestureRecognizer::Update(std::uint32_t) {}

void CSimpleTouchGestureRecognizer::Reset()
{
    m_state = GESTURE_STATE_POSSIBLE;
    m_info = SGestureEventInfo();
    m_info.gestureId = GESTURE_SIMPLE_TOUCH;
    m_touchId = -1;
    m_startPosition = {};
}

// Replays what happened while waiting, as the drag does: down at (10, 10) and now at (25, 10), it
// reports a start at (10, 10) and then an update at (25, 10).
void CSimpleTouchGestureRecognizer::Accept()
{
    if (m_state != GESTURE_STATE_RECOGNIZED)
        return;
    const vec2 current = m_info.position;
    m_state = GESTURE_STATE_BEGAN;
    m_info.phase = m_state;
    m_info.position = m_startPosition;
    Notify(m_info);
    // No update follows if the listener stopped the gesture during the start report, or if the
    // finger has not moved.
    if (m_state != GESTURE_STATE_BEGAN || current == m_startPosition)
        return;
    m_state = GESTURE_STATE_CHANGED;
    m_info.phase = m_state;
    m_info.position = current;
    Notify(m_info);
}

void CSimpleTouchGestureRecognizer::Cancel()
{
    CancelRunning(m_info);
}

// ---- tap with four fingers ----

CTapFourGestureRecognizer::CTapFourGestureRecognizer(int sequenceId,
                                                     std::shared_ptr<IHighInputEventsListener> listener)
    : IGestureRecognizer(sequenceId, std::move(listener)),
      m_tolerance(TAP_TOLERANCE_CM * GetGesturePixelsPerCentimetre())
{
    m_gestureId = GESTURE_FOUR_FINGER_TAP;
    m_discrete = true;
}

void CTapFourGestureRecognizer::OnTouch(const STouchInfo& touch)
{
    if (IsFinalGestureState(m_state))
        return;
    int finger = -1;
    for (int i = 0; i < 4 && finger < 0; ++i) {
        // A slot keeps its id after the finger lifts, so the slots count the fingers seen in the
        // sequence, not those down at the moment.
        if (m_touchId[i] == touch.id) {
            finger = i;
        } else if (m_touchId[i] == -1) {
            m_touchId[i] = touch.id;
            finger = i;
        }
    }
    if (finger < 0 || touch.phase == TOUCH_PHASE_CANCELLED) {
        // A fifth finger, or a cancelled touch (in state 1 as well).
        m_state = GESTURE_STATE_FAILED;
        return;
    }
    // State 1 is reached with the first lift, so the remaining three fingers may move and lift as
    // they like from here on.
    if (m_state != GESTURE_STATE_POSSIBLE) {
        // In state 1 a finger new to the recogniser fails it too.
        if (m_touchId[finger] == touch.id && touch.phase == TOUCH_PHASE_BEGAN && !m_down[finger])
            m_state = GESTURE_STATE_FAILED;
        return;
    }
    switch (touch.phase) {
    case TOUCH_PHASE_BEGAN:
        m_downPosition[finger] = touch.position;
        m_downTime[finger] = touch.time;
        m_down[finger] = true;
        break;
    case TOUCH_PHASE_MOVED:
        // Each finger is measured against its own start and time; one that strays or stays too
        // long fails the whole tap.
        if (Distance(touch.position, m_downPosition[finger]) > m_tolerance ||
            Elapsed(touch.time, m_downTime[finger]) > m_maxDuration)
            Fail();
        break;
    case TOUCH_PHASE_ENDED: {
        m_down[finger] = false;
        // Slots are filled in order, so a taken slot 3 means that four fingers have landed. If the
        // first lift comes after only three, the tap fails.
        const bool fourDown = m_touchId[3] != -1;
        // Only the lifting finger is tested here. The others have been checked as they moved, and
        // by the ticks as they stayed down.
        if (fourDown && Distance(touch.position, m_downPosition[finger]) <= m_tolerance &&
            Elapsed(touch.time, m_downTime[finger]) <= m_maxDuration)
            m_state = GESTURE_STATE_RECOGNIZED;
        else
            Fail();
        break;
    }
    default:
        break;
    }
}

void CTapFourGestureRecognizer::Update(std::uint32_t now)
{
    if (m_state != GESTURE_STATE_POSSIBLE)
        return;
    for (int i = 0; i < 4; ++i) {
        // Slots without a finger are skipped, since their down time of 0 would look long expired.
        if (m_down[i] && Elapsed(now, m_downTime[i]) > m_maxDuration) {
            Fail();
            return;
        }
    }
}

void CTapFourGestureRecognizer::Reset()
{
    m_state = GESTURE_STATE_POSSIBLE;
    for (int i = 0; i < 4; ++i) {
        m_touchId[i] = -1;
        m_downTime[i] = 0;
        m_downPosition[i] = {};
        m_down[i] = false;
    }
}

void CTapFourGestureRecognizer::Accept()
{
    SGestureEventInfo record;
    // Slot 0 is the finger that landed first; its touch-down point stands for the whole tap, with
    // no average over the four.
    record.position = m_downPosition[0];
    FireRecognized(record);
}

} // namespace Tovik
