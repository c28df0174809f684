// Fuzz target for the maze's "Board" reader: any text gives a grid of an even number of rows and columns,
// every row as long as the first, a free row above and below, cells of the legend only, and a start cell
// (when there is one) on an empty cell of the grid; a refused text has a reason and reads as the empty one.
#include "minigames/mazes/maze_minigame.h"

#include "fuzz_files.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace Tovik;
    TovikFuzz::QuietLog();
    if (size > (1u << 17))
        return 0;
    const std::string text(reinterpret_cast<const char*>(data), size);
    SMazeBoardLayout layout;
    std::string error;
    const bool read = ReadMazeBoard(text, layout, error);
    if (!read && error.empty())
        __builtin_trap();
    const size_t columns = layout.GetColumnCount();
    if (layout.rows.size() < 4 || layout.rows.size() % 2 != 0 || columns < 2 || columns % 2 != 0 ||
        columns > SMazeBoardLayout::kMaxColumns + 1 || layout.rows.size() > SMazeBoardLayout::kMaxRows)
        __builtin_trap();
    for (size_t r = 0; r < layout.rows.size(); ++r) {
        if (layout.rows[r].size() != columns)
            __builtin_trap();
        for (char cell : layout.rows[r])
            if (cell != SMazeBoardLayout::kEmpty && cell != SMazeBoardLayout::kWall &&
                cell != SMazeBoardLayout::kKey && cell != SMazeBoardLayout::kFinish)
                __builtin_trap();
        if ((r == 0 || r + 1 == layout.rows.size()) &&
            layout.rows[r] != std::string(columns, SMazeBoardLayout::kEmpty))
            __builtin_trap();
    }
    if (layout.startRow >= 0 &&
        (size_t(layout.startRow) >= layout.rows.size() || layout.startColumn < 0 ||
         size_t(layout.startColumn) >= columns ||
         layout.rows[size_t(layout.startRow)][size_t(layout.startColumn)] != SMazeBoardLayout::kEmpty))
        __builtin_trap();
    return 0;
}
