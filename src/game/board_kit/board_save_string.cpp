// A board's state <-> save string.
#include "game/board_kit/board_save_string.h"

#include <algorithm>

namespace Tovik {

namespace BoardSaveString {
namespace {

// The saved value of one cell holds a byte per axis.
constexpr unsigned long kMaxCellValue = 0xFFFF;

// A part of the saved text as a number: decimal, or hexadecimal after "0x"; the whole part must be digits.
bool ParsePart(const std::string& part, unsigned long& value)
{
    // A bare "0x" is too short to count as hexadecimal, so it is read as decimal and refused at
    // the 'x'.
    const bool hex = part.size() > 2 && part[0] == '0' && (part[1] == 'x' || part[1] == 'X');
    const size_t start = hex ? 2 : 0;
    // Eight digits at most keep the value within 32 bits, so it cannot wrap round before the
    // caller compares it with kMaxCellValue.
    if (part.size() - start > 8)
        return false;
    value = 0;
    for (size_t i = start; i < part.size(); ++i) {
        const char c = part[i];
        int digit;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (hex && c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        else if (hex && c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        else
            return false;
        value = value * (hex ? 16 : 10) + unsigned(digit);
    }
    return true;
}

} // namespace
} // namespace BoardSaveString

// Checks the board size, the piece count and the number of parts before reading any part, then
// decodes the parts one by one and marks their cells as taken. A refusal halfway empties cells
// again, so the caller never gets a partly read board. On success error keeps whatever it held
// before.
bool ParseBoardSaveString(const std::string& text, int columns, int rows, size_t pieces,
                          std::vector<std::pair<int, int>>& cells, std::string& error)
{
    cells.clear();
    if (columns < 1 || rows < 1 || columns > kMaxBoardSide || rows > kMaxBoardSide) {
        error = "the board has no valid size";
        return false;
    }
    const size_t expected = pieces;
    if (pieces > size_t(columns) * size_t(rows)) {
        error = std::to_string(pieces) + " pieces do not fit " + std::to_string(columns) + " x " +
                std::to_string(rows) + " cells";
        return false;
    }
    // One more than the separators, so an empty text counts as one part.
    const size_t parts = size_t(std::count(text.begin(), text.end(), ':')) + 1;
    if (parts != expected) {
        error = std::to_string(parts) + " parts for " + std::to_string(expected) + " pieces";
        return false;
    }
    std::vector<bool> taken(size_t(columns) * size_t(rows), false);
    // Lives outside the loop so that an empty part finds the earlier value; an empty first part
    // gives column 0, row 0.
    unsigned long value = 0;
    size_t begin = 0;
    for (size_t i = 0; i < expected; ++i) {
        size_t end = text.find(':', begin);
        if (end == std::string::npos)
            end = text.size();
        const std::string part = text.substr(begin, end - begin);
        // After the last part this is one past the end of the text, where substr would throw; the
        // part count checked above ends the loop first.
        begin = end + 1;
        // An empty part repeats the value before it.
        if (!part.empty() &&
            (!BoardSaveString::ParsePart(part, value) || value > BoardSaveString::kMaxCellValue)) {
            error = "part " + std::to_string(i) + " is no cell number";
            cells.clear();
            return false;
        }
        // The low byte is the column and the next one the row: 515 = 2 * 256 + 3 gives column 3,
        // row 2.
        const int column = int(value & 255);
        const int row = int((value / 256) & 255);
        if (column >= columns || row >= rows) {
            error = "part " + std::to_string(i) + " names a cell outside the board";
            cells.clear();
            return false;
        }
        // Numbered row by row with the board's own width, not 256: column 3, row 2 on a board 8
        // wide is cell 19.
        const size_t cell = size_t(row) * size_t(columns) + size_t(column);
        if (taken[cell]) {
            error = "part " + std::to_string(i) + " names a cell taken by another piece";
            cells.clear();
            return false;
        }
        taken[cell] = true;
        cells.emplace_back(column, row);
    }
    return true;
}

std::string FormatBoardSaveString(const std::vector<std::pair<int, int>>& cells)
{
    std::string text;
    for (const auto& [column, row] : cells) {
        if (!text.empty())
            text += ":";
        // Each axis is cut to its low byte, so a column of 256 would be written as 0.
        text += std::to_string((row & 255) * 256 + (column & 255));
    }
    return text;
}

} // namespace Tovik
