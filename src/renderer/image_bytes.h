// Little- and big-endian integers read from the bytes of an image file's headers and blocks, and the
// widening of short colour channels to 8 bits.
#pragma once

#include <cstdint>

namespace Tovik {

inline uint32_t Le32(const uint8_t* p)
{
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}

inline uint16_t Le16(const uint8_t* p)
{
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

inline uint32_t Be32(const uint8_t* p)
{
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | uint32_t(p[3]);
}

// A channel of 1 to 8 bits widened to 8 by repeating its bits below themselves, as graphics hardware widens
// 5:6:5, 5:5:5 and 4:4:4:4 colours: the largest value becomes 255, 0 stays 0, and the steps stay even (five
// bits: v << 3 | v >> 2; six bits: v << 2 | v >> 4; four bits: v << 4 | v).
constexpr uint8_t WidenChannel(uint32_t value, int bits)
{
    value &= (1u << bits) - 1;
    uint32_t out = 0;
    for (int shift = 8 - bits; shift > -bits; shift -= bits)
        out |= shift >= 0 ? value << shift : value >> -shift;
    return static_cast<uint8_t>(out);
}

static_assert(WidenChannel(31, 5) == 255 && WidenChannel(16, 5) == 132 && WidenChannel(63, 6) == 255 &&
              WidenChannel(32, 6) == 130 && WidenChannel(15, 4) == 255 && WidenChannel(5, 3) == 182 &&
              WidenChannel(1, 1) == 255 && WidenChannel(0, 5) == 0 && WidenChannel(200, 8) == 200);

} // namespace Tovik
