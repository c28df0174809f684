// Fuzz target for the three Sokoban layout readers: the first byte chooses the board's "Board Layout", a
// piece's "Object Layout" or a trap's "Trap Layout", the rest is the text. A read board has one character a
// cell and no side over the bound; a read body holds the pivot (0, 0) exactly once, a read influence at least
// once; a refusal has a reason and leaves the offsets as they were.
#include "minigames/mazes/sokoban_layouts.h"

#include "fuzz_files.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace Tovik;
    TovikFuzz::QuietLog();
    if (size < 1 || size > (1u << 17))
        return 0;
    const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
    std::string error;
    const int which = data[0] % 3;
    if (which == 0) {
        SSokobanBoardLayout layout;
        const bool read = ReadSokobanBoardLayout(text, layout, error);
        if ((!read && (error.empty() || !layout.cells.empty())) || layout.rows < 0 || layout.columns < 0 ||
            size_t(layout.rows) > SSokobanBoardLayout::kMaxSide ||
            size_t(layout.columns) > SSokobanBoardLayout::kMaxSide ||
            layout.cells.size() != size_t(layout.rows) * size_t(layout.columns))
            __builtin_trap();
        return 0;
    }
    const SokobanOffsets before{{7, 7}};
    SokobanOffsets offsets = before;
    const bool read = which == 1 ? ReadSokobanObjectLayout(text, offsets, error)
                                 : ReadSokobanTrapLayout(text, offsets, error);
    if (!read) {
        if (error.empty() || offsets != before)
            __builtin_trap();
        return 0;
    }
    const auto pivots = std::count(offsets.begin(), offsets.end(), std::make_pair(0, 0));
    if (offsets.size() > 1024 || (which == 1 ? pivots != 1 : pivots < 1))
        __builtin_trap();
    return 0;
}
