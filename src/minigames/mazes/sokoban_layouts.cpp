// The Sokoban layout readers: the board's cells in their frame, a piece's body and a trap's influence.
#include "minigames/mazes/sokoban_layouts.h"

#include "game/board_kit/layout_text.h"

#include <algorithm>
#include <cctype>
#include <climits>

namespace Tovik {

namespace SokobanLayouts {

constexpr size_t kMaxTextBytes = 64 * 1024;
constexpr size_t kMaxOffsets = 1024;

// The text's lines (the two characters backslash and n are a line break, two backslashes one), none cut
// into fields or trimmed.
bool Lines(const std::string& text, std::vector<std::string>& lines, std::string& error)
{
    SLayoutTextOptions options;
    options.fieldSeparator = '\n';
    options.maxBytes = kMaxTextBytes;
    std::vector<SLayoutLine> read;
    lines.clear();
    if (!ReadLayoutText(text, options, read, error))
        return false;
    for (SLayoutLine& line : read)
        lines.push_back(std::move(line.fields.front()));
    return true;
}

bool IsBlankLine(const std::string& line)
{
    return line.find_first_not_of(" \t\r\n") == std::string::npos;
}

std::string At(size_t row, size_t column)
{
    return "row " + std::to_string(row + 1) + ", column " + std::to_string(column + 1);
}

} // namespace SokobanLayouts

bool ReadSokobanBoardLayout(const std::string& text, SSokobanBoardLayout& layout, std::string& error)
{
    using namespace SokobanLayouts;
    layout = SSokobanBoardLayout{};
    std::vector<std::string> all;
    if (!Lines(text, all, error))
        return false;
    std::vector<std::string> kept;
    for (std::string& line : all)
        if (!IsBlankLine(line) && line.front() != ';')
            kept.push_back(std::move(line));
    if (kept.empty())
        return true;
    layout.boardLines = int(std::min(kept.size(), size_t(INT_MAX)));
    size_t indentation = std::string::npos, width = 0;
    for (const std::string& line : kept) {
        const size_t first = line.find_first_not_of(' ');
        const size_t start = first == std::string::npos ? line.size() : first;
        indentation = std::min(indentation, start);
        width = std::max(width, line.size() - start);
    }
    const size_t rows = kept.size() >= 3 ? kept.size() - 2 : 0, columns = width >= 3 ? width - 2 : 0;
    if (rows > SSokobanBoardLayout::kMaxSide || columns > SSokobanBoardLayout::kMaxSide) {
        error = "the board is larger than " + std::to_string(SSokobanBoardLayout::kMaxSide) + " cells a side";
        layout = SSokobanBoardLayout{};
        return false;
    }
    layout.rows = int(rows);
    layout.columns = int(columns);
    layout.cells.reserve(rows * columns);
    for (size_t r = 0; r < rows; ++r)
        for (size_t c = 0; c < columns; ++c) {
            const std::string& line = kept[r + 1];
            const size_t at = indentation + c + 1;
            layout.cells.push_back(at < line.size() ? line[at] : ' ');
        }
    return true;
}

bool ReadSokobanObjectLayout(const std::string& text, SokobanOffsets& body, std::string& error)
{
    using namespace SokobanLayouts;
    std::vector<std::string> lines;
    if (!Lines(text, lines, error))
        return false;
    int pivotColumn = -1, pivotRow = -1;
    SokobanOffsets cells;
    for (size_t r = 0; r < lines.size(); ++r) {
        const std::string& line = lines[r];
        if (!line.empty() && line.front() == ';')
            continue;
        for (size_t c = 0; c < line.size(); ++c) {
            const char ch = line[c];
            if (std::isspace(static_cast<unsigned char>(ch)))
                continue;
            if (ch == 'O') {
                if (pivotRow >= 0) {
                    error = At(r, c) + ": a second pivot 'O'";
                    return false;
                }
                pivotColumn = int(c);
                pivotRow = int(r);
            } else if (ch != 'X') {
                error = At(r, c) + ": the character '" + std::string(1, ch) + "' is not 'O' or 'X'";
                return false;
            }
            if (cells.size() == kMaxOffsets) {
                error = At(r, c) + ": more than " + std::to_string(kMaxOffsets) + " cells";
                return false;
            }
            cells.emplace_back(int(c), int(r));
        }
    }
    if (pivotRow < 0) {
        error = "the layout has no pivot 'O'";
        return false;
    }
    body.clear();
    for (const auto& [c, r] : cells)
        body.emplace_back(c - pivotColumn, r - pivotRow);
    return true;
}

bool ReadSokobanTrapLayout(const std::string& text, SokobanOffsets& influence, std::string& error)
{
    using namespace SokobanLayouts;
    std::vector<std::string> all;
    if (!Lines(text, all, error))
        return false;
    std::vector<std::string> rows;
    for (std::string& line : all)
        if (!line.empty() && line.front() != ';' && line.find_first_not_of(' ') != std::string::npos)
            rows.push_back(std::move(line));
    int pivotColumn = -1, pivotRow = -1;
    for (size_t r = 0; r < rows.size(); ++r) {
        const size_t o = rows[r].find('O');
        if (o == std::string::npos)
            continue;
        if (pivotRow >= 0) {
            error = "layout row " + std::to_string(r + 1) + ": a pivot 'O' in a second row";
            return false;
        }
        pivotColumn = int(o);
        pivotRow = int(r);
    }
    if (pivotRow < 0) {
        error = "the layout has no pivot 'O'";
        return false;
    }
    SokobanOffsets cells;
    for (size_t r = 0; r < rows.size(); ++r) {
        const std::string& line = rows[r];
        const size_t begin = line.find_first_not_of(' '), end = line.find_last_not_of(' ') + 1;
        for (size_t c = begin; c < end; ++c) {
            if (line[c] != 'X' && line[c] != 'O') {
                error = "layout row " + std::to_string(r + 1) + ", column " + std::to_string(c + 1) +
                        ": the character '" + std::string(1, line[c]) + "' is not 'O' or 'X'";
                return false;
            }
            if (cells.size() == kMaxOffsets) {
                error = "more than " + std::to_string(kMaxOffsets) + " cells";
                return false;
            }
            cells.emplace_back(int(c) - pivotColumn, int(r) - pivotRow);
        }
    }
    influence = std::move(cells);
    return true;
}

} // namespace Tovik
