// The engine's millisecond clock (the one input events and touch scrolls are stamped with) driven by a test.
#pragma once

#include "core/string_utils.h"

#include <atomic>
#include <cstdint>

namespace TovikTest {

// For the life of the object GetTickMs reads this clock: it stands still but for Advance, so that a velocity
// measured over a gesture is the same on every machine, however long the test's thread is kept waiting.
class ScopedTickClock {
public:
    ScopedTickClock() { Tovik::SetTickMsSource(&Now); }
    ~ScopedTickClock() { Tovik::SetTickMsSource(nullptr); }
    ScopedTickClock(const ScopedTickClock&) = delete;
    ScopedTickClock& operator=(const ScopedTickClock&) = delete;
    static void Advance(std::uint32_t milliseconds) { Ms() += milliseconds; }

private:
    static std::atomic<std::uint32_t>& Ms()
    {
        static std::atomic<std::uint32_t> ms{1000};
        return ms;
    }
    static std::uint32_t Now() { return Ms().load(); }
};

} // namespace TovikTest
