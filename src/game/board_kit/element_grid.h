// The element grid from positions: a board that stores no layout finds its rows and columns from where its
// pieces stand, with one empty column or row where two neighbours lie about two spacings apart.
#pragma once

#include "game/board_kit/board_grid.h"

#include <memory>
#include <string>

namespace Tovik {

class CHierarchyObject2D;

using CElementGrid = CBoardGrid<CHierarchyObject2D>;

// Fills grid (replacing it) with the 2D objects of the named class in root's subtree, placed by their
// positions in root's local space (root's pivot subtracted): coordinates within tolerance of one another
// share a column (row), and a gap above two spacings gets one empty column (row). An empty root changes
// nothing; a root without such objects, or an unknown class name (logged), gives an empty grid. Rows take
// their filler a little after two spacings, unless rowsLikeColumns: then a little before, as columns do.
void BuildElementGrid(CElementGrid& grid, const std::shared_ptr<CHierarchyObject2D>& root,
                      const std::string& className, float tolerance, bool rowsLikeColumns = false);

// The cell of the object in the grid, by its id; (-1, -1) for an empty object or one not in the grid.
SGridCell FindGridCell(const std::shared_ptr<CHierarchyObject2D>& object, const CElementGrid& grid);

} // namespace Tovik
