// The eased quarter turn of a piece that the player turns by clicks, one quarter a click, whose openings
// turn with it (the pipes and the circuit's connectors): the rotation states, the sides open in a state,
// and the turn's clock from its start angle to its target angle.
#pragma once

#include <cstdint>

namespace Tovik {

struct SQuarterTurn {
    static constexpr float kQuarter = 1.5707964f; // pi / 2 as a float
    static constexpr float kFull = 6.2831855f;    // 2 pi as a float

    // Seconds since the running turn started; -1 while none runs.
    float clock = -1.0f;
    float start = 0.0f;
    float target = 0.0f;

    bool IsRunning() const { return clock >= 0.0f; }
    // The state after one more quarter: 0 after 3.
    static int32_t NextState(int32_t state) { return state + 1 > 3 ? 0 : state + 1; }
    // The angle of a state: state quarters past the initial angle.
    static float AngleOf(int32_t state, float initial) { return float(state) * kQuarter + initial; }
    // Whether the side (0 up, 1 right, 2 down, 3 left) is open in the state, from the authored openings of
    // state 0 in that order; a state outside 0..3 opens nothing.
    static bool IsOpen(const bool (&authored)[4], int32_t state, int side);

    // A turn from the angle to the target; forward keeps it running towards larger angles (a full turn is
    // added to a smaller target).
    void Begin(float angle, float targetAngle, bool forward);
    // Advances the running turn by dt over the duration: the eased angle, or true at its end with the end
    // angle (reduced by a full turn when at or past one). A duration of 0 or less ends it at once.
    bool Advance(float dt, float duration, float& angle);
    // Ends the running turn at once; the target angle as it stands.
    float End();
};

} // namespace Tovik
