// The records the input routing hands to a widget with drag, grab, rotate, zoom and other gesture
// notifications: only the members the widgets read or write.
#pragma once

#include "core/math_types.h"

#include <cstdint>
#include <set>

namespace Tovik {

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

// Phases of SGestureEventRecord::phase.
enum EGesturePhase : int {
    GESTURE_BEGAN = 3,
    GESTURE_CHANGED = 4,
    GESTURE_ENDED = 5,
    GESTURE_CANCELLED = 6,
};

using GestureIdSet = std::set<int>;

// A drag: the pointer now, the offset taken at the start (the widget's world position minus the pointer
// position), the pointer velocity per second, and the render layer the dragged widget is given.
struct SDragGestureEventInfo {
    vec2 position;
    vec2 offset;
    vec2 velocity;
    int renderLayer = 13;
};

// A grab: the pointer now and the offset taken at the start, as for a drag.
struct SGrabGestureEventInfo {
    vec2 position;
    vec2 offset;
};

// A rotate gesture: the widget's world rotation at the start and the gesture's angle since then (degrees).
struct SRotateGestureEventInfo {
    float startRotation = 0.0f;
    float angle = 0.0f;
};

// A zoom gesture: the widget's scale at the start and the gesture's factor since then.
struct SZoomGestureEventInfo {
    vec2 startScale{1.0f, 1.0f};
    float factor = 1.0f;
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

// The zoom scene's opening parameters, adjusted by the widget that opens the zoom; its members belong to
// the zoom scene.
struct SZoomOpenParams;

} // namespace Tovik
