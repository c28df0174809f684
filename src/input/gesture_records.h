// The records the input routing hands to a widget with drag, grab, rotate, zoom and other gesture
// notifications: only the members the widgets read or write.
#pragma once

#include "core/math_types.h"

#include <cstdint>
#include <memory>
#include <set>

namespace Tovik {

class CHierarchyObject;
class CWidget;

// Gesture ids of SGestureEventRecord::id (and of the expected-gesture sets).
enum EGestureId : int {
    GESTURE_TAP = 0,
    GESTURE_DRAG = 1,
    GESTURE_GRAB = 2,
    GESTURE_PINCH = 3,
    GESTURE_ROTATION = 4,
    GESTURE_FIRST_TOUCH = 5,
    GESTURE_FLICK = 6,
    GESTURE_LONG_PRESS = 7,
    GESTURE_PRESS = 8,
    GESTURE_SIMPLE_TOUCH = 9,
    GESTURE_FOUR_FINGER_TAP = 10,
};

// Phases of SGestureEventRecord::phase and SGestureEventInfo::phase (2: a discrete gesture fired).
enum EGesturePhase : int {
    GESTURE_RECOGNIZED = 2,
    GESTURE_BEGAN = 3,
    GESTURE_CHANGED = 4,
    GESTURE_ENDED = 5,
    GESTURE_CANCELLED = 6,
};

using GestureIdSet = std::set<int>;

// Sources of SGestureEventInfo::source, written by the input routing before dispatch.
enum EGestureSource : int {
    GESTURE_SOURCE_MOUSE = 1,
    GESTURE_SOURCE_TOUCH = 8,
};

// The head every gesture record starts with, and the whole record of the gestures without a record of
// their own (tap, first touch, long press, press, simple touch, four-finger tap). The recognisers fill
// gestureId, phase and position (scene coordinates); the routing writes source.
struct SGestureEventInfo {
    int source = 0;
    int gestureId = 0;
    int phase = 0;
    vec2 position;
};

// A flick: the head (phase 2, position where the touch went down) and the release velocity in pixels
// per second.
struct SFlickGestureEventInfo : SGestureEventInfo {
    vec2 velocity;
};

// A drag: the pointer now (head position), the offset taken at the start (the widget's world position
// minus the pointer position), the position in the dragged widget's local coordinates, the movement since
// the previous step, the pointer velocity per second, the render layer the dragged widget is given (7 at
// creation, 13 before the start handler, which may change it), the object under the dragged widget when
// the drag ended and the widget under it now.
struct SDragGestureEventInfo : SGestureEventInfo {
    vec2 offset;
    vec2 localPosition;
    vec2 delta;
    vec2 velocity;
    int renderLayer = 7;
    std::shared_ptr<CHierarchyObject> dropObject;
    std::shared_ptr<CWidget> overTarget;
};

// A grab: as a drag, with the button (0 left, 1 right, 2 middle, 3 touch) and modifier bits of a mouse
// grab, keepGrab (set by an end handler to keep the widget in hand) and the step of a touch grab that
// produced the report (0 a second tap, 3 a drag began, 4 a drag moved, 5 a drag ended).
struct SGrabGestureEventInfo : SGestureEventInfo {
    int button = 3;
    int modifiers = 0;
    vec2 offset;
    vec2 localPosition;
    vec2 delta;
    int renderLayer = 7;
    bool keepGrab = false;
    std::shared_ptr<CHierarchyObject> dropObject;
    std::shared_ptr<CWidget> overTarget;
    int step = 0;
};

// A rotate gesture: the head (position = midpoint of the two touches), the gesture's angle since the
// start and since the previous step (radians), and the widget's world rotation at the start (0 from the
// recogniser; the routing fills it).
struct SRotateGestureEventInfo : SGestureEventInfo {
    float angle = 0.0f;
    float angleChange = 0.0f;
    float startRotation = 0.0f;
};
using SRotationGestureEventInfo = SRotateGestureEventInfo;

// A zoom gesture: the head (position = midpoint of the two touches), the scale since the start (factor:
// distance between the touches over their distance at the start), the change since the previous step
// (factor over the previous factor), and the widget's scale at the start ((1, 1) from the recogniser;
// the routing fills it).
struct SZoomGestureEventInfo : SGestureEventInfo {
    float factor = 1.0f;
    float scaleChange = 1.0f;
    vec2 startScale{1.0f, 1.0f};
};

// One gesture event for the widget's gesture hooks and the global gesture listeners.
struct SGestureEventRecord {
    int kind = 0;
    int id = 0;
    int phase = 0;
    float x = 0.0f;
    float y = 0.0f;
    uint32_t extra = 0;
};

// The widget hooks' form of a gesture record: kind is the source, id the gesture id.
inline SGestureEventRecord ToGestureEventRecord(const SGestureEventInfo& info)
{
    SGestureEventRecord record;
    record.kind = info.source;
    record.id = info.gestureId;
    record.phase = info.phase;
    record.x = info.position.x;
    record.y = info.position.y;
    return record;
}

// The zoom scene's opening parameters, adjusted by the widget that opens the zoom; its members belong to
// the zoom scene.
struct SZoomOpenInfo;

} // namespace Tovik
