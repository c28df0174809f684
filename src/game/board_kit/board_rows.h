// Rows by Y: pieces grouped into rows by their Y (a piece joins the first row whose first piece lies less
// than the tolerance away), rows sorted by their first piece's Y and each row by X.
#pragma once

#include "core/math_types.h"

#include <memory>
#include <vector>

namespace Tovik {

class CHierarchyObject2D;

using BoardRow = std::vector<std::shared_ptr<CHierarchyObject2D>>;
using BoardRows = std::vector<BoardRow>;

// The tolerance the boards group their rows with.
constexpr float kBoardRowTolerance = 20.0f;

// The position a piece is sorted by: its local position, or its world position.
vec2 BoardPosition(const std::shared_ptr<CHierarchyObject2D>& piece, bool global);

// The pieces in rows: each joins the first row whose first piece's Y differs from its own by less than
// the tolerance, else opens a new row; then SortRowsByPosition.
BoardRows GroupRowsByY(const BoardRow& pieces, bool global, float tolerance = kBoardRowTolerance);

// Sorts the rows by their first piece's Y, ascending, and each row by X (stable).
void SortRowsByPosition(BoardRows& rows, bool global);

// The index of the first row whose first piece's Y differs from y by less than the tolerance; -1 if none.
int FindRowByY(const BoardRows& rows, float y, bool global, float tolerance = kBoardRowTolerance);

// Order of two pieces by X (local positions): true when a stands left of b; an empty piece sorts last.
bool CompareByPositionX(const std::shared_ptr<CHierarchyObject2D>& a,
                        const std::shared_ptr<CHierarchyObject2D>& b);

} // namespace Tovik
