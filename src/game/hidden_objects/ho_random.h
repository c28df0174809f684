// The random fractions of the hidden-object code: (k mod 10000) / 10000 in single precision, k a fresh
// value of the C library's generator kept to 0..32767, so seeded runs give the same choices everywhere.
#pragma once

#include "platform/random.h"

namespace Tovik {

inline float HORandomFraction()
{
    const int k = RandomNumber15();
    return float(k % 10000) / 10000.0f;
}

// An index into count entries, 0 when there are none.
inline int HORandomIndex(int count)
{
    if (count <= 0)
        return 0;
    const int index = int(float(count) * HORandomFraction());
    return index < count ? index : count - 1;
}

} // namespace Tovik
