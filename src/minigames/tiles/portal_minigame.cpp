// The portal minigame: the pieces' glides, the board built, collected and laid out, the queued row and column
// shifts with their fake pieces, the per-frame win test, reset to the start, skip, and the binding blocks.
#include "minigames/tiles/portal_minigame.h"

#include "core/string_utils.h"
#include "game/board_kit/board_random.h"
#include "gfx/gfx_image_2d.h"
#include "hierarchy/hierarchy.h"
#include "minigames/framework/board_helpers.h"
#include "platform/log.h"
#include "reflection/class_binder.h"
#include "reflection/class_field.h"
#include "reflection/function_bind.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace Tovik {

namespace Portal {

// CreatePiece hands both names to MakeGridPiece beside the C++ type, and the class name is the one
// bound at the end of these sources, so a renamed class has to be renamed here too.
const std::string kPieceClass = "CPortalPiece";
const std::string kPieceName = "PortalPiece";

} // namespace Portal

// ---- CPortalPiece -----------------------------------------------------------------------------------------

CPortalPiece::CPortalPiece() = default;
CPortalPiece::~CPortalPiece() = default;

// The comparison is exact, so even a tiny difference starts a glide. ShiftLine places a piece on
// its departure cell just before calling this. When departure and arrival are the same point, the
// piece settles through PlaceAt and never counts as moving.
void CPortalPiece::MoveTo(const vec2& point)
{
    if (GetPosition().x == point.x && GetPosition().y == point.y) {
        PlaceAt(point);
        return;
    }
    SetSide(0);
    GlideTo(point);
}

// ---- CPortalMinigame: the board ---------------------------------------------------------------------------

CPortalMinigame::CPortalMinigame() = default;
CPortalMinigame::~CPortalMinigame() = default;

// Both fields are tested against kMaxSide, so one oversized side makes Columns() and Rows() both
// 0. A side below 1 zeroes only its own count: with fields 4 and 0 this returns 4 while Rows()
// returns 0. That is why callers which need a real board test both.
int CPortalMinigame::Columns() const
{
    return m_HorizontalPieces >= 1 && m_HorizontalPieces <= kMaxSide && m_VerticalPieces <= kMaxSide
               ? m_HorizontalPieces
               : 0;
}

int CPortalMinigame::Rows() const
{
    return m_VerticalPieces >= 1 && m_VerticalPieces <= kMaxSide && m_HorizontalPieces <= kMaxSide
               ? m_VerticalPieces
               : 0;
}

float CPortalMinigame::CellWidth() const
{
    return Columns() > 0 ? GetWidth() / float(Columns()) : 0.0f;
}

float CPortalMinigame::CellHeight() const
{
    return Rows() > 0 ? GetHeight() / float(Rows()) : 0.0f;
}

// Half of Space insets the piece, while CreatePiece and LayoutPieces make it a whole Space smaller
// than its cell. For a width of 400, 4 columns and Space 2, cells are 100 wide and pieces 98.
// Columns 0 and 1 start at 1 and 101, which leaves a gap of 2.
vec2 CPortalMinigame::CellPosition(int column, int row) const
{
    const float space = float(m_Space) * 0.5f;
    return vec2{space + CellWidth() * float(column), space + CellHeight() * float(row)};
}

std::string CPortalMinigame::TextureName(int index) const
{
    return TextureAtIndex(m_PiecesTextures, index);
}

// Returns null when no piece could be made. The new piece is not entered in any list here:
// CreatePieces puts it among the pieces and AcquireFakePiece among the fakes.
CPortalMinigame::PiecePtr CPortalMinigame::CreatePiece(int column, int row, float cellWidth, float cellHeight,
                                                       int type)
{
    PiecePtr piece = MakeGridPiece<CPortalPiece>(*this, Portal::kPieceName, Portal::kPieceClass);
    if (!piece)
        return nullptr;
    SetUpGridPiece(*piece, column, row, m_TwoSidedPieces,
                   vec2{cellWidth - float(m_Space), cellHeight - float(m_Space)}, type, TextureName(type),
                   GetEffectiveColor(), IsVisible());
    piece->PlaceAt(CellPosition(column, row));
    return piece;
}

CPortalMinigame::PiecePtr CPortalMinigame::CreateRandomPiece(int column, int row, float cellWidth,
                                                             float cellHeight)
{
    return CreatePiece(column, row, cellWidth, cellHeight, RandomTextureIndex());
}

// Fills an empty board only, so a rebuild has to call RemovePieces first. The dealt types are used
// row by row, and next advances even when a piece cannot be made, so the cells after it still get
// the types dealt for them.
void CPortalMinigame::CreatePieces()
{
    const int columns = Columns(), rows = Rows();
    if (m_PortalFinished || !m_pieces.empty() || columns < 1 || rows < 1)
        return;
    const std::vector<int> types = DealPieceTypes(columns * rows, int(m_PiecesTextures.size()));
    size_t next = 0;
    for (int row = 0; row < rows; ++row)
        for (int column = 0; column < columns; ++column)
            if (PiecePtr piece = CreatePiece(column, row, CellWidth(), CellHeight(), types[next++]))
                m_pieces.push_back(piece);
    // The type and the picture are always changed together, since the win is judged by type while
    // the player sees the texture.
    const auto setType = [this](CPortalPiece& piece, int type) {
        piece.m_Type = type;
        piece.SetTextureName(TextureName(type));
    };
    // A board every deal leaves solved is warned of by the board's check.
    KeepDealtBoardUnsolved(
        m_pieces, int(m_PiecesTextures.size()), [this] { return CheckRequiredPositions(); }, setType);
}

void CPortalMinigame::CollectPieces()
{
    CollectGridPieces(GetSelfObject(), m_PiecesTextures, m_TwoSidedPieces, m_pieces, m_fakes);
}

// Places the pieces by their stored grid cells and not by their present positions, which still
// belong to the old cell size after a change of width, height or space.
void CPortalMinigame::LayoutPieces()
{
    if (m_pieces.empty() || Columns() < 1 || Rows() < 1)
        return;
    const vec2 cell{CellWidth(), CellHeight()};
    for (const PiecePtr& piece : m_pieces)
        LayGridPiece(*piece, vec2{cell.x - float(m_Space), cell.y - float(m_Space)}, cell,
                     CellPosition(piece->m_GridX, piece->m_GridY));
}

// Searches by where the pieces stand, not by their stored cells, and passes over gliding ones. The
// quarter cell absorbs rounding before int() cuts off the fraction: with cells 100 wide, a piece
// at 99.99 would fall in column 0 without it, but 0.9999 + 0.25 gives column 1.
CPortalMinigame::PiecePtr CPortalMinigame::PieceAtCell(int column, int row) const
{
    const float w = CellWidth(), h = CellHeight();
    if (w <= 0.0f || h <= 0.0f)
        return nullptr;
    for (const PiecePtr& piece : m_pieces)
        if (!piece->IsMoving() && int(piece->GetPosition().x / w + 0.25f) == column &&
            int(piece->GetPosition().y / h + 0.25f) == row)
            return piece;
    return nullptr;
}

// ---- CPortalMinigame: the moves ---------------------------------------------------------------------------

void CPortalMinigame::ReceiveCustomValue(const std::string& text)
{
    // Dropped while a piece glides (asked of the pieces themselves, so a command in the frame a glide
    // starts is dropped too).
    SPortalMove move;
    if (!IsActive() || m_busy || AnyGridPieceMoving(m_pieces) || !ReadLineCommand(text, move))
        return;
    QueueMove(move);
    // The second move has the same index and direction on the other axis, and runs once the first
    // has come to rest. The index may not exist there: on a 4 x 3 board a shift of column 3 also
    // queues row 3, which ShiftLine turns down because rows end at 2.
    if (m_AutoFeedback) {
        move.vertical = !move.vertical;
        QueueMove(move);
    }
}

void CPortalMinigame::RunNextMove()
{
    if (m_queue.empty())
        return;
    // The move is copied before the pop, which destroys the queue's front element. Popping before
    // the shift also means that a move ShiftLine turns down is gone and cannot block those behind
    // it.
    const SPortalMove move = m_queue.front();
    m_queue.pop_front();
    if (move.vertical)
        ShiftColumn(move.index, move.direction);
    else
        ShiftRow(move.index, move.direction);
}

void CPortalMinigame::ShiftRow(int row, int direction)
{
    ShiftLine(row, direction, false);
}

void CPortalMinigame::ShiftColumn(int column, int direction)
{
    ShiftLine(column, direction, true);
}

// Shifts one row or column by a cell. The pieces are put in cell order and rotated, after which a
// piece's index in the vector is its new cell. They are then placed there at once or sent gliding,
// with a fake covering the wrap.
void CPortalMinigame::ShiftLine(int line, int direction, bool vertical)
{
    if (line < 0 || line >= (vertical ? Columns() : Rows()))
        return;
    direction = ClampLineDirection(direction);
    if (direction == 0)
        return;
    std::vector<PiecePtr> pieces;
    if (!(vertical ? FindPieces(line, -1, pieces) : FindPieces(-1, line, pieces)))
        return;
    // The index has to match the cell before the rotation, because the new cells are later written
    // straight from the index.
    std::stable_sort(pieces.begin(), pieces.end(), [vertical](const PiecePtr& a, const PiecePtr& b) {
        return vertical ? a->m_GridY < b->m_GridY : a->m_GridX < b->m_GridX;
    });
    RotatePieces(pieces, direction);
    // The line's own coordinate, which every piece of it shares.
    const float across = vertical ? pieces.front()->GetPosition().x : pieces.front()->GetPosition().y;
    // Only the coordinate along the line is computed anew. The other is taken from the pieces
    // themselves, so a shift cannot make them drift sideways.
    auto at = [&](int cell) {
        const vec2 position = CellPosition(vertical ? line : cell, vertical ? cell : line);
        return vertical ? vec2{across, position.y} : vec2{position.x, across};
    };
    auto setCell = [vertical](CPortalPiece& piece, int cell) {
        (vertical ? piece.m_GridY : piece.m_GridX) = cell;
    };
    if (!m_MoveAnimation) {
        for (size_t i = 0; i < pieces.size(); ++i) {
            setCell(*pieces[i], int(i));
            pieces[i]->PlaceAt(at(int(i)));
        }
        return;
    }
    // Animated: a fake showing the wrapping piece's picture leaves over one edge while the wrapping piece
    // comes in over the other.
    PiecePtr fake = AcquireFakePiece();
    if (fake) {
        const PiecePtr& wrapping = direction > 0 ? pieces.front() : pieces.back();
        // The wrapping piece is held by reference into the vector, so its type is read before the
        // fake is inserted, which may move the elements.
        fake->m_Type = wrapping->m_Type;
        fake->SetTextureName(TextureName(wrapping->m_Type));
        if (direction > 0)
            pieces.push_back(fake);
        else
            pieces.insert(pieces.begin(), fake);
    }
    // For a row A B C D and direction 1, the vector is D A B C fake on cells 0 to 4: D glides from
    // -1 to 0 and the fake from 3 to 4. For direction -1 it is fake B C D A on cells -1 to 3: the
    // fake glides from 0 to -1 and A from 4 to 3.
    const int shift = fake ? (direction > 0 ? 0 : -1) : 0;
    for (size_t i = 0; i < pieces.size(); ++i) {
        const int cell = int(i) + shift;
        setCell(*pieces[i], cell);
        const int from = direction > 0 ? cell - 1 : cell + 1;
        // Without a fake the pieces are placed on their final cells, so the MoveTo that follows
        // has no distance to glide.
        pieces[i]->PlaceAt(at(fake ? from : cell));
        pieces[i]->MoveTo(at(cell));
    }
}

// Reuses a resting fake and makes a new one only when every fake is gliding. The random type is a
// placeholder, as ShiftLine overwrites it with the wrapping piece's. The fake starts hidden, and
// Update shows it only while it moves.
CPortalMinigame::PiecePtr CPortalMinigame::AcquireFakePiece()
{
    for (const PiecePtr& fake : m_fakes)
        if (!fake->IsMoving())
            return fake;
    PiecePtr fake = CreateRandomPiece(0, 0, CellWidth(), CellHeight());
    if (!fake)
        return nullptr;
    fake->m_Fake = true;
    fake->SetVisible(false);
    m_fakes.push_back(fake);
    return fake;
}

// ---- CPortalMinigame: the life cycle ----------------------------------------------------------------------

void CPortalMinigame::Update(float dt)
{
    CBaseMinigame::Update(dt);
    if (IsInEditorMap() || !IsActive())
        return;
    m_busy = AnyGridPieceMoving(m_pieces);
    for (const PiecePtr& fake : m_fakes)
        fake->SetVisible(fake->IsMoving());
    // With animation, a win needs a glide that has just ended, so a board that merely stands
    // solved does not finish by itself. The queue must be empty as well: after the first of two
    // paired moves lands, the second still runs before the board is judged.
    if (!m_busy && m_queue.empty() && CheckRequiredPositions() && (m_wasBusy || !m_MoveAnimation))
        FinishGame();
    m_wasBusy = m_busy;
    // IsActive is asked again because FinishGame may just have ended the game. One move at most
    // starts per frame, and only on a resting board.
    if (!m_busy && !m_queue.empty() && IsActive())
        RunNextMove();
}

void CPortalMinigame::PostLoad()
{
    LoadGridBoard();
    // A board of the wrong size is rebuilt whole: with 4 x 3 fields, anything but 12 pieces is
    // replaced. An empty board is simply built, without the error message.
    if (m_pieces.size() != size_t(Columns()) * size_t(Rows())) {
        if (!m_pieces.empty())
            TOVIK_LOG(this, LOG_ERROR, "CPortalMinigame::PostLoad",
                      "'%s': the board holds %zu pieces, not %d x %d; a new board is built",
                      GetName().c_str(), m_pieces.size(), Columns(), Rows());
        RemovePieces();
        CreatePieces();
    }
    ShowStartFaces();
}

void CPortalMinigame::OnGameStarted()
{
    ShowStartFaces();
    m_startTypes.clear();
    for (int row = 0; row < Rows(); ++row)
        for (int column = 0; column < Columns(); ++column) {
            PiecePtr piece = PieceAtCell(column, row);
            if (!piece) {
                // An incomplete record is dropped entirely. Reset compares its size with the cell
                // count and then does nothing, instead of giving types to the wrong cells.
                m_startTypes.clear();
                return;
            }
            m_startTypes.push_back(piece->m_Type);
        }
}

void CPortalMinigame::CheckStartingBoard()
{
    // The board as it will be played, dealt at its load or as a save left it.
    if (m_PortalFinished || m_pieces.empty() || !CheckRequiredPositions())
        return;
    WarnStartsSolved(*this, "CPortalMinigame::CheckStartingBoard", "Required Positions",
                     "are held by every board dealt");
}

// Pieces are not moved back. Whichever piece stands in a cell takes the type and picture recorded
// for that cell at the start.
void CPortalMinigame::Reset()
{
    if (m_PortalFinished || m_startTypes.size() != size_t(Columns()) * size_t(Rows()))
        return;
    size_t next = 0;
    for (int row = 0; row < Rows(); ++row)
        for (int column = 0; column < Columns(); ++column, ++next)
            if (PiecePtr piece = PieceAtCell(column, row)) {
                piece->m_Type = m_startTypes[next];
                piece->SetTextureName(TextureName(m_startTypes[next]));
            }
}

void CPortalMinigame::OnPropertyChanged(const std::shared_ptr<CClassField>& field)
{
    CBaseMinigame::OnPropertyChanged(field);
    if (!field)
        return;
    const std::string& name = field->GetName();
    // These names have to match the bound field names exactly. A size or spacing change keeps the
    // pieces and lays them out again, while a change of count needs a new deal.
    if (name == "Width" || name == "Height" || name == "Space") {
        LayoutPieces();
    } else if (name == "Horizontal Pieces" || name == "Vertical Pieces") {
        RemovePieces();
        CreatePieces();
    }
}

// ---- bindings ---------------------------------------------------------------------------------------------

TOVIK_IMPLEMENT_CLASS(CPortalPiece, 8)
{
    BindGridFacePieceFields(bind);
}

TOVIK_IMPLEMENT_CLASS(CPortalMinigame, 0)
{
    bind.Field("Pieces Textures", &CPortalMinigame::m_PiecesTextures, FIELD_FILE_NAME)
        .FileFilter(kGridPieceImageFilter);
    bind.Field("Required Positions", &CPortalMinigame::m_RequiredPositions);
    bind.Field("Two sided pieces", &CPortalMinigame::m_TwoSidedPieces);
    bind.Field("Relief Image", &CPortalMinigame::m_ReliefImage, FIELD_FILE_NAME)
        .FileFilter(kGridPieceImageFilter);
    bind.Field("Horizontal Pieces", &CPortalMinigame::m_HorizontalPieces);
    bind.Field("Vertical Pieces", &CPortalMinigame::m_VerticalPieces);
    bind.Field("Space", &CPortalMinigame::m_Space);
    bind.Field("Move Animation", &CPortalMinigame::m_MoveAnimation);
    bind.Field("Auto Feedback", &CPortalMinigame::m_AutoFeedback);
    bind.Field("Finished", &CPortalMinigame::m_PortalFinished, FIELD_EDITOR_1);
    bind.Field("Save String", &CPortalMinigame::m_SaveString, FIELD_EDITOR_1);
    bind.Function(MakeFunctionDef("ReceiveCustomValue", &CPortalMinigame::ReceiveCustomValue));
}

} // namespace Tovik
