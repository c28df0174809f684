// The calendar clock of the platform layer.
#pragma once

#include <cstdint>

namespace Tovik {

// Whole seconds since 1970-01-01 00:00 UTC.
std::int64_t GetWallClockSeconds();

} // namespace Tovik
