// The timed turn of a gear the player turns in steps (the ball path's gears and the labyrinth's): the
// picture turned evenly by its step over the turn's time from where it stood, and the pathpoint a gear holds
// blocked while it turns.
#pragma once

#include "reflection/reference_ptr.h"

#include <memory>

namespace Tovik {

struct SGearTurn {
    bool running = false;
    float elapsed = 0.0f;
    float delta = 0.0f;
    float startAngle = 0.0f;

    // A turn of delta radians from the angle.
    void Begin(float angle, float turnBy)
    {
        delta = turnBy;
        elapsed = 0.0f;
        running = true;
        startAngle = angle;
    }
    // One frame of the running turn over the duration: the picture's angle now, and true when the turn
    // ended in this frame.
    bool Advance(float dt, float duration, float& angle)
    {
        elapsed += dt;
        const bool ended = elapsed > duration;
        if (ended) {
            elapsed = duration;
            running = false;
        }
        angle = startAngle + delta * elapsed / duration;
        return ended;
    }
    // Ends the running turn at once: the angle it was going to.
    float End()
    {
        elapsed = 0.0f;
        running = false;
        return startAngle + delta;
    }
};

// The pathpoint the reference names blocked or unblocked; nothing when it names none.
template <class Pathpoint> void SetPathpointBlocked(reference_ptr<Pathpoint>& point, bool blocked)
{
    if (std::shared_ptr<Pathpoint> resolved = point.Lock()) {
        if (blocked)
            resolved->Block();
        else
            resolved->Unblock();
    }
}

} // namespace Tovik
