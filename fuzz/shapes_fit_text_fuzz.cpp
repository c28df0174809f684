// Fuzz target for the shapes fit game's texts: the first byte chooses the reader (grid or set list) and,
// for the set list, the block count; the rest is the text. A grid is refused only with a reason and an
// empty grid; a read grid stays within the side bound and every set holds block indices below the count.
#include "minigames/tokens/shapes_fit_minigame.h"

#include "fuzz_files.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace Tovik;
    TovikFuzz::QuietLog();
    if (size < 1 || size > (1u << 16))
        return 0;
    const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
    std::string error;
    if (data[0] & 1) {
        ShapeGrid grid;
        if (!ReadShapeGrid(text, grid, error)) {
            if (error.empty() || grid.columns != 0 || grid.rows != 0 || !grid.cells.empty())
                __builtin_trap();
            return 0;
        }
        if (grid.columns > kMaxShapeGridSide || grid.rows > kMaxShapeGridSide ||
            grid.cells.size() > size_t(kMaxShapeGridSide) * kMaxShapeGridSide)
            __builtin_trap();
        for (int y = 0; y < grid.rows; ++y)
            for (int x = 0; x < grid.columns; ++x)
                (void)grid.GetCell(x, y);
        return 0;
    }
    const size_t blocks = data[0] >> 1;
    std::vector<std::vector<size_t>> sets;
    if (!ReadBlockSets(text, blocks, sets, error)) {
        if (error.empty() || !sets.empty())
            __builtin_trap();
        return 0;
    }
    for (const std::vector<size_t>& set : sets)
        for (size_t block : set)
            if (block >= blocks)
                __builtin_trap();
    return 0;
}
