// The high-resolution frame timer the application samples once a frame: running time, absolute time and
// the frame's delta in seconds, paused and resumed around suspensions.
#pragma once

#include <cstdint>

namespace Tovik {

class CFrameTimer {
public:
    // Reads the counter through `counter` with `frequency` counts per second; by default the engine's
    // high-resolution counter. The timer starts paused: call Reset before the first frame.
    using CounterSource = std::int64_t (*)();
    explicit CFrameTimer(CounterSource counter = nullptr, std::int64_t frequency = 0);

    void Reset();
    void Pause();
    void Resume();
    bool IsPaused() const { return m_pauseStart != 0; }
    // While paused every sample gives the same running time and a delta of 0.
    void Sample(double& runningTime, double& absoluteTime, double& delta);

private:
    std::int64_t Now() const;

    CounterSource m_counter;
    std::int64_t m_frequency;
    std::int64_t m_base;
    std::int64_t m_pauseStart;
    std::int64_t m_last;
};

} // namespace Tovik
