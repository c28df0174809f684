// Counts that a save carries with no bound of their own (items collected, mistakes made): a step up or down
// stops at the ends of the type instead of wrapping round, so an edited or damaged save's extreme count stays
// a count and the next step is no signed overflow.
#pragma once

#include <limits>

namespace Tovik {

template <class T> inline void CountUp(T& n)
{
    if (n < std::numeric_limits<T>::max())
        ++n;
}

template <class T> inline void CountDown(T& n)
{
    if (n > std::numeric_limits<T>::min())
        --n;
}

} // namespace Tovik
