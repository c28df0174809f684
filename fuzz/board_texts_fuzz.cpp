// Fuzz target for the board texts of the rolling balls, ball drop and picross games. The first byte picks
// the reader (and, for a picture, the next two its rows and columns); the rest is the text. Every piece
// lies on its board, every board keeps within its caps, a refused text has a reason and reads as the empty
// one, and a picture has exactly the rows and columns asked for.
#include "minigames/boards/ball_drop_minigame.h"
#include "minigames/boards/picross_minigame.h"
#include "minigames/boards/rolling_balls_minigame.h"

#include "fuzz_files.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace {

constexpr size_t kMaxSide = 128;

void CheckRollingBalls(const std::string& text)
{
    using namespace Tovik;
    SRollingBallsBoard board;
    std::string error;
    const bool read = ReadRollingBallsBoard(text, board, error);
    if (!read && (error.empty() || board.width != 0 || board.height != 0 || !board.pieces.empty()))
        __builtin_trap();
    if (board.width > kMaxSide || board.height > kMaxSide)
        __builtin_trap();
    int counter = 0;
    for (const SRollingBallsPiece& piece : board.pieces) {
        if (piece.column < 0 || piece.row < 0 || unsigned(piece.column) >= board.width ||
            unsigned(piece.row) >= board.height || piece.counter <= counter)
            __builtin_trap();
        counter = piece.counter;
    }
}

void CheckBallDrop(const std::string& text)
{
    using namespace Tovik;
    std::vector<SBallDropRow> rows;
    std::string error;
    const bool read = ReadBallDropBoard(text, rows, error);
    if (!read && (error.empty() || !rows.empty()))
        __builtin_trap();
    if (rows.size() > kMaxSide)
        __builtin_trap();
    for (const SBallDropRow& row : rows) {
        if (row.cells.size() > kMaxSide)
            __builtin_trap();
        for (int32_t cell : row.cells)
            if (cell != 0 && cell != 1)
                __builtin_trap();
        for (int ball : row.balls)
            if (ball < 0 || size_t(ball) >= row.cells.size() || row.cells[size_t(ball)] != 0)
                __builtin_trap();
    }
}

void CheckPicross(const std::string& text, size_t rows, size_t columns)
{
    const auto picture = Tovik::ReadPicrossStage(text, rows, columns);
    if (picture.size() != rows)
        __builtin_trap();
    for (const auto& row : picture)
        if (row.size() != columns)
            __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    TovikFuzz::QuietLog();
    if (size < 3 || size > (1u << 17))
        return 0;
    const std::string text(reinterpret_cast<const char*>(data) + 3, size - 3);
    switch (data[0] % 3) {
    case 0:
        CheckRollingBalls(text);
        break;
    case 1:
        CheckBallDrop(text);
        break;
    default:
        CheckPicross(text, data[1] % 32, data[2] % 32);
        break;
    }
    return 0;
}
