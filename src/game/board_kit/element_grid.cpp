// The element grid from positions.
#include "game/board_kit/element_grid.h"

#include "hierarchy/hierarchy_lists.h"
#include "hierarchy/hierarchy_object_2d.h"
#include "platform/log.h"
#include "reflection/type_info.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace Tovik {

namespace ElementGrid {
namespace {

// Builds a grid from pieces known only by their positions. BuildElementGrid gathers the distinct X
// and Y values, sorts them and adds fillers in wide gaps so that empty columns and rows get an
// index too. Each piece then goes into the cell whose coordinates lie within the tolerance of its
// own. Gathering and look-up share that tolerance, so the value a piece was merged into is still
// within its reach.
void AddCoordinate(std::vector<float>& list, float value, float tolerance)
{
    for (float known : list)
        if (std::fabs(known - value) < tolerance)
            return;
    list.push_back(value);
}

// The smallest spacing of the sorted list (the largest float for fewer than two).
float SmallestSpacing(const std::vector<float>& sorted)
{
    float smallest = std::numeric_limits<float>::max();
    for (size_t i = 1; i < sorted.size(); ++i)
        smallest = std::min(smallest, sorted[i] - sorted[i - 1]);
    return smallest;
}

// One filler after each gap wider than the limit; the fillers are not looked at again.
void AddFillers(std::vector<float>& sorted, float spacing, float limit)
{
    // Fixed before the loop because fillers are appended behind the sorted values. With spacing
    // 100 and limit 160, the list 0, 100, 300 gains 200; a wider gap also gets just one filler.
    const size_t count = sorted.size();
    for (size_t i = 0; i + 1 < count; ++i)
        if (sorted[i + 1] - sorted[i] > limit)
            sorted.push_back(sorted[i] + spacing);
    std::sort(sorted.begin(), sorted.end());
}

int FirstWithin(const std::vector<float>& list, float value, float tolerance)
{
    for (size_t k = 0; k < list.size(); ++k)
        if (std::fabs(list[k] - value) < tolerance)
            return int(k);
    return -1;
}

} // namespace
} // namespace ElementGrid

void BuildElementGrid(CElementGrid& grid, const std::shared_ptr<CHierarchyObject2D>& root,
                      const std::string& className, float tolerance, bool rowsLikeColumns)
{
    using namespace ElementGrid;
    // Without a root the grid keeps its contents; an unknown class or a root with no pieces leaves
    // it empty.
    if (!root)
        return;
    grid.Clear();
    std::shared_ptr<CClassTypeInfo> cls = FindClassByName(className);
    if (!cls) {
        TOVIK_LOG(root.get(), LOG_ERROR, "BuildElementGrid", "'%s': no class \"%s\" to build the grid of",
                  root->GetName().c_str(), className.c_str());
        return;
    }
    std::vector<std::shared_ptr<CHierarchyObject2D>> pieces;
    std::vector<vec2> places;
    if (auto found = root->FindObjectsOfClass(cls)) {
        for (uint32_t i = 0; i < found->Count(); ++i) {
            auto piece = std::dynamic_pointer_cast<CHierarchyObject2D>(found->GetObjectAt(i));
            if (!piece)
                continue;
            // Both lists grow together, so an index names the same piece in each.
            pieces.push_back(piece);
            // Positions are brought into the root's space, so pieces under different parents can
            // be compared.
            places.push_back(root->WorldToLocal(piece->GetWorldPosition(), false));
        }
    }
    if (pieces.empty())
        return;
    std::vector<float> columns, rows;
    for (const vec2& p : places)
        AddCoordinate(columns, p.x, tolerance);
    for (const vec2& p : places)
        AddCoordinate(rows, p.y, tolerance);
    std::sort(columns.begin(), columns.end());
    std::sort(rows.begin(), rows.end());
    const float minX = SmallestSpacing(columns);
    const float minY = SmallestSpacing(rows);
    // Columns take a filler a little before two spacings, rows a little after (as the boards were laid),
    // or a little before as well when asked.
    AddFillers(columns, minX, 2.0f * minX - 2.0f * tolerance);
    // With spacing 100 and tolerance 20 a row gap must exceed 240 to get a filler, or 160 with
    // rowsLikeColumns, so a gap of 200 is filled only in the second case.
    AddFillers(rows, minY, 2.0f * minY + (rowsLikeColumns ? -2.0f : 2.0f) * tolerance);
    grid.Reset(rows.size(), columns.size());
    for (size_t i = 0; i < pieces.size(); ++i) {
        const int column = FirstWithin(columns, places[i].x, tolerance);
        const int row = FirstWithin(rows, places[i].y, tolerance);
        // When two pieces fall into one cell, Set replaces the earlier with the later.
        if (column >= 0 && row >= 0)
            grid.Set(size_t(row), size_t(column), pieces[i], *pieces[i]->GetGuid());
    }
}

// An empty object and one that is not in the grid give the same invalid cell.
SGridCell FindGridCell(const std::shared_ptr<CHierarchyObject2D>& object, const CElementGrid& grid)
{
    return object ? grid.FindGridCell(*object->GetGuid()) : SGridCell{};
}

} // namespace Tovik
