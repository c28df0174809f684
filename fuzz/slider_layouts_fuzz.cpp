// Fuzz target for the sliding blocks' two layout readers: the first byte chooses the board's "Board
// Layout" or a block's "Block Layout", the rest is the text. A read board has one cell of the legend's
// axes and goals a place and no side over the bound; a read block has between one and the bound of pieces,
// the pivot (0, 0) among them exactly once. A refused text has a reason and nothing read.
#include "minigames/mazes/slider_minigame.h"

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
    if (data[0] & 1) {
        std::vector<std::pair<int, int>> pieces;
        if (!ReadSliderBlockLayout(text, pieces, error)) {
            if (error.empty() || !pieces.empty())
                __builtin_trap();
            return 0;
        }
        if (pieces.empty() || pieces.size() > 256 ||
            std::count(pieces.begin(), pieces.end(), std::make_pair(0, 0)) != 1)
            __builtin_trap();
        return 0;
    }
    SSliderBoardLayout layout;
    if (!ReadSliderBoardLayout(text, layout, error)) {
        if (error.empty() || !layout.cells.empty() || layout.rows != 0 || layout.columns != 0)
            __builtin_trap();
        return 0;
    }
    if (layout.columns < 0 || layout.rows < 0 || size_t(layout.columns) > SSliderBoardLayout::kMaxSide ||
        size_t(layout.rows) > SSliderBoardLayout::kMaxSide ||
        layout.cells.size() != size_t(layout.columns) * size_t(layout.rows))
        __builtin_trap();
    for (const SSliderCellKind& cell : layout.cells)
        if (cell.axes < 0 || cell.axes > 3 || cell.goal < 0 || cell.goal > 2)
            __builtin_trap();
    return 0;
}
