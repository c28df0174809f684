// The mine slider minigame: the board built from the map's rows and columns, the move flags, the drag of a
// piece with the pieces of its line following, the snap at the end of the drag, the win test, and the
// binding block.
#include "title/mine_slider_minigame.h"

#include "core/string_utils.h"
#include "hierarchy/field_warnings.h"
#include "input/gesture_records.h"
#include "minigames/framework/board_helpers.h"
#include "reflection/class_binder.h"
#include "widgets/label_variants.h"

#include <cmath>

namespace Tovik {

namespace mine_slider {

using Piece = CMineSliderMinigameElement;
using Cell = CMineSliderMinigameOthers;

// One way along the board: the step in rows and columns, and the wall a cell has on that side.
struct SWay {
    // A step down raises the row by one, a step to the right the column. The pointer to member
    // lets one scan serve all four ways, each reading its own wall.
    int rowStep;
    int columnStep;
    bool Cell::*wall;
};

constexpr SWay kRight{0, 1, &Cell::m_isRightBlocked};
constexpr SWay kLeft{0, -1, &Cell::m_isLeftBlocked};
constexpr SWay kTop{-1, 0, &Cell::m_isTopBlocked};
constexpr SWay kBottom{1, 0, &Cell::m_isBotBlocked};

// Scans from the piece's own cell, which the piece itself takes, so the wall of that cell is
// tested too. For a piece at (1, 1) going right, with (1, 2) taken and (1, 3) a free cell, the
// answer is true unless (1, 1) or (1, 2) has a right wall.
bool CanMove(const CMineSliderMinigame& game, int row, int column, const SWay& way)
{
    for (;; row += way.rowStep, column += way.columnStep) {
        if (row < 0 || column < 0 || row >= CMineSliderMinigame::kRows ||
            column >= CMineSliderMinigame::kColumns)
            return false; // the run reaches the edge
        std::shared_ptr<Cell> cell = game.CellAt(row, column);
        if (!cell)
            return false; // a cell the map left out takes no piece
        const bool taken = game.IsTaken(row, column);
        // Tested before the wall: a free cell ends the run, and its own wall on the far side does
        // not stop a piece from entering it.
        if (!taken)
            return true;
        if ((*cell).*way.wall)
            return false;
    }
}

} // namespace mine_slider

// ---- CMineSliderMinigameElement -----------------------------------------------------------------------

CMineSliderMinigameElement::CMineSliderMinigameElement()
    : CTitlePanel(EGestures::TapAndDrag, kTitleCursorHand)
{
}
CMineSliderMinigameElement::~CMineSliderMinigameElement() = default;

void CMineSliderMinigameElement::UpdateMoveFlags()
{
    std::shared_ptr<CMineSliderMinigame> owner = Owner<CMineSliderMinigame>();
    if (!owner)
        return;
    // m_currentX is the row and m_currentY the column. The flags are a snapshot of the board:
    // after a piece changes its cell they must be worked out again for all the pieces, since one
    // move can open or close the way for others.
    m_canMoveRight = mine_slider::CanMove(*owner, m_currentX, m_currentY, mine_slider::kRight);
    m_canMoveLeft = mine_slider::CanMove(*owner, m_currentX, m_currentY, mine_slider::kLeft);
    m_canMoveTop = mine_slider::CanMove(*owner, m_currentX, m_currentY, mine_slider::kTop);
    m_canMoveBottom = mine_slider::CanMove(*owner, m_currentX, m_currentY, mine_slider::kBottom);
}

// Takes the present place as both the drag's start and the correct location. The board must be
// built before this call, as the flags are read from its cells.
void CMineSliderMinigameElement::PrepareForPlay()
{
    m_dragStart = GetPosition();
    m_CorrectLocation = GetPosition();
    m_axis = kAxisNone;
    UpdateMoveFlags();
}

void CMineSliderMinigameElement::DragStart(SDragGestureEventInfo*)
{
    std::shared_ptr<CMineSliderMinigame> owner = Owner<CMineSliderMinigame>();
    if (!owner)
        return;
    // The start of every piece is recorded, not only this one's: which pieces follow is known only
    // once the drag has an axis, and the followers are placed relative to these starts.
    for (const std::shared_ptr<CMineSliderMinigameElement>& piece : owner->GetPieces())
        piece->m_dragStart = piece->GetPosition();
    m_axis = kAxisNone;
    m_dragging = true;
    owner->PlayNamedSound(*owner, owner->m_DragStartSound);
}

void CMineSliderMinigameElement::DragUpdate(SDragGestureEventInfo* info)
{
    std::shared_ptr<CMineSliderMinigame> owner = Owner<CMineSliderMinigame>();
    if (!owner || !m_dragging)
        return;
    CWidget::DragUpdate(info);
    const vec2 s = m_dragStart;
    const vec2 p = GetPosition();
    const float dx = std::fabs(p.x - s.x);
    const float dy = std::fabs(p.y - s.y);
    std::vector<std::shared_ptr<CMineSliderMinigameElement>>& chain = owner->Chain();
    // The first update with unequal offsets fixes the axis for the rest of the drag: 5 across and
    // 2 down choose the row. Equal offsets choose nothing yet, and a release at that point snaps
    // the piece back to its cell.
    if (m_axis == kAxisNone && dx != dy) {
        m_axis = dx > dy ? kAxisRow : kAxisColumn;
        // The chain takes the whole line, whether the pieces touch or not and whether they can
        // move or not; their flags decide later which of them follow.
        chain.clear();
        for (const std::shared_ptr<CMineSliderMinigameElement>& piece : owner->GetPieces())
            if (piece.get() != this &&
                (m_axis == kAxisRow ? piece->m_currentX == m_currentX : piece->m_currentY == m_currentY))
                chain.push_back(piece);
    }
    if (m_axis != kAxisNone) {
        const bool row = m_axis == kAxisRow;
        // Along the axis: a is the coordinate that moves, b the one that stays.
        const float pa = row ? p.x : p.y;
        const float sa = row ? s.x : s.y;
        const bool canForward = row ? m_canMoveRight : m_canMoveBottom;
        const bool canBack = row ? m_canMoveLeft : m_canMoveTop;
        auto at = [&](float a) { return row ? vec2{a, s.y} : vec2{s.x, a}; };
        auto neighbour = [&](int step) {
            return row ? owner->CellAt(m_currentX, m_currentY + step)
                       : owner->CellAt(m_currentX + step, m_currentY);
        };
        // The start is the fallback: a blocked way, or no offset along the axis, leaves the piece
        // there. Otherwise it follows the drag as far as the neighbouring cell: with the start at
        // 100 and the next cell at 180, a drag to 150 gives 150 and one to 200 gives 180.
        vec2 placed = s;
        if (pa > sa && canForward) {
            if (std::shared_ptr<CMineSliderMinigameOthers> next = neighbour(1)) {
                const float na = row ? next->GetPosition().x : next->GetPosition().y;
                placed = na > pa ? at(pa) : next->GetPosition();
            }
        } else if (pa < sa && canBack) {
            if (std::shared_ptr<CMineSliderMinigameOthers> next = neighbour(-1)) {
                const float na = row ? next->GetPosition().x : next->GetPosition().y;
                placed = pa <= na ? next->GetPosition() : at(pa);
            }
        }
        SetPosition(placed);
        const float ea = row ? placed.x : placed.y;
        // Followers travel the same distance as this piece, each from its own start, so the gaps
        // between those that move stay as they were. The distance comes from the limited place,
        // not from the raw drag, so no follower is sent farther than this piece went.
        const float d = std::fabs(ea - sa);
        for (const std::shared_ptr<CMineSliderMinigameElement>& piece : chain) {
            const float ca = row ? piece->m_dragStart.x : piece->m_dragStart.y;
            if (ea == sa)
                piece->BackToDragStart();
            else if (ea < sa && (row ? piece->m_canMoveLeft : piece->m_canMoveTop))
                piece->SetPosition(at(ca - d));
            else if (ea > sa && (row ? piece->m_canMoveRight : piece->m_canMoveBottom))
                piece->SetPosition(at(ca + d));
        }
    }
    owner->ShowCanMoveLeft(m_canMoveLeft);
}

void CMineSliderMinigameElement::DragEnd(SDragGestureEventInfo*)
{
    std::shared_ptr<CMineSliderMinigame> owner = Owner<CMineSliderMinigame>();
    if (!owner || !m_dragging)
        return;
    m_dragging = false;
    const vec2 s = m_dragStart;
    const vec2 p = GetPosition();
    std::vector<std::shared_ptr<CMineSliderMinigameElement>>& chain = owner->Chain();
    if (m_axis != kAxisNone) {
        const bool row = m_axis == kAxisRow;
        // The index along the axis: the column in a row drag, the row in a column drag. It is
        // compared with the edges below, so that no cell beyond the board is looked up.
        const int line = row ? m_currentY : m_currentX;
        const int last = row ? CMineSliderMinigame::kColumns - 1 : CMineSliderMinigame::kRows - 1;
        const float pa = row ? p.x : p.y;
        const float sa = row ? s.x : s.y;
        auto cellAlong = [&](int step) {
            return row ? owner->CellAt(m_currentX, m_currentY + step)
                       : owner->CellAt(m_currentX + step, m_currentY);
        };
        auto along = [&](const std::shared_ptr<CMineSliderMinigameOthers>& cell) {
            return row ? cell->GetPosition().x : cell->GetPosition().y;
        };
        auto shift = [&](CMineSliderMinigameElement& piece, int step) {
            (row ? piece.m_currentY : piece.m_currentX) += step;
        };
        std::shared_ptr<CMineSliderMinigameOthers> forward = line != last ? cellAlong(1) : nullptr;
        std::shared_ptr<CMineSliderMinigameOthers> back = line != 0 ? cellAlong(-1) : nullptr;
        const bool canForward = row ? m_canMoveRight : m_canMoveBottom;
        const bool canBack = row ? m_canMoveLeft : m_canMoveTop;
        // The move needs more than half the way to the next cell: from 100 towards a cell at 180,
        // a release at 141 goes on and one at 140 falls back.
        if (forward && canForward && pa > sa + (along(forward) - sa) * 0.5f) {
            shift(*this, 1);
            // The flags are still those from before this move, as the shifts need. If a piece can
            // move this way, the other pieces of its run can too, because their scans are the end
            // of its own; so they all step together and no two land in one cell.
            for (const std::shared_ptr<CMineSliderMinigameElement>& piece : chain)
                if (row ? piece->m_canMoveRight : piece->m_canMoveBottom)
                    shift(*piece, 1);
        } else if (back && canBack && pa < sa - (sa - along(back)) * 0.5f) {
            shift(*this, -1);
            for (const std::shared_ptr<CMineSliderMinigameElement>& piece : chain)
                if (row ? piece->m_canMoveLeft : piece->m_canMoveTop)
                    shift(*piece, -1);
        }
    }
    auto snap = [&](CMineSliderMinigameElement& piece) {
        if (std::shared_ptr<CMineSliderMinigameOthers> cell =
                owner->CellAt(piece.m_currentX, piece.m_currentY))
            piece.SetPosition(cell->GetPosition());
    };
    // Snapping runs even when nothing shifted, which brings the pieces back after a short drag. A
    // piece with no cell under its row and column stays where it is.
    snap(*this);
    for (const std::shared_ptr<CMineSliderMinigameElement>& piece : chain)
        snap(*piece);
    chain.clear();
    m_axis = kAxisNone;
    // The flags are renewed only after all the shifts, from the final rows and columns. The win
    // test reads those too, so a key that merely followed another piece also counts.
    owner->RefreshAllMoveFlags();
    owner->CheckSolved();
    owner->PlayNamedSound(*owner, owner->m_DragEndSound);
}

// ---- CMineSliderMinigameOthers ------------------------------------------------------------------------

CMineSliderMinigameOthers::CMineSliderMinigameOthers() : CTitlePanel(EGestures::Tap, kTitleCursorNone) {}
CMineSliderMinigameOthers::~CMineSliderMinigameOthers() = default;

// ---- CMineSliderMinigame ------------------------------------------------------------------------------

CMineSliderMinigame::CMineSliderMinigame() = default;
CMineSliderMinigame::~CMineSliderMinigame() = default;

void CMineSliderMinigame::DetachAll()
{
    m_pieces.clear();
    m_cells.clear();
    m_chain.clear();
    m_key.reset();
    m_board.Clear();
    m_boardBuilt.Reset();
    CBaseMinigame::DetachAll();
}

void CMineSliderMinigame::InitGame()
{
    CollectOwnedPieces(m_pieces);
    CollectOwnedPieces(m_cells);
    m_boardBuilt.Reset();
}

void CMineSliderMinigame::BuildBoard()
{
    m_board.Reset(kRows, kColumns);
    for (const std::shared_ptr<CMineSliderMinigameOthers>& cell : m_cells)
        if (PlaceOnBoard(m_board, cell->m_X, cell->m_Y, cell, "cell"))
            cell->m_CorrectLocation = cell->GetPosition();
    // The pieces' own board only checks them: each in a cell of the board, none sharing one.
    CBoardGrid<CMineSliderMinigameElement> taken;
    taken.Reset(kRows, kColumns);
    std::vector<std::shared_ptr<CMineSliderMinigameElement>> placed;
    // A piece is checked against the board's size and the other pieces, not against the cells: one
    // standing where the map has no cell stays in the list, but can move no way.
    for (const std::shared_ptr<CMineSliderMinigameElement>& piece : m_pieces) {
        if (PlaceOnBoard(taken, piece->m_currentX, piece->m_currentY, piece, "piece"))
            placed.push_back(piece);
        else
            piece->SetOwnerMinigame(nullptr); // left out: it takes no drags
    }
    m_pieces = std::move(placed);
}

void CMineSliderMinigame::OnGameStarted()
{
    if (m_boardBuilt.Begin())
        BuildBoard();
    // A resume comes here as well and renews the starts and flags from the present places. Only
    // pieces on the board can become the key; if several are marked, the last in the list is the
    // one tested.
    for (const std::shared_ptr<CMineSliderMinigameElement>& piece : m_pieces) {
        piece->PrepareForPlay();
        if (piece->m_isKey)
            m_key = piece;
    }
}

void CMineSliderMinigame::CheckStartingBoard()
{
    // The game is won by bringing the key out: a key piece on the board is needed.
    constexpr const char* kWhere = "CMineSliderMinigame::CheckStartingBoard";
    std::vector<std::weak_ptr<CMineSliderMinigameElement>> pieces;
    // Searches the subtree rather than m_pieces, since building the board drops a key that lies
    // off it from m_pieces, and the warning could then not name it.
    CollectInSubtreeOfClass(GetSelfObject(), pieces);
    std::shared_ptr<CMineSliderMinigameElement> leftOut;
    for (const std::weak_ptr<CMineSliderMinigameElement>& entry : pieces) {
        std::shared_ptr<CMineSliderMinigameElement> piece = entry.lock();
        if (!piece || !piece->m_isKey)
            continue;
        if (piece->m_currentX >= 0 && piece->m_currentX < kRows && piece->m_currentY >= 0 &&
            piece->m_currentY < kColumns)
            return;
        leftOut = piece;
    }
    if (!leftOut) {
        WarnTakesNoMove(*this, kWhere, "isKey?", "is set on no piece, so no move brings the key out");
        return;
    }
    // The row is reported first: current X 3 with current Y 7 warns of current X alone, as the
    // rows run from 0 to 2.
    const bool across = leftOut->m_currentX < 0 || leftOut->m_currentX >= kRows;
    WarnTakesNoMove(*leftOut, kWhere, across ? "current X" : "current Y",
                    StringPrintf("%d leaves the key off the %d x %d board",
                                 int(across ? leftOut->m_currentX : leftOut->m_currentY), kRows, kColumns));
}

std::shared_ptr<CMineSliderMinigameOthers> CMineSliderMinigame::CellAt(int row, int column) const
{
    // Negative indices must stop here: converted to size_t, -1 would become a huge number.
    if (row < 0 || column < 0)
        return nullptr;
    return m_board.At(size_t(row), size_t(column));
}

bool CMineSliderMinigame::IsTaken(int row, int column) const
{
    // Reads the pieces' own rows and columns, so a shift counts at once and no second record of
    // taken cells has to be kept in step.
    for (const std::shared_ptr<CMineSliderMinigameElement>& piece : m_pieces)
        if (piece->m_currentX == row && piece->m_currentY == column)
            return true;
    return false;
}

void CMineSliderMinigame::RefreshAllMoveFlags()
{
    for (const std::shared_ptr<CMineSliderMinigameElement>& piece : m_pieces)
        piece->UpdateMoveFlags();
}

void CMineSliderMinigame::CheckSolved()
{
    // Rows and columns count from 0, so the goal is the last cell of the middle row. Without a key
    // the game does not finish.
    if (m_key && m_key->m_currentX == kGoalRow && m_key->m_currentY == kGoalColumn)
        FinishGame();
}

void CMineSliderMinigame::ShowCanMoveLeft(bool canMove)
{
    if (std::shared_ptr<CLabel> label = m_Label_1.Lock())
        label->SetText(canMove ? "true" : "false");
}

// ---- bindings -----------------------------------------------------------------------------------------

TOVIK_IMPLEMENT_CLASS(CMineSliderMinigameElement, 0)
{
    // In the bound names too, X is the row and Y the column, for pieces and cells alike. The move
    // flags are not bound, as they are worked out from the board at each start.
    bind.Field("Correct location", &CMineSliderMinigameElement::m_CorrectLocation, 1);
    bind.Field("current X", &CMineSliderMinigameElement::m_currentX);
    bind.Field("current Y", &CMineSliderMinigameElement::m_currentY);
    bind.Field("isKey?", &CMineSliderMinigameElement::m_isKey);
}

TOVIK_IMPLEMENT_CLASS(CMineSliderMinigameOthers, 0)
{
    bind.Field("Correct location", &CMineSliderMinigameOthers::m_CorrectLocation, 1);
    bind.Field("X", &CMineSliderMinigameOthers::m_X);
    bind.Field("Y", &CMineSliderMinigameOthers::m_Y);
    bind.Field("isLeftBlocked?", &CMineSliderMinigameOthers::m_isLeftBlocked);
    bind.Field("isRightBlocked?", &CMineSliderMinigameOthers::m_isRightBlocked);
    bind.Field("isTopBlocked?", &CMineSliderMinigameOthers::m_isTopBlocked);
    bind.Field("isBotBlocked?", &CMineSliderMinigameOthers::m_isBotBlocked);
}

TOVIK_IMPLEMENT_CLASS(CMineSliderMinigame, 0)
{
    bind.Field("m_Label_1", &CMineSliderMinigame::m_Label_1);
    bind.Field("m_Label_2", &CMineSliderMinigame::m_Label_2);
    bind.Field("Crystal slot sound", &CMineSliderMinigame::m_CrystalSlotSound);
    bind.Field("Crystal move sound", &CMineSliderMinigame::m_CrystalMoveSound);
    bind.Field("Drag start sound", &CMineSliderMinigame::m_DragStartSound);
    bind.Field("Drag end sound", &CMineSliderMinigame::m_DragEndSound);
}

} // namespace Tovik
