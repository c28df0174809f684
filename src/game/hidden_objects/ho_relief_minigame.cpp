// The relief minigame: building the board of picture pieces, the check and restore of the saved
// arrangement, the shuffle, the slides, the drag and tap swaps, the solved test and the classes' binding
// blocks.
#include "game/hidden_objects/ho_relief_minigame.h"

#include "core/porting_manager.h"
#include "core/zull.h"
#include "game/board_kit/board_random.h"
#include "game/board_kit/board_save_string.h"
#include "gfx/gfx_image_2d.h"
#include "gfx/gfx_renderer.h"
#include "input/gesture_records.h"
#include "logic/logic_binding.h"
#include "platform/log.h"
#include "reflection/class_binder.h"
#include "reflection/class_field.h"
#include "widgets/label_variants.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <set>

namespace Tovik {

namespace ReliefMinigame {
namespace {

constexpr const char* kImageFilter =
    "PNG (*.png);; JPG (*.jpg *.jpeg);; DDS (*.dds);; ZULL image (*.zullimage);;All image formats (*.dds "
    "*.jpg *.jpeg *.png)";
constexpr const char* kSoundFilter = "Sounds (*.snd *.wav);; Sound script (*.snd);; WAV (*.wav)";
constexpr const char* kOnSelect = "OnSelect";
constexpr const char* kOnDeselect = "OnDeselect";
constexpr const char* kOnSwap = "OnSwap";
constexpr const char* kOnFinished = "OnFinished";
constexpr int kNormalBlend = 1;
constexpr int kAdditiveBlend = 2;

// Shared by every relief puzzle; each build copies its configuration's values in.
float s_pieceMoveSpeed = 200.0f;
float s_maxMoveTime = 1.5f;
int s_debugTicks = 0;

float Length(const vec2& v)
{
    return std::sqrt(v.x * v.x + v.y * v.y);
}

matrix4 ZeroMatrix()
{
    matrix4 m;
    for (float& value : m.m)
        value = 0.0f;
    return m;
}

matrix4 TranslationMatrix(const vec2& at)
{
    matrix4 m;
    m(3, 0) = at.x;
    m(3, 1) = at.y;
    return m;
}

} // namespace
} // namespace ReliefMinigame

// ---- CHOReliefPiece --------------------------------------------------------------------------------------

CHOReliefPiece::CHOReliefPiece(int column, int row, float cellWidth, float cellHeight,
                               std::shared_ptr<IGfxImage2D> image)
    : m_homeColumn(column), m_homeRow(row), m_cellWidth(cellWidth), m_cellHeight(cellHeight),
      m_image(std::move(image)), m_moveSpeed(ReliefMinigame::s_pieceMoveSpeed)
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
    m_target = m_position;
    m_moving = false;
    m_moveDistance = 0.0f;
    m_moveSpeed = ReliefMinigame::s_pieceMoveSpeed;
    ApplyTransform(1.0f);
}

void CHOReliefPiece::MoveTo(const vec2& target)
{
    m_target = target;
    m_moving = true;
    m_moveDistance = ReliefMinigame::Length(vec2{target.x - m_position.x, target.y - m_position.y});
    m_moveSpeed = std::max(m_moveDistance / ReliefMinigame::s_maxMoveTime, ReliefMinigame::s_pieceMoveSpeed);
}

void CHOReliefPiece::MoveToIfElsewhere(const vec2& target)
{
    if (m_position.x != target.x || m_position.y != target.y)
        MoveTo(target);
}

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
    const float remaining = ReliefMinigame::Length(toTarget);
    if (step >= remaining) {
        m_position = m_target;
        m_moving = false;
        ApplyTransform(1.0f);
        return;
    }
    m_position.x += toTarget.x / remaining * step;
    m_position.y += toTarget.y / remaining * step;
    const float progress =
        m_moveDistance > 0.0f ? (m_moveDistance - remaining + step) / m_moveDistance : 1.0f;
    ApplyTransform(1.0f + 0.25f * std::sin(std::numbers::pi_v<float> * progress));
}

// ---- the shared board ------------------------------------------------------------------------------------

void SetReliefMoveLimits(float speed, float maxTime)
{
    ReliefMinigame::s_pieceMoveSpeed = std::max(speed, 1.0f);
    ReliefMinigame::s_maxMoveTime = std::max(maxTime, 0.1f);
}

void FitReliefPiece(CHOReliefPiece& piece, float width, float height, int columns, int rows, float space)
{
    if (columns < 1 || rows < 1)
        return;
    const float cellWidth = width / float(columns), cellHeight = height / float(rows);
    piece.SetCellSize(cellWidth, cellHeight);
    if (!piece.m_image)
        return;
    const float du = width > 0.0f ? space * 0.5f / width : 0.0f;
    const float dv = height > 0.0f ? space * 0.5f / height : 0.0f;
    const float u0 = float(piece.m_homeColumn) / float(columns) + du,
                u1 = float(piece.m_homeColumn + 1) / float(columns) - du;
    const float v0 = float(piece.m_homeRow) / float(rows) + dv,
                v1 = float(piece.m_homeRow + 1) / float(rows) - dv;
    piece.m_image->SetUVs(vec2{u0, v0}, vec2{u1, v0}, vec2{u0, v1}, vec2{u1, v1});
    piece.m_image->SetSize(cellWidth - space, cellHeight - space);
}

std::shared_ptr<CHOReliefPiece> FindReliefPiece(const ReliefPieces& pieces, int column, int row,
                                                float cellWidth, float cellHeight,
                                                const std::shared_ptr<CHOReliefPiece>& excluded)
{
    if (cellWidth <= 0.0f || cellHeight <= 0.0f)
        return nullptr;
    for (const std::shared_ptr<CHOReliefPiece>& piece : pieces)
        if (!piece->m_moving && piece != excluded && int(piece->m_position.x / cellWidth) == column &&
            int(piece->m_position.y / cellHeight) == row)
            return piece;
    return nullptr;
}

bool AreReliefPiecesHome(const ReliefPieces& pieces)
{
    for (const std::shared_ptr<CHOReliefPiece>& piece : pieces) {
        if (piece->m_moving || piece->m_cellWidth <= 0.0f || piece->m_cellHeight <= 0.0f)
            return false;
        if (int(piece->m_position.x / piece->m_cellWidth) != piece->m_homeColumn ||
            int(piece->m_position.y / piece->m_cellHeight) != piece->m_homeRow)
            return false;
    }
    return true;
}

void ShuffleReliefPieces(const ReliefPieces& pieces, bool instant)
{
    PairSwapShuffle(pieces.size(), [&pieces, instant](size_t a, size_t b) {
        const std::shared_ptr<CHOReliefPiece>& first = pieces[a];
        const std::shared_ptr<CHOReliefPiece>& second = pieces[b];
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

std::string ReliefSaveString(const ReliefPieces& pieces)
{
    std::vector<std::pair<int, int>> cells;
    for (const std::shared_ptr<CHOReliefPiece>& piece : pieces) {
        const int column = piece->m_cellWidth > 0.0f ? int(piece->m_target.x / piece->m_cellWidth) : 0;
        const int row = piece->m_cellHeight > 0.0f ? int(piece->m_target.y / piece->m_cellHeight) : 0;
        cells.emplace_back(column, row);
    }
    return FormatBoardSaveString(cells);
}

bool ParseReliefSaveString(const std::string& text, int columns, int rows, size_t pieces,
                           std::vector<std::pair<int, int>>& cells, std::string& error)
{
    cells.clear();
    if (columns < 1 || rows < 1 || pieces != size_t(columns) * size_t(rows)) {
        error = "the board has " + std::to_string(pieces) + " pieces on " + std::to_string(columns) + " x " +
                std::to_string(rows) + " cells";
        return false;
    }
    return ParseBoardSaveString(text, columns, rows, pieces, cells, error);
}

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
    auto it = std::find(images.begin(), images.end(), image);
    images.insert(it == images.end() ? it : it + 1, overlay);
}

void SReliefDrawList::MoveOverlay(const vec2& at) const
{
    if (overlay)
        overlay->SetMatrix(ReliefMinigame::TranslationMatrix(at));
}

void SReliefDrawList::HideOverlay() const
{
    if (overlay)
        overlay->SetMatrix(ReliefMinigame::ZeroMatrix());
}

int SReliefDrawList::AssignOrders(IGfxRenderer& renderer)
{
    if (images.empty())
        return 0;
    const int first = renderer.NextDrawOrder();
    for (size_t i = 1; i < images.size(); ++i)
        renderer.NextDrawOrder();
    for (size_t i = 0; i < images.size(); ++i)
        images[i]->SetOrder(uint32_t(first + int(i)));
    return first;
}

std::pair<int, int> DragReliefPiece(CHOReliefPiece& piece, vec2 point, int columns, int rows)
{
    const float cellWidth = piece.m_cellWidth, cellHeight = piece.m_cellHeight;
    if (cellWidth <= 0.0f || cellHeight <= 0.0f)
        return {columns, rows};
    const int column = int(std::clamp(std::trunc(point.x / cellWidth), 0.0f, float(columns)));
    const int row = int(std::clamp(std::trunc(point.y / cellHeight), 0.0f, float(rows)));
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
        dropped->SwapWith(*other);
        other->MoveToIfElsewhere(dragStart);
    } else {
        dropped->MoveToIfElsewhere(dragStart);
    }
    return other;
}

// ---- CHOReliefMinigameConfig -----------------------------------------------------------------------------

CHOReliefMinigameConfig::CHOReliefMinigameConfig() = default;
CHOReliefMinigameConfig::~CHOReliefMinigameConfig() = default;

// ---- CHOReliefMinigame -----------------------------------------------------------------------------------

CHOReliefMinigame::CHOReliefMinigame() = default;
CHOReliefMinigame::~CHOReliefMinigame() = default;

std::shared_ptr<CHOReliefMinigameConfig> CHOReliefMinigame::ReliefConfig()
{
    if (std::shared_ptr<CHOReliefMinigameConfig> config =
            CastByClassDescriptor<CHOReliefMinigameConfig>(GetConfig()))
        return config;
    if (!m_defaultConfig)
        m_defaultConfig = std::make_shared<CHOReliefMinigameConfig>();
    return m_defaultConfig;
}

float CHOReliefMinigame::GetCellWidth() const
{
    return m_HorizontalPieces > 0 ? GetWidth() / float(m_HorizontalPieces) : 0.0f;
}

float CHOReliefMinigame::GetCellHeight() const
{
    return m_VerticalPieces > 0 ? GetHeight() / float(m_VerticalPieces) : 0.0f;
}

vec2 CHOReliefMinigame::HomeCorner(int column, int row) const
{
    const float half = float(m_Space) * 0.5f;
    return vec2{half + float(column) * GetCellWidth(), half + float(row) * GetCellHeight()};
}

void CHOReliefMinigame::SetPieceRect(CHOReliefPiece& piece) const
{
    FitReliefPiece(piece, GetWidth(), GetHeight(), m_HorizontalPieces, m_VerticalPieces, float(m_Space));
}

void CHOReliefMinigame::BuildPieces()
{
    if (m_ReliefFinished || !m_pieces.empty() || m_VerticalPieces < 1 || m_HorizontalPieces < 1)
        return;
    if (m_HorizontalPieces > kMaxPiecesPerSide || m_VerticalPieces > kMaxPiecesPerSide) {
        TOVIK_LOG(this, LOG_ERROR, "CHOReliefMinigame::BuildPieces",
                  "'%s': a board of %d x %d pieces is larger than %d a side; no pieces are built",
                  GetName().c_str(), m_HorizontalPieces, m_VerticalPieces, kMaxPiecesPerSide);
        return;
    }
    if (m_draw.overlay)
        m_draw.overlay->SetSize(GetCellWidth(), GetCellHeight());
    std::shared_ptr<CHOReliefMinigameConfig> config = ReliefConfig();
    SetReliefMoveLimits(config->m_PieceMoveSpeed, config->m_MaxMoveTime);
    for (int row = 0; row < m_VerticalPieces; ++row)
        for (int column = 0; column < m_HorizontalPieces; ++column) {
            std::shared_ptr<IGfxImage2D> image = CreateGfxImage();
            auto piece =
                std::make_shared<CHOReliefPiece>(column, row, GetCellWidth(), GetCellHeight(), image);
            if (image) {
                image->SetTextureName(m_ReliefImage);
                image->SetBlendMode(ReliefMinigame::kNormalBlend);
                image->SetColor(GetColor());
                image->SetVisible(IsVisibleInTree());
                image->SetOrder(GetDrawOrder());
                m_draw.images.push_back(image);
            }
            SetPieceRect(*piece);
            const vec2 home = HomeCorner(column, row);
            piece->PlaceAt(home.x, home.y);
            m_pieces.push_back(piece);
        }
}

void CHOReliefMinigame::DestroyPieces()
{
    m_selected.reset();
    for (const std::shared_ptr<CHOReliefPiece>& piece : m_pieces)
        if (piece->m_image)
            RemoveGfxObject(piece->m_image);
    m_pieces.clear();
    m_draw.images.clear();
}

void CHOReliefMinigame::RelayoutPieces()
{
    for (const std::shared_ptr<CHOReliefPiece>& piece : m_pieces) {
        SetPieceRect(*piece);
        const vec2 home = HomeCorner(piece->m_homeColumn, piece->m_homeRow);
        piece->PlaceAt(home.x, home.y);
    }
}

void CHOReliefMinigame::ApplyReliefImage()
{
    for (const std::shared_ptr<CHOReliefPiece>& piece : m_pieces)
        if (piece->m_image)
            piece->m_image->SetTextureName(m_ReliefImage);
}

void CHOReliefMinigame::ApplySelectImage()
{
    if (m_draw.overlay)
        m_draw.overlay->SetTextureName(ReliefConfig()->m_SelectImage);
}

void CHOReliefMinigame::PostLoad()
{
    CHoMinigameBase::PostLoad();
    std::shared_ptr<CHOReliefMinigameConfig> config = ReliefConfig();
    if (!m_draw.overlay && !config->m_SelectImage.empty()) {
        m_draw.overlay = CreateGfxImage();
        if (m_draw.overlay) {
            m_draw.overlay->SetTextureName(config->m_SelectImage);
            m_draw.overlay->SetBlendMode(config->m_AdditiveSelectImage ? ReliefMinigame::kAdditiveBlend
                                                                       : ReliefMinigame::kNormalBlend);
            m_draw.overlay->SetColor(GetColor());
            m_draw.overlay->SetSize(100.0f, 100.0f);
            m_draw.overlay->SetVisible(IsVisibleInTree());
            m_draw.overlay->SetOrder(GetDrawOrder());
            m_draw.HideOverlay();
            m_draw.images.push_back(m_draw.overlay);
        }
    }
    if (!config->m_SelectImage.empty() && !m_draw.overlay)
        return;
    BuildPieces();
    if (IsInEditorMap())
        return;
    if (LoadSaveString())
        return;
    // A saved arrangement that does not fit the board is not applied: the board is shuffled anew, so it
    // stays solvable.
    if (!m_SaveString.empty() && !m_pieces.empty()) {
        Shuffle();
        return;
    }
    if (m_RandomizeOnCreate)
        Shuffle();
}

bool CHOReliefMinigame::LoadSaveString()
{
    std::vector<std::pair<int, int>> cells;
    std::string error;
    if (!ParseReliefSaveString(m_SaveString, m_HorizontalPieces, m_VerticalPieces, m_pieces.size(), cells,
                               error)) {
        if (!m_SaveString.empty())
            TOVIK_LOG(
                this, LOG_ERROR, "CHOReliefMinigame::LoadSaveString",
                "'%s': the saved arrangement \"%.64s\" does not fit the board of %d x %d (%s); it is ignored",
                GetName().c_str(), m_SaveString.c_str(), m_HorizontalPieces, m_VerticalPieces, error.c_str());
        return false;
    }
    for (size_t i = 0; i < m_pieces.size(); ++i) {
        const vec2 at = HomeCorner(cells[i].first, cells[i].second);
        m_pieces[i]->PlaceAt(at.x, at.y);
    }
    return true;
}

void CHOReliefMinigame::UpdateSaveString()
{
    m_SaveString = ReliefSaveString(m_pieces);
}

void CHOReliefMinigame::Shuffle()
{
    ShuffleReliefPieces(m_pieces, m_RandomizeOnCreate);
}

bool CHOReliefMinigame::IsSolved() const
{
    return AreReliefPiecesHome(m_pieces);
}

void CHOReliefMinigame::FinishPuzzle()
{
    m_ReliefFinished = true;
    UpdateSaveString();
    SetPieceColor(m_selected, color{1.0f, 1.0f, 1.0f, 1.0f});
    FireEvent(ReliefMinigame::kOnFinished);
    WinMinigame();
}

void CHOReliefMinigame::MovePiecesHome()
{
    if (m_ReliefFinished)
        return;
    for (const std::shared_ptr<CHOReliefPiece>& piece : m_pieces)
        piece->MoveTo(HomeCorner(piece->m_homeColumn, piece->m_homeRow));
    SetPieceColor(m_selected, color{1.0f, 1.0f, 1.0f, 1.0f});
    m_solving = true;
}

void CHOReliefMinigame::SolvePuzzle()
{
    MovePiecesHome();
}

std::shared_ptr<CHOReliefPiece>
CHOReliefMinigame::FindPieceAtCell(int column, int row, const std::shared_ptr<CHOReliefPiece>& excluded) const
{
    if (m_HorizontalPieces < 1 || m_VerticalPieces < 1)
        return nullptr;
    return FindReliefPiece(m_pieces, column, row, GetCellWidth(), GetCellHeight(), excluded);
}

std::shared_ptr<CHOReliefPiece> CHOReliefMinigame::FindPieceAtCell(int column, int row) const
{
    return FindPieceAtCell(column, row, nullptr);
}

std::shared_ptr<CHOReliefPiece> CHOReliefMinigame::FindPieceAt(const vec2& world)
{
    const vec2 local = WorldToLocal(world, true);
    const float cellWidth = GetCellWidth(), cellHeight = GetCellHeight();
    if (cellWidth <= 0.0f || cellHeight <= 0.0f || local.x < 0.0f || local.y < 0.0f)
        return nullptr;
    return FindPieceAtCell(int(local.x / cellWidth), int(local.y / cellHeight));
}

bool CHOReliefMinigame::CanStartMinigame()
{
    if (!IsMinigameActive() && !m_RandomizeOnCreate)
        Shuffle();
    return true;
}

// ---- frames ----------------------------------------------------------------------------------------------

bool CHOReliefMinigame::IsInFlight(float& remaining) const
{
    for (const std::shared_ptr<CHOReliefPiece>& piece : m_pieces)
        if (piece->m_moving)
            return true;
    return CHoMinigameBase::IsInFlight(remaining);
}

void CHOReliefMinigame::FinishFlight()
{
    CHoMinigameBase::FinishFlight();
    const bool moving =
        std::any_of(m_pieces.begin(), m_pieces.end(), [](const auto& piece) { return piece->m_moving; });
    if (!moving)
        return;
    for (const std::shared_ptr<CHOReliefPiece>& piece : m_pieces)
        piece->PlaceAt(piece->m_target.x, piece->m_target.y);
    UpdateSaveString();
}

void CHOReliefMinigame::Update(float dt)
{
    // The win may delete the puzzle with its background.
    HierarchyObjectPtr keep = GetSelfObject();
    CHoMinigameBase::Update(dt);
    if (IsInEditorMap() || !IsMinigameActive())
        return;
    std::shared_ptr<CHOReliefMinigameConfig> config = ReliefConfig();
    if (std::shared_ptr<CLabel> label =
            config->m_DebugLabel.IsNull() ? nullptr : config->m_DebugLabel.Lock()) {
        char text[32];
        std::snprintf(text, sizeof(text), "Tick %d", ++ReliefMinigame::s_debugTicks);
        label->SetText(text);
    }
    for (const std::shared_ptr<CHOReliefPiece>& piece : m_pieces)
        piece->Advance(dt);
    if (IsSolved())
        FinishPuzzle();
}

void CHOReliefMinigame::PrepareRender()
{
    CHoMinigameBase::PrepareRender();
    if (std::shared_ptr<IGfxRenderer> renderer = GetGfxRenderer(); renderer && !m_draw.images.empty())
        m_firstDrawOrder = m_draw.AssignOrders(*renderer);
}

void CHOReliefMinigame::OnPropertyChanged(const std::shared_ptr<CClassField>& field)
{
    CHoMinigameBase::OnPropertyChanged(field);
    if (!field)
        return;
    const std::string& name = field->GetName();
    if (name == "Width" || name == "Height" || name == "Space") {
        RelayoutPieces();
    } else if (name == "Relief Image") {
        ApplyReliefImage();
    } else if (name == "Horizontal Pieces" || name == "Vertical Pieces") {
        DestroyPieces();
        BuildPieces();
    }
}

// ---- input -----------------------------------------------------------------------------------------------

bool CHOReliefMinigame::TakesInput() const
{
    return !m_ReliefFinished && IsMinigameActive();
}

void CHOReliefMinigame::GetExpectedGestures(std::set<int>& gestures)
{
    if (!TakesInput() || m_solving)
        return;
    gestures.insert(GESTURE_DRAG);
    gestures.insert(GESTURE_TAP);
}

void CHOReliefMinigame::SetPieceColor(const std::shared_ptr<CHOReliefPiece>& piece, const color& value)
{
    if (piece && piece->m_image)
        piece->m_image->SetColor(value);
}

void CHOReliefMinigame::PlaySwapSound()
{
    const std::string& sound = ReliefConfig()->m_SwapSound;
    if (!sound.empty())
        PlaySound(sound);
}

vec2 CHOReliefMinigame::DragPoint(const SDragGestureEventInfo& info)
{
    IZull* engine = GetEngine();
    std::shared_ptr<CPortingManager> porting = engine ? engine->GetPortingManager() : nullptr;
    const vec2 offset = porting ? porting->GetDragOffset() : vec2{};
    return WorldToLocal(vec2{info.position.x + offset.x, info.position.y + offset.y}, true);
}

void CHOReliefMinigame::DragStart(SDragGestureEventInfo* info)
{
    if (!info)
        return;
    info->renderLayer = GetRenderLayer();
    CHoMinigameBase::DragStart(info);
    m_selected.reset();
    m_draw.HideOverlay();
    if (!TakesInput())
        return;
    std::shared_ptr<CHOReliefPiece> piece = FindPieceAt(info->position);
    if (!piece)
        return;
    m_dragStart = piece->m_position;
    m_selected = piece;
    m_draw.MoveToEnd(m_draw.overlay);
    m_draw.MoveToEnd(piece->m_image);
    SetPieceColor(piece, ReliefConfig()->m_SelectColor);
    FireEvent(ReliefMinigame::kOnSelect);
}

void CHOReliefMinigame::DragUpdate(SDragGestureEventInfo* info)
{
    if (!info || !TakesInput() || !m_selected)
        return;
    const auto [column, row] =
        DragReliefPiece(*m_selected, DragPoint(*info), m_HorizontalPieces, m_VerticalPieces);
    if (column < m_HorizontalPieces && row < m_VerticalPieces)
        m_draw.MoveOverlay(vec2{float(column) * GetCellWidth(), float(row) * GetCellHeight()});
    else
        m_draw.HideOverlay();
}

void CHOReliefMinigame::DragEnd(SDragGestureEventInfo* info)
{
    if (!info || !TakesInput() || !m_selected)
        return;
    const vec2 p = DragPoint(*info);
    const float cellWidth = GetCellWidth(), cellHeight = GetCellHeight();
    std::shared_ptr<CHOReliefPiece> selected = m_selected;
    // A point left of or above the board drops nowhere.
    const bool onBoard = p.x >= 0.0f && p.y >= 0.0f && cellWidth > 0.0f && cellHeight > 0.0f;
    std::shared_ptr<CHOReliefPiece> other =
        DropReliefPiece(m_pieces, selected, onBoard ? int(p.x / cellWidth) : -1,
                        onBoard ? int(p.y / cellHeight) : -1, m_dragStart);
    if (other)
        PlaySwapSound();
    m_draw.MoveToEnd(selected->m_image);
    if (other)
        m_draw.MoveToEnd(other->m_image);
    SetPieceColor(selected, color{1.0f, 1.0f, 1.0f, 1.0f});
    m_selected.reset();
    m_draw.HideOverlay();
    FireEvent(other ? ReliefMinigame::kOnSwap : ReliefMinigame::kOnDeselect);
    UpdateSaveString();
}

void CHOReliefMinigame::DragCancel(SDragGestureEventInfo* info)
{
    DragEnd(info);
}

void CHOReliefMinigame::HandleMouseClick(int32_t kind, const vec2* position)
{
    CHoMinigameBase::HandleMouseClick(kind, position);
    if (!position || !TakesInput() || m_solving || (kind != kClickLeft && kind != kClickTouch))
        return;
    std::shared_ptr<CHOReliefPiece> piece = FindPieceAt(*position);
    if (!piece)
        return;
    const color white{1.0f, 1.0f, 1.0f, 1.0f};
    if (piece == m_selected) {
        m_draw.HideOverlay();
        SetPieceColor(piece, white);
        m_selected.reset();
        FireEvent(ReliefMinigame::kOnDeselect);
        return;
    }
    if (m_selected) {
        std::shared_ptr<CHOReliefPiece> selected = m_selected;
        selected->SwapWith(*piece);
        PlaySwapSound();
        m_draw.MoveToEnd(selected->m_image);
        m_draw.MoveToEnd(piece->m_image);
        SetPieceColor(selected, white);
        m_selected.reset();
        m_draw.HideOverlay();
        FireEvent(ReliefMinigame::kOnSwap);
        UpdateSaveString();
        ReportMove(0);
        return;
    }
    m_selected = piece;
    if (m_draw.overlay) {
        m_draw.MoveOverlay(piece->m_position);
        m_draw.PutOverlayAfter(piece->m_image);
    }
    SetPieceColor(piece, ReliefConfig()->m_SelectColor);
    FireEvent(ReliefMinigame::kOnSelect);
}

// ---- bindings --------------------------------------------------------------------------------------------

TOVIK_IMPLEMENT_CLASS(CHOReliefMinigameConfig, 0)
{
    bind.Field("Select Image", &CHOReliefMinigameConfig::m_SelectImage, FIELD_FILE_NAME)
        .FileFilter(ReliefMinigame::kImageFilter);
    bind.Field("Additive Select Image", &CHOReliefMinigameConfig::m_AdditiveSelectImage);
    bind.Field("Piece Move Speed", &CHOReliefMinigameConfig::m_PieceMoveSpeed);
    bind.Field("Max Move Time", &CHOReliefMinigameConfig::m_MaxMoveTime);
    bind.Field("Swap Sound", &CHOReliefMinigameConfig::m_SwapSound, FIELD_FILE_NAME)
        .FileFilter(ReliefMinigame::kSoundFilter);
    bind.Field("Select Color", &CHOReliefMinigameConfig::m_SelectColor);
    bind.Field("Debug Label", &CHOReliefMinigameConfig::m_DebugLabel);
    bind.Group("Events");
    bind.EventSlot(ReliefMinigame::kOnSelect).Values(MakeActionClassList);
    bind.EventSlot(ReliefMinigame::kOnDeselect).Values(MakeActionClassList);
    bind.EventSlot(ReliefMinigame::kOnSwap).Values(MakeActionClassList);
    bind.Group("");
}

TOVIK_IMPLEMENT_CLASS(CHOReliefMinigame, 0)
{
    bind.Field("Relief Image", &CHOReliefMinigame::m_ReliefImage, FIELD_FILE_NAME)
        .FileFilter(ReliefMinigame::kImageFilter);
    bind.Field("Horizontal Pieces", &CHOReliefMinigame::m_HorizontalPieces);
    bind.Field("Vertical Pieces", &CHOReliefMinigame::m_VerticalPieces);
    bind.Field("Space", &CHOReliefMinigame::m_Space);
    bind.Field("Randomize On Create", &CHOReliefMinigame::m_RandomizeOnCreate);
    bind.Field("Finished", &CHOReliefMinigame::m_ReliefFinished, FIELD_EDITOR_1);
    bind.Field("Save String", &CHOReliefMinigame::m_SaveString, FIELD_EDITOR_1);
    bind.Group("Events");
    bind.EventSlot(ReliefMinigame::kOnSelect).Values(MakeActionClassList);
    bind.EventSlot(ReliefMinigame::kOnDeselect).Values(MakeActionClassList);
    bind.EventSlot(ReliefMinigame::kOnSwap).Values(MakeActionClassList);
    bind.Group("");
}

} // namespace Tovik
