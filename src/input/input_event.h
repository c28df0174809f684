// The queued low-level input event (SLowLevelInputEvent), its touch record (STouchInfo), the event types
// and touch phases, and the touch tracking that fills a touch record's previous position and velocity.
#pragma once

#include "core/math_types.h"

#include <cstdint>
#include <map>

namespace Tovik {

enum ETouchPhase : std::uint32_t {
    TOUCH_PHASE_CANCELLED = 0,
    TOUCH_PHASE_BEGAN = 1,
    TOUCH_PHASE_MOVED = 2,
    TOUCH_PHASE_ENDED = 3,
};

// Touch id of the touch the input service makes from the left mouse button.
inline constexpr std::int32_t MOUSE_TOUCH_ID = -2;

struct STouchInfo {
    std::int32_t id = 0;
    vec2 position;
    vec2 previousPosition;
    // Pixels (of the transformed space) per second.
    vec2 velocity;
    std::uint32_t phase = TOUCH_PHASE_CANCELLED;
    // Engine clock milliseconds when the event was queued (touch and mouse events; 0 for the others).
    std::uint32_t time = 0;
};

enum ELowLevelInputEventType : std::uint32_t {
    LOW_LEVEL_EVENT_TOUCH = 0,
    LOW_LEVEL_EVENT_MOUSE_MOVE = 1,
    LOW_LEVEL_EVENT_MOUSE_BUTTON_DOWN = 2,
    LOW_LEVEL_EVENT_MOUSE_BUTTON_UP = 3,
    LOW_LEVEL_EVENT_WHEEL = 4,
    LOW_LEVEL_EVENT_POINTER_CAPTURED = 5,
    LOW_LEVEL_EVENT_POINTER_RELEASED = 6,
    LOW_LEVEL_EVENT_KEY_DOWN = 7,
    LOW_LEVEL_EVENT_KEY_UP = 8,
    LOW_LEVEL_EVENT_CHAR = 9,
};

struct SLowLevelInputEvent {
    std::uint32_t type = LOW_LEVEL_EVENT_TOUCH;
    // Window coordinates of a mouse event; scene coordinates once the dispatch has transformed it.
    vec2 position;
    // Engine key code of a key event; 136 (no key) in every other event.
    std::uint32_t key = 136;
    std::uint32_t button = 0;
    std::uint32_t character = 0;
    // Notches x 72, positive away from the user.
    float wheelAmount = 0.0f;
    STouchInfo touch;
    // Key, mouse and wheel events: modifier bits; touch events: 1 for the primary touch.
    std::uint32_t flags = 0;
};

// The last record of every touch that is down, by touch id.
using TouchTrackingMap = std::map<std::int32_t, STouchInfo>;

// Fills the touch's previous position and velocity from the last record of its id, then keeps the record
// while the touch is down (began or moved) and forgets it when the touch ended or was cancelled.
void TrackTouch(TouchTrackingMap& tracking, STouchInfo& touch);

} // namespace Tovik
