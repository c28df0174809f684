// Fuzz target for a board's save string (the relief lid's saved arrangement among them): the first two
// bytes give the board's columns and rows, the rest is the text; an accepted text gives one cell per piece,
// each inside the board and no two alike.
#include "game/board_kit/board_save_string.h"

#include "fuzz_files.h"

#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <utility>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace Tovik;
    TovikFuzz::QuietLog();
    if (size < 2 || size > (1u << 16))
        return 0;
    const int columns = data[0] % 20;
    const int rows = data[1] % 20;
    const std::string text(reinterpret_cast<const char*>(data + 2), size - 2);
    std::vector<std::pair<int, int>> cells;
    std::string error;
    const bool fits = ParseBoardSaveString(text, columns, rows, size_t(columns) * size_t(rows), cells, error);
    if (!fits) {
        if (!cells.empty() || error.empty())
            __builtin_trap();
        return 0;
    }
    if (cells.size() != size_t(columns) * size_t(rows))
        __builtin_trap();
    std::set<std::pair<int, int>> seen;
    for (const auto& cell : cells) {
        if (cell.first < 0 || cell.first >= columns || cell.second < 0 || cell.second >= rows)
            __builtin_trap();
        if (!seen.insert(cell).second)
            __builtin_trap();
    }
    return 0;
}
