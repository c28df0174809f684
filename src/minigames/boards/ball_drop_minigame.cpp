// The ball drop minigame: the board text's reader, the generation of rows, balls and buttons from it, the
// row shifts by button and by drag, the falls, the bottom-row judgement, the reset and the skip, and the
// binding block.
#include "minigames/boards/ball_drop_minigame.h"

#include "core/math_types.h"
#include "core/string_utils.h"
#include "game/board_kit/layout_text.h"
#include "gfx/gfx_image_2d.h"
#include "gfx/gfx_matrix.h"
#include "hierarchy/hierarchy.h"
#include "input/gesture_records.h"
#include "logic/logic_binding.h"
#include "minigames/boards/boards_filters.h"
#include "minigames/framework/board_helpers.h"
#include "platform/log.h"
#include "reflection/class_binder.h"
#include "reflection/class_field.h"
#include "reflection/function_bind.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace Tovik {

namespace BallDrop {
namespace {

// A board of more rows or cells a row is refused: each cell may become an object or an image.
constexpr size_t kMaxSide = 128;

// A row, a place in a row or a shift a map or a save gives, kept within a board's side either way (so that
// no sum of them overflows), logged naming the map, the object and the field when it was not.
int32_t OnTheBoard(const CHierarchyObject& owner, const char* where, const char* field, int32_t value)
{
    // Both ends count, so 128 and -128 pass unchanged while 129 comes back as 128.
    return int32_t(KeepFieldWithin(owner, where, field, value, -int64_t(kMaxSide), int64_t(kMaxSide)));
}
// The row shift, the shift of the balls on it and the falls share this time, so a row and the
// balls it carries travel together, and a long fall takes as long as a short one.
constexpr float kMoveTime = 0.5f;
constexpr int kDragRenderLayer = 7;
// GenerateBoard deletes the old board by these names and then creates groups of the same names, so
// the two lists of names must stay alike or an old group would be left beside the new one.
const char* const kGroups[] = {"Balls", "Rows", "Buttons"};

bool IsPressClick(int32_t kind)
{
    return kind == CWidget::kClickLeft || kind == CWidget::kClickTouch;
}

bool IsBusyInFlight(const CHierarchyObject2D& object)
{
    return object.HasActiveFlight();
}

// The row a ball in the row given falls to: down through open cells and cells of other balls (cell(row,
// occupied) answers whether the cell of that row is open, and whether a ball holds it), to the last before
// a closed one, less one row for each ball it passed (they stay stacked on top of it).
template <class Cell> int FallTarget(int from, int rows, Cell&& cell)
{
    // From row 1 of 5, with row 2 open, a ball in row 3 and row 4 open, last ends at 4 and counted
    // at 1, so the target is 3 and the other ball has row 4 to itself. With a closed cell right
    // below, last stays at from and nothing is counted: the ball keeps its row.
    int last = from, counted = 0;
    for (int i = from + 1; i < rows; ++i) {
        bool occupied = false;
        const bool open = cell(i, occupied);
        // Not open and not occupied means a wall or a place outside the row, which ends the fall.
        // A cell held by a ball is not open either, but it must not stop the search, as that ball
        // may fall in the same wave.
        if (!open && !occupied)
            break;
        if (occupied)
            ++counted;
        last = i;
    }
    return last - counted;
}

} // namespace
} // namespace BallDrop

// Turns each line into cells (1 for a wall, 0 for open) and the indices of the cells that hold a
// ball: "#_@#" gives the cells 1, 0, 0, 1 and one ball at 2. False comes with error set and no
// rows; an empty text is a valid board of no rows.
bool ReadBallDropBoard(const std::string& text, std::vector<SBallDropRow>& rows, std::string& error)
{
    rows.clear();
    if (text.empty())
        return true;
    SLayoutTextOptions options;
    options.fieldSeparator = '\n'; // a row is one field, kept as written
    options.maxLines = BallDrop::kMaxSide;
    std::vector<SLayoutLine> lines;
    if (!ReadLayoutText(text, options, lines, error))
        return false;
    for (const SLayoutLine& line : lines) {
        SBallDropRow row;
        for (char c : line.fields.empty() ? std::string() : line.fields[0]) {
            // Other characters, spaces included, take up no column: "# _" is a row of two cells.
            if (c != '#' && c != '_' && c != '@')
                continue;
            // Tested before the cell is added, so a row of exactly 128 cells passes and the 129th
            // refuses the whole text, not just its row.
            if (row.cells.size() == BallDrop::kMaxSide) {
                error = "row " + std::to_string(line.row) + ": more than " +
                        std::to_string(BallDrop::kMaxSide) + " cells";
                rows.clear();
                return false;
            }
            // The index is taken before the cell is pushed, so it names the ball's own cell. That
            // cell is stored as open; who holds it is known from the balls alone.
            if (c == '@')
                row.balls.push_back(int(row.cells.size()));
            row.cells.push_back(c == '#' ? 1 : 0);
        }
        rows.push_back(std::move(row));
    }
    return true;
}

// ---- the row ------------------------------------------------------------------------------------------

CBDBlocksRow::CBDBlocksRow() = default;
CBDBlocksRow::~CBDBlocksRow() = default;

// The images are not among the bound fields, so they are built again here from the loaded cells.
void CBDBlocksRow::PostLoad()
{
    CPanel::PostLoad();
    m_CurrentShift = BallDrop::OnTheBoard(*this, "CBDBlocksRow::PostLoad", "Current Shift", m_CurrentShift);
    BuildBlockImages();
}

// The images are taken out of the graphics while the row still holds them; clearing the list first
// would lose the pointers needed to remove them.
void CBDBlocksRow::DetachAll()
{
    m_BlocksInRow.clear();
    for (const std::shared_ptr<IGfxImage2D>& image : m_blockImages)
        RemoveGfxObject(image);
    m_blockImages.clear();
    CPanel::DetachAll();
}

// The width is shared out evenly: 250 over 5 cells gives 50. A row without cells answers 0 instead
// of dividing by zero.
float CBDBlocksRow::CellWidth() const
{
    return m_BlocksInRow.empty() ? 0.0f : GetWidth() / float(m_BlocksInRow.size());
}

// Run on load and on generation. The old images go first, so a second run does not lay a new set
// over them. Size, cells and texture names are read here, so they must be set before the call.
void CBDBlocksRow::BuildBlockImages()
{
    for (const std::shared_ptr<IGfxImage2D>& image : m_blockImages)
        RemoveGfxObject(image);
    m_blockImages.clear();
    const float w = CellWidth();
    const size_t count = m_BlocksInRow.size();
    for (size_t i = 0; i < count; ++i) {
        // An open cell gets no image, so m_blockImages may be shorter than the row and its indices
        // are not cell indices.
        if (m_BlocksInRow[i] == 0)
            continue;
        std::shared_ptr<IGfxImage2D> image = CreateGfxImage();
        if (!image)
            continue;
        image->SetMatrix(TranslationMatrix(float(i) * w, 0.0f, 0.0f));
        image->SetSize(w, GetHeight());
        // The first and last cells take the edge texture; in a row of one cell that cell is both.
        image->SetTextureName(i == 0 || i + 1 == count ? m_EdgeBlockTexture : m_BlockTexture);
        image->SetBlendMode(GetAlphaBlendMode());
        image->SetColor(GetEffectiveColor());
        image->SetVisible(IsVisibleInTree());
        m_blockImages.push_back(image);
    }
}

// Starts the flight only: m_CurrentShift keeps the old value until OnFlightFinished takes over
// m_pendingShift, so columns worked out meanwhile are those from before the move. The range is not
// tested here; ShiftRow does that first.
void CBDBlocksRow::Shift(bool left)
{
    if (m_BlocksInRow.empty())
        return;
    m_pendingShift = m_CurrentShift + (left ? -1 : 1);
    const vec2 from = GetPosition();
    const float step = left ? -CellWidth() : CellWidth();
    StartFlight(from, vec2{from.x + step, from.y}, BallDrop::kMoveTime, false, 0);
}

// Both calls return at once while another row or ball is still in flight, so after a shift with
// balls aboard it is the last landing that gets judged. The new shift must be stored before them,
// as both work out columns from it.
void CBDBlocksRow::OnFlightFinished()
{
    CPanel::OnFlightFinished();
    std::shared_ptr<CBallDropMinigame> game = m_ConnectedMinigame.Lock();
    if (!game)
        return;
    m_CurrentShift = m_pendingShift;
    // The judgement comes before the drop: a fall started first would make the game busy, and
    // CheckBottomRow would return without judging the board as it landed.
    game->CheckBottomRow();
    game->DropBalls();
}

void CBDBlocksRow::GetExpectedGestures(std::set<int>& gestures)
{
    gestures.insert(GESTURE_DRAG);
}

// The layer is set even when the drag is then refused. A drag is taken up only in an active game
// that allows dragging, with no other drag and no flight under way.
void CBDBlocksRow::DragStart(SDragGestureEventInfo* info)
{
    if (info)
        info->renderLayer = BallDrop::kDragRenderLayer; // the row stays in its own layer
    std::shared_ptr<CBallDropMinigame> game = m_ConnectedMinigame.Lock();
    if (!info || !game || game->IsDragging() || !game->m_AllowDragControll || !game->IsActive() ||
        game->IsBusy())
        return;
    // The flag makes IsBusy true, which holds back the buttons, the drops and the judgement until
    // DragEnd clears it.
    game->SetDragging(true);
    m_lastPointer = info->position;
}

void CBDBlocksRow::DragUpdate(SDragGestureEventInfo* info)
{
    std::shared_ptr<CBallDropMinigame> game = m_ConnectedMinigame.Lock();
    if (!info || !game || !game->IsDragging() || !game->m_AllowDragControll)
        return;
    const float dx = info->position.x - m_lastPointer.x;
    // Stored before the clamp, so a pointer that overshot the end of the range moves the row back
    // as soon as it turns round.
    m_lastPointer = info->position;
    // A negative "Max Row Shift" gives an empty range: the row stays where it is.
    const float limit = float(game->m_MaxRowShift) * game->m_BlockSize;
    const vec2 at = GetPosition();
    const float x = limit < 0.0f ? at.x : std::clamp(at.x + dx, -limit, limit);
    // The balls get the distance the row really moved, not the pointer's. With a limit of 100, a
    // row at 80 dragged by 40 stops at 100, and its balls move by 20.
    game->MoveBallsInRow(x - at.x, m_RowNumber);
    SetPosition(vec2{x, at.y});
}

// Settles the row on a whole number of blocks and stores the shift directly, without a flight, so
// the judgement and the drop follow at once.
void CBDBlocksRow::DragEnd(SDragGestureEventInfo* /*info*/)
{
    std::shared_ptr<CBallDropMinigame> game = m_ConnectedMinigame.Lock();
    if (!game)
        return;
    // Cleared before anything else, since CheckBottomRow and DropBalls below do nothing while the
    // game counts as dragging.
    game->SetDragging(false);
    const float size = game->m_BlockSize;
    // Written as a negation so that a NaN size leaves here too, as does 0, which the division
    // below could not take.
    if (!(size > 0.0f))
        return;
    const float limit = float(game->m_MaxRowShift) * size;
    const vec2 at = GetPosition();
    // A drag keeps the row within its range; a row its map placed beyond it (or nowhere) snaps to the
    // nearer end (or the middle), so that the shift is a whole number of blocks within the range.
    const int32_t maxShift = game->m_MaxRowShift;
    // k counts blocks from the place at -limit, so a limit of 2 allows 0 to 4. For a limit of -2
    // the count runs from -4 to 0; min and max keep the lower end first, as std::clamp requires.
    const float ends[2] = {float(std::min(0, 2 * maxShift)), float(std::max(0, 2 * maxShift))};
    // Rounds to the nearest block. With blocks of 50, a limit of 2 and the row at 70, (70 + 100) /
    // 50 + 0.5 is 3.9, so k is 3, the shift 3 - 2 = 1 and the snapped place 3 * 50 - 100 = 50.
    const float found = std::floor((at.x + limit) / size + 0.5f);
    // NaN passes through std::clamp unchanged and has no integer value to convert to, so it is
    // replaced by the middle, which is shift 0.
    const float k = std::isnan(found) ? float(maxShift) : std::clamp(found, ends[0], ends[1]);
    m_CurrentShift = int32_t(k) - maxShift;
    const float snapped = k * size - limit;
    // The balls take the same correction as the row, -20 in the example above, and so stay over
    // their cells.
    game->MoveBallsInRow(snapped - at.x, m_RowNumber);
    SetPosition(vec2{snapped, at.y});
    game->CheckBottomRow();
    game->DropBalls();
}

// A cancelled drag is settled where the row is, like a finished one; the row does not go back to
// where the drag began.
void CBDBlocksRow::DragCancel(SDragGestureEventInfo* info)
{
    DragEnd(info);
}

// ---- the ball -----------------------------------------------------------------------------------------

CBDBall::CBDBall() = default;
CBDBall::~CBDBall() = default;

void CBDBall::PostLoad()
{
    CPanel::PostLoad();
    const char* where = "CBDBall::PostLoad";
    m_PositionInRow = BallDrop::OnTheBoard(*this, where, "Position In Row", m_PositionInRow);
    m_CurrentRow = BallDrop::OnTheBoard(*this, where, "Current Row", m_CurrentRow);
    m_StartPositionInRow = BallDrop::OnTheBoard(*this, where, "Start Position In Row", m_StartPositionInRow);
    m_StartCurrentRow = BallDrop::OnTheBoard(*this, where, "Start Current Row", m_StartCurrentRow);
}

// A column is counted on the board, not in the row, so it can be compared between rows shifted
// differently: position 3 in a row shifted by -1 stands in column 2. False, with column untouched,
// when the game or the ball's row is not found.
bool CBDBall::GetBoardColumn(int& column)
{
    std::shared_ptr<CBallDropMinigame> game = m_ConnectedMinigame.Lock();
    std::shared_ptr<CBDBlocksRow> row = game ? game->FindRow(m_CurrentRow) : nullptr;
    if (!row)
        return false;
    column = m_PositionInRow + row->m_CurrentShift;
    return true;
}

// The ball keeps its row and its position in that row; its column changes through the row's own
// shift. The pending pair is still written, because OnFlightFinished copies it after any flight
// and would otherwise bring back values from an earlier fall.
void CBDBall::ShiftWithRow(bool left)
{
    m_pendingRow = m_CurrentRow;
    m_pendingPositionInRow = m_PositionInRow;
    const vec2 from = GetPosition();
    // The step is the ball's own width while the row moves by its cell width; on a generated board
    // both are the block size, so the ball stays over its cell.
    const float step = left ? -GetWidth() : GetWidth();
    StartFlight(from, vec2{from.x + step, from.y}, BallDrop::kMoveTime, false, 0);
}

// Serves both the sideways move and the fall: each left its outcome in the pending pair, which
// becomes the ball's place before the board is judged and the next wave started.
void CBDBall::OnFlightFinished()
{
    CPanel::OnFlightFinished();
    std::shared_ptr<CBallDropMinigame> game = m_ConnectedMinigame.Lock();
    if (!game)
        return;
    m_CurrentRow = m_pendingRow;
    m_PositionInRow = m_pendingPositionInRow;
    game->CheckBottomRow();
    game->DropBalls();
}

// Aims the ball at the lowest cell it can reach and starts the flight there. m_CurrentRow stays as
// it was until the landing, so the other balls of the same wave still find this one in its old
// place.
void CBDBall::TryFall()
{
    std::shared_ptr<CBallDropMinigame> game = m_ConnectedMinigame.Lock();
    int column = 0;
    if (!game || !GetBoardColumn(column))
        return;
    const int target = BallDrop::FallTarget(m_CurrentRow, game->RowCount(), [&](int row, bool& occupied) {
        return game->IsCellOpen(row, column, occupied);
    });
    if (target <= m_CurrentRow)
        return;
    std::shared_ptr<CBDBlocksRow> targetRow = game->FindRow(target);
    if (!targetRow)
        return;
    m_pendingRow = target;
    // A fall keeps the column, so the position is worked out anew for the target row: column 4
    // over a row shifted by 1 is position 3.
    m_pendingPositionInRow = column - targetRow->m_CurrentShift;
    const vec2 from = GetPosition();
    // The distance is counted in ball heights: two rows down with a height of 50 is 100. This fits
    // rows spaced one ball height apart, as GenerateBoard places them.
    StartFlight(from, vec2{from.x, from.y + float(target - m_CurrentRow) * GetHeight()}, BallDrop::kMoveTime,
                false, 0);
}

// proper is filled in whatever the answer. Rows count from 0, so in a board of 5 the bottom one is
// row 4.
bool CBDBall::IsOnBottomRow(bool& proper)
{
    proper = m_ProperBall;
    std::shared_ptr<CBallDropMinigame> game = m_ConnectedMinigame.Lock();
    return game && m_CurrentRow + 1 == game->RowCount();
}

// ---- the row button -----------------------------------------------------------------------------------

CBDControllButton::CBDControllButton() = default;
CBDControllButton::~CBDControllButton() = default;

void CBDControllButton::HandleMouseClick(int32_t kind, const vec2* position)
{
    CButton::HandleMouseClick(kind, position);
    if (!BallDrop::IsPressClick(kind))
        return;
    std::shared_ptr<CBDBlocksRow> row = m_ConnectedRow.Lock();
    std::shared_ptr<CBallDropMinigame> game = m_ConnectedMinigame.Lock();
    // Refused during a drag or any flight, so that a shift is not worked out from a row whose last
    // move has yet to be stored.
    if (row && game && game->IsActive() && !game->IsBusy())
        game->ShiftRow(row, m_IsLeft);
}

// ---- the minigame -------------------------------------------------------------------------------------

CBallDropMinigame::CBallDropMinigame() = default;
CBallDropMinigame::~CBallDropMinigame() = default;

// Gathers balls and rows from the tree, as a loaded board does not pass through GenerateBoard,
// which otherwise fills these lists. They must be filled before DropBalls, which goes through
// them.
void CBallDropMinigame::InitGame()
{
    m_MaxRowShift =
        BallDrop::OnTheBoard(*this, "CBallDropMinigame::InitGame", "Max Row Shift", m_MaxRowShift);
    const std::shared_ptr<CHierarchyObject> self = GetSelfObject();
    CollectInSubtreeOfClass(self, m_balls);
    CollectInSubtreeOfClass(self, m_rows);
    DropBalls();
}

void CBallDropMinigame::OnGameStarted()
{
    CBaseMinigame::OnGameStarted();
}

// Balls with open cells below start to fall on entry too; when something is already moving,
// DropBalls leaves it alone.
void CBallDropMinigame::Enter()
{
    CBaseMinigame::Enter();
    DropBalls();
}

void CBallDropMinigame::DetachAll()
{
    m_rows.clear();
    m_balls.clear();
    CBaseMinigame::DetachAll();
}

void CBallDropMinigame::OnPropertyChanged(const std::shared_ptr<CClassField>& field)
{
    CBaseMinigame::OnPropertyChanged(field);
    // The name must match the one in the binding block. A new block size or texture name does not
    // rebuild the board here; it is used the next time the description changes.
    if (field && field->GetName() == "Board description")
        GenerateBoard();
}

// Replaces the whole board with one built from the text. The text is read in full before anything
// is deleted, which is what lets a refused one leave the old board standing.
void CBallDropMinigame::GenerateBoard()
{
    std::vector<SBallDropRow> board;
    std::string error;
    if (!ReadBallDropBoard(m_BoardDescription, board, error)) {
        TOVIK_LOG(this, LOG_ERROR, "CBallDropMinigame::GenerateBoard",
                  "'%s': \"Board description\" refused, the board is kept: %s", GetName().c_str(),
                  error.c_str());
        return;
    }
    std::shared_ptr<CHierarchy> owner = GetOwner();
    for (const char* name : BallDrop::kGroups)
        if (HierarchyObjectPtr old = FindChild(name))
            if (owner)
                owner->DeleteObject(old);
    // The lists still name the rows and balls of the old board; they are emptied before the new
    // ones are added, so that row numbers are not found twice.
    m_rows.clear();
    m_balls.clear();
    HierarchyObjectPtr balls = CreateChild("Balls", "CGroup");
    HierarchyObjectPtr rows = CreateChild("Rows", "CGroup");
    HierarchyObjectPtr buttons = CreateChild("Buttons", "CGroup");
    if (!balls || !rows || !buttons)
        return;
    const std::shared_ptr<CBallDropMinigame> self = CastByClassDescriptor<CBallDropMinigame>(GetSelfObject());
    const float size = m_BlockSize;
    int ballCounter = 0;
    for (size_t r = 0; r < board.size(); ++r) {
        const SBallDropRow& text = board[r];
        const float y = float(r) * size;
        std::shared_ptr<CBDBlocksRow> row =
            CastByClassDescriptor<CBDBlocksRow>(rows->CreateChild("Row" + std::to_string(r), "CBDBlocksRow"));
        if (!row)
            continue;
        // Balls are children of the "Balls" group, not of their row, so a moving row does not
        // carry them by itself: ShiftWithRow and MoveBallsInRow do it.
        for (int cell : text.balls) {
            std::shared_ptr<CBDBall> ball = CastByClassDescriptor<CBDBall>(
                balls->CreateChild("Ball" + std::to_string(ballCounter++), "CBDBall"));
            if (!ball)
                continue;
            ball->SetWidth(size);
            ball->SetHeight(size);
            ball->SetPosition(vec2{float(cell) * size, y});
            ball->SetTextureName(m_BallTexture);
            // The start values are what ResetBoard goes back to; the other pair changes as the
            // ball moves.
            ball->m_PositionInRow = ball->m_StartPositionInRow = cell;
            ball->m_CurrentRow = ball->m_StartCurrentRow = int32_t(r);
            ball->m_StartPosition = ball->GetPosition();
            ball->m_ConnectedMinigame = self;
            m_balls.push_back(ball);
        }
        row->m_BlocksInRow = text.cells;
        const float width = float(text.cells.size()) * size;
        row->SetWidth(width);
        row->SetHeight(size);
        row->SetPosition(vec2{0.0f, y});
        row->m_BlockTexture = m_BlockTexture;
        row->m_EdgeBlockTexture = m_EdgeBlockTexture;
        // Comes after the cells, the size and the textures, all of which it reads.
        row->BuildBlockImages();
        row->m_RowNumber = int32_t(r);
        row->m_ConnectedMinigame = self;
        m_rows.push_back(row);
        for (bool left : {true, false}) {
            std::shared_ptr<CBDControllButton> button =
                CastByClassDescriptor<CBDControllButton>(buttons->CreateChild(
                    (left ? "ControllButtonL" : "ControllButtonR") + std::to_string(r), "CBDControllButton"));
            if (!button)
                continue;
            button->SetWidth(size);
            button->SetHeight(size);
            // The buttons stand just outside the unshifted row: for 5 cells of 50, at -50 and 250.
            // They belong to their own group and keep their place when the row shifts.
            button->SetPosition(vec2{left ? -size : width, y});
            button->m_ConnectedRow = row;
            button->m_ConnectedMinigame = self;
            button->m_IsLeft = left;
            button->m_TextureUp = button->m_TextureDown = button->m_TextureOver = m_ButtonTexture;
            for (CButton::ESkin skin : {CButton::SKIN_UP, CButton::SKIN_DOWN, CButton::SKIN_OVER})
                button->SetSkinImage(skin, m_ButtonTexture);
        }
    }
}

// The common gate for clicks, drags, drops and the judgement: true during a drag or while any
// listed ball or row is in flight. Entries whose object is gone are passed over.
bool CBallDropMinigame::IsBusy() const
{
    if (m_dragging)
        return true;
    for (const std::weak_ptr<CBDBall>& entry : m_balls)
        if (std::shared_ptr<CBDBall> ball = entry.lock())
            if (BallDrop::IsBusyInFlight(*ball))
                return true;
    for (const std::weak_ptr<CBDBlocksRow>& entry : m_rows)
        if (std::shared_ptr<CBDBlocksRow> row = entry.lock())
            if (BallDrop::IsBusyInFlight(*row))
                return true;
    return false;
}

// Searches by the stored row number, not by the place in the list. A number no row has, such as
// one below the bottom, gives null, which callers treat as closed or missing.
std::shared_ptr<CBDBlocksRow> CBallDropMinigame::FindRow(int rowNumber) const
{
    for (const std::weak_ptr<CBDBlocksRow>& entry : m_rows)
        if (std::shared_ptr<CBDBlocksRow> row = entry.lock())
            if (row->m_RowNumber == rowNumber)
                return row;
    return nullptr;
}

// Takes the row's shift off the column: column 4 with a shift of 1 is cell 3. A place past either
// end of the row counts as closed, so a ball cannot fall beside a shifted row.
bool CBallDropMinigame::IsBlockOpen(int rowNumber, int column) const
{
    std::shared_ptr<CBDBlocksRow> row = FindRow(rowNumber);
    if (!row)
        return false;
    const int i = column - row->m_CurrentShift;
    return i >= 0 && i < int(row->m_BlocksInRow.size()) && row->m_BlocksInRow[size_t(i)] == 0;
}

// False has two meanings, told apart by occupied: set for a cell held by a ball, clear for a wall
// or a place outside the row. FallTarget passes the first and stops at the second.
bool CBallDropMinigame::IsCellOpen(int rowNumber, int column, bool& occupied) const
{
    occupied = false;
    if (!IsBlockOpen(rowNumber, column))
        return false;
    for (const std::weak_ptr<CBDBall>& entry : m_balls) {
        std::shared_ptr<CBDBall> ball = entry.lock();
        if (!ball)
            continue;
        int ballColumn = 0;
        if (!ball->GetBoardColumn(ballColumn))
            return false; // a ball outside every row closes the board
        if (ball->m_CurrentRow == rowNumber && ballColumn == column) {
            occupied = true;
            return false;
        }
    }
    return true;
}

void CBallDropMinigame::CheckStartingBoard()
{
    // The board as it will be played, at its start or resumed from a save (one warning a board).
    // Blocks of no size give a row no step to shift by, nor a drag a place to snap to.
    if (!(m_BlockSize > 0.0f)) {
        WarnTakesNoMove(*this, "CBallDropMinigame::CheckStartingBoard", "Block Size",
                        StringPrintf("%g gives the rows no step to shift by", double(m_BlockSize)));
        return;
    }
    // The buttons shift a row as far as the size of the count either way, a drag only within a count not
    // below 0.
    if (m_MaxRowShift == 0 || (m_MaxRowShift < 0 && m_AllowDragControll)) {
        WarnTakesNoMove(*this, "CBallDropMinigame::CheckStartingBoard", "Max Row Shift",
                        StringPrintf("%d leaves the rows no shift%s", int(m_MaxRowShift),
                                     m_MaxRowShift < 0 ? " by a drag" : ""));
        return;
    }
    std::set<int> fallenThrough;
    if (!FallsSolvedUnmoved(fallenThrough))
        return;
    // The rows' open cells are what lets the balls fall: the warning names the rows, on the first of them.
    std::string names;
    std::shared_ptr<CBDBlocksRow> first;
    for (int number : fallenThrough)
        if (std::shared_ptr<CBDBlocksRow> row = FindRow(number)) {
            // The set is in ascending order, so the first row found is the topmost one fallen
            // through.
            first = first ? first : row;
            names += (names.empty() ? "'" : ", '") + row->GetName() + "'";
        }
    if (!first) {
        WarnStartsSolved(*this, "CBallDropMinigame::CheckStartingBoard", "Board description",
                         "lets every proper ball fall onto the bottom row before any move");
        return;
    }
    WarnStartsSolved(*first, "CBallDropMinigame::CheckStartingBoard", "Blocks In Row",
                     "of the rows " + names + " of '" + GetName() +
                         "' leave open the cells every proper ball falls through onto the bottom row before "
                         "any move");
}

// Plays the drops on copies of row and column, so no object moves. A board on which nothing falls
// gives false even if its proper balls already lie at the bottom, since only a landing is judged.
// On true, fallenThrough holds every row entered on the way.
bool CBallDropMinigame::FallsSolvedUnmoved(std::set<int>& fallenThrough) const
{
    // The balls where they stand; a fall under way counts from where it began, as it lands where it was
    // aimed from there.
    struct SBall {
        int row;
        int column;
        bool proper;
    };
    std::vector<SBall> balls;
    for (const std::weak_ptr<CBDBall>& entry : m_balls)
        if (std::shared_ptr<CBDBall> ball = entry.lock()) {
            int column = 0;
            if (!ball->GetBoardColumn(column))
                return false; // a ball outside every row closes the board: none falls
            balls.push_back({ball->m_CurrentRow, column, ball->m_ProperBall});
        }
    const int rows = RowCount();
    // The falls go as the game's drops do, wave after wave (every ball aimed from the board as the last wave
    // left it), and the bottom row is judged as each wave lands: a proper ball left up, or any other down,
    // is no win. Each wave takes some ball a row down at least.
    for (size_t wave = 0; wave <= balls.size() * size_t(std::max(rows, 0)); ++wave) {
        std::vector<int> targets;
        bool fell = false;
        for (const SBall& ball : balls) {
            const int target = BallDrop::FallTarget(ball.row, rows, [&](int row, bool& occupied) {
                occupied = false;
                // IsCellOpen cannot serve here, as it looks at the real balls; the walls come from
                // the rows and the occupied cells from the copies.
                if (!IsBlockOpen(row, ball.column))
                    return false;
                for (const SBall& other : balls)
                    occupied = occupied || (other.row == row && other.column == ball.column);
                return !occupied;
            });
            // A target whose row is not found leaves the ball where it is, as TryFall does.
            targets.push_back(target > ball.row && FindRow(target) ? target : ball.row);
            fell = fell || targets.back() != ball.row;
            for (int row = ball.row + 1; row <= targets.back(); ++row)
                fallenThrough.insert(row);
        }
        if (!fell)
            return false;
        bool allProperDown = true, improperDown = false;
        for (size_t b = 0; b < balls.size(); ++b) {
            // Rows change only after all targets of the wave are known. Moving a ball inside the
            // loop above would let later balls aim at a board the game never shows them.
            balls[b].row = targets[b];
            const bool down = balls[b].row + 1 == rows;
            improperDown = improperDown || (down && !balls[b].proper);
            allProperDown = allProperDown && (down || !balls[b].proper);
        }
        if (!improperDown && allProperDown)
            return true;
    }
    return false;
}

// Moves a row one block by button, if the new shift stays in range: with a limit of 2, a row at 2
// can go back to 1 but not on to 3. The sizes are compared, so a limit of -2 allows the buttons
// the same range.
void CBallDropMinigame::ShiftRow(const std::shared_ptr<CBDBlocksRow>& row, bool left)
{
    if (!row)
        return;
    const int next = row->m_CurrentShift + (left ? -1 : 1);
    if (std::abs(next) > std::abs(m_MaxRowShift))
        return;
    row->Shift(left);
    // The row and its balls start together. Balls are chosen by their stored row, which is current
    // here because the button's click is refused while anything is in flight.
    for (const std::weak_ptr<CBDBall>& entry : m_balls)
        if (std::shared_ptr<CBDBall> ball = entry.lock())
            if (ball->m_CurrentRow == row->m_RowNumber)
                ball->ShiftWithRow(left);
}

// Changes the place on screen only. The position in the row stays true, as row and ball move by
// the same distance.
void CBallDropMinigame::MoveBallsInRow(float dx, int rowNumber)
{
    // (A row dragged by the player carries its balls.)
    for (const std::weak_ptr<CBDBall>& entry : m_balls)
        if (std::shared_ptr<CBDBall> ball = entry.lock())
            if (ball->m_CurrentRow == rowNumber) {
                const vec2 at = ball->GetPosition();
                ball->SetPosition(vec2{at.x + dx, at.y});
            }
}

void CBallDropMinigame::DropBalls()
{
    // Nothing is lost by returning: the landing or the end of the drag that made the game busy
    // calls this again.
    if (IsBusy())
        return;
    // Every fall is worked out on the board as it stands: a flight does not change a ball's row until it
    // lands, so a column of balls falls together.
    for (const std::weak_ptr<CBDBall>& entry : m_balls)
        if (std::shared_ptr<CBDBall> ball = entry.lock())
            ball->TryFall();
}

// Judges a board at rest. A wrong ball on the bottom row fires the event and keeps the game from
// finishing, even when every proper ball is down as well.
void CBallDropMinigame::CheckBottomRow()
{
    if (IsBusy())
        return;
    bool anyBall = false, allProperDown = true, improperDown = false;
    for (const std::weak_ptr<CBDBall>& entry : m_balls) {
        std::shared_ptr<CBDBall> ball = entry.lock();
        if (!ball)
            continue;
        anyBall = true;
        bool proper = false;
        const bool down = ball->IsOnBottomRow(proper);
        if (down && !proper)
            improperDown = true;
        if (proper && !down)
            allProperDown = false;
    }
    // A board without balls has nothing left to bring down and finishes at once.
    if (!anyBall) {
        FinishGame();
        return;
    }
    if (improperDown) {
        FireEvent("OnNotProperBallReachedBottomRow");
    } else if (allProperDown) {
        FinishGame();
    }
}

void CBallDropMinigame::ResetBoard()
{
    for (const std::weak_ptr<CBDBlocksRow>& entry : m_rows) {
        std::shared_ptr<CBDBlocksRow> row = entry.lock();
        if (!row)
            continue;
        // A flight under way is ended before the shift and place are set, so that it cannot move
        // the row afterwards.
        if (row->HasActiveFlight())
            row->FinishFlight();
        // Reset means shift 0, whatever shift the row was loaded with; the height on the board is
        // kept.
        row->m_CurrentShift = 0;
        row->SetPosition(vec2{0.0f, row->GetPosition().y});
    }
    for (const std::weak_ptr<CBDBall>& entry : m_balls) {
        std::shared_ptr<CBDBall> ball = entry.lock();
        if (!ball)
            continue;
        if (ball->HasActiveFlight())
            ball->FinishFlight();
        ball->m_PositionInRow = ball->m_StartPositionInRow;
        ball->m_CurrentRow = ball->m_StartCurrentRow;
        ball->SetPosition(ball->m_StartPosition);
    }
}

// Finishes the game, then shows a solved board: all goes back to the start, and each proper ball
// is put on the next open bottom cell while there is one. Other balls stay at their start.
void CBallDropMinigame::SolveOnSkip()
{
    FinishGame();
    ResetBoard();
    const int bottom = RowCount() - 1;
    std::shared_ptr<CBDBlocksRow> row = FindRow(bottom);
    if (!row)
        return;
    const int cells = int(row->m_BlocksInRow.size());
    int j = 0;
    for (const std::weak_ptr<CBDBall>& entry : m_balls) {
        std::shared_ptr<CBDBall> ball = entry.lock();
        if (!ball || !ball->m_ProperBall)
            continue;
        bool occupied = false;
        // Cells where a ball starts on the bottom row are passed over as occupied. For a bottom
        // row "#__#" the first ball gets cell 1 and the second cell 2; a third finds none and
        // stays at its start.
        while (j < cells && !IsCellOpen(bottom, j, occupied))
            ++j;
        if (j >= cells)
            continue;
        // A cell index serves directly as a column because ResetBoard has just put the row at
        // shift 0.
        ball->SetPosition(vec2{float(j) * m_BlockSize, float(bottom) * m_BlockSize});
        // Needed because only the ball's place on screen was changed, not its row: IsCellOpen
        // would still call this cell open and the next ball would land on top.
        ++j;
    }
}

// ---- bindings -----------------------------------------------------------------------------------------

TOVIK_IMPLEMENT_CLASS(CBDBlocksRow, 0)
{
    bind.Field("Block Texture", &CBDBlocksRow::m_BlockTexture, FIELD_FILE_NAME)
        .FileFilter(BoardsFilters::kImage)
        .Description("Name of the image file to be used as a texture for blocks in row.");
    bind.Field("Edge Block Texture", &CBDBlocksRow::m_EdgeBlockTexture, FIELD_FILE_NAME)
        .FileFilter(BoardsFilters::kImage)
        .Description("Name of the image file to be used as a texture for blocks in the edge in row.");
    bind.Field("Blocks In Row", &CBDBlocksRow::m_BlocksInRow).Flags(FIELD_EDITOR_1);
    bind.Field("Current Shift", &CBDBlocksRow::m_CurrentShift).Flags(FIELD_EDITOR_1);
    bind.Field("Row Number", &CBDBlocksRow::m_RowNumber).Flags(FIELD_EDITOR_1);
    // In this code the link is set by GenerateBoard alone; being a field, it can also come with a
    // loaded board. Without it the row ignores drags and does not store its shifts.
    bind.Field("Connected Minigame", &CBDBlocksRow::m_ConnectedMinigame).Flags(FIELD_EDITOR_1);
}

TOVIK_IMPLEMENT_CLASS(CBDBall, 0)
{
    bind.Field("Proper Ball", &CBDBall::m_ProperBall)
        .Description("Proper balls must reach the bottom row in order to finish the game.");
    bind.Field("Position In Row", &CBDBall::m_PositionInRow).Flags(FIELD_EDITOR_1);
    bind.Field("Current Row", &CBDBall::m_CurrentRow).Flags(FIELD_EDITOR_1);
    bind.Field("Connected Minigame", &CBDBall::m_ConnectedMinigame).Flags(FIELD_EDITOR_1);
    // The start values are fields as well, so that ResetBoard has them on a board that was loaded,
    // not generated.
    bind.Field("Start Position In Row", &CBDBall::m_StartPositionInRow).Flags(FIELD_EDITOR_1);
    bind.Field("Start Current Row", &CBDBall::m_StartCurrentRow).Flags(FIELD_EDITOR_1);
    bind.Field("Start Position", &CBDBall::m_StartPosition).Flags(FIELD_EDITOR_1);
}

TOVIK_IMPLEMENT_CLASS(CBDControllButton, 0)
{
    bind.Field("Connected Row", &CBDControllButton::m_ConnectedRow).Flags(FIELD_EDITOR_1);
    bind.Field("Connected Minigame", &CBDControllButton::m_ConnectedMinigame).Flags(FIELD_EDITOR_1);
    bind.Field("Is Left", &CBDControllButton::m_IsLeft).Flags(FIELD_EDITOR_1);
}

TOVIK_IMPLEMENT_CLASS(CBallDropMinigame, 0)
{
    bind.Field("Block Size", &CBallDropMinigame::m_BlockSize).Description("Description");
    // OnPropertyChanged compares against this very name; changing one without the other would stop
    // the board from being rebuilt.
    bind.Field("Board description", &CBallDropMinigame::m_BoardDescription)
        .Description("Description of the board. Your board will be generated automatically after changing "
                     "this field.\nLegend:\n# - wall\n@ - ball\n_ - empty field");
    bind.Field("Block Texture", &CBallDropMinigame::m_BlockTexture, FIELD_FILE_NAME)
        .FileFilter(BoardsFilters::kImage);
    bind.Field("Edge Block Texture", &CBallDropMinigame::m_EdgeBlockTexture, FIELD_FILE_NAME)
        .FileFilter(BoardsFilters::kImage);
    bind.Field("Ball Texture", &CBallDropMinigame::m_BallTexture, FIELD_FILE_NAME)
        .FileFilter(BoardsFilters::kImage);
    bind.Field("Button Texture", &CBallDropMinigame::m_ButtonTexture, FIELD_FILE_NAME)
        .FileFilter(BoardsFilters::kImage);
    bind.Field("Max Row Shift", &CBallDropMinigame::m_MaxRowShift)
        .Description("The maximum shift of blocks in a row (number of blocks).");
    bind.Field("Allow Drag Controll", &CBallDropMinigame::m_AllowDragControll)
        .Description("Set to false if you want to disable the drag mechanism.");
    // Fired by CheckBottomRow under the same name.
    bind.EventSlot("OnNotProperBallReachedBottomRow").Values(&MakeActionClassList);
    bind.Function(MakeFunctionDef("Reset", &CBallDropMinigame::ResetBoard));
}

} // namespace Tovik
