// The relief board: the piece record and its slides, the board helpers, and the board a host holds (its
// field checks, its build, its saved arrangement, its solve and its taps and drags).
#include "game/hidden_objects/relief_board.h"

#include "core/porting_manager.h"
#include "core/string_utils.h"
#include "core/zull.h"
#include "game/board_kit/board_random.h"
#include "game/board_kit/board_save_string.h"
#include "gfx/gfx_image_2d.h"
#include "gfx/gfx_renderer.h"
#include "hierarchy/field_warnings.h"
#include "input/gesture_records.h"
#include "platform/log.h"
#include "widgets/widget.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Tovik {

// Cuts one image into a grid of pieces that the player swaps back into place. A piece stores its
// home cell, its corner position and its slide target, while the cell it stands in is computed
// from the corner whenever it is needed. CReliefBoard reads size and settings afresh from its
// owner widget and its host, turns taps and drags into slides that Advance carries out, and writes
// the arrangement to the host's save string from the targets. SetUpOverlay belongs before
// CreatePieces, which sizes the overlay to a cell, and ApplySaveString after it, since the string
// must match the built pieces. Changes to the draw list reach the images only when
// AssignDrawOrders runs.
const char kReliefImageFilter[] =
    "PNG (*.png);; JPG (*.jpg *.jpeg);; DDS (*.dds);; ZULL image (*.zullimage);;All image formats (*.dds "
    "*.jpg *.jpeg *.png)";
const char kReliefSoundFilter[] = "Sounds (*.snd *.wav);; Sound script (*.snd);; WAV (*.wav)";
const char kReliefOnSelect[] = "OnSelect";
const char kReliefOnDeselect[] = "OnDeselect";
const char kReliefOnSwap[] = "OnSwap";

namespace ReliefBoard {
namespace {

constexpr const char* kOnSelect = kReliefOnSelect;
constexpr const char* kOnDeselect = kReliefOnDeselect;
constexpr const char* kOnSwap = kReliefOnSwap;
constexpr int kNormalBlend = 1;
constexpr int kAdditiveBlend = 2;
const color kWhite{1.0f, 1.0f, 1.0f, 1.0f};

// Shared by every relief board; each build copies its look's values in.
float s_pieceMoveSpeed = CReliefBoard::kDefaultMoveSpeed;
float s_maxMoveTime = CReliefBoard::kDefaultMaxMoveTime;

// A piece's corner stands half the space in from its cell's edge, so with no space it lies on the edge
// itself, where a float product can land a rounding error short of it: a corner that close to the next cell
// belongs to that cell (a thousandth of a cell is far above any rounding error and far below any space).
constexpr float kCellEdgeSlack = 1e-3f;

float Length(const vec2& v)
{
    return std::sqrt(v.x * v.x + v.y * v.y);
}

// Collapses whatever it is applied to into a single point, which is how the overlay is hidden.
matrix4 ZeroMatrix()
{
    matrix4 m;
    for (float& value : m.m)
        value = 0.0f;
    return m;
}

matrix4 TranslationMatrix(const vec2& at)
{
    // The translation sits in the last row; the other entries stay as matrix4 constructs them.
    matrix4 m;
    m(3, 0) = at.x;
    m(3, 1) = at.y;
    return m;
}

} // namespace
} // namespace ReliefBoard

// ---- CHOReliefPiece --------------------------------------------------------------------------------------

CHOReliefPiece::CHOReliefPiece(int column, int row, float cellWidth, float cellHeight,
                               std::shared_ptr<IGfxImage2D> image)
    : m_homeColumn(column), m_homeRow(row), m_cellWidth(cellWidth), m_cellHeight(cellHeight),
      m_image(std::move(image)), m_moveSpeed(ReliefBoard::s_pieceMoveSpeed)
{
}

void CHOReliefPiece::SetCellSize(float width, float height)
{
    m_cellWidth = width;
    m_cellHeight = height;
}

void CHOReliefPiece::ApplyTransform(float scale)
{
    if (!m_image)
        return;
    // Shifts the corner so that scaling happens around the point half a cell in from it. With a
    // cell 100 wide, x at 200 and scale 1.25, the offset is 200 + 50 - 62.5 = 187.5, and the
    // middle stays at 187.5 + 62.5 = 250.
    const float halfWidth = m_cellWidth * 0.5f, halfHeight = m_cellHeight * 0.5f;
    matrix4 m;
    m(0, 0) = scale;
    m(1, 1) = scale;
    m(3, 0) = m_position.x + halfWidth - halfWidth * scale;
    m(3, 1) = m_position.y + halfHeight - halfHeight * scale;
    m_image->SetMatrix(m);
}

void CHOReliefPiece::PlaceAt(float x, float y)
{
    m_position = vec2{x, y};
    // The target follows the position because ReliefSaveString and LandPieces read the target of
    // resting pieces too. Any slide under way ends here, and a speed raised for it is dropped.
    m_target = m_position;
    m_moving = false;
    m_moveDistance = 0.0f;
    m_moveSpeed = ReliefBoard::s_pieceMoveSpeed;
    ApplyTransform(1.0f);
}

void CHOReliefPiece::MoveTo(const vec2& target)
{
    m_target = target;
    m_moving = true;
    m_moveDistance = ReliefBoard::Length(vec2{target.x - m_position.x, target.y - m_position.y});
    // Long slides run faster so that none exceeds the time limit: 600 units with a limit of 0.5
    // need 1200 a second, which wins over a base speed of 300. A slide of no length still counts
    // as moving until the next Advance.
    m_moveSpeed = std::max(m_moveDistance / ReliefBoard::s_maxMoveTime, ReliefBoard::s_pieceMoveSpeed);
}

// Keeps a piece that already stands on the target from being marked as moving, which would hide it
// from FindReliefPiece for a frame.
void CHOReliefPiece::MoveToIfElsewhere(const vec2& target)
{
    if (m_position.x != target.x || m_position.y != target.y)
        MoveTo(target);
}

// Refused as a whole if either piece slides, since a sliding piece's position lies between cells
// and would become the other's resting place.
void CHOReliefPiece::SwapWith(CHOReliefPiece& other)
{
    if (&other == this || m_moving || other.m_moving)
        return;
    const vec2 mine = m_position;
    MoveTo(other.m_position);
    other.MoveTo(mine);
}

void CHOReliefPiece::Advance(float dt)
{
    if (!m_moving)
        return;
    const float step = m_moveSpeed * dt;
    const vec2 toTarget{m_target.x - m_position.x, m_target.y - m_position.y};
    const float remaining = ReliefBoard::Length(toTarget);
    // Landing copies the target exactly, so no rounding from the steps is left in the corner. The
    // test also comes before the divisions below, which a remaining distance of zero would break.
    if (step >= remaining) {
        m_position = m_target;
        m_moving = false;
        ApplyTransform(1.0f);
        return;
    }
    m_position.x += toTarget.x / remaining * step;
    m_position.y += toTarget.y / remaining * step;
    // Progress includes this step: with 100 to go in total, 60 remaining and a step of 10, it is
    // 0.5, where the sine peaks and the piece is drawn at 1.25 times its size. The size returns to
    // 1 towards the landing.
    const float progress =
        m_moveDistance > 0.0f ? (m_moveDistance - remaining + step) / m_moveDistance : 1.0f;
    ApplyTransform(1.0f + 0.25f * std::sin(std::numbers::pi_v<float> * progress));
}

// ---- the shared board ------------------------------------------------------------------------------------

void SetReliefMoveLimits(float speed, float maxTime)
{
    // The lower bounds keep MoveTo from dividing by zero and a slide from standing still. The
    // values are shared, so they reach the next moves of pieces on other boards too; a slide under
    // way keeps its own speed.
    ReliefBoard::s_pieceMoveSpeed = std::max(speed, 1.0f);
    ReliefBoard::s_maxMoveTime = std::max(maxTime, 0.1f);
}

// Sets the cell size, the image part and the image size, but not the position; callers place the
// piece afterwards. The image part comes from the home cell, so a piece shows the same part
// wherever it stands.
void FitReliefPiece(CHOReliefPiece& piece, float width, float height, int columns, int rows, float space)
{
    if (columns < 1 || rows < 1)
        return;
    const float cellWidth = width / float(columns), cellHeight = height / float(rows);
    piece.SetCellSize(cellWidth, cellHeight);
    if (!piece.m_image)
        return;
    // Half the space is cut from each side of the image part, so the picture is not stretched. A
    // board 400 wide with 4 columns and a space of 4 has du = 0.005; column 1 shows 0.255 to
    // 0.495, which is 96 units, the same as the drawn width of 100 - 4.
    const float du = width > 0.0f ? space * 0.5f / width : 0.0f;
    const float dv = height > 0.0f ? space * 0.5f / height : 0.0f;
    const float u0 = float(piece.m_homeColumn) / float(columns) + du,
                u1 = float(piece.m_homeColumn + 1) / float(columns) - du;
    const float v0 = float(piece.m_homeRow) / float(rows) + dv,
                v1 = float(piece.m_homeRow + 1) / float(rows) - dv;
    piece.m_image->SetUVs(vec2{u0, v0}, vec2{u1, v0}, vec2{u0, v1}, vec2{u1, v1});
    piece.m_image->SetSize(cellWidth - space, cellHeight - space);
}

int ReliefCellOf(float corner, float cellSize)
{
    // Written as a negated comparison so that a NaN size is caught as well.
    if (!(cellSize > 0.0f))
        return 0;
    // With cells of 100, a corner at 199.99 gives 1.9999 + 0.001 and counts as cell 2, and one at
    // -0.05 still counts as cell 0. Corners further left or above give negative cells.
    return int(std::floor(corner / cellSize + ReliefBoard::kCellEdgeSlack));
}

std::shared_ptr<CHOReliefPiece> FindReliefPiece(const ReliefPieces& pieces, int column, int row,
                                                float cellWidth, float cellHeight,
                                                const std::shared_ptr<CHOReliefPiece>& excluded)
{
    if (cellWidth <= 0.0f || cellHeight <= 0.0f)
        return nullptr;
    // Sliding pieces are passed over, so a cell that a piece is leaving or heading for counts as
    // empty until it lands. The excluded piece lets a drop ignore the piece being dropped.
    for (const std::shared_ptr<CHOReliefPiece>& piece : pieces)
        if (!piece->m_moving && piece != excluded && ReliefCellOf(piece->m_position.x, cellWidth) == column &&
            ReliefCellOf(piece->m_position.y, cellHeight) == row)
            return piece;
    return nullptr;
}

// An empty list counts as home, so a board without pieces is solved from the start. One sliding
// piece makes the answer false, even if it is heading home.
bool AreReliefPiecesHome(const ReliefPieces& pieces)
{
    for (const std::shared_ptr<CHOReliefPiece>& piece : pieces) {
        if (piece->m_moving || piece->m_cellWidth <= 0.0f || piece->m_cellHeight <= 0.0f)
            return false;
        if (ReliefCellOf(piece->m_position.x, piece->m_cellWidth) != piece->m_homeColumn ||
            ReliefCellOf(piece->m_position.y, piece->m_cellHeight) != piece->m_homeRow)
            return false;
    }
    return true;
}

void ShuffleReliefPieces(const ReliefPieces& pieces, bool instant)
{
    PairSwapShuffle(pieces.size(), [&pieces, instant](size_t a, size_t b) {
        const std::shared_ptr<CHOReliefPiece>& first = pieces[a];
        const std::shared_ptr<CHOReliefPiece>& second = pieces[b];
        // Both places are copied first, because the instant branch overwrites the first piece's
        // position before the second one is placed.
        const vec2 firstAt = first->m_position, secondAt = second->m_position;
        if (instant) {
            first->PlaceAt(secondAt.x, secondAt.y);
            second->PlaceAt(firstAt.x, firstAt.y);
        } else {
            first->MoveToIfElsewhere(secondAt);
            second->MoveToIfElsewhere(firstAt);
        }
    });
}

// Uses targets, so a save in the middle of a slide records where the pieces will land. The cells
// follow the list order, which is how ApplySaveString knows which piece each belongs to.
std::string ReliefSaveString(const ReliefPieces& pieces)
{
    std::vector<std::pair<int, int>> cells;
    for (const std::shared_ptr<CHOReliefPiece>& piece : pieces) {
        cells.emplace_back(ReliefCellOf(piece->m_target.x, piece->m_cellWidth),
                           ReliefCellOf(piece->m_target.y, piece->m_cellHeight));
    }
    return FormatBoardSaveString(cells);
}

bool ParseReliefSaveString(const std::string& text, int columns, int rows, size_t pieces,
                           std::vector<std::pair<int, int>>& cells, std::string& error)
{
    cells.clear();
    // The piece count is checked before the text is read: a board of 3 x 2 needs exactly 6 pieces.
    // This also catches a board whose field values changed without a rebuild.
    if (columns < 1 || rows < 1 || pieces != size_t(columns) * size_t(rows)) {
        error = "the board has " + std::to_string(pieces) + " pieces on " + std::to_string(columns) + " x " +
                std::to_string(rows) + " cells";
        return false;
    }
    return ParseBoardSaveString(text, columns, rows, pieces, cells, error);
}

// The position in the list decides the order number, so the last image gets the highest. An image
// that is not listed yet is added.
void SReliefDrawList::MoveToEnd(const std::shared_ptr<IGfxImage2D>& image)
{
    if (!image)
        return;
    images.erase(std::remove(images.begin(), images.end(), image), images.end());
    images.push_back(image);
}

void SReliefDrawList::PutOverlayAfter(const std::shared_ptr<IGfxImage2D>& image)
{
    if (!overlay)
        return;
    images.erase(std::remove(images.begin(), images.end(), overlay), images.end());
    // Searched only after the overlay is taken out, because erasing invalidates iterators. If the
    // image is not in the list, the overlay goes to the end.
    auto it = std::find(images.begin(), images.end(), image);
    images.insert(it == images.end() ? it : it + 1, overlay);
}

void SReliefDrawList::MoveOverlay(const vec2& at) const
{
    if (overlay)
        overlay->SetMatrix(ReliefBoard::TranslationMatrix(at));
}

void SReliefDrawList::HideOverlay() const
{
    // Hides through the matrix and leaves the visible flag alone, so the next MoveOverlay is
    // enough to show it again.
    if (overlay)
        overlay->SetMatrix(ReliefBoard::ZeroMatrix());
}

int SReliefDrawList::AssignOrders(IGfxRenderer& renderer)
{
    if (images.empty())
        return 0;
    // One number is drawn from the renderer for each image, so the block stays reserved for this
    // board. Three images with a first number of 40 get 40, 41 and 42.
    const int first = renderer.NextDrawOrder();
    for (size_t i = 1; i < images.size(); ++i)
        renderer.NextDrawOrder();
    for (size_t i = 0; i < images.size(); ++i)
        images[i]->SetOrder(uint32_t(first + int(i)));
    return first;
}

// Moves the piece under the point and returns the cell the point is over. A column equal to
// columns, or a row equal to rows, means past the right or lower edge.
std::pair<int, int> DragReliefPiece(CHOReliefPiece& piece, vec2 point, int columns, int rows)
{
    const float cellWidth = piece.m_cellWidth, cellHeight = piece.m_cellHeight;
    if (cellWidth <= 0.0f || cellHeight <= 0.0f)
        return {columns, rows};
    // Clamped while still a float, as converting a huge value to int is undefined. The cell is
    // taken before the point is limited below, so leaving the board stays visible to the caller:
    // with 4 cells of 100, x = 450 returns column 4.
    const int column = int(std::clamp(std::trunc(point.x / cellWidth), 0.0f, float(columns)));
    const int row = int(std::clamp(std::trunc(point.y / cellHeight), 0.0f, float(rows)));
    // Keeps the piece's middle at least half a cell inside the board. For x = 450 on 4 cells of
    // 100, the middle stops at 350 and the corner at 300.
    point.x = std::clamp(point.x, cellWidth * 0.5f, cellWidth * (float(columns) - 0.5f));
    point.y = std::clamp(point.y, cellHeight * 0.5f, cellHeight * (float(rows) - 0.5f));
    piece.PlaceAt(point.x - cellWidth * 0.5f, point.y - cellHeight * 0.5f);
    return {column, row};
}

std::shared_ptr<CHOReliefPiece> DropReliefPiece(const ReliefPieces& pieces,
                                                const std::shared_ptr<CHOReliefPiece>& dropped, int column,
                                                int row, const vec2& dragStart)
{
    std::shared_ptr<CHOReliefPiece> other =
        FindReliefPiece(pieces, column, row, dropped->m_cellWidth, dropped->m_cellHeight, dropped);
    if (other) {
        // SwapWith sends the dropped piece to the other's cell, but would send the other to the
        // point where the finger let go. The next line redirects it to dragStart, the cell the
        // drag left empty.
        dropped->SwapWith(*other);
        other->MoveToIfElsewhere(dragStart);
    } else {
        // Dropped on its own cell, off the board or on a cell whose piece is sliding, the piece
        // goes back to where the drag began.
        dropped->MoveToIfElsewhere(dragStart);
    }
    return other;
}

// ---- CReliefBoard ----------------------------------------------------------------------------------------

CReliefBoard::CReliefBoard(CWidget& owner, IReliefHost& host, const char* className)
    : m_owner(owner), m_host(host), m_className(className)
{
}

std::string CReliefBoard::Where(const char* method) const
{
    return std::string(m_className) + "::" + method;
}

// Computed on each call from the current widget width and piece count, so nothing has to be
// refreshed after a resize. Zero stands for a board without columns, and callers test for it
// before dividing.
float CReliefBoard::GetCellWidth() const
{
    const SReliefFields fields = m_host.ReliefFields();
    return fields.horizontalPieces > 0 ? m_owner.GetWidth() / float(fields.horizontalPieces) : 0.0f;
}

float CReliefBoard::GetCellHeight() const
{
    const SReliefFields fields = m_host.ReliefFields();
    return fields.verticalPieces > 0 ? m_owner.GetHeight() / float(fields.verticalPieces) : 0.0f;
}

// Also used for cells that are not a piece's home, as when a save string is applied. With cells of
// 100 and a space of 4, column 2 gives 2 + 200 = 202.
vec2 CReliefBoard::HomeCorner(int column, int row) const
{
    const SReliefFields fields = m_host.ReliefFields();
    const float half = float(fields.space) * 0.5f;
    return vec2{half + float(column) * GetCellWidth(), half + float(row) * GetCellHeight()};
}

bool CReliefBoard::HasRoomForPieces() const
{
    const float width = m_owner.GetWidth(), height = m_owner.GetHeight();
    // The finite tests turn away infinite and NaN sizes, which would otherwise spread into every
    // corner and cell number.
    return std::isfinite(width) && width > 0.0f && std::isfinite(height) && height > 0.0f;
}

// ---- the fields ------------------------------------------------------------------------------------------

void CReliefBoard::KeepFieldsPlayable(const char* where)
{
    // The view is const but its fields lead to the host's own values, so assigning to fields.space
    // below changes the host.
    const SReliefFields fields = m_host.ReliefFields();
    const SReliefLook look = m_host.ReliefLook();
    if (look.holder && look.maxMoveTime)
        *look.maxMoveTime =
            KeepAnimationTime(*look.holder, where, "Max Move Time", *look.maxMoveTime, kDefaultMaxMoveTime);
    if (look.holder && look.pieceMoveSpeed)
        *look.pieceMoveSpeed =
            KeepFieldFinite(*look.holder, where, "Piece Move Speed", *look.pieceMoveSpeed, kDefaultMoveSpeed);
    // A board with no room or no pieces builds none, which WarnOfNoPieces says.
    if (!HasRoomForPieces() || fields.horizontalPieces < 1 || fields.verticalPieces < 1)
        return;
    // A piece stands home while its corner, half the space in, lies in its own cell: the space stays
    // narrower than the smaller side of a cell.
    const float side = std::min(GetCellWidth(), GetCellHeight());
    // The largest whole number below the side: 100 allows 99, 99.5 allows 99 as well, and a side
    // of 1 or less allows only 0.
    const int64_t widest = side >= 1.0f ? int64_t(std::ceil(side)) - 1 : 0;
    fields.space = int32_t(KeepFieldWithin(m_owner, where, "Space", fields.space, 0, widest));
}

void CReliefBoard::WarnOfNoPieces(const char* where)
{
    const SReliefFields fields = m_host.ReliefFields();
    // Silent when pieces exist, when the board is already finished and in editor maps. The
    // branches below follow the order in which building can fail: piece counts, room, then the
    // select image.
    if (!m_pieces.empty() || fields.finished || m_owner.IsInEditorMap())
        return;
    const int32_t across = fields.horizontalPieces, down = fields.verticalPieces;
    const bool badAcross = across < 1 || across > kMaxPiecesPerSide;
    // Tested only when the horizontal count is fine, so a board with both counts wrong gets one
    // warning, about "Horizontal Pieces".
    const bool badDown = !badAcross && (down < 1 || down > kMaxPiecesPerSide);
    if (badAcross || badDown) {
        const int value = badDown ? down : across;
        WarnStartsSolved(m_owner, where, badDown ? "Vertical Pieces" : "Horizontal Pieces",
                         std::to_string(value) +
                             (value < 1 ? " builds no piece"
                                        : " is more than the " + std::to_string(kMaxPiecesPerSide) +
                                              " pieces a side; no piece is built"));
    } else if (!HasRoomForPieces()) {
        // If the width is usable, the height must be what failed the room test; if both are bad,
        // the width is named.
        const bool wide = std::isfinite(m_owner.GetWidth()) && m_owner.GetWidth() > 0.0f;
        WarnStartsSolved(m_owner, where, wide ? "Height" : "Width",
                         StringPrintf("%g gives the pieces no room; no piece is built",
                                      double(wide ? m_owner.GetHeight() : m_owner.GetWidth())));
    } else {
        const SReliefLook look = m_host.ReliefLook();
        WarnStartsSolved(look.holder ? *look.holder : m_owner, where, "Select Image",
                         "'" + look.selectImage + "' could not be drawn; no piece is built");
    }
}

// ---- the board -------------------------------------------------------------------------------------------

bool CReliefBoard::SetUpOverlay()
{
    const SReliefLook look = m_host.ReliefLook();
    // Created once and reused by later calls. Without a select image none is made, and the board
    // works without one.
    if (!m_draw.overlay && !look.selectImage.empty())
        m_draw.overlay = m_owner.CreateGfxImage();
    // Having no overlay is a success when none was asked for; false means that a select image is
    // set but no image object could be created for it.
    if (!m_draw.overlay)
        return look.selectImage.empty();
    m_draw.overlay->SetTextureName(look.selectImage);
    m_draw.overlay->SetBlendMode(look.additiveSelectImage ? ReliefBoard::kAdditiveBlend
                                                          : ReliefBoard::kNormalBlend);
    m_draw.overlay->SetColor(m_owner.GetColor());
    // This size holds until CreatePieces sets the overlay to one cell.
    m_draw.overlay->SetSize(100.0f, 100.0f);
    m_draw.overlay->SetVisible(m_owner.IsVisibleInTree());
    m_draw.overlay->SetOrder(m_owner.GetDrawOrder());
    m_draw.HideOverlay();
    // A second call must not list the overlay twice, because AssignOrders hands out one number per
    // entry.
    if (std::find(m_draw.images.begin(), m_draw.images.end(), m_draw.overlay) == m_draw.images.end())
        m_draw.images.push_back(m_draw.overlay);
    return true;
}

void CReliefBoard::CreatePieces()
{
    const SReliefFields fields = m_host.ReliefFields();
    const int32_t across = fields.horizontalPieces, down = fields.verticalPieces;
    // A completed board builds its pieces too, home: it shows its solution.
    if (!m_pieces.empty() || down < 1 || across < 1 || !HasRoomForPieces())
        return;
    // Checked before any image is created, so a refused board leaves nothing to remove.
    if (across > kMaxPiecesPerSide || down > kMaxPiecesPerSide) {
        TOVIK_LOG(&m_owner, LOG_ERROR, Where("CreatePieces").c_str(),
                  "'%s': a board of %d x %d pieces is larger than %d a side; no pieces are built",
                  m_owner.GetName().c_str(), across, down, kMaxPiecesPerSide);
        return;
    }
    if (m_draw.overlay)
        m_draw.overlay->SetSize(GetCellWidth(), GetCellHeight());
    const SReliefLook look = m_host.ReliefLook();
    // Set before the loop, because each piece copies the shared speed when it is constructed.
    SetReliefMoveLimits(look.pieceMoveSpeed ? *look.pieceMoveSpeed : kDefaultMoveSpeed,
                        look.maxMoveTime ? *look.maxMoveTime : kDefaultMaxMoveTime);
    // Row by row, which fixes the order of the save string: with 4 across, the piece of row 1 and
    // column 2 has index 6. Changing the loops would give existing strings another meaning.
    for (int row = 0; row < down; ++row)
        for (int column = 0; column < across; ++column) {
            std::shared_ptr<IGfxImage2D> image = m_owner.CreateGfxImage();
            // A piece is made even if its image could not be created; it still fills its cell and
            // counts towards the solution.
            auto piece =
                std::make_shared<CHOReliefPiece>(column, row, GetCellWidth(), GetCellHeight(), image);
            if (image) {
                image->SetTextureName(fields.reliefImage);
                image->SetBlendMode(ReliefBoard::kNormalBlend);
                image->SetColor(m_owner.GetColor());
                image->SetVisible(m_owner.IsVisibleInTree());
                image->SetOrder(m_owner.GetDrawOrder());
                m_draw.images.push_back(image);
            }
            FitReliefPiece(*piece, m_owner.GetWidth(), m_owner.GetHeight(), across, down,
                           float(fields.space));
            // The board is built solved. Shuffle or ApplySaveString has to run afterwards to give
            // it another arrangement.
            const vec2 home = HomeCorner(column, row);
            piece->PlaceAt(home.x, home.y);
            m_pieces.push_back(piece);
        }
}

void CReliefBoard::RemovePieces()
{
    // The selection is dropped first, since it would otherwise keep a removed piece alive and
    // selected. Only the pieces' images are removed from the owner; the overlay object is kept.
    m_selected.reset();
    for (const std::shared_ptr<CHOReliefPiece>& piece : m_pieces)
        if (piece->m_image)
            m_owner.RemoveGfxObject(piece->m_image);
    m_pieces.clear();
    m_draw.images.clear();
}

void CReliefBoard::LayoutPieces()
{
    const SReliefFields fields = m_host.ReliefFields();
    if (fields.horizontalPieces < 1 || fields.verticalPieces < 1)
        return;
    // Puts all pieces home, whatever cells they stood in, and ends any slide.
    for (const std::shared_ptr<CHOReliefPiece>& piece : m_pieces) {
        FitReliefPiece(*piece, m_owner.GetWidth(), m_owner.GetHeight(), fields.horizontalPieces,
                       fields.verticalPieces, float(fields.space));
        const vec2 home = HomeCorner(piece->m_homeColumn, piece->m_homeRow);
        piece->PlaceAt(home.x, home.y);
    }
}

void CReliefBoard::ApplyReliefImage()
{
    const SReliefFields fields = m_host.ReliefFields();
    for (const std::shared_ptr<CHOReliefPiece>& piece : m_pieces)
        if (piece->m_image)
            piece->m_image->SetTextureName(fields.reliefImage);
}

void CReliefBoard::ApplySelectImage()
{
    if (m_draw.overlay)
        m_draw.overlay->SetTextureName(m_host.ReliefLook().selectImage);
}

void CReliefBoard::OnFieldChanged(const std::string& name)
{
    // The strings must match the names of the fields. Changed counts need a rebuild, because the
    // number of pieces and the image part of each depend on them; the other fields are applied to
    // the existing pieces.
    if (name == "Width" || name == "Height" || name == "Space") {
        LayoutPieces();
    } else if (name == "Relief Image") {
        ApplyReliefImage();
    } else if (name == "Select Image") {
        ApplySelectImage();
    } else if (name == "Horizontal Pieces" || name == "Vertical Pieces") {
        RemovePieces();
        CreatePieces();
    }
}

void CReliefBoard::Shuffle(bool instant)
{
    ShuffleReliefPieces(m_pieces, instant);
}

bool CReliefBoard::IsSolved() const
{
    // Also true for a board without pieces, and false while anything still slides.
    return AreReliefPiecesHome(m_pieces);
}

bool CReliefBoard::IsMoving() const
{
    return std::any_of(m_pieces.begin(), m_pieces.end(), [](const auto& piece) { return piece->m_moving; });
}

void CReliefBoard::BuildSaveString()
{
    const SReliefFields fields = m_host.ReliefFields();
    fields.saveString = ReliefSaveString(m_pieces);
}

bool CReliefBoard::ApplySaveString(const char* where)
{
    const SReliefFields fields = m_host.ReliefFields();
    std::vector<std::pair<int, int>> cells;
    std::string error;
    // The whole string is parsed before a piece is moved, so a string that does not fit leaves the
    // board as it was.
    if (!ParseReliefSaveString(fields.saveString, fields.horizontalPieces, fields.verticalPieces,
                               m_pieces.size(), cells, error)) {
        // An empty string that fails to parse is refused without a log line.
        if (!fields.saveString.empty())
            TOVIK_LOG(&m_owner, LOG_ERROR, where,
                      "'%s': \"Save String\" \"%.64s\" does not fit the board of %d x %d (%s); it is ignored",
                      m_owner.GetName().c_str(), fields.saveString.c_str(), fields.horizontalPieces,
                      fields.verticalPieces, error.c_str());
        return false;
    }
    for (size_t i = 0; i < m_pieces.size(); ++i) {
        // Entry i belongs to piece i: if the first entry is column 2, row 0, the piece with home
        // cell 0, 0 is placed in the third column of the top row.
        const vec2 at = HomeCorner(cells[i].first, cells[i].second);
        m_pieces[i]->PlaceAt(at.x, at.y);
    }
    return true;
}

// Moves nothing: the save string records the pieces where they stand or are heading, so they
// should be on their way home before this is called.
void CReliefBoard::Complete()
{
    const SReliefFields fields = m_host.ReliefFields();
    fields.finished = true;
    BuildSaveString();
    SetPieceColor(m_selected, ReliefBoard::kWhite);
}

void CReliefBoard::SolvePieces(float longest)
{
    const SReliefFields fields = m_host.ReliefFields();
    if (fields.finished)
        return;
    for (const std::shared_ptr<CHOReliefPiece>& piece : m_pieces) {
        // MoveTo is used even for a piece that is already home; it counts as moving until the next
        // Advance lands it.
        piece->MoveTo(HomeCorner(piece->m_homeColumn, piece->m_homeRow));
        // A move the "Max Move Time" would make longer than asked runs faster to fit.
        if (longest > 0.0f)
            piece->m_moveSpeed = std::max(piece->m_moveSpeed, piece->m_moveDistance / longest);
    }
    SetPieceColor(m_selected, ReliefBoard::kWhite);
    // From here on Click and DragStart do nothing and no gestures are asked for, so the player
    // cannot disturb the slides.
    m_solving = true;
}

void CReliefBoard::Advance(float dt)
{
    for (const std::shared_ptr<CHOReliefPiece>& piece : m_pieces)
        piece->Advance(dt);
}

// Ends all slides at once and tells whether there were any. Placing the resting pieces again
// changes nothing, since their target equals their position.
bool CReliefBoard::LandPieces()
{
    if (!IsMoving())
        return false;
    for (const std::shared_ptr<CHOReliefPiece>& piece : m_pieces)
        piece->PlaceAt(piece->m_target.x, piece->m_target.y);
    BuildSaveString();
    return true;
}

void CReliefBoard::AssignDrawOrders()
{
    // Reordering the list has no visible effect until this runs. Without a renderer, both the
    // images and m_firstDrawOrder keep their numbers.
    if (std::shared_ptr<IGfxRenderer> renderer = GetGfxRenderer(); renderer && !m_draw.images.empty())
        m_firstDrawOrder = m_draw.AssignOrders(*renderer);
}

std::shared_ptr<CHOReliefPiece>
CReliefBoard::FindPieceAt(int column, int row, const std::shared_ptr<CHOReliefPiece>& excluded) const
{
    const SReliefFields fields = m_host.ReliefFields();
    if (fields.horizontalPieces < 1 || fields.verticalPieces < 1)
        return nullptr;
    return FindReliefPiece(m_pieces, column, row, GetCellWidth(), GetCellHeight(), excluded);
}

std::shared_ptr<CHOReliefPiece> CReliefBoard::PieceAtLocal(const vec2& local) const
{
    const float cellWidth = GetCellWidth(), cellHeight = GetCellHeight();
    // Negative points must be refused here, because the conversion to int rounds towards zero: x =
    // -30 with cells of 100 would become column 0. The negated form also refuses NaN.
    if (cellWidth <= 0.0f || cellHeight <= 0.0f || !(local.x >= 0.0f) || !(local.y >= 0.0f))
        return nullptr;
    // A point past the right or lower edge gives a cell that no piece stands in, and so null.
    return FindPieceAt(int(local.x / cellWidth), int(local.y / cellHeight), nullptr);
}

// ---- input -----------------------------------------------------------------------------------------------

void CReliefBoard::GetExpectedGestures(std::set<int>& gestures) const
{
    // The same two conditions that DragStart and Click test, so no gesture is requested that they
    // would ignore.
    if (!m_host.ReliefTakesInput() || m_solving)
        return;
    gestures.insert(GESTURE_DRAG);
    gestures.insert(GESTURE_TAP);
}

void CReliefBoard::SetPieceColor(const std::shared_ptr<CHOReliefPiece>& piece, const color& value)
{
    // Accepts a null piece, so callers can pass m_selected without checking it.
    if (piece && piece->m_image)
        piece->m_image->SetColor(value);
}

void CReliefBoard::PlaySwapSound()
{
    const std::string sound = m_host.ReliefLook().swapSound;
    if (!sound.empty())
        m_owner.PlaySound(sound);
}

vec2 CReliefBoard::DragPoint(const SDragGestureEventInfo& info) const
{
    IZull* engine = GetEngine();
    std::shared_ptr<CPortingManager> porting = engine ? engine->GetPortingManager() : nullptr;
    const vec2 offset = porting ? porting->GetDragOffset() : vec2{};
    // The platform's drag offset is added before the conversion to local coordinates. DragStart
    // picks its piece by the plain position; only the later steps of the drag use the shifted
    // point.
    return m_owner.WorldToLocal(vec2{info.position.x + offset.x, info.position.y + offset.y}, true);
}

void CReliefBoard::Deselect()
{
    // The colour has to be restored before the pointer is cleared, or the piece would stay tinted.
    SetPieceColor(m_selected, ReliefBoard::kWhite);
    m_selected.reset();
    m_draw.HideOverlay();
}

void CReliefBoard::DragStart(SDragGestureEventInfo& info)
{
    m_selected.reset();
    m_draw.HideOverlay();
    if (!m_host.ReliefTakesInput() || m_solving)
        return;
    std::shared_ptr<CHOReliefPiece> piece = PieceAtLocal(m_owner.WorldToLocal(info.position, true));
    if (!piece)
        return;
    // PieceAtLocal finds resting pieces only, so this is a proper cell corner. DragEnd sends back
    // to it either this piece or the one it changes places with.
    m_dragStart = piece->m_position;
    m_selected = piece;
    // The order of the two calls matters: the dragged piece ends up last, with the overlay just
    // before it.
    m_draw.MoveToEnd(m_draw.overlay);
    m_draw.MoveToEnd(piece->m_image);
    SetPieceColor(piece, m_host.ReliefLook().selectColor);
    m_owner.FireEvent(ReliefBoard::kOnSelect);
}

void CReliefBoard::DragUpdate(const SDragGestureEventInfo& info)
{
    const SReliefFields fields = m_host.ReliefFields();
    if (!m_host.ReliefTakesInput() || !m_selected)
        return;
    const auto [column, row] =
        DragReliefPiece(*m_selected, DragPoint(info), fields.horizontalPieces, fields.verticalPieces);
    // The overlay marks the cell a drop would go to, and is hidden once the point passes the right
    // or lower edge.
    if (column < fields.horizontalPieces && row < fields.verticalPieces)
        m_draw.MoveOverlay(vec2{float(column) * GetCellWidth(), float(row) * GetCellHeight()});
    else
        m_draw.HideOverlay();
}

void CReliefBoard::DragEnd(const SDragGestureEventInfo& info)
{
    if (!m_host.ReliefTakesInput() || !m_selected)
        return;
    const vec2 p = DragPoint(info);
    const float cellWidth = GetCellWidth(), cellHeight = GetCellHeight();
    std::shared_ptr<CHOReliefPiece> selected = m_selected;
    // A point left of or above the board drops nowhere.
    const bool onBoard = p.x >= 0.0f && p.y >= 0.0f && cellWidth > 0.0f && cellHeight > 0.0f;
    // A column of -1 matches no piece, as they all rest at corners of zero or more, so the
    // selected piece slides back. On the board, x = 250 with cells of 100 gives column 2.
    std::shared_ptr<CHOReliefPiece> other =
        DropReliefPiece(m_pieces, selected, onBoard ? int(p.x / cellWidth) : -1,
                        onBoard ? int(p.y / cellHeight) : -1, m_dragStart);
    if (other)
        PlaySwapSound();
    // Both sliding pieces get higher order numbers than the resting ones, the displaced piece the
    // highest.
    m_draw.MoveToEnd(selected->m_image);
    if (other)
        m_draw.MoveToEnd(other->m_image);
    // The selection is cleared before the event fires, so a handler finds nothing selected. The
    // save string can be built while the pieces still slide, because it reads their targets.
    Deselect();
    m_owner.FireEvent(other ? ReliefBoard::kOnSwap : ReliefBoard::kOnDeselect);
    BuildSaveString();
}

CReliefBoard::Tap CReliefBoard::Click(int32_t kind, const vec2* position)
{
    // Other kinds of click, and clicks without a position, leave the selection as it is.
    if (!position || !m_host.ReliefTakesInput() || m_solving ||
        (kind != CWidget::kClickLeft && kind != CWidget::kClickTouch))
        return Tap::None;
    std::shared_ptr<CHOReliefPiece> piece = PieceAtLocal(m_owner.WorldToLocal(*position, true));
    if (!piece)
        return Tap::None;
    // A second tap on the same piece takes the selection back; without this branch the piece would
    // be swapped with itself.
    if (piece == m_selected) {
        Deselect();
        m_owner.FireEvent(ReliefBoard::kOnDeselect);
        return Tap::Deselected;
    }
    if (m_selected) {
        std::shared_ptr<CHOReliefPiece> selected = m_selected;
        // Unlike a drag, a tap leaves the selected piece in its cell, so a plain swap of positions
        // is enough and no start corner is needed.
        selected->SwapWith(*piece);
        PlaySwapSound();
        m_draw.MoveToEnd(selected->m_image);
        m_draw.MoveToEnd(piece->m_image);
        Deselect();
        m_owner.FireEvent(ReliefBoard::kOnSwap);
        BuildSaveString();
        return Tap::Swapped;
    }
    m_selected = piece;
    if (m_draw.overlay) {
        // The overlay is laid on the piece's corner and listed right after its image, so its order
        // number is one higher than the piece's.
        m_draw.MoveOverlay(piece->m_position);
        m_draw.PutOverlayAfter(piece->m_image);
    }
    SetPieceColor(piece, m_host.ReliefLook().selectColor);
    m_owner.FireEvent(ReliefBoard::kOnSelect);
    // Selecting moves no piece, so the save string is left alone, as it is when deselecting.
    return Tap::Selected;
}

} // namespace Tovik
