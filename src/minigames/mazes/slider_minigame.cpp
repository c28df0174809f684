// The sliding blocks: the board's and the blocks' layout readers, the board's cells, geometry and block
// registry, placement, the solution test, slides by dragging, the blocks' registration with their board,
// the minigame's restart, skip and finish, and the binding blocks.
#include "minigames/mazes/slider_minigame.h"

#include "game/board_kit/layout_text.h"
#include "input/gesture_records.h"
#include "logic/logic_binding.h"
#include "minigames/framework/board_helpers.h"
#include "minigames/framework/debug_shapes.h"
#include "platform/log.h"
#include "reflection/class_binder.h"
#include "reflection/class_field.h"
#include "reflection/function_bind.h"
#include "reflection/trigger.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace Tovik {

namespace SliderMinigame {

// Reads text layouts into a board of cells and blocks made of pieces, lets the player drag blocks
// along free cells, and reports when the goals are met. Blocks find their board among their
// ancestors and register with it; the board keeps weak references, places the blocks and records
// in each cell which block covers it. A drag runs through DragStart, DragUpdate and DragEnd, which
// snaps the block, saves its cell and calls CheckSolved. The minigame class drives one board found
// below it, restarting it at the start and locking it at a skip or finish. Positions are in the
// board's local space, and a block's position is that of its pivot piece.
const char kDefaultBoardLayout[] =
    "# Example 5 x 3 board.\\n\\n    XXXXXXX\\n    X     X\\n    X   XcX\\n    X   XcX\\n    XXXXXXX\\n\\n# "
    "Legend:\\n#\\n#   X - border/fixed block (restricted area)\\n#   - - horizontal movement only\\n#   h - "
    "horizontal movement only and must be covered\\n#   H - horizontal movement only and must be empty\\n#   "
    "| "
    "- vertical movement only\\n#   v - vertical movement only and must be covered\\n#   V - vertical "
    "movement "
    "only and must be empty\\n#   c - must be covered\\n#   C - must be empty\\n#\\n# Use # at the beginning "
    "of "
    "the line for comments.\\n#\\n# By default every block is a cross, which mean\\n# block can be moved "
    "horizontally or vertically\\n# trough them.\\n#\\n# Board must be enclosed with border build from\\n# "
    "from "
    "'X' symbol.\\n#\\n# Each block may declare it's target state:\\n# 'covered', 'empty', 'whatever'. See "
    "legend for\\n# symbol description.\\n#\\n# Each block may limit movement possibilities to\\n# "
    "horizontal, "
    "vertical or none. By default allow\\n# to all possible movements.\\n#\\n";

// The breaks are stored as a backslash followed by an n, two characters each, not as newline
// characters.
const char kDefaultBlockLayout[] = "# Example L block:\\n\\n  O\\n  X\\n  XX\\n\\n# Legend:\\n#   O - Block "
                                   "pivot\\n#   X - Block piece\\n#\\n# "
                                   "Use # at the beginning of the line for comments.\\n#\\n# Pivot piece is "
                                   "used to express position of whole "
                                   "block.\\n#\\n";

const char kOnSlideBegin[] = "OnSlideBegin";
const char kOnSlideEnd[] = "OnSlideEnd";
const char kOnReset[] = "OnReset";
const char kOnSolved[] = "OnSolved";

// The bounds of a block pattern.
constexpr size_t kMaxBlockBytes = 4096;
constexpr size_t kMaxPieces = 256;

// Distance from the cell's centre, as a fraction of a cell, within which a drag may still choose
// its axis.
constexpr float kAxisLock = 0.3615f;
// One direction must lead the other by this factor to be chosen: 10 across and 7 down is
// horizontal, since 10 > 8.9, while 10 and 9 decide nothing.
constexpr float kAxisRatio = 1.2720196f;
constexpr int kDragRenderLayer = 7;

// The first number is a set of axes, 1 horizontal and 2 vertical, so 3 allows both and 0 none; the
// second is the goal, 0 for any state, 1 for empty, 2 for covered. So 'h' gives {1, 2}: horizontal
// moves only, to be covered. An unknown character leaves kind untouched.
bool KindOf(char c, SSliderCellKind& kind)
{
    switch (c) {
    case ' ':
        kind = {3, 0};
        return true;
    case '-':
        kind = {1, 0};
        return true;
    case '|':
        kind = {2, 0};
        return true;
    case 'X':
        kind = {0, 0};
        return true;
    case 'c':
        kind = {3, 2};
        return true;
    case 'h':
        kind = {1, 2};
        return true;
    case 'v':
        kind = {2, 2};
        return true;
    case 'C':
        kind = {3, 1};
        return true;
    case 'H':
        kind = {1, 1};
        return true;
    case 'V':
        kind = {2, 1};
        return true;
    default:
        return false;
    }
}

// The text's lines, not cut into fields.
bool ReadLines(const std::string& text, bool trim, size_t maxBytes, std::vector<std::string>& lines,
               std::string& error)
{
    SLayoutTextOptions options;
    // A newline cannot occur within a line, so each line comes back as one field, the one front()
    // takes below.
    options.fieldSeparator = '\n';
    options.trimFields = trim;
    options.maxBytes = maxBytes;
    std::vector<SLayoutLine> read;
    lines.clear();
    if (!ReadLayoutText(text, options, read, error))
        return false;
    for (SLayoutLine& line : read)
        lines.push_back(std::move(line.fields.front()));
    return true;
}

// Cells are upright rectangles of the board, so a block lies on them unrotated and unscaled; an
// angle or scale set elsewhere is overwritten at each placement.
void SetPlacement(CHierarchyObject2D& object, const vec2& position)
{
    object.SetPosition(position);
    object.SetRotation(0.0f);
    object.SetScale(vec2{1.0f, 1.0f});
}

} // namespace SliderMinigame

// Returns false with an error text for a layout it refuses, and the layout then stays empty,
// because the result is filled in only at the end. A text with nothing but blank and comment lines
// is accepted as a board without cells.
bool ReadSliderBoardLayout(const std::string& text, SSliderBoardLayout& layout, std::string& error)
{
    using namespace SliderMinigame;
    layout = SSliderBoardLayout{};
    std::vector<std::string> all;
    if (!ReadLines(text, true, 64 * 1024, all, error))
        return false;
    std::vector<std::string> lines;
    // Line numbers in the error texts count only the lines kept here, so comments above the board
    // do not shift them.
    for (std::string& line : all)
        if (!line.empty() && line.front() != '#')
            lines.push_back(std::move(line));
    if (lines.empty())
        return true;
    // The frame takes one cell on each side: the default board's 7 characters by 5 lines give 5
    // columns and 3 rows. The subtraction is done in signed numbers, since a single character
    // gives -1.
    const int columns = int(lines.front().size()) - 2, rows = int(lines.size()) - 2;
    if (columns > int(SSliderBoardLayout::kMaxSide) || rows > int(SSliderBoardLayout::kMaxSide)) {
        error = "the board is larger than " + std::to_string(SSliderBoardLayout::kMaxSide) + " cells a side";
        return false;
    }
    const int count = int(lines.size());
    // One loop checks the first and last lines by column and the ends of each line by row, so it
    // runs to the longer side. The last line's length is tested before its character is read, as
    // it may be shorter than the first.
    for (int i = 0; i < std::max(rows, columns) + 2; ++i) {
        if (i < columns + 2 && (lines.front()[size_t(i)] != 'X' || size_t(i) >= lines.back().size() ||
                                lines.back()[size_t(i)] != 'X')) {
            error = "the frame of 'X' is broken at column " + std::to_string(i + 1) +
                    " of the first or last line";
            return false;
        }
        if (i < count) {
            const std::string& line = lines[size_t(i)];
            if (int(line.size()) != columns + 2 || line.front() != 'X' || line.back() != 'X') {
                error = "board line " + std::to_string(i + 1) + " is not " + std::to_string(columns + 2) +
                        " characters framed by 'X'";
                return false;
            }
        }
    }
    std::vector<SSliderCellKind> cells;
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c) {
            SSliderCellKind kind;
            // The frame check has fixed every line at columns + 2 characters, so the shift by one
            // past the frame stays inside the text.
            const char ch = lines[size_t(r + 1)][size_t(c + 1)];
            if (!KindOf(ch, kind)) {
                error = "board line " + std::to_string(r + 2) + ", column " + std::to_string(c + 2) +
                        ": the character '" + std::string(1, ch) + "' is not in the legend";
                return false;
            }
            cells.push_back(kind);
        }
    // A lone 'X' passes the frame check with -1 columns and rows; the board then gets size 0.
    layout.columns = std::max(columns, 0);
    layout.rows = std::max(rows, 0);
    layout.cells = std::move(cells);
    return true;
}

// Gives the pieces as column and row offsets from the pivot 'O', which is itself the piece (0, 0).
// After a refusal the list is empty, so a half-read block does not reach the board.
bool ReadSliderBlockLayout(const std::string& text, std::vector<std::pair<int, int>>& pieces,
                           std::string& error)
{
    using namespace SliderMinigame;
    pieces.clear();
    std::vector<std::string> all;
    // The lines are not trimmed, because leading spaces carry the columns; trimmed rows would
    // slide against each other.
    if (!ReadLines(text, false, kMaxBlockBytes, all, error))
        return false;
    struct SKept {
        std::string line;
        size_t begin, end; // the span, end exclusive
    };
    std::vector<SKept> kept;
    int pivotColumn = -1, pivotRow = -1;
    for (std::string& line : all) {
        if (line.empty() || line.front() == '#' || line.find_first_not_of(' ') == std::string::npos)
            continue;
        // Only the span from the first to the last mark is checked, so spaces around it are free,
        // while a gap inside it, as in "X X", is refused below.
        const size_t begin = line.find_first_not_of(' '), end = line.find_last_not_of(' ') + 1;
        const size_t pivot = line.find('O');
        if (pivot != std::string::npos) {
            if (pivotRow >= 0) {
                error = "a second 'O' in pattern line " + std::to_string(kept.size() + 1);
                return false;
            }
            pivotColumn = int(pivot);
            // The row counts kept lines, so a blank or comment line between two rows of the
            // pattern leaves no gap in the block.
            pivotRow = int(kept.size());
        }
        kept.push_back({std::move(line), begin, end});
    }
    if (pivotRow < 0) {
        error = "the pattern has no pivot 'O'";
        return false;
    }
    for (size_t j = 0; j < kept.size(); ++j)
        for (size_t k = kept[j].begin; k < kept[j].end; ++k) {
            const char ch = kept[j].line[k];
            if (ch != 'X' && ch != 'O') {
                error = "pattern line " + std::to_string(j + 1) + ", column " + std::to_string(k + 1) +
                        ": the character '" + std::string(1, ch) + "' is not 'X' or 'O'";
                pieces.clear();
                return false;
            }
            // Tested before adding, so exactly kMaxPieces pieces are still accepted.
            if (pieces.size() == kMaxPieces) {
                error = "more than " + std::to_string(kMaxPieces) + " pieces";
                pieces.clear();
                return false;
            }
            // The default L has its pivot in column 2 of row 0, which gives (0, 0), (0, 1), (0, 2)
            // and (1, 2).
            pieces.emplace_back(int(k) - pivotColumn, int(j) - pivotRow);
        }
    return true;
}

// ---- CSliderBoard -------------------------------------------------------------------------------------

CSliderBoard::CSliderBoard() : m_BoardLayout(SliderMinigame::kDefaultBoardLayout) {}
CSliderBoard::~CSliderBoard() = default;

void CSliderBoard::FireNamed(const std::string& name)
{
    // Each name exists both as a trigger and as an action list, so both have to be fired; the
    // trigger's listeners come first.
    FireTrigger(name);
    FireEvent(name);
}

void CSliderBoard::PostLoad()
{
    CGameObject::PostLoad();
    RebuildBoard();
}

void CSliderBoard::LoadGfxResources()
{
    CGameObject::LoadGfxResources();
    m_debugShapes = CreateDebugShapes(GetSelfObject());
    RebuildBoard();
}

void CSliderBoard::OnPropertyChanged(const std::shared_ptr<CClassField>& field)
{
    CGameObject::OnPropertyChanged(field);
    if (!field)
        return;
    // A new size changes only the geometry and leaves blocks on their cells. A new text makes new
    // cells, so occupancy has to be built again.
    if (field->GetName() == "Width" || field->GetName() == "Height")
        RecomputeLayout();
    else if (field->GetName() == "Board Layout")
        RebuildBoard();
}

void CSliderBoard::DetachAll()
{
    // The dragged block is held by a strong reference, which would otherwise keep it alive after
    // the board is detached.
    m_blocks.clear();
    m_dragged.reset();
    CGameObject::DetachAll();
}

void CSliderBoard::RebuildBoard()
{
    SSliderBoardLayout layout;
    std::string error;
    if (!ReadSliderBoardLayout(m_BoardLayout, layout, error)) {
        TOVIK_LOG(this, LOG_ERROR, "CSliderBoard::RebuildBoard", "'%s': \"Board Layout\" refused: %s",
                  GetName().c_str(), error.c_str());
        // A refused text leaves a board without cells: GetCell then finds nothing, so no block can
        // be picked up or counted as solved.
        m_rows = m_columns = 0;
        m_cells.clear();
        m_slideBegun = false;
        return;
    }
    m_rows = layout.rows;
    m_columns = layout.columns;
    m_cells.clear();
    for (int r = 0; r < m_rows; ++r)
        for (int c = 0; c < m_columns; ++c) {
            auto cell = std::make_shared<Cell>();
            cell->column = c;
            cell->row = r;
            // Cells lie row after row, the order GetCell relies on when it computes an index.
            cell->axes = layout.cells[size_t(r * m_columns + c)].axes;
            cell->goal = layout.cells[size_t(r * m_columns + c)].goal;
            // Needed although RecomputeLayout follows, since that rewrites the centres only when
            // the cell size or origin has changed.
            cell->centre = CentreOf(c, r);
            m_cells.push_back(std::move(cell));
        }
    // Occupancy is restored on the new cells first; RecomputeLayout then places the blocks again
    // with the final cell size.
    ResetBlocks();
    RecomputeLayout();
}

// With the origin at 0 and cells 100 wide, column 2 has its centre at 250. Cells off the board
// work too: column -1 gives -50.
vec2 CSliderBoard::CentreOf(int column, int row) const
{
    return {m_origin.x + (float(column) + 0.5f) * m_cellSize.x,
            m_origin.y + (float(row) + 0.5f) * m_cellSize.y};
}

void CSliderBoard::RecomputeLayout()
{
    const float w = GetWidth(), h = GetHeight();
    vec2 size{0.0f, 0.0f};
    // Without rows, columns or a positive size the cell size stays 0, which PointToGrid takes as
    // having no cells. A width of 500 over 5 columns gives 100.
    if (m_rows > 0 && m_columns > 0 && w > 0.0f && h > 0.0f)
        size = {w / float(m_columns), h / float(m_rows)};
    if (m_origin.x != 0.0f || m_origin.y != 0.0f || size.x != m_cellSize.x || size.y != m_cellSize.y) {
        m_origin = {0.0f, 0.0f};
        m_cellSize = size;
        for (const std::shared_ptr<Cell>& cell : m_cells)
            cell->centre = CentreOf(cell->column, cell->row);
    }
    // Runs even when the cell size is unchanged, because the blocks' own shapes may have changed.
    LayoutBlocks();
}

std::vector<std::shared_ptr<CSliderBlock>> CSliderBoard::LiveBlocks() const
{
    // Blocks that no longer exist are passed over. The strong references returned keep the others
    // alive while the caller walks them.
    std::vector<std::shared_ptr<CSliderBlock>> live;
    for (const std::weak_ptr<CSliderBlock>& entry : m_blocks)
        if (std::shared_ptr<CSliderBlock> block = entry.lock())
            live.push_back(std::move(block));
    return live;
}

void CSliderBoard::PlaceBlock(CSliderBlock& block, const vec2& position)
{
    // Drags and the solution test read this copy, so a block moved without going through here
    // would be tested where it no longer is.
    block.m_cachedPosition = position;
    SliderMinigame::SetPlacement(block, position);
}

void CSliderBoard::LayoutBlocks()
{
    for (const std::shared_ptr<CSliderBlock>& block : LiveBlocks()) {
        // The bounds start at the pivot's own cell. The default L spans columns 0 to 1 and rows 0
        // to 2, so with cells of 100 it becomes 200 by 300.
        int minX = 0, minY = 0, maxX = 0, maxY = 0;
        for (const auto& [dx, dy] : block->GetPieces()) {
            minX = std::min(minX, dx);
            minY = std::min(minY, dy);
            maxX = std::max(maxX, dx);
            maxY = std::max(maxY, dy);
        }
        block->SetWidth(float(maxX - minX + 1) * m_cellSize.x);
        block->SetHeight(float(maxY - minY + 1) * m_cellSize.y);
        block->SetPivot(vec2{m_cellSize.x * 0.5f, m_cellSize.y * 0.5f});
        PlaceBlock(*block, CentreOf(block->m_gridPosition.first, block->m_gridPosition.second));
    }
}

// Rebuilds occupancy from nothing: it empties the cells, puts each block on its starting cell and
// marks what its pieces cover. Registration, removal and changed properties all come through here,
// so each of them moves all blocks of the board, not just one.
void CSliderBoard::ResetBlocks()
{
    for (const std::shared_ptr<Cell>& cell : m_cells)
        cell->occupant.reset();
    for (const std::shared_ptr<CSliderBlock>& block : LiveBlocks()) {
        // A cell saved by a finished slide wins over the authored one; a caller that wants the
        // authored start must clear m_CellSaved first, as Reset does.
        block->m_gridPosition = block->m_CellSaved ? std::make_pair(block->m_SavedX, block->m_SavedY)
                                                   : std::make_pair(block->m_InitialX, block->m_InitialY);
        const auto [x, y] = block->m_gridPosition;
        PlaceBlock(*block, CentreOf(x, y));
        // Pieces that fall off the board mark nothing. Where two blocks overlap, the one
        // registered later holds the cell.
        for (const auto& [dx, dy] : block->GetPieces())
            if (std::shared_ptr<Cell> cell = GetCell(x + dx, y + dy))
                cell->occupant = block;
    }
    LayoutBlocks();
    // Lets dragging resume and a later CheckSolved announce a solution again.
    m_solved = false;
}

bool CSliderBoard::HoldsSavedCells() const
{
    for (const std::shared_ptr<CSliderBlock>& block : LiveBlocks())
        if (block->m_CellSaved)
            return true;
    return false;
}

void CSliderBoard::AddBlock(const std::shared_ptr<CSliderBlock>& block)
{
    if (!block)
        return;
    m_blocks.push_back(block);
    ResetBlocks();
}

void CSliderBoard::RemoveBlock(const std::shared_ptr<CSliderBlock>& block)
{
    if (!block)
        return;
    // Takes out all entries of the block, since PostLoad and LoadGfxResources each register it and
    // it may be listed twice.
    std::erase_if(m_blocks,
                  [&block](const std::weak_ptr<CSliderBlock>& entry) { return entry.lock() == block; });
    ResetBlocks();
}

std::shared_ptr<CSliderBoard::Cell> CSliderBoard::GetCell(int column, int row) const
{
    // Off the board there is no cell, and callers use the null as the edge that stops a slide.
    if (column < 0 || row < 0 || column >= m_columns || row >= m_rows)
        return nullptr;
    // On a board of 5 columns, column 2 of row 1 is entry 7.
    const size_t index = size_t(column) + size_t(row) * size_t(m_columns);
    return index < m_cells.size() ? m_cells[index] : nullptr;
}

std::pair<int, int> CSliderBoard::PointToGrid(const vec2& point) const
{
    // A board without a cell size has no cell: no point maps to one (and no quotient is made of it).
    return PointToGridCell(point, m_origin, m_cellSize);
}

std::shared_ptr<CSliderBoard::Cell> CSliderBoard::GetCellAtPoint(const vec2& point) const
{
    const auto [column, row] = PointToGrid(point);
    return GetCell(column, row);
}

std::shared_ptr<CSliderBlock> CSliderBoard::GetBlockAtPoint(const vec2& point) const
{
    std::shared_ptr<Cell> cell = GetCellAtPoint(point);
    return cell ? cell->occupant.lock() : nullptr;
}

void CSliderBoard::CheckSolved()
{
    const std::vector<std::shared_ptr<CSliderBlock>> blocks = LiveBlocks();
    if (m_blocks.empty() || m_cells.empty())
        return;
    bool solved = true;
    for (const std::shared_ptr<Cell>& cell : m_cells) {
        // The weak reference expires with its block, so a destroyed block no longer covers its
        // cells.
        const bool covered = !cell->occupant.expired();
        if ((cell->goal == 2 && !covered) || (cell->goal == 1 && covered)) {
            solved = false;
            break;
        }
    }
    for (size_t i = 0; solved && i < blocks.size(); ++i) {
        const CSliderBlock& block = *blocks[i];
        // A target off the board, such as the -1 that stands for none, puts no demand on the
        // block.
        if (!GetCell(block.m_TargetX, block.m_TargetY))
            continue;
        solved = PointToGrid(block.m_cachedPosition) == std::make_pair(block.m_TargetX, block.m_TargetY);
    }
    // Fires only on the step from unsolved to solved. The flag is set first, so a handler that
    // causes another test does not fire it again.
    if (!m_solved && solved) {
        m_solved = true;
        FireNamed(SliderMinigame::kOnSolved);
        // Returns at once, because a handler may have reset the board; the assignment below would
        // mark it solved again.
        return;
    }
    m_solved = solved;
}

void CSliderBoard::Skip()
{
    // Locking stops further drags but moves no block, so "OnSolved" fires only if the goals are
    // already met.
    m_locked = true;
    CheckSolved();
}

void CSliderBoard::Reset()
{
    m_locked = m_solved = false;
    // The saved cells must be dropped before ResetBlocks, which would otherwise put the blocks
    // back where the last slides ended.
    for (const std::shared_ptr<CSliderBlock>& block : LiveBlocks())
        block->m_CellSaved = false;
    ResetBlocks();
    FireNamed(SliderMinigame::kOnReset);
}

// ---- slides -------------------------------------------------------------------------------------------

void CSliderBoard::GetExpectedGestures(std::set<int>& gestures)
{
    gestures.insert(GESTURE_DRAG);
}

// Tells which single steps one piece can take from its cell. A step needs the axis allowed in both
// cells: from '-' to a space works sideways, from '-' to '|' does not.
int CSliderBoard::GetMoveMask(int column, int row, const CSliderBlock& block) const
{
    std::shared_ptr<Cell> cell = GetCell(column, row);
    if (!cell)
        return 0;
    auto open = [this, &block](int c, int r, int axis) {
        std::shared_ptr<Cell> next = GetCell(c, r);
        if (!next || !(next->axes & axis))
            return false;
        std::shared_ptr<CSliderBlock> occupant = next->occupant.lock();
        // The block's own cells count as free, since its pieces move together and one steps into
        // the place another leaves.
        return !occupant || occupant.get() == &block;
    };
    int mask = 0;
    if (cell->axes & 1) {
        mask |= open(column - 1, row, 1) ? kLeft : 0;
        mask |= open(column + 1, row, 1) ? kRight : 0;
    }
    if (cell->axes & 2) {
        mask |= open(column, row - 1, 2) ? kUp : 0;
        mask |= open(column, row + 1, 2) ? kDown : 0;
    }
    // The block's type uses the same two bits as the cells, so type 1 slides only sideways and
    // type 0 not at all.
    if (!(block.m_BlockType & 1))
        mask &= ~(kLeft | kRight);
    if (!(block.m_BlockType & 2))
        mask &= ~(kUp | kDown);
    return mask;
}

// Finds how far the block can slide each way from its present cell and returns the ends as the
// smallest and largest pivot positions.
int CSliderBoard::ComputeSlideRange(const CSliderBlock& block, vec2& smallest, vec2& largest) const
{
    // Starts from the placed position, because m_gridPosition is not updated until the drag ends.
    const auto [gx, gy] = PointToGrid(block.m_cachedPosition);
    struct SDirection {
        int bit, dx, dy;
    };
    static const SDirection kDirections[4] = {{kLeft, -1, 0}, {kRight, 1, 0}, {kUp, 0, -1}, {kDown, 0, 1}};
    int reach[4] = {0, 0, 0, 0};
    int mask = 0;
    for (int d = 0; d < 4; ++d) {
        const SDirection& direction = kDirections[d];
        int least = INT_MAX;
        bool any = false;
        for (const auto& [px, py] : block.GetPieces()) {
            int steps = 0;
            int c = gx + px, r = gy + py;
            // A piece off the board gets no steps and so pins the whole block. On the board the
            // walk ends at the edge at the latest, where GetMoveMask gives 0.
            if (GetCell(c, r))
                while (GetMoveMask(c, r, block) & direction.bit) {
                    ++steps;
                    c += direction.dx;
                    r += direction.dy;
                }
            // The block goes only as far as its most hindered piece: with 3 and 1 free steps it
            // can move 1.
            least = std::min(least, steps);
            any = any || steps > 0;
        }
        reach[d] = least == INT_MAX ? 0 : least;
        // The bit is set if any one piece can step, often just into its own block's cell, so the
        // mask only helps to choose an axis; the reach is what stops a blocked block.
        if (any)
            mask |= direction.bit;
    }
    // From column 3 with 2 free steps left and none right, x runs from the centre of column 1 to
    // that of column 3.
    smallest = CentreOf(gx - reach[0], gy - reach[2]);
    largest = CentreOf(gx + reach[1], gy + reach[3]);
    return mask;
}

vec2 CSliderBoard::DragPoint(const SDragGestureEventInfo& info)
{
    return WorldToLocal(info.position, true);
}

void CSliderBoard::DragStart(SDragGestureEventInfo* info)
{
    if (info)
        info->renderLayer = SliderMinigame::kDragRenderLayer;
    m_dragged.reset();
    // With m_dragged left empty, DragUpdate and DragEnd do nothing for the rest of this gesture.
    if (!info || m_locked || m_solved)
        return;
    const vec2 p = DragPoint(*info);
    m_dragged = GetBlockAtPoint(p);
    m_dragAxis = 0;
    // Keeps the block from jumping to the pointer: gripped at 130 with its pivot at 100, the
    // offset is 30, and a pointer at 190 asks for a move of 60.
    m_grabOffset = m_dragged ? vec2{p.x - m_dragged->m_cachedPosition.x, p.y - m_dragged->m_cachedPosition.y}
                             : vec2{0.0f, 0.0f};
    m_slideBegun = false;
}

void CSliderBoard::DragUpdate(SDragGestureEventInfo* info)
{
    if (!info || !m_dragged)
        return;
    CSliderBlock& block = *m_dragged;
    const std::shared_ptr<Cell> c0 = GetCellAtPoint(block.m_cachedPosition);
    if (!c0) {
        // The pivot stands on no cell: the block stays where it is, and the drag ends without events.
        m_dragged.reset();
        return;
    }
    const vec2 p = DragPoint(*info);
    const vec2 v = WorldVectorToLocal(info->offset);
    vec2 smallest, largest;
    const int mask = ComputeSlideRange(block, smallest, largest);
    float dx = p.x - block.m_cachedPosition.x - m_grabOffset.x;
    float dy = p.y - block.m_cachedPosition.y - m_grabOffset.y;
    // The distance from the centre in cells. Dividing is possible because c0 was found, and a
    // board with a cell size of 0 has no cell at any point.
    const float fx = (block.m_cachedPosition.x - c0->centre.x) / m_cellSize.x;
    const float fy = (block.m_cachedPosition.y - c0->centre.y) / m_cellSize.y;
    int axis = 0;
    // The axis is chosen near a cell's centre and only while the pointer moves, so a drag held
    // still does not settle it.
    if (m_dragAxis == 0 && std::sqrt(fx * fx + fy * fy) < SliderMinigame::kAxisLock &&
        std::sqrt(v.x * v.x + v.y * v.y) > 0.0f) {
        if (std::fabs(dx) > SliderMinigame::kAxisRatio * std::fabs(dy))
            axis = mask & (kLeft | kRight);
        else if (std::fabs(dy) > SliderMinigame::kAxisRatio * std::fabs(dx))
            axis = mask & (kUp | kDown);
    } else {
        // A chosen axis holds until the drag ends and movement across it is dropped; a drag with
        // no axis yet does not move the block here.
        axis = m_dragAxis;
        if (axis & (kLeft | kRight))
            dy = 0.0f;
        else if (axis & (kUp | kDown))
            dx = 0.0f;
        else
            dx = dy = 0.0f;
    }
    vec2 n{block.m_cachedPosition.x + dx, block.m_cachedPosition.y + dy};
    // The clamp is what keeps blocks from passing through each other. In cells 100 wide, a block
    // in column 1 with one free cell to its right stays between 150 and 250.
    n.x = std::max(std::min(n.x, largest.x), smallest.x);
    n.y = std::max(std::min(n.y, largest.y), smallest.y);
    // Puts the block back on the centre line of its row or column, removing any small offset
    // across the slide.
    if (axis & (kLeft | kRight))
        n.y = c0->centre.y;
    else if (axis & (kUp | kDown))
        n.x = c0->centre.x;
    const std::shared_ptr<Cell> c1 = GetCellAtPoint(n);
    // Occupancy moves when the pivot crosses into another cell, so other tests during the drag see
    // the block where it is shown.
    if (c1 && c1 != c0) {
        // All old cells are cleared before the new ones are marked. The two footprints can
        // overlap, and a single loop would wipe marks it had just set.
        for (const auto& [px, py] : block.GetPieces())
            if (std::shared_ptr<Cell> cell = GetCell(c0->column + px, c0->row + py))
                cell->occupant.reset();
        for (const auto& [px, py] : block.GetPieces())
            if (std::shared_ptr<Cell> cell = GetCell(c1->column + px, c1->row + py))
                cell->occupant = m_dragged;
    }
    PlaceBlock(block, n);
    m_dragAxis = axis;
    if (!m_slideBegun) {
        // The extra reference keeps the block usable for its own events even if a handler on the
        // board ends the drag.
        std::shared_ptr<CSliderBlock> held = m_dragged;
        FireNamed(SliderMinigame::kOnSlideBegin);
        held->FireTrigger(SliderMinigame::kOnSlideBegin);
        held->FireEvent(SliderMinigame::kOnSlideBegin);
        m_slideBegun = true;
    }
}

void CSliderBoard::DragEnd(SDragGestureEventInfo*)
{
    if (!m_dragged)
        return;
    // Taken out of m_dragged before the events, so handlers find the drag already over.
    std::shared_ptr<CSliderBlock> block = std::move(m_dragged);
    m_dragged.reset();
    const std::shared_ptr<Cell> cell = GetCellAtPoint(block->m_cachedPosition);
    if (!cell)
        return; // the pivot stands on no cell: nothing to snap to, no events
    // Snaps to the cell holding the pivot, whose occupancy DragUpdate has already recorded.
    PlaceBlock(*block, cell->centre);
    block->m_gridPosition = {cell->column, cell->row};
    // Kept in bound fields, so a save taken now brings the block back to this cell through
    // ResetBlocks.
    block->m_CellSaved = true;
    block->m_SavedX = cell->column;
    block->m_SavedY = cell->row;
    m_slideBegun = false;
    block->FireTrigger(SliderMinigame::kOnSlideEnd);
    block->FireEvent(SliderMinigame::kOnSlideEnd);
    FireNamed(SliderMinigame::kOnSlideEnd);
    // Comes last, so "OnSolved" follows the slide's end events, and the targets are compared with
    // the snapped position.
    CheckSolved();
}

// ---- CSliderBlock -------------------------------------------------------------------------------------

CSliderBlock::CSliderBlock() : m_BlockLayout(SliderMinigame::kDefaultBlockLayout) {}
CSliderBlock::~CSliderBlock() = default;

void CSliderBlock::ReadPattern()
{
    std::string error;
    // After a refusal m_pieces is empty: the block stays registered but covers no cell and cannot
    // be gripped.
    if (!ReadSliderBlockLayout(m_BlockLayout, m_pieces, error))
        TOVIK_LOG(this, LOG_ERROR, "CSliderBlock::ReadPattern", "'%s': \"Block Layout\" refused: %s",
                  GetName().c_str(), error.c_str());
}

void CSliderBlock::PostLoad()
{
    CGameObject::PostLoad();
    constexpr int64_t side = int64_t(SSliderBoardLayout::kMaxSide);
    // Negative cells stay allowed, since a pivot may be authored off the board.
    KeepSavedStateInRange(*this, "CSliderBlock::PostLoad",
                          {{"Saved grid position (X)", &m_SavedX, -side, side},
                           {"Saved grid position (Y)", &m_SavedY, -side, side}});
    m_loaded = true;
    ReadPattern();
    RegisterWithBoard();
}

void CSliderBlock::LoadGfxResources()
{
    CGameObject::LoadGfxResources();
    m_loaded = true;
    ReadPattern();
    RegisterWithBoard();
}

void CSliderBlock::SetParent(const HierarchyObjectPtr& parent)
{
    // The old board must be left before the parent changes, because FindBoard searches the present
    // ancestors and would afterwards find the new one. Before loading there is no pattern to
    // register.
    if (m_loaded)
        UnregisterFromBoard();
    CGameObject::SetParent(parent);
    if (m_loaded)
        RegisterWithBoard();
}

void CSliderBlock::OnParentChanged(const HierarchyObjectPtr& moved, int distance)
{
    UnregisterFromBoard();
    CGameObject::OnParentChanged(moved, distance);
    RegisterWithBoard();
}

void CSliderBlock::DetachAll()
{
    // Must precede the base call, while the board can still be found through the ancestors.
    UnregisterFromBoard();
    CGameObject::DetachAll();
}

void CSliderBlock::OnPropertyChanged(const std::shared_ptr<CClassField>& field)
{
    CGameObject::OnPropertyChanged(field);
    if (!field)
        return;
    // These names must match the ones bound for the class; a renamed field would silently stop
    // updating the board.
    const std::string& name = field->GetName();
    if (name == "Block Layout") {
        ApplyLayout();
        ReplaceOnBoard();
    } else if (name == "Initial grid position (X)" || name == "Initial grid position (Y)" ||
               name == "Target grid position (X)" || name == "Target grid position (Y)" ||
               name == "Block Type") {
        // A new initial cell is where the block stands now, whatever cell a save held.
        if (name == "Initial grid position (X)" || name == "Initial grid position (Y)")
            m_CellSaved = false;
        ReplaceOnBoard();
    }
}

void CSliderBlock::ApplyLayout()
{
    ReadPattern();
    ReplaceOnBoard();
}

std::shared_ptr<CSliderBoard> CSliderBlock::FindBoard() const
{
    return FindAncestorOfClass<CSliderBoard>(*this);
}

void CSliderBlock::RegisterWithBoard()
{
    if (std::shared_ptr<CSliderBoard> board = FindBoard())
        board->AddBlock(CastByClassDescriptor<CSliderBlock>(GetSelf()));
}

void CSliderBlock::UnregisterFromBoard()
{
    if (std::shared_ptr<CSliderBoard> board = FindBoard())
        board->RemoveBlock(CastByClassDescriptor<CSliderBlock>(GetSelf()));
}

void CSliderBlock::ReplaceOnBoard()
{
    // Resets every block of the board, since a changed shape or cell may affect cells that others
    // hold.
    if (std::shared_ptr<CSliderBoard> board = FindBoard())
        board->ResetBlocks();
}

// ---- CSliderMinigame ----------------------------------------------------------------------------------

CSliderMinigame::CSliderMinigame() = default;
CSliderMinigame::~CSliderMinigame() = default;

void CSliderMinigame::DetachAll()
{
    m_board.reset();
    CBaseMinigame::DetachAll();
}

void CSliderMinigame::InitGame()
{
    m_board.reset();
    std::vector<std::weak_ptr<CSliderBoard>> boards;
    CollectInSubtreeOfClass(GetSelfObject(), boards);
    if (boards.empty())
        return;
    // The first board found below the minigame is the one it drives; further ones are not touched
    // by a restart or skip.
    m_board = boards.front().lock();
    // Hidden only at the first initialization, so a later load does not hide a game already shown.
    if (GetFirstTimeInitialized() && m_CreateHidden)
        Hide();
    // A game saved while it ran after a slide comes back as the player left it (its board's build put the
    // blocks on their saved cells); one saved before any slide starts its board again.
    if (IsActive() && !m_board->HoldsSavedCells())
        RestartBoard();
}

void CSliderMinigame::OnGameStarted()
{
    RestartBoard();
}

void CSliderMinigame::RestartBoard()
{
    if (m_ShowWhileStarting)
        MakeVisible();
    ResetBoard();
}

void CSliderMinigame::ResetBoard()
{
    if (m_board)
        m_board->Reset();
}

void CSliderMinigame::Reset()
{
    ResetBoard();
}

void CSliderMinigame::LockAndTestBoard()
{
    if (!m_board)
        return;
    // Locked before the test, so no new drag can start once the game is ending. A second call
    // changes nothing more, as m_solved keeps "OnSolved" from firing twice.
    m_board->SetLocked(true);
    m_board->CheckSolved();
}

void CSliderMinigame::SolveOnSkip()
{
    LockAndTestBoard();
    CBaseMinigame::SolveOnSkip();
}

void CSliderMinigame::FinishGame()
{
    // Leaves before the lock and the hiding, so a call on a game that is idle or already finished
    // has no effect.
    if (!IsActive() || IsFinished())
        return;
    // Comes before the base class finishes the game, so handlers of "OnSolved" run while it is
    // still active.
    LockAndTestBoard();
    if (m_HideWhileFinishing)
        Hide();
    CBaseMinigame::FinishGame();
}

// ---- bindings -----------------------------------------------------------------------------------------

TOVIK_IMPLEMENT_CLASS(CSliderBoard, 0)
{
    bind.Field("Board Layout", &CSliderBoard::m_BoardLayout).Description("Layout of the board.");
    bind.Group("Events");
    for (const char* name : {SliderMinigame::kOnSlideBegin, SliderMinigame::kOnSlideEnd,
                             SliderMinigame::kOnReset, SliderMinigame::kOnSolved})
        ActionList(bind, name);
    bind.Group(std::string());
    // The same names are bound again as triggers, because FireNamed fires each of them in both
    // forms.
    for (const char* name : {SliderMinigame::kOnSlideBegin, SliderMinigame::kOnSlideEnd,
                             SliderMinigame::kOnReset, SliderMinigame::kOnSolved})
        bind.Event(MakeTriggerDef<void()>(name));
    bind.Function(MakeFunctionDef("Skip", &CSliderBoard::Skip));
    bind.Function(MakeFunctionDef("Reset", &CSliderBoard::Reset));
}

TOVIK_IMPLEMENT_CLASS(CSliderBlock, 0)
{
    bind.Field("Block Layout", &CSliderBlock::m_BlockLayout).Description("Layout of the block.");
    bind.Field("Initial grid position (X)", &CSliderBlock::m_InitialX)
        .Description("Initial X position on the grid.");
    bind.Field("Initial grid position (Y)", &CSliderBlock::m_InitialY)
        .Description("Initial Y position on the grid.");
    bind.Field("Target grid position (X)", &CSliderBlock::m_TargetX)
        .Description("Target X position on the grid. Leave -1 if block does not have target position.");
    bind.Field("Target grid position (Y)", &CSliderBlock::m_TargetY)
        .Description("Target Y position on the grid. Leave -1 if block does not have target position.");
    bind.Field("Block Type", &CSliderBlock::m_BlockType).Description("Type of the block.");
    // The flag and the two cells are saved together; without the flag, ResetBlocks ignores the
    // cells and uses the initial position.
    bind.Field("Grid position saved", &CSliderBlock::m_CellSaved, FIELD_EDITOR_1);
    bind.Field("Saved grid position (X)", &CSliderBlock::m_SavedX, FIELD_EDITOR_1);
    bind.Field("Saved grid position (Y)", &CSliderBlock::m_SavedY, FIELD_EDITOR_1);
    bind.Group("Events");
    for (const char* name : {SliderMinigame::kOnSlideBegin, SliderMinigame::kOnSlideEnd})
        ActionList(bind, name);
    bind.Group(std::string());
    for (const char* name : {SliderMinigame::kOnSlideBegin, SliderMinigame::kOnSlideEnd})
        bind.Event(MakeTriggerDef<void()>(name));
}

TOVIK_IMPLEMENT_CLASS(CSliderMinigame, 0)
{
    bind.Field("Create hidden", &CSliderMinigame::m_CreateHidden)
        .Description("Set if game by default should be hidden.");
    bind.Field("Show while starting", &CSliderMinigame::m_ShowWhileStarting)
        .Description("Set to show game while staring.");
    bind.Field("Hide while finishing", &CSliderMinigame::m_HideWhileFinishing)
        .Description("Set to hide gama after finishing.");
}

} // namespace Tovik
