// The eleven gesture recognisers: tap, drag, grab, pinch, rotation, first touch, flick, long press,
// press, simple touch and tap with four fingers. Each watches the touches of one gesture sequence.
#pragma once

#include "input/gesture_recognizer.h"

#include <cstdint>

namespace Tovik {

// Thresholds, in centimetres and milliseconds.
inline constexpr float TAP_TOLERANCE_CM = 0.4f;
inline constexpr std::uint32_t TAP_MAX_DURATION_MS = 600;
inline constexpr float DRAG_THRESHOLD_CM = 0.1f;
inline constexpr std::uint32_t DRAG_START_TIMEOUT_MS = 1000;
inline constexpr float PINCH_THRESHOLD_CM = 0.1f;
inline constexpr std::uint32_t TWO_FINGER_TIMEOUT_MS = 1000;
inline constexpr float TWO_FINGER_MIN_DISTANCE_PX = 1.0f;
inline constexpr float ROTATION_THRESHOLD_RAD = 3.14159265358979323846f * 10.0f / 180.0f;
inline constexpr float FLICK_THRESHOLD_CM = 0.2f;
inline constexpr float FLICK_MAX_TURN_RAD = 0.5236f;
inline constexpr std::uint32_t FLICK_MAX_DURATION_MS = 1000;
inline constexpr float LONG_PRESS_TOLERANCE_CM = 0.5f;
inline constexpr std::uint32_t LONG_PRESS_DELAY_MS = 300;
inline constexpr float PRESS_TOLERANCE_CM = 0.5f;

// Tap (id 0, discrete): one touch released within 0.4 cm and 600 ms; reports OnTap at the down position.
class CTapGestureRecognizer : public IGestureRecognizer {
public:
    CTapGestureRecognizer(int sequenceId, std::shared_ptr<IHighInputEventsListener> listener);

    void OnTouch(const STouchInfo& touch) override;
    void Update(std::uint32_t now) override;
    void Reset() override;
    void Accept() override;

    const vec2& GetDownPosition() const { return m_downPosition; }

private:
    int m_touchId = -1;
    std::uint32_t m_downTime = 0;
    vec2 m_downPosition;
    float m_tolerance = 0.0f;
    std::uint32_t m_maxDuration = TAP_MAX_DURATION_MS;
};

// Drag (id 1, continuous): one touch moving more than 0.1 cm within 1000 ms of touch-down. Waits for tap,
// long press and press to fail.
class CDragGestureRecognizer : public IGestureRecognizer {
public:
    CDragGestureRecognizer(int sequenceId, std::shared_ptr<IHighInputEventsListener> listener);

    GestureIdSet GetRequiredFailures() const override;
    void OnTouch(const STouchInfo& touch) override;
    void Update(std::uint32_t now) override;
    void Reset() override;
    void Accept() override;
    void Cancel() override;

    const SDragGestureEventInfo& GetInfo() const { return m_info; }
    const vec2& GetStartPosition() const { return m_startPosition; }

private:
    void Report();

    SDragGestureEventInfo m_info;
    int m_touchId = -1;
    vec2 m_startPosition;
    std::uint32_t m_startTime = 0;
    float m_threshold = 0.0f;
};

// Grab (id 2, continuous): a tap picks the object up, it is carried across touches, and another tap or
// a drag puts it down. Excludes the tap while active.
class CGrabGestureRecognizer : public IGestureRecognizer {
public:
    CGrabGestureRecognizer(int sequenceId, std::shared_ptr<IHighInputEventsListener> listener);

    GestureIdSet GetExcludedGestures() const override;
    void OnTouch(const STouchInfo& touch) override;
    void Update(std::uint32_t now) override;
    void Reset() override;
    void Accept() override;
    void Cancel() override;

    const SGrabGestureEventInfo& GetInfo() const { return m_info; }

private:
    // Clears keepGrab, reports the record, and after an end that a handler asked to keep, goes back to 4.
    void Report();

    SGrabGestureEventInfo m_info;
    int m_touchId = -1;
    CTapGestureRecognizer m_tap;
    CDragGestureRecognizer m_drag;
};

// The finger handling shared by pinch and rotation: the first touch id and the next different one are
// the two fingers, with their start and current positions and down times.
class CTwoFingerGestureRecognizer : public IGestureRecognizer {
public:
    CTwoFingerGestureRecognizer(int sequenceId, std::shared_ptr<IHighInputEventsListener> listener);

    void OnTouch(const STouchInfo& touch) override;
    void Update(std::uint32_t now) override;
    void Cancel() override;

protected:
    // State 0 with both fingers down and apart: whether the gesture's own start test passes.
    virtual bool IsStarted() const = 0;
    // Moved or ended in states 3 and 4 (the new state is 4 or 5): fill the record and report.
    virtual void Step(int newState) = 0;
    virtual SGestureEventInfo& Record() = 0;
    void ResetFingers();
    // The accept of a recognised gesture: it begins where the fingers are now, its record in the began phase
    // at their midpoint; false (and nothing changes) unless the gesture was recognised.
    bool BeginAccepted();
    vec2 Midpoint() const;
    bool HasTwoFingers() const { return m_touchId[0] != -1 && m_touchId[1] != -1; }

    int m_touchId[2] = {-1, -1};
    vec2 m_startPosition[2];
    vec2 m_currentPosition[2];
    std::uint32_t m_downTime[2] = {0, 0};
    bool m_down[2] = {false, false};
};

// Pinch (id 3, continuous): the distance between two fingers changes by more than 0.1 cm. Runs beside
// rotation.
class CPinchGestureRecognizer : public CTwoFingerGestureRecognizer {
public:
    CPinchGestureRecognizer(int sequenceId, std::shared_ptr<IHighInputEventsListener> listener);

    GestureIdSet GetSimultaneousGestures() const override;
    void Reset() override;
    void Accept() override;

    const SZoomGestureEventInfo& GetInfo() const { return m_info; }

protected:
    bool IsStarted() const override;
    void Step(int newState) override;
    SGestureEventInfo& Record() override { return m_info; }

private:
    SZoomGestureEventInfo m_info;
    float m_threshold = 0.0f;
};

// Rotation (id 4, continuous): the angle of the vector between two fingers changes by more than 10°.
// Runs beside pinch.
class CRotationGestureRecognizer : public CTwoFingerGestureRecognizer {
public:
    CRotationGestureRecognizer(int sequenceId, std::shared_ptr<IHighInputEventsListener> listener);

    GestureIdSet GetSimultaneousGestures() const override;
    void Reset() override;
    void Accept() override;

    const SRotationGestureEventInfo& GetInfo() const { return m_info; }

protected:
    bool IsStarted() const override;
    void Step(int newState) override;
    SGestureEventInfo& Record() override { return m_info; }

private:
    SRotationGestureEventInfo m_info;
};

// First touch (id 5, discrete): the first touch that begins in the sequence.
class CFirstTouchGestureRecognizer : public IGestureRecognizer {
public:
    CFirstTouchGestureRecognizer(int sequenceId, std::shared_ptr<IHighInputEventsListener> listener);

    void OnTouch(const STouchInfo& touch) override;
    void Update(std::uint32_t now) override;
    void Reset() override;
    void Accept() override;

private:
    vec2 m_position;
};

// Flick (id 6, discrete): one touch that moves more than 0.2 cm in a nearly straight line and is released
// within 1000 ms of touch-down. Waits for the tap to fail.
class CFlickGestureRecognizer : public IGestureRecognizer {
public:
    CFlickGestureRecognizer(int sequenceId, std::shared_ptr<IHighInputEventsListener> listener);

    GestureIdSet GetRequiredFailures() const override;
    void OnTouch(const STouchInfo& touch) override;
    void Update(std::uint32_t now) override;
    void Reset() override;
    void Accept() override;

    const vec2& GetVelocity() const { return m_velocity; }

private:
    int m_touchId = -1;
    std::uint32_t m_downTime = 0;
    std::uint32_t m_movingStartTime = 0;
    vec2 m_downPosition;
    vec2 m_movingStartPosition;
    float m_direction = 0.0f;
    bool m_moving = false;
    vec2 m_velocity;
    float m_threshold = 0.0f;
};

// Long press (id 7, continuous): one touch held within 0.5 cm for more than 300 ms. Waits for the tap to
// fail; has no update phase.
class CLongPressGestureRecognizer : public IGestureRecognizer {
public:
    CLongPressGestureRecognizer(int sequenceId, std::shared_ptr<IHighInputEventsListener> listener);

    GestureIdSet GetRequiredFailures() const override;
    void OnTouch(const STouchInfo& touch) override;
    void Update(std::uint32_t now) override;
    void Reset() override;
    void Accept() override;
    void Cancel() override;

private:
    SGestureEventInfo m_info;
    int m_touchId = -1;
    std::uint32_t m_downTime = 0;
    float m_tolerance = 0.0f;
};

// Press (id 8, continuous): recognised at touch-down; ends at the release within 0.5 cm.
class CPressGestureRecognizer : public IGestureRecognizer {
public:
    CPressGestureRecognizer(int sequenceId, std::shared_ptr<IHighInputEventsListener> listener);

    void OnTouch(const STouchInfo& touch) override;
    void Update(std::uint32_t now) override;
    void Reset() override;
    void Accept() override;
    void Cancel() override;

private:
    SGestureEventInfo m_info;
    int m_touchId = -1;
    float m_tolerance = 0.0f;
};

// Simple touch (id 9, continuous): follows one touch from down to up; runs beside every one-touch gesture.
class CSimpleTouchGestureRecognizer : public IGestureRecognizer {
public:
    CSimpleTouchGestureRecognizer(int sequenceId, std::shared_ptr<IHighInputEventsListener> listener);

    GestureIdSet GetSimultaneousGestures() const override;
    void OnTouch(const STouchInfo& touch) override;
    void Update(std::uint32_t now) override;
    void Reset() override;
    void Accept() override;
    void Cancel() override;

private:
    SGestureEventInfo m_info;
    int m_touchId = -1;
    vec2 m_startPosition;
};

// Tap with four fingers (id 10, discrete): four touches down, each within the tap's limits, recognised
// at the first release.
class CTapFourGestureRecognizer : public IGestureRecognizer {
public:
    CTapFourGestureRecognizer(int sequenceId, std::shared_ptr<IHighInputEventsListener> listener);

    void OnTouch(const STouchInfo& touch) override;
    void Update(std::uint32_t now) override;
    void Reset() override;
    void Accept() override;

private:
    int m_touchId[4] = {-1, -1, -1, -1};
    std::uint32_t m_downTime[4] = {0, 0, 0, 0};
    vec2 m_downPosition[4];
    bool m_down[4] = {false, false, false, false};
    float m_tolerance = 0.0f;
    std::uint32_t m_maxDuration = TAP_MAX_DURATION_MS;
};

} // namespace Tovik
