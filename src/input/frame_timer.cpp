// The frame timer: integer counter arithmetic, converted to seconds only for the results.
#include "input/frame_timer.h"

#include "core/string_utils.h"

namespace Tovik {

// Measures frame time in whole counter ticks and divides by the frequency only for the results. A
// frequency is used only together with a caller's counter. A nonzero m_pauseStart marks the timer
// as paused.
CFrameTimer::CFrameTimer(CounterSource counter, std::int64_t frequency)
    : m_counter(counter ? counter : &GetPerformanceCounter),
      m_frequency(counter && frequency > 0 ? frequency : GetPerformanceFrequency())
{
    // Sample divides by the frequency, so it must not be zero.
    if (m_frequency <= 0)
        m_frequency = 1;
    // Paused at construction: the pause start is the counter now.
    m_base = m_pauseStart = m_last = Now();
}

std::int64_t CFrameTimer::Now() const
{
    return m_counter();
}

void CFrameTimer::Reset()
{
    m_base = m_last = Now();
    m_pauseStart = 0;
}

void CFrameTimer::Pause()
{
    if (IsPaused())
        return;
    m_pauseStart = m_last = Now();
}

void CFrameTimer::Resume()
{
    if (!IsPaused())
        return;
    const std::int64_t now = Now();
    // Shifting the base hides the pause: with base 1000, a pause at 5000 and a resume at 8000, the
    // base becomes 4000 and running time goes on from 4000 ticks.
    m_base += now - m_pauseStart;
    m_last = now;
    m_pauseStart = 0;
}

void CFrameTimer::Sample(double& runningTime, double& absoluteTime, double& delta)
{
    const std::int64_t t = IsPaused() ? m_pauseStart : Now();
    const std::int64_t elapsed = t - m_last;
    // A counter that steps back gives a delta of 0, not a negative one.
    delta = elapsed > 0 ? static_cast<double>(elapsed) / static_cast<double>(m_frequency) : 0.0;
    m_last = t;
    runningTime = static_cast<double>(t - m_base) / static_cast<double>(m_frequency);
    absoluteTime = static_cast<double>(t) / static_cast<double>(m_frequency);
}

} // namespace Tovik
