// The eased quarter turn: the open sides by rotation state and the turn's Catmull-Rom easing.
#include "minigames/framework/quarter_turn.h"

#include "scenario/key_interpolation.h"

namespace Tovik {

bool SQuarterTurn::IsOpen(const bool (&authored)[4], int32_t state, int side)
{
    if (state < 0 || state > 3 || side < 0 || side > 3)
        return false;
    return authored[(side - state + 4) % 4];
}

void SQuarterTurn::Begin(float angle, float targetAngle, bool forward)
{
    clock = 0.0f;
    start = angle;
    target = targetAngle;
    if (forward && target < start)
        target += kFull;
}

bool SQuarterTurn::Advance(float dt, float duration, float& angle)
{
    if (clock < 0.0f)
        return false;
    clock += dt;
    if (duration <= clock) {
        clock = -1.0f;
        if (target >= kFull)
            target -= kFull;
        angle = target;
        return true;
    }
    // A slow start and a slow end: the Catmull-Rom curve through -0.02, 0, D and D + 0.02.
    const float eased = CatmullRomFloat(-0.02f, 0.0f, duration, duration + 0.02f, clock / duration);
    angle = start + (target - start) * eased / duration;
    return false;
}

float SQuarterTurn::End()
{
    clock = -1.0f;
    return target;
}

} // namespace Tovik
