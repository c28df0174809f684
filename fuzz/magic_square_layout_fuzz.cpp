// Fuzz target for the magic square's "Board Layout" reader: the first byte chooses the board size (0 to
// 17, so boards of no size and one past the largest are tried), the rest is the text. A text is refused
// exactly for those sizes or for its length, with a reason and no places; a read board has one value a
// place, each the empty-place value or a number within the bound, and no more element places than places.
#include "minigames/tokens/magic_square_minigame.h"

#include "fuzz_files.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace Tovik;
    TovikFuzz::QuietLog();
    if (size < 1 || size > (1u << 16))
        return 0;
    const unsigned side = data[0] % (kMaxMagicSquareSize + 2);
    const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
    SMagicSquareLayout layout;
    std::string error;
    const bool refused = side == 0 || side > kMaxMagicSquareSize || text.size() > kMaxMagicSquareLayoutBytes;
    if (!ReadMagicSquareLayout(text, side, layout, error)) {
        if (!refused || error.empty() || !layout.values.empty() || layout.elementPlaces != 0 || layout.valid)
            __builtin_trap();
        return 0;
    }
    if (refused || layout.values.size() != size_t(side) * side || layout.elementPlaces < 0 ||
        size_t(layout.elementPlaces) > layout.values.size())
        __builtin_trap();
    for (int32_t value : layout.values)
        if (value != kMagicSquareEmptyPlace &&
            (value < -kMaxMagicSquareNumber || value > kMaxMagicSquareNumber))
            __builtin_trap();
    return 0;
}
