// The base of the gesture recognisers (IGestureRecognizer), their states, the recogniser factory, the
// debug names of the gesture ids and the process-wide pixels-per-centimetre value of the thresholds.
#pragma once

#include "input/gesture_records.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Tovik {

struct STouchInfo;
class IHighInputEventsListener;

// States of a recogniser. 2, 5, 6 and 7 are final.
enum EGestureState : int {
    GESTURE_STATE_POSSIBLE = 0,   // watching touches, nothing decided
    GESTURE_STATE_RECOGNIZED = 1, // wants to fire; waits for arbitration
    GESTURE_STATE_FIRED = 2,      // a discrete gesture was accepted and reported
    GESTURE_STATE_BEGAN = 3,      // a continuous gesture was accepted and its start reported
    GESTURE_STATE_CHANGED = 4,    // a continuous gesture is running
    GESTURE_STATE_ENDED = 5,      // a continuous gesture ended normally
    GESTURE_STATE_CANCELLED = 6,  // a continuous gesture was cancelled
    GESTURE_STATE_FAILED = 7,     // the gesture cannot happen in this sequence
};

// Gesture ids 0..20 have a slot in the interaction record; 11..20 are user gestures without recogniser.
inline constexpr int GESTURE_ID_COUNT = 21;
inline constexpr int GESTURE_FIRST_USER_ID = 11;

// "Tap", "Drag", ..., "FourTap" for 0..10, "UserGesture<id - 11>" for 11..20, "Unknown" otherwise.
std::string GetGestureName(int gestureId);

// True for the final states 2, 5, 6 and 7.
bool IsFinalGestureState(int state);

// Pixels of one centimetre: the platform input source's DPI / 2.54, asked from the source once per
// process (96 DPI while no source can be reached; that answer is not kept).
float GetGesturePixelsPerCentimetre();

class IGestureRecognizer {
public:
    IGestureRecognizer(int sequenceId, std::shared_ptr<IHighInputEventsListener> listener);
    virtual ~IGestureRecognizer();

    IGestureRecognizer(const IGestureRecognizer&) = delete;
    IGestureRecognizer& operator=(const IGestureRecognizer&) = delete;

    // Gestures that must have failed before this one may fire.
    virtual GestureIdSet GetRequiredFailures() const;
    // Gestures whose activity makes this one fail.
    virtual GestureIdSet GetExcludingGestures() const;
    // Gestures that fail while this one is active.
    virtual GestureIdSet GetExcludedGestures() const;
    // Running gestures that this one does not cancel when it is accepted.
    virtual GestureIdSet GetSimultaneousGestures() const;

    // One touch record of the sequence (touch id, position, velocity, phase, time).
    virtual void OnTouch(const STouchInfo& touch) = 0;
    // A time tick: milliseconds since the process's first tick.
    virtual void Update(std::uint32_t now) = 0;
    // Back to the state the constructor set.
    virtual void Reset() = 0;
    // Fire: report and move on from state 1.
    virtual void Accept() = 0;
    // State 0 or 1 becomes 7; any other state stays.
    virtual void Fail();
    // Stop a running gesture; by default a gesture not yet in a final state fails.
    virtual void Cancel();

    int GetGestureId() const { return m_gestureId; }
    int GetState() const { return m_state; }
    bool IsDiscrete() const { return m_discrete; }
    int GetSequenceId() const { return m_sequenceId; }
    const std::shared_ptr<IHighInputEventsListener>& GetListener() const { return m_listener; }

protected:
    // Reports the record to the listener by its phase: 2 OnGestureRecognized, 3 OnGestureStart,
    // 4 OnGestureUpdate, 5 OnGestureEnd, 6 OnGestureCancel; nothing without a listener.
    void Notify(SGestureEventInfo& record);
    // A discrete gesture's firing: from the recognised state it moves to the fired state and reports the
    // record (given this recogniser's id) as recognised; in any other state nothing happens.
    void FireRecognized(SGestureEventInfo& record);
    // A continuous gesture's cancel: a running gesture moves to the cancelled state and reports the record;
    // otherwise nothing happens.
    void CancelRunning(SGestureEventInfo& record);
    // Cancels a running gesture; fails one that is not running yet.
    void CancelOrFail();
    // The rest of a touch that must stay within the tolerance of where it went down (info.position):
    // moving farther stops the gesture, lifting within it ends and reports it, a cancelled touch stops it.
    void FollowStillTouch(const STouchInfo& touch, SGestureEventInfo& info, float tolerance);

    int m_gestureId = -1;
    int m_state = GESTURE_STATE_POSSIBLE;
    bool m_discrete = false;
    int m_sequenceId = 0;
    std::shared_ptr<IHighInputEventsListener> m_listener;
};

using GestureRecognizerPtr = std::shared_ptr<IGestureRecognizer>;

// A recogniser of the class for the gesture id (0..10) with its sequence id and listener set; empty for
// any other id.
GestureRecognizerPtr CreateGestureRecognizer(int gestureId, int sequenceId,
                                             const std::shared_ptr<IHighInputEventsListener>& listener);

} // namespace Tovik
