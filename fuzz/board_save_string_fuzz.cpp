// Fuzz target for a board's save string, read through the relief boards' check (the candle-box lid's and
// the tiles collection's relief game's saved arrangement): the first two bytes give the board's columns and
// rows, the third how many pieces the board holds (all its cells when even, one fewer when odd), the rest
// is the text; an accepted text gives one cell per piece, each inside the board and no two alike.
#include "game/hidden_objects/ho_relief_minigame.h"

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
    if (size < 3 || size > (1u << 16))
        return 0;
    const int columns = data[0] % 20;
    const int rows = data[1] % 20;
    const size_t cellCount = size_t(columns) * size_t(rows);
    const size_t pieces = (data[2] % 2 == 0 || cellCount == 0) ? cellCount : cellCount - 1;
    const std::string text(reinterpret_cast<const char*>(data + 3), size - 3);
    std::vector<std::pair<int, int>> cells;
    std::string error;
    const bool fits = ParseReliefSaveString(text, columns, rows, pieces, cells, error);
    if (!fits) {
        if (!cells.empty() || error.empty())
            __builtin_trap();
        return 0;
    }
    // Only a board whose pieces fill its cells takes a saved arrangement.
    if (pieces != cellCount || cells.size() != cellCount)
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
