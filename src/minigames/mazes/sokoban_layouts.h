// The three layout texts of the Sokoban board and its pieces, each a pure reader (text in, layout and
// error out) that the board and the pieces build from: the board's "Board Layout" (one character a cell
// inside a frame), a piece's "Object Layout" (its body around the pivot 'O') and a trap's "Trap Layout"
// (its influence around the pivot).
#pragma once

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

namespace Tovik {

struct SSokobanBoardLayout {
    static constexpr size_t kMaxSide = 256;
    int rows = 0;
    int columns = 0;
    // The lines read as board lines (comments and blank lines left out), the frame included: none means
    // the text holds no board at all.
    int boardLines = 0;
    // One character a cell, row by row: ' ' floor, '#' wall, '.' block target, '@' player target, '$' the
    // final cell; any other character is kept as written (a cell that is no floor).
    std::vector<char> cells;

    char At(int column, int row) const { return cells[size_t(row) * size_t(columns) + size_t(column)]; }
};

// Reads a "Board Layout": blank lines and lines starting with ';' dropped; the first and last kept lines and
// the block's first and last columns are the frame; the block's left edge is the smallest indentation and
// its width the widest line from its own first non-space; a short line reads as floor. False with the reason
// in error for a text over the bounds (the layout then empty).
bool ReadSokobanBoardLayout(const std::string& text, SSokobanBoardLayout& layout, std::string& error);

// Cell offsets from the pivot, in reading order.
using SokobanOffsets = std::vector<std::pair<int, int>>;

// Reads an "Object Layout": every line a row (comment lines starting with ';' and empty lines count), 'O'
// the pivot and a body cell, 'X' a body cell, white space empty. False with the reason in error, and the
// offsets untouched, at a second 'O', another character or no pivot.
bool ReadSokobanObjectLayout(const std::string& text, SokobanOffsets& body, std::string& error);

// Reads a "Trap Layout": empty lines, lines starting with ';' and lines of spaces take no row; a row's
// span runs from its first to its last non-space; the first 'O' is the pivot ('O' in a second row
// refuses, a second one in the pivot's row is influence). False with the reason in error, and the offsets
// untouched, at another character inside a span (a space too) or without a pivot.
bool ReadSokobanTrapLayout(const std::string& text, SokobanOffsets& influence, std::string& error);

} // namespace Tovik
