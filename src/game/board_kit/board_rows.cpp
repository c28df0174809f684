// Rows by Y.
#include "game/board_kit/board_rows.h"

#include "hierarchy/hierarchy_object_2d.h"

#include <algorithm>
#include <cmath>

namespace Tovik {

// Groups pieces into rows by Y and sorts them by position. GroupRowsByY asks FindRowByY for the
// row of each piece, then hands the rows to SortRowsByPosition. The first piece of a row stands
// for the whole row in both, so the rows must be sorted by Y before the sort by X can bring
// another piece to the front.
vec2 BoardPosition(const std::shared_ptr<CHierarchyObject2D>& piece, bool global)
{
    if (!piece)
        return vec2{};
    return global ? piece->GetWorldPosition() : piece->GetPosition();
}

BoardRows GroupRowsByY(const BoardRow& pieces, bool global, float tolerance)
{
    BoardRows rows;
    for (const std::shared_ptr<CHierarchyObject2D>& piece : pieces) {
        if (!piece)
            continue;
        // The comparison is with the opening piece only, so a row cannot drift: with tolerance 20,
        // Y values 0, 15 and 30 give the rows {0, 15} and {30}.
        const int row = FindRowByY(rows, BoardPosition(piece, global).y, global, tolerance);
        if (row < 0)
            rows.push_back({piece});
        else
            rows[size_t(row)].push_back(piece);
    }
    SortRowsByPosition(rows, global);
    return rows;
}

void SortRowsByPosition(BoardRows& rows, bool global)
{
    // Rows by the Y of their first piece (the one that opened the row while grouping), then each by X.
    std::stable_sort(rows.begin(), rows.end(), [global](const BoardRow& a, const BoardRow& b) {
        auto firstY = [global](const BoardRow& row) {
            return row.empty() ? 0.0f : BoardPosition(row.front(), global).y;
        };
        return firstY(a) < firstY(b);
    });
    for (BoardRow& row : rows)
        std::stable_sort(row.begin(), row.end(), [global](const auto& a, const auto& b) {
            return BoardPosition(a, global).x < BoardPosition(b, global).x;
        });
}

int FindRowByY(const BoardRows& rows, float y, bool global, float tolerance)
{
    for (size_t i = 0; i < rows.size(); ++i)
        if (!rows[i].empty() && std::fabs(BoardPosition(rows[i].front(), global).y - y) < tolerance)
            return int(i);
    return -1;
}

bool CompareByPositionX(const std::shared_ptr<CHierarchyObject2D>& a,
                        const std::shared_ptr<CHierarchyObject2D>& b)
{
    // An empty a is never less, not even than another empty piece, which keeps the order strict as
    // a sort needs.
    if (!a || !b)
        return a && !b;
    return a->GetPosition().x < b->GetPosition().x;
}

} // namespace Tovik
