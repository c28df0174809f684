// The switchable mosaic: the strip commands, the pieces' glides, the cross-shaped board's geometry, the
// board built (its six fake pieces made once and reused), collected and laid out, the per-frame snapping
// and win tests, the drag of a window line through the strip with its fakes and its turns by a cell, the
// queued commands, reset to the start, skip, and the binding blocks.
#include "minigames/tiles/switchable_mosaic_minigame.h"

#include "core/string_utils.h"
#include "gfx/gfx_image_2d.h"
#include "hierarchy/hierarchy.h"
#include "input/gesture_records.h"
#include "minigames/framework/board_helpers.h"
#include "platform/log.h"
#include "reflection/class_binder.h"
#include "reflection/class_field.h"
#include "reflection/function_bind.h"

#include <algorithm>
#include <cmath>

namespace Tovik {

namespace Mosaic {

const std::string kPieceClass = "CMosaicMGPiece";
const std::string kPieceName = "MosaicPiece";
// The order the fakes follow the line's real pieces in a strip.
constexpr size_t kStripFakeOrder[] = {5, 4, 1, 0, 3, 2};

// Folds any index into 0 .. size - 1, negative ones too: the C++ remainder keeps the sign, so -1
// over 5 gives -1, then 4 once the size is added, and 5 gives 0. A size of 0 or less gives 0
// instead of a division by zero.
int Wrap(int value, int size)
{
    return size > 0 ? ((value % size) + size) % size : 0;
}

} // namespace Mosaic

// Parses into a local copy first, so the caller's command stays untouched when this returns false.
// An amount that is missing, is no number or is not finite is refused here, because it would
// otherwise be added to the drag offset and spread from there into the position of every piece in
// the strip.
bool ReadStripCommand(const std::string& text, SStripCommand& command)
{
    SStripCommand read;
    std::string amount;
    float value = 0.0f;
    if (!SplitLineCommand(text, read.vertical, read.index, amount) || amount.empty() ||
        !ParseFloat(amount.c_str(), amount.size(), value) || !std::isfinite(value))
        return false;
    read.amount = value;
    command = read;
    return true;
}

// ---- CMosaicMGPiece -----------------------------------------------------------------------------------

CMosaicMGPiece::CMosaicMGPiece() = default;
CMosaicMGPiece::~CMosaicMGPiece() = default;

// Counts from the target and not from where the piece stands now, so that several small drags in a
// row add up exactly even when the earlier glide has not arrived yet.
void CMosaicMGPiece::GlideBy(const vec2& offset, float speed)
{
    GlideTo(GetTarget() + offset, speed);
}

// ---- CSwitchableMosaicMinigame: the board -------------------------------------------------------------

CSwitchableMosaicMinigame::CSwitchableMosaicMinigame() = default;
CSwitchableMosaicMinigame::~CSwitchableMosaicMinigame() = default;

// Both sides are tested together: if either lies outside 1 .. kMaxSide, this and BoardRows() both
// give 0. The rest of the class can thus take one count of 0 as "no board", and its loops over the
// cells simply run no time.
int CSwitchableMosaicMinigame::BoardColumns() const
{
    return m_PiecesInRow >= 1 && m_PiecesInRow <= kMaxSide && m_PiecesInColumn >= 1 &&
                   m_PiecesInColumn <= kMaxSide
               ? m_PiecesInRow
               : 0;
}

int CSwitchableMosaicMinigame::BoardRows() const
{
    return BoardColumns() > 0 ? m_PiecesInColumn : 0;
}

// The range is tested before the cast, since turning a float that is not finite or too large into
// an int is undefined in C++. The cast cuts toward zero, so 1.9 names cell 1; a value that fails
// the test counts as cell 0.
int CSwitchableMosaicMinigame::WindowX() const
{
    return std::isfinite(m_FirstActiveCell.x) && std::fabs(m_FirstActiveCell.x) < float(kMaxSide * 4)
               ? int(m_FirstActiveCell.x)
               : 0;
}

int CSwitchableMosaicMinigame::WindowY() const
{
    return std::isfinite(m_FirstActiveCell.y) && std::fabs(m_FirstActiveCell.y) < float(kMaxSide * 4)
               ? int(m_FirstActiveCell.y)
               : 0;
}

bool CSwitchableMosaicMinigame::IsInActiveWindow(int column, int row) const
{
    return column >= WindowX() && column < WindowX() + WindowColumns() && row >= WindowY() &&
           row < WindowY() + WindowRows();
}

// The cross is the union of two bars, the window's columns over the full height and the window's
// rows over the full width; only the corners fall outside it. The board's edges are not tested
// here, so callers either loop within them or use IsCellOfCross().
bool CSwitchableMosaicMinigame::IsCellShown(int column, int row) const
{
    return (column >= WindowX() && column < WindowX() + WindowColumns()) ||
           (row >= WindowY() && row < WindowY() + WindowRows());
}

bool CSwitchableMosaicMinigame::IsCellOfCross(int column, int row) const
{
    return column >= 0 && column < BoardColumns() && row >= 0 && row < BoardRows() &&
           IsCellShown(column, row);
}

// The number of pieces a complete board holds, which PostLoad() compares with what was loaded. A 5
// by 5 board with a 3 by 3 window at cell (1, 1) loses its four corners: 25 - 4 = 21.
int CSwitchableMosaicMinigame::CrossCount() const
{
    int count = 0;
    for (int row = 0; row < BoardRows(); ++row)
        for (int column = 0; column < BoardColumns(); ++column)
            count += IsCellShown(column, row) ? 1 : 0;
    return count;
}

// The place of a cell at rest, the one source of positions for pieces, fakes and the board's own
// size. Indices past an edge wrap to the other end, which PlaceFakePieces() relies on when a
// neighbour cell falls off the line. A cell outside the cross, or a board without cells, gives (0,
// 0), so that result alone does not prove a real cell.
vec2 CSwitchableMosaicMinigame::CellPosition(int column, int row) const
{
    const int columns = BoardColumns(), rows = BoardRows();
    if (columns < 1 || rows < 1)
        return vec2{0.0f, 0.0f};
    const int x = Mosaic::Wrap(column, columns), y = Mosaic::Wrap(row, rows);
    if (!IsCellShown(x, y))
        return vec2{0.0f, 0.0f};
    const float space = float(m_Space);
    // Along one axis: the small cells before the window, its margin, the big cells, the other margin, the
    // small cells after it; every cell followed by the space.
    auto along = [space](int cell, int first, int count, float small, float big, float before, float after) {
        // Example for the steps below: small 20, big 50, space 2, both margins 10, a window of
        // three cells starting at cell 1. Cell 0 stands at 0 and contributes 20 + 2 = 22 to
        // whatever follows it.
        float at = (space + small) * float(std::min(cell, first));
        // The margin replaces the space after the last small cell, hence the -space. Cell 1 stands
        // at 22 - 2 + 10 = 30 and cell 2 at 30 + 52 = 82. The count is capped, so cells past the
        // window add its full width.
        if (cell >= first)
            at += -space + before + (big + space) * float(std::min(cell - first, count));
        // The same exchange of space for margin on the far side: cell 4 stands at 22 + (-2 + 10 +
        // 3 * 52) - 2 + 10 = 194, which is 10 past the end of the last big cell (134 + 50 = 184).
        if (cell >= first + count)
            at += -space + after + (space + small) * float(cell - first - count);
        return at;
    };
    vec2 at{along(x, WindowX(), WindowColumns(), m_SizeOfSmallPiece.x, m_SizeOfBigPiece.x,
                  float(m_MarginLeft), float(m_MarginRight)),
            along(y, WindowY(), WindowRows(), m_SizeOfSmallPiece.y, m_SizeOfBigPiece.y, float(m_MarginTop),
                  float(m_MarginBottom))};
    // A small piece is centred on the big line it belongs to.
    if (!IsInActiveWindow(x, y)) {
        // Only the axis on which the small cell shares a line with the window is shifted: with
        // sizes 50 and 20 by (50 - 20) / 2 = 15. Along the other axis the cell already stands
        // where the run of small cells puts it.
        if (x >= WindowX() && x < WindowX() + WindowColumns())
            at.x += (m_SizeOfBigPiece.x - m_SizeOfSmallPiece.x) * 0.5f;
        if (y >= WindowY() && y < WindowY() + WindowRows())
            at.y += (m_SizeOfBigPiece.y - m_SizeOfSmallPiece.y) * 0.5f;
    }
    return at;
}

// Derives the board's size from its last cells, so it has to run again after any change of sides,
// sizes, margins or window. The last row is measured in a column of the window, and the last
// column in a row of it, because a corner cell would answer (0, 0). With the last row at 194,
// space 2 and small size 20 the height is 216.
void CSwitchableMosaicMinigame::FitToBoard()
{
    if (BoardColumns() >= 1 && BoardRows() >= 1) {
        SetHeight(CellPosition(WindowX(), BoardRows() - 1).y + float(m_Space) + m_SizeOfSmallPiece.y);
        SetWidth(CellPosition(BoardColumns() - 1, WindowY()).x + float(m_Space) + m_SizeOfSmallPiece.x);
    }
    SetNoInput(false);
}

std::string CSwitchableMosaicMinigame::TextureName(int type, bool) const
{
    return TextureAtIndex(m_PieceTextures, type);
}

// Makes one piece at rest on its cell and hands it back without listing it: the caller decides
// whether it joins m_pieces or m_fakes. Null when no piece could be made, which both callers check
// for.
CSwitchableMosaicMinigame::PiecePtr CSwitchableMosaicMinigame::CreatePiece(int column, int row, bool big,
                                                                           int type)
{
    PiecePtr piece = MakeGridPiece<CMosaicMGPiece>(*this, Mosaic::kPieceName, Mosaic::kPieceClass);
    if (!piece)
        return nullptr;
    const vec2 size = big ? m_SizeOfBigPiece : m_SizeOfSmallPiece;
    piece->m_GridW = size.x;
    piece->m_GridH = size.y;
    SetUpGridPiece(*piece, column, row, false, size, type, TextureName(type, true), GetEffectiveColor(),
                   IsVisible());
    piece->PlaceAt(CellPosition(column, row));
    return piece;
}

// The index of a fake fixes its role and size for good: 2 and 3 are big, the others small, and
// PlaceFakePieces() and ShowFakePieces() count on the same numbering. The type -1 is a filler
// until a strip gives the fake the look of a real piece.
void CSwitchableMosaicMinigame::EnsureFakePieces()
{
    // A rebuild reuses the fakes the board has; only missing ones are made.
    while (m_fakes.size() < kFakeCount) {
        const size_t i = m_fakes.size();
        PiecePtr fake = CreatePiece(0, 0, i == 2 || i == 3, -1);
        // Leaving here keeps the loop from running forever when no piece can be made. The board
        // then has fewer than six fakes, and BuildDragStrip() refuses to build a strip until a
        // later call completes them.
        if (!fake)
            return;
        fake->m_Fake = true;
        fake->SetVisible(false);
        m_fakes.push_back(fake);
    }
}

// Does nothing while pieces exist or once the mosaic is finished, so a rebuild has to call
// RemovePieces() first. Types are dealt for exactly the cells of the cross and handed out row by
// row; the hidden corners use none up.
void CSwitchableMosaicMinigame::CreatePieces()
{
    const int columns = BoardColumns(), rows = BoardRows();
    if (m_MosaicFinished || !m_pieces.empty() || columns < 1 || rows < 1)
        return;
    const std::vector<int> types = DealPieceTypes(CrossCount(), int(m_PieceTextures.size()));
    size_t next = 0;
    for (int row = 0; row < rows; ++row)
        for (int column = 0; column < columns; ++column)
            if (IsCellShown(column, row) && next < types.size())
                if (PiecePtr piece = CreatePiece(column, row, IsInActiveWindow(column, row), types[next++]))
                    m_pieces.push_back(piece);
    // Type and texture change together, so a piece whose type is altered to keep the deal unsolved
    // also shows its new type.
    const auto setType = [this](CMosaicMGPiece& piece, int type) {
        piece.m_Type = type;
        piece.SetTextureName(TextureName(type, true));
    };
    // A board every deal leaves solved is warned of by the board's check.
    KeepDealtBoardUnsolved(
        m_pieces, int(m_PieceTextures.size()),
        [this] { return CheckRequiredPositions() || AllWindowPiecesOneType(); }, setType);
    EnsureFakePieces();
}

void CSwitchableMosaicMinigame::CollectPieces()
{
    CollectGridPieces(GetSelfObject(), m_PieceTextures, false, m_pieces, m_fakes);
}

// The strip refers to the same pieces as the board's list. Emptying it as well keeps a following
// drag or command from moving pieces that are no longer on the board, since DragLineBy() stops at
// an empty strip.
void CSwitchableMosaicMinigame::RemovePieces()
{
    TGridLineGame::RemovePieces();
    m_strip.clear();
}

// Puts the existing pieces back on their cells with fresh sizes, keeping their types and cells;
// used when only measures changed. Without a valid board each cell would answer (0, 0) and the
// pieces would pile up there, hence the early return.
void CSwitchableMosaicMinigame::LayoutPieces()
{
    if (m_pieces.empty() || BoardColumns() < 1 || BoardRows() < 1)
        return;
    for (const PiecePtr& piece : m_pieces) {
        const vec2 size =
            IsInActiveWindow(piece->m_GridX, piece->m_GridY) ? m_SizeOfBigPiece : m_SizeOfSmallPiece;
        LayGridPiece(*piece, size, size, CellPosition(piece->m_GridX, piece->m_GridY));
    }
}

// Looks through the real pieces only, so a fake is never picked up. A piece that still glides is
// passed over, which keeps a drag from starting on a piece between two cells. All four edges count
// as inside; where two pieces meet, the earlier one in the list wins.
CSwitchableMosaicMinigame::PiecePtr CSwitchableMosaicMinigame::PieceAtPoint(const vec2& point) const
{
    for (const PiecePtr& piece : m_pieces) {
        const vec2 at = piece->GetPosition();
        if (!piece->IsMoving() && point.x - at.x >= 0.0f && point.x - at.x <= piece->GetWidth() &&
            point.y - at.y >= 0.0f && point.y - at.y <= piece->GetHeight())
            return piece;
    }
    return nullptr;
}

// The second way to win, open only when m_OneType is set. The first window piece met gives the
// type and each later one has to match it; small pieces outside the window may have any type.
bool CSwitchableMosaicMinigame::AllWindowPiecesOneType()
{
    if (!m_OneType || m_pieces.empty())
        return false;
    bool first = true;
    int32_t type = 0;
    for (const PiecePtr& piece : m_pieces) {
        if (!IsInActiveWindow(piece->m_GridX, piece->m_GridY))
            continue;
        if (first) {
            type = piece->m_Type;
            first = false;
        } else if (piece->m_Type != type) {
            return false;
        }
    }
    return true;
}

// ---- CSwitchableMosaicMinigame: the strip -------------------------------------------------------------

void CSwitchableMosaicMinigame::BuildDragStrip(int index, bool vertical)
{
    // The strip is emptied and the axis stored before any test can fail. A refused line thus
    // leaves an empty strip, and the drag or command that asked for it moves nothing instead of
    // moving the previous line.
    m_strip.clear();
    m_vertical = vertical;
    std::vector<PiecePtr> line;
    // (-1 would name every line to FindPieces.)
    if (index < 0 || index >= (vertical ? BoardColumns() : BoardRows()) ||
        !(vertical ? FindPieces(index, -1, line) : FindPieces(-1, index, line)))
        return;
    // Only a whole line of the board moves: a line outside the window's rows (or columns) holds only the
    // pieces of the cross's other bar, and the strip needs its six fakes.
    const int n = vertical ? BoardRows() : BoardColumns();
    if (int(line.size()) != n || m_fakes.size() < kFakeCount)
        return;
    // From here on the place in the list is meant to equal the cell along the line; the picks
    // below index the line by cell number and depend on it.
    std::stable_sort(line.begin(), line.end(), [vertical](const PiecePtr& a, const PiecePtr& b) {
        return vertical ? a->m_GridY < b->m_GridY : a->m_GridX < b->m_GridX;
    });
    const int first = vertical ? WindowY() : WindowX();
    const int extent = vertical ? WindowRows() : WindowColumns();
    // With a window of three at cell 1 of a line of five: start 1, after 4, last 3, before 0.
    // Wrapping matters when the window touches an end: a window over all five cells gives after 0
    // and before 4, so the neighbours come from the opposite end.
    const int start = Mosaic::Wrap(first, n), after = Mosaic::Wrap(first + extent, n);
    const int last = Mosaic::Wrap(after - 1, n), before = Mosaic::Wrap(start - 1, n);
    // Listed by fake index: the line's last piece, the window's first, the one before the window,
    // the one after it, the window's last, the line's first. Each fake copies the piece that will
    // leave or enter at its spot.
    const std::vector<PiecePtr> picks = {line.back(),         line[size_t(start)], line[size_t(before)],
                                         line[size_t(after)], line[size_t(last)],  line.front()};
    // Real pieces come first, and DragLineBy() reads the line's index from the front of the strip,
    // where a fake's own cell would mislead it.
    m_strip = line;
    for (size_t fake : Mosaic::kStripFakeOrder)
        m_strip.push_back(m_fakes[fake]);
    PlaceFakePieces(picks, vertical);
}

// Dresses each fake as its pick and stands it one cell outside the part of the line it will glide
// into. Even indices stand before a cell and serve a forward move, odd ones stand after a cell and
// serve a backward move.
void CSwitchableMosaicMinigame::PlaceFakePieces(const std::vector<PiecePtr>& picks, bool vertical)
{
    if (picks.size() != kFakeCount || m_fakes.size() < kFakeCount)
        return;
    const float space = float(m_Space);
    const float small = vertical ? m_SizeOfSmallPiece.y : m_SizeOfSmallPiece.x;
    const float big = vertical ? m_SizeOfBigPiece.y : m_SizeOfBigPiece.x;
    const int n = vertical ? BoardRows() : BoardColumns();
    // Example with small 20, big 50, space 2, margins 10 and a window of three at cell 1 of five:
    // fake 0 stands at 0 - 22 = -22, fake 1 at 0 + 22 = 22, fake 2 at 30 - 52 = -22, fake 3 at 134
    // + 52 = 186, fake 4 at 194 - 22 = 172 and fake 5 at 194 + 22 = 216.
    for (size_t i = 0; i < kFakeCount; ++i) {
        const PiecePtr& pick = picks[i];
        const PiecePtr& fake = m_fakes[i];
        const bool isBig = i == 2 || i == 3;
        fake->m_Type = pick->m_Type;
        fake->SetTextureName(TextureName(pick->m_Type, isBig));
        const vec2 size = isBig ? m_SizeOfBigPiece : m_SizeOfSmallPiece;
        fake->SetWidth(size.x);
        fake->SetHeight(size.y);
        // The pick's cell along the line, and the cell and the step from it the fake stands at.
        const int along = vertical ? pick->m_GridY : pick->m_GridX;
        static constexpr int kCellOf[] = {0, -1, 1, -1, 1, 0};
        // Fakes 0 and 5 belong to the ends of the line. The others take the neighbour of their
        // pick, that is the cell on the far side of the window's border, so a piece about to turn
        // big is measured from a big cell and one about to turn small from a small cell.
        const int cell = i == 0 ? 0 : i == 5 ? n - 1 : along + kCellOf[i];
        const float step = (i == 0 || i == 2 || i == 4 ? -1.0f : 1.0f) * (space + (isBig ? big : small));
        const vec2 from = vertical ? CellPosition(pick->m_GridX, cell) : CellPosition(cell, pick->m_GridY);
        fake->PlaceAt(vertical ? vec2{from.x, from.y + step} : vec2{from.x + step, from.y});
    }
}

// Only the sign of the offset counts: forward shows 0, 2 and 4, backward 1, 3 and 5. All are
// hidden first, so a drag that reverses does not leave the other direction's fakes on the screen;
// an offset of 0 shows none.
void CSwitchableMosaicMinigame::ShowFakePieces(float offset)
{
    for (size_t i = 0; i < std::min(kFakeCount, m_fakes.size()); ++i)
        m_fakes[i]->SetVisible(false);
    if (m_fakes.size() < kFakeCount || offset == 0.0f)
        return;
    // Fakes 0 and 1 stand among the small cells before the window, 4 and 5 among those after it.
    // Where the window reaches that end of the board there are no such cells, and the pair stays
    // hidden.
    const int first = m_vertical ? WindowY() : WindowX();
    const bool previewBefore = first != 0;
    const bool previewAfter =
        m_vertical ? WindowRows() + first < BoardRows() : WindowColumns() + first < BoardColumns();
    const bool forward = offset > 0.0f;
    if (previewBefore)
        m_fakes[forward ? 0 : 1]->SetVisible(true);
    if (previewAfter)
        m_fakes[forward ? 4 : 5]->SetVisible(true);
    m_fakes[forward ? 2 : 3]->SetVisible(true);
}

// Run after a turn has given the pieces new cells: a piece that crossed the window's border
// changes its size along with its place. Fakes are left out, as BuildDragStrip() places them anew
// right after.
void CSwitchableMosaicMinigame::RelayoutStrip()
{
    for (const PiecePtr& piece : m_strip) {
        if (piece->m_Fake)
            continue;
        const bool big = IsInActiveWindow(piece->m_GridX, piece->m_GridY);
        const vec2 size = big ? m_SizeOfBigPiece : m_SizeOfSmallPiece;
        piece->PlaceAt(CellPosition(piece->m_GridX, piece->m_GridY));
        piece->SetWidth(size.x);
        piece->SetHeight(size.y);
        piece->SetTextureName(TextureName(piece->m_Type, big));
    }
}

void CSwitchableMosaicMinigame::DragRowBy(float amount)
{
    DragLineBy(amount, false);
}

void CSwitchableMosaicMinigame::DragColumnBy(float amount)
{
    DragLineBy(amount, true);
}

// Moves the strip by an amount counted in cells, not pixels. The offset gathers the amounts; past
// kTurnShare in either direction the line turns by one cell, and the offset is then counted from
// the new cell. One call turns by one cell at most.
void CSwitchableMosaicMinigame::DragLineBy(float amount, bool vertical)
{
    if (m_strip.empty())
        return;
    const int line = vertical ? m_strip.front()->m_GridX : m_strip.front()->m_GridY;
    // Were kTurnShare 0.5, an offset of 0.4 and an amount of 0.2 would give 0.6: the line turns
    // forward and the offset becomes -0.4, so the pieces stay where the pointer has them although
    // their cells changed.
    m_dragOffset += amount;
    int step = 0;
    if (m_dragOffset > kTurnShare) {
        step = 1;
        m_dragOffset -= 1.0f;
    } else if (m_dragOffset < -kTurnShare) {
        step = -1;
        m_dragOffset += 1.0f;
    }
    // At rest again the fakes of the direction being undone still show.
    const float shown = m_dragOffset != 0.0f ? m_dragOffset : step != 0 ? 0.0f : -amount;
    if (step != 0) {
        std::vector<PiecePtr> pieces;
        if (!(vertical ? FindPieces(line, -1, pieces) : FindPieces(-1, line, pieces)))
            return;
        std::stable_sort(pieces.begin(), pieces.end(), [vertical](const PiecePtr& a, const PiecePtr& b) {
            return vertical ? a->m_GridY < b->m_GridY : a->m_GridX < b->m_GridX;
        });
        // The turn changes only the order of the list; the loop after it writes each piece's new
        // place back as its cell along the line. Both are needed, since positions, sizes and win
        // tests go by the cell.
        RotatePieces(pieces, step);
        for (size_t i = 0; i < pieces.size(); ++i)
            (vertical ? pieces[i]->m_GridY : pieces[i]->m_GridX) = int32_t(i);
        // This works on the strip still held, whose pieces already have their new cells. The strip
        // is then built again, because the pieces at the window's borders and at the ends are
        // others now and the fakes must copy those.
        RelayoutStrip();
        BuildDragStrip(line, vertical);
    }
    ShowFakePieces(shown);
    // After a turn the pieces stand at rest on their new cells and need the whole offset;
    // otherwise their targets already hold the earlier amounts and only the new one is added.
    // Using the offset in both cases would count earlier drags twice.
    const float cells = step != 0 ? m_dragOffset : amount;
    const float bigAlong = vertical ? m_SizeOfBigPiece.y : m_SizeOfBigPiece.x;
    for (const PiecePtr& piece : m_strip) {
        const float extent = vertical ? piece->GetHeight() : piece->GetWidth();
        // A piece's share is its own size plus the space: for 0.5 of a cell a small piece of 20
        // with space 2 moves 11, a big one of 50 moves 26. The fakes are in the strip too and move
        // along.
        const float by = (extent + float(m_Space)) * cells;
        // Every piece covers its own cell's share in the same time; after a turn they jump.
        const float speed = step != 0         ? kJumpSpeed
                            : bigAlong > 0.0f ? extent / bigAlong * CMosaicMGPiece::kGlideSpeed
                                              : CMosaicMGPiece::kGlideSpeed;
        piece->SetSide(0);
        piece->GlideBy(vertical ? vec2{0.0f, by} : vec2{by, 0.0f}, speed);
    }
}

vec2 CSwitchableMosaicMinigame::PointerInBoard(const SDragGestureEventInfo& info)
{
    return WorldToLocal(info.position, false);
}

void CSwitchableMosaicMinigame::GetExpectedGestures(std::set<int>& gestures)
{
    gestures.insert(GESTURE_DRAG);
}

// Only notes the press, since the axis is not known yet and so no strip can be built. The press
// has to hit a resting piece inside the window. Setting m_dragging makes Update() stop snapping
// pieces to their cells and makes ReceiveCustomValue() refuse commands.
void CSwitchableMosaicMinigame::DragStart(SDragGestureEventInfo* info)
{
    if (!info || !IsActive())
        return;
    const vec2 point = PointerInBoard(*info);
    PiecePtr piece = PieceAtPoint(point);
    if (!piece || !IsInActiveWindow(piece->m_GridX, piece->m_GridY))
        return;
    // A drag starts from rest: no strip of an earlier command is moved by it.
    m_strip.clear();
    m_dragOffset = 0.0f;
    m_lastDragPoint = point;
    m_dragging = true;
    m_axisChosen = false;
}

void CSwitchableMosaicMinigame::DragUpdate(SDragGestureEventInfo* info)
{
    if (!info || !IsActive() || !m_dragging)
        return;
    const vec2 point = PointerInBoard(*info);
    const vec2 moved = point - m_lastDragPoint;
    // Until the pointer has moved kAxisDistance from the press, m_lastDragPoint stays at the
    // press, so slow small moves add up. The axis is then fixed for the rest of the drag; equal
    // shares count as vertical. The first step carries the whole distance since the press.
    if (!m_axisChosen) {
        if (std::sqrt(moved.x * moved.x + moved.y * moved.y) < kAxisDistance)
            return;
        const bool vertical = std::fabs(moved.y) >= std::fabs(moved.x);
        PiecePtr piece = PieceAtPoint(m_lastDragPoint);
        if (!piece)
            return;
        m_axisChosen = true;
        // A vertical drag moves a column, named by the piece's X, and a horizontal one a row,
        // named by its Y.
        BuildDragStrip(vertical ? piece->m_GridX : piece->m_GridY, vertical);
    }
    // Pixels become shares of a big cell: 25 pixels over a big size of 50 are 0.5. Movement across
    // the chosen axis is ignored, and a size of 0 gives no movement instead of a division by zero.
    if (m_vertical)
        DragColumnBy(m_SizeOfBigPiece.y > 0.0f ? moved.y / m_SizeOfBigPiece.y : 0.0f);
    else
        DragRowBy(m_SizeOfBigPiece.x > 0.0f ? moved.x / m_SizeOfBigPiece.x : 0.0f);
    m_lastDragPoint = point;
}

// Dragging by the negated offset brings it to exactly 0. With 0.3 left, the amount is -0.3, and
// DragLineBy() still shows the forward fakes while they glide back. If no axis was chosen the
// strip is empty and nothing moves. The gesture itself is not read, so OnGameStarted() can pass
// null.
void CSwitchableMosaicMinigame::DragEnd(SDragGestureEventInfo*)
{
    if (!IsActive() || !m_dragging)
        return;
    // The rest of a cell glides back, and the pieces settle on their cells.
    if (m_vertical)
        DragColumnBy(-m_dragOffset);
    else
        DragRowBy(-m_dragOffset);
    // The strip may go at once, because the glide is already set on the pieces; Update() snaps
    // them to their cells when they arrive.
    m_strip.clear();
    m_lastDragPoint = vec2{0.0f, 0.0f};
    m_dragging = false;
    m_axisChosen = false;
}

// ---- CSwitchableMosaicMinigame: the moves and the life cycle -----------------------------------------

void CSwitchableMosaicMinigame::ReceiveCustomValue(const std::string& text)
{
    SStripCommand command;
    if (!IsActive() || IsBusy() || m_dragging || !ReadStripCommand(text, command))
        return;
    // Every command moves the row and the column of its index.
    QueueMove(command);
    command.vertical = !command.vertical;
    QueueMove(command);
}

void CSwitchableMosaicMinigame::RunNextMove()
{
    if (m_queue.empty())
        return;
    // Copied before the pop, since a reference to the front would dangle after it.
    const SStripCommand command = m_queue.front();
    m_queue.pop_front();
    // A command's amount counts from the line at rest, whatever an earlier command's fraction left.
    m_dragOffset = 0.0f;
    // If the index names no whole line of the board the strip stays empty, and the command is used
    // up without moving anything.
    BuildDragStrip(command.index, command.vertical);
    if (command.vertical)
        DragColumnBy(command.amount);
    else
        DragRowBy(command.amount);
}

// Runs the board between drags: snap what has arrived, hide idle fakes, test for the win, then
// start one queued move. It stays out while a drag is under way, as snapping would pull the held
// line back to its cells.
void CSwitchableMosaicMinigame::Update(float dt)
{
    CBaseMinigame::Update(dt);
    if (IsInEditorMap() || !IsActive() || m_dragging)
        return;
    // Counted from the real pieces alone; a fake still gliding does not hold up the win test or
    // the next command.
    m_busy = AnyGridPieceMoving(m_pieces);
    // A piece at rest stands on its cell, in its cell's size.
    for (const PiecePtr& piece : m_pieces) {
        // This also ends a command with a fraction: an amount too small to turn the line glides
        // its pieces part of a cell, and on arrival they are put back on the cells they never
        // left.
        if (!piece->HasArrived())
            continue;
        const bool big = IsInActiveWindow(piece->m_GridX, piece->m_GridY);
        const vec2 size = big ? m_SizeOfBigPiece : m_SizeOfSmallPiece;
        piece->PlaceAt(CellPosition(piece->m_GridX, piece->m_GridY));
        piece->SetWidth(size.x);
        piece->SetHeight(size.y);
        const std::string texture = TextureName(piece->m_Type, big);
        if (piece->GetTextureName() != texture)
            piece->SetTextureName(texture);
    }
    for (const PiecePtr& fake : m_fakes)
        if (!fake->IsMoving())
            fake->SetVisible(false);
    // The win waits for an empty queue, so a board that happens to be solved between the two
    // halves of a command does not end the game before the second half has run.
    if (!m_busy && m_queue.empty() && (CheckRequiredPositions() || AllWindowPiecesOneType())) {
        FinishGame();
        return;
    }
    if (!m_busy && !m_queue.empty())
        RunNextMove();
}

void CSwitchableMosaicMinigame::DetachAll()
{
    m_strip.clear();
    TGridLineGame::DetachAll();
}

// The order matters: the pieces are loaded first because the sides may be derived from them, and
// the sides and window are settled before any piece is tested against the cross they describe.
void CSwitchableMosaicMinigame::PostLoad()
{
    LoadGridBoard();
    KeepBoardSidesOnTheBoard();
    // The window lies on the board: no more of its rows or columns than a board has.
    m_Rows =
        int32_t(KeepFieldWithin(*this, "CSwitchableMosaicMinigame::PostLoad", "Rows", m_Rows, 0, kMaxSide));
    m_Columns = int32_t(
        KeepFieldWithin(*this, "CSwitchableMosaicMinigame::PostLoad", "Columns", m_Columns, 0, kMaxSide));
    // A piece of the map or the save stands on a cell of the cross, or the board is built again.
    bool offCross = false;
    for (const PiecePtr& piece : m_pieces) {
        if (IsCellOfCross(piece->m_GridX, piece->m_GridY))
            continue;
        const bool column = piece->m_GridX < 0 || piece->m_GridX >= BoardColumns();
        WarnOfField(*piece, "CSwitchableMosaicMinigame::PostLoad", column ? "Grid X" : "Grid Y",
                    StringPrintf("%d names no cell of the cross (column %d, row %d); a new board is built",
                                 int(column ? piece->m_GridX : piece->m_GridY), int(piece->m_GridX),
                                 int(piece->m_GridY)));
        offCross = true;
        break;
    }
    if (offCross || m_pieces.size() != size_t(CrossCount())) {
        // An empty board is built without a message, and one with a piece off the cross has been
        // reported above; only a wrong count is logged here.
        if (!offCross && !m_pieces.empty())
            TOVIK_LOG(this, LOG_ERROR, "CSwitchableMosaicMinigame::PostLoad",
                      "'%s': the board holds %zu pieces, not the %d of its cross; a new board is built",
                      GetName().c_str(), m_pieces.size(), CrossCount());
        RemovePieces();
        CreatePieces();
    }
    // Needed here as well, because CreatePieces() is skipped for a good loaded board and returns
    // early for a finished one.
    EnsureFakePieces();
    FitToBoard();
    ShowStartFaces();
}

// One test serves both sides, with a member pointer choosing the coordinate to read. With a side
// of 0 and pieces in columns 0 to 4 the largest X gives 4 + 1 = 5; with no pieces the result is 0,
// so the class's default is taken.
void CSwitchableMosaicMinigame::KeepBoardSidesOnTheBoard()
{
    // A side outside 1 .. kMaxSide builds no board: every piece would stand off it, and the board built anew
    // would hold no piece to move. The side is read from the pieces the map or the save holds (the column or
    // row past the last one they stand in), else the class's.
    const auto keep = [this](const char* field, int32_t& side, int32_t CMosaicMGPiece::*grid,
                             int32_t classSide) {
        if (side >= 1 && side <= kMaxSide)
            return;
        int32_t used = 0;
        for (const PiecePtr& piece : m_pieces)
            used = std::max(used, (*piece).*grid + 1);
        if (used < 1 || used > kMaxSide)
            used = classSide;
        WarnFieldOutOfBounds(*this, "CSwitchableMosaicMinigame::PostLoad", field, side, 1, kMaxSide, used);
        side = used;
    };
    keep("Pieces in row", m_PiecesInRow, &CMosaicMGPiece::m_GridX, kDefaultSide);
    keep("Pieces in column", m_PiecesInColumn, &CMosaicMGPiece::m_GridY, kDefaultSide);
}

void CSwitchableMosaicMinigame::OnGameStarted()
{
    // A drag a pause cut off is ended: its line goes back to rest.
    if (m_dragging)
        DragEnd(nullptr);
    ShowStartFaces();
    // The board as this load first started, cell by cell (by the pieces' cells, not where they stand).
    if (!m_startTypes.empty())
        return;
    // Cells without a piece, such as the hidden corners, keep -1, which Reset() reads as "nothing
    // to restore". The record is taken once and not renewed on a resume, so Reset() goes back to
    // the first start and not to the last pause.
    m_startTypes.assign(size_t(BoardColumns()) * size_t(BoardRows()), -1);
    for (const PiecePtr& piece : m_pieces)
        if (piece->m_GridX >= 0 && piece->m_GridX < BoardColumns() && piece->m_GridY >= 0 &&
            piece->m_GridY < BoardRows())
            m_startTypes[CellIndex(piece->m_GridX, piece->m_GridY)] = piece->m_Type;
}

void CSwitchableMosaicMinigame::CheckStartingBoard()
{
    // A line is moved by a drag from a piece of the window: a window of no cell gives no line to move.
    if (m_MosaicFinished)
        return;
    if (WindowColumns() >= 1 && WindowRows() >= 1) {
        // The board as it will be played, dealt at its load or as a save left it, solved before any move.
        if (!m_pieces.empty() && (CheckRequiredPositions() || AllWindowPiecesOneType()))
            WarnStartsSolved(*this, "CSwitchableMosaicMinigame::CheckStartingBoard", "Piece Textures",
                             StringPrintf("(%zu) deal no board that is not solved", m_PieceTextures.size()));
        return;
    }
    // When both counts are below 1, only the columns are named in the warning.
    const bool across = WindowColumns() < 1;
    WarnTakesNoMove(*this, "CSwitchableMosaicMinigame::CheckStartingBoard", across ? "Columns" : "Rows",
                    StringPrintf("%d gives the window no cell, so no line of it moves",
                                 int(across ? m_Columns : m_Rows)));
}

// Gives back types, not places: each piece takes the type its present cell had at the start. A
// piece that began at (1, 1) and now stands at (2, 1) takes the starting type of (2, 1), so the
// picture is restored without moving a piece. The size test refuses a record taken for a board
// with another number of cells.
void CSwitchableMosaicMinigame::Reset()
{
    if (m_MosaicFinished || m_startTypes.size() != size_t(BoardColumns()) * size_t(BoardRows()))
        return;
    for (const PiecePtr& piece : m_pieces) {
        if (piece->m_GridX < 0 || piece->m_GridX >= BoardColumns() || piece->m_GridY < 0 ||
            piece->m_GridY >= BoardRows())
            continue;
        const int32_t type = m_startTypes[CellIndex(piece->m_GridX, piece->m_GridY)];
        if (type < 0)
            continue;
        piece->m_Type = type;
        piece->SetTextureName(TextureName(type, true));
    }
}

// The board is fitted on every change, even without a field. Changed measures only lay the pieces
// out again and keep the deal; a change of shape, window or textures deals a new board. The names
// compared here must match those in the binding block below, so renaming a field there means
// changing it here too.
void CSwitchableMosaicMinigame::OnPropertyChanged(const std::shared_ptr<CClassField>& field)
{
    CBaseMinigame::OnPropertyChanged(field);
    FitToBoard();
    if (!field)
        return;
    const std::string& name = field->GetName();
    if (name == "Width" || name == "Height" || name == "Space" || name == "Margin Bottom" ||
        name == "Margin Top" || name == "Margin Left" || name == "Margin Right" ||
        name == "Size of big piece" || name == "Size of small piece") {
        LayoutPieces();
    } else if (name == "Pieces in row" || name == "Pieces in column" || name == "Rows" || name == "Columns" ||
               name == "First active cell" || name == "Piece Textures" || name == "Small Piece Textures") {
        RemovePieces();
        CreatePieces();
    }
}

// ---- bindings -----------------------------------------------------------------------------------------

TOVIK_IMPLEMENT_CLASS(CMosaicMGPiece, 8)
{
    BindGridFacePieceFields(bind);
}

TOVIK_IMPLEMENT_CLASS(CSwitchableMosaicMinigame, 0)
{
    bind.Field("Size of big piece", &CSwitchableMosaicMinigame::m_SizeOfBigPiece);
    bind.Field("Size of small piece", &CSwitchableMosaicMinigame::m_SizeOfSmallPiece);
    bind.Field("Piece Textures", &CSwitchableMosaicMinigame::m_PieceTextures, FIELD_FILE_NAME)
        .FileFilter(kGridPieceImageFilter);
    bind.Field("Small Piece Textures", &CSwitchableMosaicMinigame::m_SmallPieceTextures, FIELD_FILE_NAME)
        .FileFilter(kGridPieceImageFilter);
    bind.Field("Required Positions", &CSwitchableMosaicMinigame::m_RequiredPositions);
    bind.Field("One Type", &CSwitchableMosaicMinigame::m_OneType);
    bind.Field("Rows", &CSwitchableMosaicMinigame::m_Rows);
    bind.Field("Columns", &CSwitchableMosaicMinigame::m_Columns);
    bind.Field("Pieces in row", &CSwitchableMosaicMinigame::m_PiecesInRow);
    bind.Field("Pieces in column", &CSwitchableMosaicMinigame::m_PiecesInColumn);
    bind.Field("First active cell", &CSwitchableMosaicMinigame::m_FirstActiveCell);
    bind.Field("Space", &CSwitchableMosaicMinigame::m_Space);
    bind.Field("Margin Top", &CSwitchableMosaicMinigame::m_MarginTop);
    bind.Field("Margin Left", &CSwitchableMosaicMinigame::m_MarginLeft);
    bind.Field("Margin Bottom", &CSwitchableMosaicMinigame::m_MarginBottom);
    bind.Field("Margin Right", &CSwitchableMosaicMinigame::m_MarginRight);
    bind.Field("Finished", &CSwitchableMosaicMinigame::m_MosaicFinished, FIELD_EDITOR_1);
    bind.Field("Save String", &CSwitchableMosaicMinigame::m_SaveString, FIELD_EDITOR_1);
    bind.Function(MakeFunctionDef("ReceiveCustomValue", &CSwitchableMosaicMinigame::ReceiveCustomValue));
}

} // namespace Tovik
