// A solver for the boards of sliding pieces with one free place (the bookcase): a breadth-first search over
// the board's states, for the tests that put such a board right through real presses.
#pragma once

#include <deque>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace SlidingBoard {

// The cells row by row, "-" for the free place.
using Cells = std::vector<std::string>;

// One move: the piece that slides into the free place and its direction (column step, row step).
struct SSlide {
    std::string piece;
    int dx, dy;
};

// The shortest run of moves from the board to the goal on a grid of the columns given; empty when the board
// is the goal or the goal cannot be reached.
inline std::vector<SSlide> Solve(const Cells& from, const Cells& goal, int columns)
{
    const int rows = int(from.size()) / columns;
    std::map<Cells, std::pair<Cells, SSlide>> seen{{from, {}}};
    std::deque<Cells> open{from};
    bool reached = from == goal;
    while (!open.empty() && !reached) {
        const Cells board = open.front();
        open.pop_front();
        int free = 0;
        while (free < int(board.size()) && board[size_t(free)] != "-")
            ++free;
        const int fr = free / columns, fc = free % columns;
        for (auto [dr, dc] : {std::pair{0, 1}, {0, -1}, {1, 0}, {-1, 0}}) {
            const int r = fr + dr, c = fc + dc;
            if (r < 0 || r >= rows || c < 0 || c >= columns)
                continue;
            Cells next = board;
            std::swap(next[size_t(free)], next[size_t(r * columns + c)]);
            if (seen.count(next))
                continue;
            seen[next] = {board, SSlide{board[size_t(r * columns + c)], -dc, -dr}};
            reached = reached || next == goal;
            open.push_back(next);
        }
    }
    std::vector<SSlide> moves;
    if (!reached)
        return moves;
    for (Cells at = goal; at != from; at = seen[at].first)
        moves.insert(moves.begin(), seen[at].second);
    return moves;
}

} // namespace SlidingBoard
