// The calendar clock over the C library's time.
#include "platform/wall_clock.h"

#include <ctime>

namespace Tovik {

std::int64_t GetWallClockSeconds()
{
    return static_cast<std::int64_t>(std::time(nullptr));
}

} // namespace Tovik
