// Touch tracking: previous position and velocity of each touch from the last record of its id.
#include "input/input_event.h"

namespace Tovik {

// Compares the touch with the map's record of the same id, then updates the map, so records must
// come in the order they were queued. A move without a record starts tracking just as a press
// does.
void TrackTouch(TouchTrackingMap& tracking, STouchInfo& touch)
{
    const bool down = touch.phase == TOUCH_PHASE_BEGAN || touch.phase == TOUCH_PHASE_MOVED;
    auto found = tracking.find(touch.id);
    if (found == tracking.end()) {
        touch.previousPosition = touch.position;
        touch.velocity = {};
        if (down)
            tracking.emplace(touch.id, touch);
        return;
    }
    const STouchInfo& last = found->second;
    touch.previousPosition = last.position;
    // Unsigned subtraction survives a wrap of the millisecond clock: last 4294967290 and now 10
    // give 16 ms, 0.016 s.
    const float dt = static_cast<float>(static_cast<std::uint32_t>(touch.time - last.time)) / 1000.0f;
    // Two records of the same millisecond would otherwise divide by zero.
    if (dt > 0.00001f) {
        const float factor = 1.0f / dt;
        touch.velocity = {(touch.position.x - touch.previousPosition.x) * factor,
                          (touch.position.y - touch.previousPosition.y) * factor};
    } else {
        touch.velocity = {};
    }
    if (down)
        found->second = touch;
    else
        tracking.erase(found);
}

} // namespace Tovik
