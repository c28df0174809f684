// The rolling balls minigame: the board text's reader, the generation of the pieces from it, selection,
// the arrow buttons on the free cells around the selected ball, the roll to the stop cell, the solved test,
// the reset and the skip, and the binding block.
#include "minigames/boards/rolling_balls_minigame.h"

#include "game/board_kit/layout_text.h"
#include "hierarchy/hierarchy.h"
#include "minigames/boards/boards_filters.h"
#include "minigames/framework/board_helpers.h"
#include "platform/log.h"
#include "reflection/class_binder.h"
#include "reflection/class_field.h"
#include "reflection/function_bind.h"

#include <algorithm>

namespace Tovik {

namespace RollingBalls {
namespace {

// A board of more rows or columns is refused: each cell may become an object of the map.
constexpr unsigned kMaxSide = 128;
// GenerateBoard uses these by index: 0 holds walls, 1 finish points, 2 balls and 3 the arrow
// buttons. It also finds the previous board's groups by these names, so after a rename the groups
// stored in existing maps would no longer be found and replaced.
const char* const kGroups[] = {"Obstacles", "FinishPoints", "Balls", "MoveButtons"};
// The index of a name becomes the button's m_ButtonType, so the order has to follow the values of
// kUp, kDown, kLeft and kRight.
const char* const kButtonNames[] = {"MoveButton_Up", "MoveButton_Down", "MoveButton_Left",
                                    "MoveButton_Right"};

// Both the balls and the arrows filter clicks through this, so a left click and a touch act alike
// and other kinds reach just the base handler.
bool IsPressClick(int32_t kind)
{
    return kind == CWidget::kClickLeft || kind == CWidget::kClickTouch;
}

// The cell a button of the type looks at from (column, row).
void NeighbourCell(int type, int column, int row, int& outColumn, int& outRow)
{
    // Starting from the cell itself lets each direction change one coordinate. Rows grow
    // downwards: from column 3, row 2, kUp gives (3, 1) and kRight gives (4, 2).
    outColumn = column;
    outRow = row;
    switch (type) {
    case CRBMoveButton::kUp:
        outRow = row - 1;
        break;
    case CRBMoveButton::kDown:
        outRow = row + 1;
        break;
    case CRBMoveButton::kLeft:
        outColumn = column - 1;
        break;
    case CRBMoveButton::kRight:
        outColumn = column + 1;
        break;
    default:
        outColumn = 0;
        outRow = 0;
        break;
    }
}

} // namespace
} // namespace RollingBalls

// The board is emptied first, so a refused text leaves a 0 by 0 board without pieces and the
// reason in error. An empty text is accepted and gives that same empty board.
bool ReadRollingBallsBoard(const std::string& text, SRollingBallsBoard& board, std::string& error)
{
    board = SRollingBallsBoard();
    if (text.empty())
        return true;
    SLayoutTextOptions options;
    options.fieldSeparator = '\n'; // a row is one field, kept as written
    options.maxLines = RollingBalls::kMaxSide;
    std::vector<SLayoutLine> lines;
    if (!ReadLayoutText(text, options, lines, error))
        return false;
    int counter = 0;
    for (size_t r = 0; r < lines.size(); ++r) {
        // A line without fields still counts as a row, an empty one. The conditional yields a
        // temporary string, which the const reference keeps alive until the end of this pass of
        // the loop.
        const std::string& row = lines[r].fields.empty() ? std::string() : lines[r].fields[0];
        if (row.size() > RollingBalls::kMaxSide) {
            error = "row " + std::to_string(r + 1) + ": " + std::to_string(row.size()) +
                    " cells, more than " + std::to_string(RollingBalls::kMaxSide);
            // Rows before the refused one have already added pieces, so the board is emptied
            // again; the caller gets either a whole board or none. A third row of 129 characters
            // ends here with "row 3: 129 cells, more than 128".
            board = SRollingBallsBoard();
            return false;
        }
        // The longest row sets the width. Cells past the end of a shorter row hold no piece and so
        // count as free: rows of 5 and 3 characters make a board 5 wide.
        board.width = std::max(board.width, unsigned(row.size()));
        for (size_t c = 0; c < row.size(); ++c) {
            // Empty cells are counted too, because the count runs before the continue below. It
            // becomes part of the object's name and is therefore unique on the board: "#.@"
            // followed by "_" gives Obstacle1, Ball3 and FinishPoint4.
            ++counter;
            SRollingBallsPiece piece;
            if (row[c] == '#')
                piece.kind = SRollingBallsPiece::Wall;
            else if (row[c] == '@')
                piece.kind = SRollingBallsPiece::Ball;
            else if (row[c] == '_')
                piece.kind = SRollingBallsPiece::Finish;
            else
                continue;
            piece.column = int(c);
            piece.row = int(r);
            piece.counter = counter;
            board.pieces.push_back(piece);
        }
    }
    // Rows without a piece count towards the height, so blank rows at the edge still give the
    // balls room to roll.
    board.height = unsigned(lines.size());
    return true;
}

// ---- the pieces ---------------------------------------------------------------------------------------

CRBObject::CRBObject() = default;
CRBObject::~CRBObject() = default;

// The ancestor search runs on the first call and again once the remembered minigame is gone. The
// weak pointer keeps a piece from holding its own minigame alive.
std::shared_ptr<CRollingBallsMinigame> CRBObject::GetMinigame()
{
    if (std::shared_ptr<CRollingBallsMinigame> cached = m_minigame.lock())
        return cached;
    std::shared_ptr<CRollingBallsMinigame> found = FindAncestorOfClass<CRollingBallsMinigame>(*this);
    m_minigame = found;
    return found;
}

CRBObstacle::CRBObstacle() = default;
CRBObstacle::~CRBObstacle() = default;
CRBFinishPoint::CRBFinishPoint() = default;
CRBFinishPoint::~CRBFinishPoint() = default;

CRBBall::CRBBall() = default;
CRBBall::~CRBBall() = default;

// The ball passes itself on and decides nothing: whether the press selects, deselects or is
// ignored is settled in SelectBall.
void CRBBall::HandleMouseClick(int32_t kind, const vec2* position)
{
    CRBObject::HandleMouseClick(kind, position);
    if (!RollingBalls::IsPressClick(kind))
        return;
    if (std::shared_ptr<CRollingBallsMinigame> game = GetMinigame())
        game->SelectBall(CastByClassDescriptor<CRBBall>(GetSelfObject()));
}

// This is the one place where a roll changes the ball's cell, so until it ends the ball still
// counts as standing where it started. MoveSelectedBall also calls it directly for a roll that
// could not fly.
void CRBBall::OnFlightFinished()
{
    CRBObject::OnFlightFinished();
    std::shared_ptr<CRollingBallsMinigame> game = GetMinigame();
    if (!game)
        return;
    // The cell must be written before the minigame is told, since the placing of the arrows and
    // the solved test both read it.
    m_BoardPositionX = targetColumn;
    m_BoardPositionY = targetRow;
    game->OnBallMoveFinished(CastByClassDescriptor<CRBBall>(GetSelfObject()));
}

CRBMoveButton::CRBMoveButton() = default;
CRBMoveButton::~CRBMoveButton() = default;

// The button supplies just its direction; the ball to roll is the one the minigame holds as
// selected.
void CRBMoveButton::HandleMouseClick(int32_t kind, const vec2* position)
{
    CRBObject::HandleMouseClick(kind, position);
    if (!RollingBalls::IsPressClick(kind))
        return;
    if (std::shared_ptr<CRollingBallsMinigame> game = GetMinigame())
        game->MoveSelectedBall(CastByClassDescriptor<CRBMoveButton>(GetSelfObject()));
}

// ---- the minigame -------------------------------------------------------------------------------------

CRollingBallsMinigame::CRollingBallsMinigame() = default;
CRollingBallsMinigame::~CRollingBallsMinigame() = default;

// Cell (0, 0) lies at the origin, and the object size is both the side of a piece and the step
// between cells. With a size of 64, column 3 of row 2 is at (192, 128).
vec2 CRollingBallsMinigame::CellPosition(int column, int row) const
{
    return vec2{float(column) * m_ObjectSize, float(row) * m_ObjectSize};
}

// The pieces are looked up in the hierarchy because a loaded map already contains them, without
// GenerateBoard having run. The range check walks the collected lists and so has to come after
// them. The arrows start hidden, as they belong to a selected ball.
void CRollingBallsMinigame::InitGame()
{
    const std::shared_ptr<CHierarchyObject> self = GetSelfObject();
    CollectInSubtreeOfClass(self, m_obstacles);
    CollectInSubtreeOfClass(self, m_balls);
    CollectInSubtreeOfClass(self, m_finishPoints);
    CollectInSubtreeOfClass(self, m_buttons);
    KeepBoardStateInRange();
    HideMoveButtons();
}

void CRollingBallsMinigame::KeepBoardStateInRange()
{
    // The board's size, the pieces' cells and the arrows' directions as a map or a save gave them: a roll
    // steps from a cell to its neighbour and stops at the board's last row or column, so none of them may
    // lie beyond the board the text can make.
    constexpr const char* kWhere = "CRollingBallsMinigame::InitGame";
    KeepSavedStateInRange(*this, kWhere,
                          {{"Board Width", &m_BoardWidth, 0, RollingBalls::kMaxSide},
                           {"Board Height", &m_BoardHeight, 0, RollingBalls::kMaxSide}});
    // These rely on the width and height having been brought into range just above. A width of 10
    // allows columns 0 to 9; a width of 0 would give -1, which is raised to 0 so that the range is
    // not upside down.
    const int64_t lastColumn = std::max<int64_t>(int64_t(m_BoardWidth) - 1, 0);
    const int64_t lastRow = std::max<int64_t>(int64_t(m_BoardHeight) - 1, 0);
    const auto keepOnBoard = [&](CRBObject& piece) {
        KeepSavedStateInRange(piece, kWhere,
                              {{"Board position X", &piece.m_BoardPositionX, 0, lastColumn},
                               {"Board position Y", &piece.m_BoardPositionY, 0, lastRow}});
    };
    for (const std::weak_ptr<CRBObstacle>& entry : m_obstacles)
        if (std::shared_ptr<CRBObstacle> wall = entry.lock())
            keepOnBoard(*wall);
    for (const std::weak_ptr<CRBFinishPoint>& entry : m_finishPoints)
        if (std::shared_ptr<CRBFinishPoint> finish = entry.lock())
            keepOnBoard(*finish);
    for (const std::weak_ptr<CRBBall>& entry : m_balls)
        if (std::shared_ptr<CRBBall> ball = entry.lock()) {
            keepOnBoard(*ball);
            // ResetBoard copies the start cell into the current one without a check of its own, so
            // it needs the same limits.
            KeepSavedStateInRange(*ball, kWhere,
                                  {{"Board start position X", &ball->m_BoardStartPositionX, 0, lastColumn},
                                   {"Board start position Y", &ball->m_BoardStartPositionY, 0, lastRow}});
        }
    // An arrow's own board cell is not used, so just its direction is checked; NeighbourCell and
    // FindStopCell both switch on it.
    for (const std::weak_ptr<CRBMoveButton>& entry : m_buttons)
        if (std::shared_ptr<CRBMoveButton> button = entry.lock())
            KeepSavedStateInRange(
                *button, kWhere,
                {{"Button Type", &button->m_ButtonType, CRBMoveButton::kUp, CRBMoveButton::kRight}});
}

void CRollingBallsMinigame::DetachAll()
{
    m_obstacles.clear();
    m_balls.clear();
    m_finishPoints.clear();
    m_buttons.clear();
    CBaseMinigame::DetachAll();
}

// The name must match the one bound to m_BoardDescription at the end of the file, or editing the
// text would no longer rebuild the board. Changes to the object size or the textures do not
// trigger a rebuild here.
void CRollingBallsMinigame::OnPropertyChanged(const std::shared_ptr<CClassField>& field)
{
    CBaseMinigame::OnPropertyChanged(field);
    if (field && field->GetName() == "Board description")
        GenerateBoard();
}

// Replaces the whole board: the text is read into a local board first, then the old groups go,
// then the groups, arrows and pieces are made anew. Patterns set by hand on the old pieces are
// lost with them.
void CRollingBallsMinigame::GenerateBoard()
{
    SRollingBallsBoard board;
    std::string error;
    if (!ReadRollingBallsBoard(m_BoardDescription, board, error)) {
        // The board already made (and the patterns set on it) stays rather than being lost.
        TOVIK_LOG(this, LOG_ERROR, "CRollingBallsMinigame::GenerateBoard",
                  "'%s': \"Board description\" refused, the board is kept: %s", GetName().c_str(),
                  error.c_str());
        return;
    }
    std::shared_ptr<CHierarchy> owner = GetOwner();
    for (const char* name : RollingBalls::kGroups)
        if (HierarchyObjectPtr old = FindChild(name)) {
            if (owner)
                owner->DeleteObject(old);
        }
    // Entries of the old board must not remain beside the new ones, or old walls and balls that
    // are still alive would go on blocking cells. The selection is dropped for the same reason.
    m_obstacles.clear();
    m_balls.clear();
    m_finishPoints.clear();
    m_buttons.clear();
    m_selected.reset();
    HierarchyObjectPtr groups[4];
    for (int i = 0; i < 4; ++i)
        groups[i] = CreateChild(RollingBalls::kGroups[i], "CGroup");
    if (groups[3])
        for (int i = 0; i < 4; ++i) {
            std::shared_ptr<CRBMoveButton> button = CastByClassDescriptor<CRBMoveButton>(
                groups[3]->CreateChild(RollingBalls::kButtonNames[i], "CRBMoveButton"));
            if (!button)
                continue;
            button->m_ButtonType = i;
            button->SetWidth(m_ObjectSize);
            button->SetHeight(m_ObjectSize);
            // A provisional place, one below the other: with a size of 64 they stand at 0, 64, 128
            // and 192. PlaceMoveButtons moves an arrow to its real cell before showing it.
            button->SetPosition(vec2{0.0f, float(i) * m_ObjectSize});
            button->SetTextureName(m_MoveButtonTextures);
            button->SetVisible(false);
            m_buttons.push_back(button);
        }
    // These are the limits IsCellFree and FindStopCell work with, so they have to change together
    // with the pieces.
    m_BoardHeight = board.height;
    m_BoardWidth = board.width;
    for (const SRollingBallsPiece& piece : board.pieces) {
        static const char* const kClasses[] = {"CRBObstacle", "CRBBall", "CRBFinishPoint"};
        static const char* const kNames[] = {"Obstacle", "Ball", "FinishPoint"};
        // The piece kinds run wall, ball, finish point, as in the two arrays above, while the
        // groups run obstacles, finish points, balls. Hence this mapping, instead of using the
        // kind as the index.
        const HierarchyObjectPtr& group = groups[piece.kind == SRollingBallsPiece::Wall   ? 0
                                                 : piece.kind == SRollingBallsPiece::Ball ? 2
                                                                                          : 1];
        if (!group)
            continue;
        std::shared_ptr<CRBObject> object = CastByClassDescriptor<CRBObject>(
            group->CreateChild(kNames[piece.kind] + std::to_string(piece.counter), kClasses[piece.kind]));
        if (!object)
            continue;
        object->SetWidth(m_ObjectSize);
        object->SetHeight(m_ObjectSize);
        object->SetPosition(CellPosition(piece.column, piece.row));
        object->m_BoardPositionX = piece.column;
        object->m_BoardPositionY = piece.row;
        if (std::shared_ptr<CRBBall> ball = CastByClassDescriptor<CRBBall>(object)) {
            ball->SetTextureName(m_BallTextures);
            // The start cell equals the current one at first, so ResetBoard brings the ball back
            // to where the text put it.
            ball->m_BoardStartPositionX = piece.column;
            ball->m_BoardStartPositionY = piece.row;
            m_balls.push_back(ball);
        } else if (std::shared_ptr<CRBObstacle> wall = CastByClassDescriptor<CRBObstacle>(object)) {
            wall->SetTextureName(m_ObstacleTextures);
            m_obstacles.push_back(wall);
        } else if (std::shared_ptr<CRBFinishPoint> finish = CastByClassDescriptor<CRBFinishPoint>(object)) {
            finish->SetTextureName(m_FinishPointTextures);
            m_finishPoints.push_back(finish);
        }
    }
}

// Finish points are left out of the test on purpose of play: a ball may roll onto and across them.
// Cells outside the board are not free, so no arrow appears beyond the edge.
bool CRollingBallsMinigame::IsCellFree(int column, int row) const
{
    if (column < 0 || row < 0 || column >= int(m_BoardWidth) || row >= int(m_BoardHeight))
        return false;
    for (const std::weak_ptr<CRBObstacle>& entry : m_obstacles)
        if (std::shared_ptr<CRBObstacle> wall = entry.lock())
            if (wall->m_BoardPositionX == column && wall->m_BoardPositionY == row)
                return false;
    for (const std::weak_ptr<CRBBall>& entry : m_balls)
        if (std::shared_ptr<CRBBall> ball = entry.lock())
            if (ball->m_BoardPositionX == column && ball->m_BoardPositionY == row)
                return false;
    return true;
}

void CRollingBallsMinigame::FindStopCell(int column, int row, int direction, int& stopColumn,
                                         int& stopRow) const
{
    // With an unknown direction the stop cell remains the cell the ball is on.
    stopColumn = column;
    stopRow = row;
    // The roll is first assumed to reach the edge of the board, and each blocker in its way then
    // pulls the stop back. On a board 10 wide, a ball in column 2 rolling right starts with stop
    // 9; a wall in column 8 makes it 7, and one in column 5 makes it 4. Met the other way round, 5
    // gives 4 and 8 is then out of range.
    switch (direction) {
    case CRBMoveButton::kUp:
        stopRow = 0;
        break;
    case CRBMoveButton::kDown:
        stopRow = int(m_BoardHeight) - 1;
        break;
    case CRBMoveButton::kLeft:
        stopColumn = 0;
        break;
    case CRBMoveButton::kRight:
        stopColumn = int(m_BoardWidth) - 1;
        break;
    default:
        return;
    }
    // The bound tightens as the blockers are met, whatever the order of the lists.
    auto block = [&](int x, int y) {
        switch (direction) {
        case CRBMoveButton::kUp:
            if (x == column && y >= stopRow && y <= row - 1)
                stopRow = y + 1;
            break;
        case CRBMoveButton::kDown:
            if (x == column && y >= row + 1 && y <= stopRow)
                stopRow = y - 1;
            break;
        case CRBMoveButton::kLeft:
            if (y == row && x >= stopColumn && x <= column - 1)
                stopColumn = x + 1;
            break;
        case CRBMoveButton::kRight:
            if (y == row && x >= column + 1 && x <= stopColumn)
                stopColumn = x - 1;
            break;
        default:
            break;
        }
    };
    for (const std::weak_ptr<CRBObstacle>& entry : m_obstacles)
        if (std::shared_ptr<CRBObstacle> wall = entry.lock())
            block(wall->m_BoardPositionX, wall->m_BoardPositionY);
    // The rolling ball is in this list as well, but needs no exception: block looks at cells at
    // least one step away from the start, so a ball cannot stop itself.
    for (const std::weak_ptr<CRBBall>& entry : m_balls)
        if (std::shared_ptr<CRBBall> ball = entry.lock())
            block(ball->m_BoardPositionX, ball->m_BoardPositionY);
}

// Called with the cell of the selected ball, on selection and after each roll. Every arrow is
// placed by its own direction, so the order of the list does not matter, and one whose neighbour
// cell is taken is hidden.
void CRollingBallsMinigame::PlaceMoveButtons(int column, int row)
{
    for (const std::weak_ptr<CRBMoveButton>& entry : m_buttons) {
        std::shared_ptr<CRBMoveButton> button = entry.lock();
        if (!button)
            continue;
        int x = 0, y = 0;
        RollingBalls::NeighbourCell(button->m_ButtonType, column, row, x, y);
        if (IsCellFree(x, y)) {
            button->SetPosition(CellPosition(x, y));
            button->SetVisible(true);
        } else {
            button->SetVisible(false);
        }
    }
}

void CRollingBallsMinigame::HideMoveButtons()
{
    for (const std::weak_ptr<CRBMoveButton>& entry : m_buttons)
        if (std::shared_ptr<CRBMoveButton> button = entry.lock())
            button->SetVisible(false);
}

void CRollingBallsMinigame::SelectBall(const std::shared_ptr<CRBBall>& ball)
{
    // While a ball rolls its cell is still the old one, so a selection made now would place arrows
    // around outdated cells.
    if (!ball || !IsActive() || m_moving)
        return;
    // A second press on the selected ball deselects it. A press on another ball skips this and
    // moves the selection straight over.
    if (m_selected.lock() == ball) {
        m_selected.reset();
        HideMoveButtons();
        return;
    }
    m_selected = ball;
    PlaceMoveButtons(ball->m_BoardPositionX, ball->m_BoardPositionY);
}

// Starts the roll of the selected ball: arrows hidden, stop cell found, target stored, flight
// started. The rest happens when the flight ends, through the ball's OnFlightFinished and then
// OnBallMoveFinished.
void CRollingBallsMinigame::MoveSelectedBall(const std::shared_ptr<CRBMoveButton>& button)
{
    std::shared_ptr<CRBBall> ball = m_selected.lock();
    if (!button || !ball || !IsActive() || m_moving)
        return;
    HideMoveButtons();
    int column = 0, row = 0;
    FindStopCell(ball->m_BoardPositionX, ball->m_BoardPositionY, button->m_ButtonType, column, row);
    // The flag and the target cell must be set before the flight starts. The landing reads the
    // target and clears the flag, and with a roll that cannot fly this happens before the function
    // returns; setting the flag afterwards would block all further moves.
    m_moving = true;
    ball->targetColumn = column;
    ball->targetRow = row;
    const vec2 to = CellPosition(column, row);
    if (!ball->StartFlight(ball->GetPosition(), to, m_BallSpeed, false, 1)) {
        // A roll that cannot fly ("Object size" 0, a speed of 0 or less, no way to go) would hold the
        // moving flag for ever: it lands at once instead.
        TOVIK_LOG(
            this, LOG_WARNING, "CRollingBallsMinigame::MoveSelectedBall",
            "'%s': the roll of '%s' cannot fly (\"Object size\" %g, \"Ball speed\" %g); it ends at once",
            GetName().c_str(), ball->GetName().c_str(), double(m_ObjectSize), double(m_BallSpeed));
        ball->SetPosition(to);
        // Going through the normal landing updates the cell, places the arrows, clears the moving
        // flag and tests for a win, just as after a real flight.
        ball->OnFlightFinished();
    }
}

// Works on the selected ball, not on the one passed in; the two agree for a roll started by
// MoveSelectedBall, as the selection cannot be changed by a press while it runs.
void CRollingBallsMinigame::OnBallMoveFinished(const std::shared_ptr<CRBBall>& /*ball*/)
{
    std::shared_ptr<CRBBall> selected = m_selected.lock();
    if (!selected)
        return;
    // The ball stays selected after its roll, so the arrows reappear around the new cell and the
    // player can roll it on without pressing it again.
    PlaceMoveButtons(selected->m_BoardPositionX, selected->m_BoardPositionY);
    m_moving = false;
    if (IsBoardSolved()) {
        HideMoveButtons();
        FinishGame();
    }
}

// Each finish point needs a ball on its cell whose pattern equals the correct one; a ball with
// another pattern does not count. Balls left over do not matter, and a board without finish points
// counts as solved. The test runs at the end of a roll, so merely passing over a finish point does
// not count.
bool CRollingBallsMinigame::IsBoardSolved() const
{
    for (const std::weak_ptr<CRBFinishPoint>& entry : m_finishPoints) {
        std::shared_ptr<CRBFinishPoint> finish = entry.lock();
        if (!finish)
            continue;
        bool held = false;
        for (const std::weak_ptr<CRBBall>& ballEntry : m_balls) {
            std::shared_ptr<CRBBall> ball = ballEntry.lock();
            if (ball && ball->m_BoardPositionX == finish->m_BoardPositionX &&
                ball->m_BoardPositionY == finish->m_BoardPositionY &&
                ball->m_Pattern == finish->m_CorrectPattern) {
                held = true;
                break;
            }
        }
        if (!held)
            return false;
    }
    return true;
}

void CRollingBallsMinigame::EndRunningRolls()
{
    for (const std::weak_ptr<CRBBall>& entry : m_balls)
        if (std::shared_ptr<CRBBall> ball = entry.lock())
            if (ball->HasActiveFlight())
                ball->FinishFlight();
}

// Puts the balls back on their start cells and clears the selection. The walls, finish points and
// patterns are untouched.
void CRollingBallsMinigame::ResetBoard()
{
    for (const std::weak_ptr<CRBBall>& entry : m_balls) {
        std::shared_ptr<CRBBall> ball = entry.lock();
        if (!ball)
            continue;
        // The roll has to end before the cells are written: a landing writes the target cell and,
        // coming later, would overwrite the start cell set below.
        if (ball->HasActiveFlight())
            ball->FinishFlight();
        ball->m_BoardPositionX = ball->m_BoardStartPositionX;
        ball->m_BoardPositionY = ball->m_BoardStartPositionY;
        ball->SetPosition(CellPosition(ball->m_BoardStartPositionX, ball->m_BoardStartPositionY));
    }
    // The selection is dropped after the loop because OnBallMoveFinished needs it to clear the
    // moving flag.
    m_selected.reset();
    HideMoveButtons();
}

// Shows a solved board by moving balls onto the finish points, then finishes the game directly.
// The balls' cell fields are not changed, and IsBoardSolved is not asked.
void CRollingBallsMinigame::SolveOnSkip()
{
    EndRunningRolls();
    // One mark for each entry of m_balls, so that two finish points with the same pattern do not
    // claim the same ball. With balls A, B, A and two points wanting A, the first point takes ball
    // 0 and the second takes ball 2.
    std::vector<bool> used(m_balls.size(), false);
    for (const std::weak_ptr<CRBFinishPoint>& entry : m_finishPoints) {
        std::shared_ptr<CRBFinishPoint> finish = entry.lock();
        if (!finish)
            continue;
        // The first unused ball with an equal pattern is good enough, since balls of one pattern
        // are interchangeable. A finish point without such a ball stays empty, and the game
        // finishes all the same.
        for (size_t i = 0; i < m_balls.size(); ++i) {
            std::shared_ptr<CRBBall> ball = m_balls[i].lock();
            if (!ball || used[i] || ball->m_Pattern != finish->m_CorrectPattern)
                continue;
            ball->SetPosition(CellPosition(finish->m_BoardPositionX, finish->m_BoardPositionY));
            used[i] = true;
            break;
        }
    }
    HideMoveButtons();
    FinishGame();
}

// ---- bindings -----------------------------------------------------------------------------------------

TOVIK_IMPLEMENT_CLASS(CRBObject, 0)
{
    bind.Field("Board position X", &CRBObject::m_BoardPositionX).Flags(FIELD_EDITOR_1);
    bind.Field("Board position Y", &CRBObject::m_BoardPositionY).Flags(FIELD_EDITOR_1);
}

TOVIK_IMPLEMENT_CLASS(CRBObstacle, 0) {}

TOVIK_IMPLEMENT_CLASS(CRBBall, 0)
{
    bind.Field("Pattern", &CRBBall::m_Pattern)
        .Description("This pattern must match finish point correct pattern to finish the game.");
    // Bound alongside the current cell so that the reset has its own record of where the ball
    // began, even when the current cell has moved on.
    bind.Field("Board start position X", &CRBBall::m_BoardStartPositionX).Flags(FIELD_EDITOR_1);
    bind.Field("Board start position Y", &CRBBall::m_BoardStartPositionY).Flags(FIELD_EDITOR_1);
}

TOVIK_IMPLEMENT_CLASS(CRBFinishPoint, 0)
{
    bind.Field("Correct Pattern", &CRBFinishPoint::m_CorrectPattern)
        .Description("This pattern must match ball pattern to finish the game.");
}

TOVIK_IMPLEMENT_CLASS(CRBMoveButton, 0)
{
    bind.Field("Button Type", &CRBMoveButton::m_ButtonType).Flags(FIELD_EDITOR_1);
}

TOVIK_IMPLEMENT_CLASS(CRollingBallsMinigame, 0)
{
    bind.Field("Board description", &CRollingBallsMinigame::m_BoardDescription)
        .Description("Description of the board. Your board will be generated automatically after changing "
                     "this field.\nLegend:\n# - wall\n@ - ball\n_ - finish point\n. - empty field");
    // Changing this moves the cells that CellPosition computes, while existing pieces keep their
    // size and place until they are moved or the board is generated again.
    bind.Field("Object size", &CRollingBallsMinigame::m_ObjectSize)
        .Description("Size of a single object on board.");
    // Written by GenerateBoard from the text, and checked again by KeepBoardStateInRange when the
    // game is set up.
    bind.Field("Board Width", &CRollingBallsMinigame::m_BoardWidth).Flags(FIELD_EDITOR_1);
    bind.Field("Board Height", &CRollingBallsMinigame::m_BoardHeight).Flags(FIELD_EDITOR_1);
    // The four texture names are applied while the pieces are being made, so a change shows on the
    // next generated board.
    bind.Field("Obstacle Textures", &CRollingBallsMinigame::m_ObstacleTextures, FIELD_FILE_NAME)
        .FileFilter(BoardsFilters::kImage);
    bind.Field("Ball Textures", &CRollingBallsMinigame::m_BallTextures, FIELD_FILE_NAME)
        .FileFilter(BoardsFilters::kImage);
    bind.Field("Finish Point Textures", &CRollingBallsMinigame::m_FinishPointTextures, FIELD_FILE_NAME)
        .FileFilter(BoardsFilters::kImage);
    bind.Field("Move Button Textures", &CRollingBallsMinigame::m_MoveButtonTextures, FIELD_FILE_NAME)
        .FileFilter(BoardsFilters::kImage);
    // Read when a roll starts, so a new value applies from the next roll on.
    bind.Field("Ball speed", &CRollingBallsMinigame::m_BallSpeed)
        .Description("Speed of the ball in pixels per second.");
    bind.Function(MakeFunctionDef("ResetBoard", &CRollingBallsMinigame::ResetBoard));
}

} // namespace Tovik
