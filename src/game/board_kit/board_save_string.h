// A board's state <-> save string: one part a piece, in the pieces' order, joined by ":", each the piece's
// cell as row * 256 + column (decimal, or hexadecimal after "0x"; an empty part repeats the one before,
// 0 for the first). A string is checked against the board before anything is applied.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace Tovik {

// The largest number of columns or rows a saved board can name (a byte per axis).
constexpr int kMaxBoardSide = 256;

// The cells (column, row) the text gives its pieces; false, with the reason in error and cells empty,
// when it does not fit a board of columns x rows with that many pieces: another number of parts, a part
// that is no number of 0 .. 65535, a cell outside the board, or two pieces in one cell.
bool ParseBoardSaveString(const std::string& text, int columns, int rows, size_t pieces,
                          std::vector<std::pair<int, int>>& cells, std::string& error);

// The text of the cells (column, row), one part a piece.
std::string FormatBoardSaveString(const std::vector<std::pair<int, int>>& cells);

} // namespace Tovik
