// The vampire minigame: the grid checked from the map, the pieces' drags with the markers, the cover with
// its reaches and the rounds, the selection, the cells' idle animations, and the binding block.
#include "title/vampire_minigame.h"

#include "game/board_kit/board_random.h"
#include "hierarchy/hierarchy.h"
#include "hierarchy/hierarchy_lists.h"
#include "input/gesture_records.h"
#include "reflection/class_binder.h"

#include <cmath>

namespace Tovik {

namespace vampire {

// Runs a covering puzzle in which a drop snaps a piece onto a free cell and stores that cell's row
// and column on the piece, after which the cover of the whole board is worked out afresh from
// those stored places. Pieces and cells do not deal with one another directly; they go through the
// owning minigame, which lists them in InitGame and must drop the refused cells in OnGameStarted
// before the first cover is computed. A drag start, a drop and a reset end in a cover update, and
// that update also tests whether the round is complete. Idle animations run beside this on the
// minigame's own clock.
struct SReach {
    bool CVampireMinigameElement::*flag;
    int rowStep;
    int columnStep;
};

// Rows count downwards and columns to the right, so going up is row -1 and going left is column
// -1. A piece at row 3, column 2 that goes up walks rows 3, 2, 1 and 0 of column 2.
const SReach kReaches[] = {
    {&CVampireMinigameElement::m_goesUp, -1, 0},
    {&CVampireMinigameElement::m_goesDown, 1, 0},
    {&CVampireMinigameElement::m_goesLeft, 0, -1},
    {&CVampireMinigameElement::m_goesRight, 0, 1},
};

// A reference that locks to nothing is skipped, so callers may pass a face or marker that was not
// set.
void Show(reference_ptr<CPanel>& panel, bool shown)
{
    if (std::shared_ptr<CPanel> target = panel.Lock())
        target->SetVisible(shown);
}

// Blocks need their own test: SetCellCovered keeps their m_covered false, so the cover flag alone
// would let a piece be dropped on one.
bool IsFree(const CVampireMinigameOthers& cell)
{
    return !cell.m_covered && !cell.m_isItBlock;
}

} // namespace vampire

// ---- CVampireMinigameElement --------------------------------------------------------------------------

CVampireMinigameElement::CVampireMinigameElement() : CTitlePanel(EGestures::TapAndDrag, kTitleCursorHand) {}
CVampireMinigameElement::~CVampireMinigameElement() = default;

// Takes the piece off the board before it moves. With m_placed cleared first, the cover update
// leaves this piece out, so the cell it stood on can be free again and accept it back.
void CVampireMinigameElement::DragStart(SDragGestureEventInfo*)
{
    std::shared_ptr<CVampireMinigame> owner = Owner<CVampireMinigame>();
    if (!owner)
        return;
    // The test keeps the select sound quiet when nothing was selected, since SetSelectedPiece
    // plays it even for null.
    if (owner->GetSelectedPiece())
        owner->SetSelectedPiece(nullptr);
    m_dragging = true;
    m_placed = false;
    owner->UpdateCover();
    owner->PlayNamedSound(*this, owner->m_DragStartSound);
}

void CVampireMinigameElement::DragUpdate(SDragGestureEventInfo* info)
{
    std::shared_ptr<CVampireMinigame> owner = Owner<CVampireMinigame>();
    if (!owner || !m_dragging || !info)
        return;
    CWidget::DragUpdate(info);
    // The marker goes by the pointer, converted into the parent's space where the cells' positions
    // lie, and not by the centre of the dragged piece.
    owner->ShowMarker(owner->FindCellAt(WorldToParent(info->position, false)));
}

// Serves a cancelled drag as well, so a cancel over a free cell places the piece just as a drop
// does.
void CVampireMinigameElement::DragEnd(SDragGestureEventInfo* info)
{
    std::shared_ptr<CVampireMinigame> owner = Owner<CVampireMinigame>();
    if (!owner || !info)
        return;
    CWidget::DragUpdate(info);
    std::shared_ptr<CVampireMinigameOthers> cell = owner->FindCellAt(WorldToParent(info->position, false));
    if (cell && vampire::IsFree(*cell) && cell->IsVisibleInTree()) {
        // The piece must stand exactly on the cell: TakeUpSavedBoard recognises a placement by
        // comparing the two positions for equality.
        SetPosition(cell->GetPosition());
        owner->PlacePiece(*this, *cell);
        owner->PlayNamedSound(*this, owner->m_InputSound);
    } else {
        // No cover update is needed on the way home, because DragStart already cleared m_placed
        // and computed the cover without this piece.
        SetPosition(m_CorrectLocation);
        owner->PlayNamedSound(*this, owner->m_DragEndSound);
    }
    owner->ShowMarker(nullptr);
    m_dragging = false;
}

// The selection toggles for the whole board, not per piece: while one piece is selected, a click
// on another clears the selection, and it takes a further click to select that one.
void CVampireMinigameElement::HandleMouseClick(int32_t kind, const vec2* position)
{
    CPanel::HandleMouseClick(kind, position);
    std::shared_ptr<CVampireMinigame> owner = Owner<CVampireMinigame>();
    if (!owner || (kind != 0 && kind != 3))
        return;
    std::shared_ptr<CVampireMinigameElement> selected = owner->GetSelectedPiece();
    owner->SetSelectedPiece(selected ? nullptr : CastByClassDescriptor<CVampireMinigameElement>(GetSelf()));
}

// ---- CVampireMinigameOthers ---------------------------------------------------------------------------

CVampireMinigameOthers::CVampireMinigameOthers() : CTitlePanel(EGestures::Tap, kTitleCursorUse) {}
CVampireMinigameOthers::~CVampireMinigameOthers() = default;

// m_nextIdleTime is a point on the owner's clock, not a countdown. A cell without an owner stays
// still, and a missing hierarchy counts as not being in the editor.
void CVampireMinigameOthers::Update(float dt)
{
    CPanel::Update(dt);
    std::shared_ptr<CVampireMinigame> owner = Owner<CVampireMinigame>();
    std::shared_ptr<IHierarchy> map = GetHierarchy();
    if (!owner || (map && map->IsEditorMode()) || m_nextIdleTime > owner->GetElapsedTime())
        return;
    // Counted from now and not from the time that was due, so one long frame gives one animation
    // instead of a run of late ones. At clock 12 with an interval of 3.5, the next is due at 15.5.
    m_nextIdleTime = owner->GetElapsedTime() + owner->DrawIdleInterval();
    FireEvent("FireIdleAnimation");
}

// ---- CVampireMinigame ---------------------------------------------------------------------------------

CVampireMinigame::CVampireMinigame() = default;
CVampireMinigame::~CVampireMinigame() = default;

// Releases the shared pointers to pieces and cells and resets the set-up guard before the base
// detaches.
void CVampireMinigame::DetachAll()
{
    m_pieces.clear();
    m_cells.clear();
    m_selected.reset();
    m_setUp.Reset();
    CBaseMinigame::DetachAll();
}

void CVampireMinigame::Update(float dt)
{
    CBaseMinigame::Update(dt);
    m_elapsed += dt;
}

float CVampireMinigame::DrawIdleInterval() const
{
    // Scales the random fraction onto the range: limits 2 and 6 with a fraction of 0.25 give 2 +
    // 0.25 * 4 = 3. With both limits at 0 the cell is due again in its next update.
    return m_MinAnimPlayTime + BoardRandomFraction() * (m_MaxAnimPlayTime - m_MinAnimPlayTime);
}

// Lists the pieces and cells but leaves the grid check and the pieces' homes to OnGameStarted.
void CVampireMinigame::InitGame()
{
    CollectOwnedPieces(m_pieces);
    CollectOwnedPieces(m_cells);
    m_setUp.Reset();
    // The cells' first idle animations are drawn on the game's clock as soon as they are listed.
    for (const std::shared_ptr<CVampireMinigameOthers>& cell : m_cells)
        cell->m_nextIdleTime = m_elapsed + DrawIdleInterval();
}

// The grid is local and serves this check alone; later lookups scan m_cells by row and column.
void CVampireMinigame::CheckCells()
{
    CBoardGrid<CVampireMinigameOthers> grid;
    grid.Reset(kGridSize, kGridSize);
    std::vector<std::shared_ptr<CVampireMinigameOthers>> cells;
    for (const std::shared_ptr<CVampireMinigameOthers>& cell : m_cells) {
        // A refused cell must leave the list, or it would count as uncovered in CheckRound.
        // Clearing its owner also ends its idle animations, since its Update returns without one.
        if (PlaceOnBoard(grid, cell->m_Matrix_x, cell->m_Matrix_y, cell, "cell"))
            cells.push_back(cell);
        else
            cell->SetOwnerMinigame(nullptr);
    }
    // The kept cells are gathered in a second list because the loop is still walking m_cells.
    m_cells = std::move(cells);
}

void CVampireMinigame::TakeUpSavedBoard()
{
    // A piece a drop left on a free cell stands exactly on it, away from its home.
    for (const std::shared_ptr<CVampireMinigameElement>& piece : m_pieces) {
        // Placement, row and column are not bound as fields, so they are rebuilt here from where
        // the piece stands.
        piece->m_placed = false;
        // A piece at home is not looked up at all, so a home that happens to lie over a cell is
        // not taken for a placement.
        std::shared_ptr<CVampireMinigameOthers> cell =
            piece->GetPosition() == piece->m_CorrectLocation ? nullptr : FindCellAt(piece->GetPosition());
        // FindCellAt accepts a point anywhere within the cell, hence the exact comparison: a piece
        // a few units off the cell's position was not dropped there and goes home.
        if (cell && cell->GetPosition() == piece->GetPosition() && !cell->m_isItBlock) {
            piece->m_placed = true;
            piece->m_row = cell->m_Matrix_x;
            piece->m_column = cell->m_Matrix_y;
            continue;
        }
        piece->SetPosition(piece->m_CorrectLocation);
    }
    // The round saved already counts the cover the board shows.
    UpdateCover(false);
}

// Begin lets the set-up run once. The cells are checked first because both ways on from here, a
// saved round or a new one, rely on the filtered list.
void CVampireMinigame::OnGameStarted()
{
    if (!m_setUp.Begin())
        return; // a resume keeps the board and the round
    CheckCells();
    for (const std::shared_ptr<CVampireMinigameOthers>& cell : m_cells)
        cell->m_covered = false;
    // A round from 1 to 3 means the board was saved in play; any other value, such as the initial
    // 0, starts a new game.
    if (m_Round >= 1 && m_Round <= kLastRound) {
        TakeUpSavedBoard();
        return;
    }
    FireEvent("Start_round_1");
    m_Round = 1;
    m_elapsed = 0.0f;
    // Homes are read from where the pieces stand now. On a saved board this would turn the cells
    // they were dropped on into homes, which is why that path returned earlier.
    for (const std::shared_ptr<CVampireMinigameElement>& piece : m_pieces) {
        piece->m_CorrectLocation = piece->GetPosition();
        piece->m_placed = false;
    }
    // The times drawn in InitGame belong to the clock before it was set to 0, so they are drawn
    // again, counted from 0.
    for (const std::shared_ptr<CVampireMinigameOthers>& cell : m_cells)
        cell->m_nextIdleTime =
            m_MinAnimPlayTime + BoardRandomFraction() * (m_MaxAnimPlayTime - m_MinAnimPlayTime);
}

void CVampireMinigame::Reset()
{
    if (std::shared_ptr<CVampireMinigameElement> selected = m_selected.lock()) {
        // The selection is dropped here directly and not through SetSelectedPiece, which would
        // play the select sound.
        selected->SetTextureName(std::string());
        m_selected.reset();
    }
    for (const std::shared_ptr<CVampireMinigameElement>& piece : m_pieces)
        piece->SetPosition(piece->m_CorrectLocation);
    UpdateCover();
}

void CVampireMinigame::SetCellCovered(CVampireMinigameOthers& cell, bool covered)
{
    // A block's faces are left alone and its flag stays false, so the cover has no effect on it.
    if (cell.m_isItBlock) {
        cell.m_covered = false;
        return;
    }
    vampire::Show(cell.m_mage_face, !covered);
    vampire::Show(cell.m_human_face, covered);
    cell.m_covered = covered;
}

// Clears the cover and lays it again from the placed pieces. Overlapping reaches therefore need no
// counting: a cell under two pieces stays covered when one of them is lifted.
void CVampireMinigame::UpdateCover(bool checkRound)
{
    for (const std::shared_ptr<CVampireMinigameOthers>& cell : m_cells)
        SetCellCovered(*cell, false);
    for (const std::shared_ptr<CVampireMinigameElement>& piece : m_pieces) {
        if (!piece->m_placed || !piece->IsVisibleInTree())
            continue;
        for (const vampire::SReach& reach : vampire::kReaches) {
            if (!((*piece).*reach.flag))
                continue;
            bool stopped = false;
            // The walk starts on the piece's own cell, which is how that cell gets covered. For a
            // piece at row 5, column 3 going right with a block at column 6, columns 3, 4 and 5
            // are covered and the walk ends at 6.
            for (int row = piece->m_row, column = piece->m_column;
                 !stopped && row >= 0 && column >= 0 && row < kGridSize && column < kGridSize;
                 row += reach.rowStep, column += reach.columnStep)
                for (const std::shared_ptr<CVampireMinigameOthers>& cell : m_cells) {
                    // Hidden cells are passed over: they are neither covered nor able to stop the
                    // reach, even if they are blocks.
                    if (cell->m_Matrix_x != row || cell->m_Matrix_y != column || !cell->IsVisibleInTree())
                        continue;
                    if (cell->m_isItBlock)
                        stopped = true;
                    else
                        SetCellCovered(*cell, true);
                }
        }
    }
    if (checkRound)
        CheckRound();
}

void CVampireMinigame::CheckRound()
{
    // One visible, uncovered cell that is no block keeps the round open.
    for (const std::shared_ptr<CVampireMinigameOthers>& cell : m_cells)
        if (!cell->m_covered && !cell->m_isItBlock && cell->IsVisibleInTree())
            return;
    // The branches exclude each other, so a single check advances the game by one round at most.
    if (m_Round == 1) {
        FireEvent("Start_round_2");
        m_Round = 2;
    } else if (m_Round == 2) {
        FireEvent("Start_round_3");
        m_Round = 3;
    } else if (m_Round == kLastRound) {
        FinishGame();
    }
}

// Positions are cell centres and the edges count as inside: a cell 100 wide at x 200 takes 150 to
// 250. On an edge shared by two cells the one listed first wins.
std::shared_ptr<CVampireMinigameOthers> CVampireMinigame::FindCellAt(const vec2& point)
{
    for (const std::shared_ptr<CVampireMinigameOthers>& cell : m_cells)
        if (cell->IsInputEnabled() && cell->IsVisibleInTree() &&
            std::fabs(cell->GetPosition().x - point.x) <= cell->GetWidth() * 0.5f &&
            std::fabs(cell->GetPosition().y - point.y) <= cell->GetHeight() * 0.5f)
            return cell;
    return nullptr;
}

void CVampireMinigame::PlacePiece(CVampireMinigameElement& piece, const CVampireMinigameOthers& cell)
{
    piece.m_placed = true;
    piece.m_row = cell.m_Matrix_x;
    piece.m_column = cell.m_Matrix_y;
    // Runs after the row and column are stored, since the reaches start from them. It may complete
    // the round or the game before the caller goes on.
    UpdateCover();
}

void CVampireMinigame::SetSelectedPiece(const std::shared_ptr<CVampireMinigameElement>& piece)
{
    m_selected = piece;
    PlayNamedSound(*this, m_SelectSound);
}

void CVampireMinigame::ShowMarker(const std::shared_ptr<CVampireMinigameOthers>& cell)
{
    std::shared_ptr<CPanel> green = m_green.Lock();
    std::shared_ptr<CPanel> red = m_red.Lock();
    if (!cell) {
        vampire::Show(m_red, false);
        vampire::Show(m_green, false);
        return;
    }
    const bool free = vampire::IsFree(*cell);
    vampire::Show(m_green, free);
    vampire::Show(m_red, !free);
    // The marker is moved after both have been switched, and a missing panel is simply skipped.
    if (std::shared_ptr<CPanel> marker = free ? green : red)
        marker->SetPosition(cell->GetPosition());
}

// ---- bindings -----------------------------------------------------------------------------------------

TOVIK_IMPLEMENT_CLASS(CVampireMinigameElement, 0)
{
    bind.Field("Correct location", &CVampireMinigameElement::m_CorrectLocation, 1);
    bind.Field("goes up?", &CVampireMinigameElement::m_goesUp);
    bind.Field("goes down?", &CVampireMinigameElement::m_goesDown);
    bind.Field("goes left?", &CVampireMinigameElement::m_goesLeft);
    bind.Field("goes right?", &CVampireMinigameElement::m_goesRight);
}

TOVIK_IMPLEMENT_CLASS(CVampireMinigameOthers, 0)
{
    bind.Field("is it block?", &CVampireMinigameOthers::m_isItBlock);
    bind.Field("Matrix_x", &CVampireMinigameOthers::m_Matrix_x);
    bind.Field("Matrix_y", &CVampireMinigameOthers::m_Matrix_y);
    bind.Field("human_face", &CVampireMinigameOthers::m_human_face);
    bind.Field("mage_face", &CVampireMinigameOthers::m_mage_face);
    bind.EventSlot("FireIdleAnimation").Values(&MakeActionClassList);
}

// The clock, the selection and the covered flags have no field here; a saved game is taken up from
// the round and the positions.
TOVIK_IMPLEMENT_CLASS(CVampireMinigame, 0)
{
    bind.Field("Select Sound", &CVampireMinigame::m_SelectSound);
    bind.Field("Drag Start Sound", &CVampireMinigame::m_DragStartSound);
    bind.Field("Drag End Sound", &CVampireMinigame::m_DragEndSound);
    bind.Field("Input Sound", &CVampireMinigame::m_InputSound);
    bind.Field("green", &CVampireMinigame::m_green);
    bind.Field("red", &CVampireMinigame::m_red);
    bind.Field("MinAnimPlayTime", &CVampireMinigame::m_MinAnimPlayTime);
    bind.Field("MaxAnimPlayTime", &CVampireMinigame::m_MaxAnimPlayTime);
    bind.Field("label", &CVampireMinigame::m_label);
    bind.Field("Round", &CVampireMinigame::m_Round);
    // These names must match the strings fired in OnGameStarted and CheckRound.
    for (const char* name : {"Start_round_1", "Start_round_2", "Start_round_3"})
        bind.EventSlot(name).Values(&MakeActionClassList);
}

} // namespace Tovik
