// The relief minigame: the board of picture pieces built on the minigame itself, the saved arrangement
// restored at load, the mix on the first start, the slides, the tap and drag swaps, the win and the skip,
// and the class's binding block.
#include "minigames/tiles/relief_minigame.h"

#include "core/porting_manager.h"
#include "core/string_utils.h"
#include "core/zull.h"
#include "gfx/gfx_image_2d.h"
#include "gfx/gfx_renderer.h"
#include "input/gesture_records.h"
#include "logic/logic_binding.h"
#include "minigames/framework/board_helpers.h"
#include "platform/log.h"
#include "reflection/class_binder.h"
#include "reflection/class_field.h"

#include <algorithm>
#include <cmath>

namespace Tovik {

namespace ReliefGame {
namespace {

constexpr const char* kImageFilter =
    "PNG (*.png);; JPG (*.jpg *.jpeg);; DDS (*.dds);; ZULL image (*.zullimage);;All image formats (*.dds "
    "*.jpg *.jpeg *.png)";
constexpr const char* kSoundFilter = "Sounds (*.snd *.wav);; Sound script (*.snd);; WAV (*.wav)";
constexpr const char* kOnSelect = "OnSelect";
constexpr const char* kOnDeselect = "OnDeselect";
constexpr const char* kOnSwap = "OnSwap";
constexpr int kNormalBlend = 1;
constexpr int kAdditiveBlend = 2;
const color kWhite{1.0f, 1.0f, 1.0f, 1.0f};

} // namespace
} // namespace ReliefGame

CReliefMinigame::CReliefMinigame() = default;
CReliefMinigame::~CReliefMinigame() = default;

float CReliefMinigame::GetCellWidth() const
{
    return m_HorizontalPieces > 0 ? GetWidth() / float(m_HorizontalPieces) : 0.0f;
}

float CReliefMinigame::GetCellHeight() const
{
    return m_VerticalPieces > 0 ? GetHeight() / float(m_VerticalPieces) : 0.0f;
}

vec2 CReliefMinigame::HomeCorner(int column, int row) const
{
    const float half = float(m_Space) * 0.5f;
    return vec2{half + float(column) * GetCellWidth(), half + float(row) * GetCellHeight()};
}

std::pair<int, int> CReliefMinigame::CellOf(const vec2& local) const
{
    const float cellWidth = GetCellWidth(), cellHeight = GetCellHeight();
    if (cellWidth <= 0.0f || cellHeight <= 0.0f)
        return {-1, -1};
    return {int(local.x / cellWidth), int(local.y / cellHeight)};
}

// ---- the board -------------------------------------------------------------------------------------------

bool CReliefMinigame::HasRoomForPieces()
{
    return std::isfinite(GetWidth()) && GetWidth() > 0.0f && std::isfinite(GetHeight()) && GetHeight() > 0.0f;
}

void CReliefMinigame::KeepFieldsPlayable()
{
    constexpr const char* kWhere = "CReliefMinigame::PostLoad";
    m_MaxMoveTime = KeepAnimationTime(*this, kWhere, "Max Move Time", m_MaxMoveTime, kDefaultMaxMoveTime);
    m_PieceMoveSpeed =
        KeepFieldFinite(*this, kWhere, "Piece Move Speed", m_PieceMoveSpeed, kDefaultMoveSpeed);
    // A board with no room or no pieces builds none, which its start says.
    if (m_ReliefFinished || !HasRoomForPieces() || m_HorizontalPieces < 1 || m_VerticalPieces < 1)
        return;
    // A piece stands home while its corner, half the space in, lies in its own cell: the space stays
    // narrower than the smaller side of a cell.
    const float side = std::min(GetCellWidth(), GetCellHeight());
    const int64_t widest = side >= 1.0f ? int64_t(std::ceil(side)) - 1 : 0;
    m_Space = int32_t(KeepFieldWithin(*this, kWhere, "Space", m_Space, 0, widest));
}

void CReliefMinigame::CreatePieces()
{
    if (m_ReliefFinished || !m_pieces.empty() || m_VerticalPieces < 1 || m_HorizontalPieces < 1 ||
        !HasRoomForPieces())
        return;
    if (m_HorizontalPieces > kMaxPiecesPerSide || m_VerticalPieces > kMaxPiecesPerSide) {
        TOVIK_LOG(this, LOG_ERROR, "CReliefMinigame::CreatePieces",
                  "'%s': a board of %d x %d pieces is larger than %d a side; no pieces are built",
                  GetName().c_str(), m_HorizontalPieces, m_VerticalPieces, kMaxPiecesPerSide);
        return;
    }
    if (m_draw.overlay)
        m_draw.overlay->SetSize(GetCellWidth(), GetCellHeight());
    SetReliefMoveLimits(m_PieceMoveSpeed, m_MaxMoveTime);
    for (int row = 0; row < m_VerticalPieces; ++row)
        for (int column = 0; column < m_HorizontalPieces; ++column) {
            std::shared_ptr<IGfxImage2D> image = CreateGfxImage();
            auto piece =
                std::make_shared<CHOReliefPiece>(column, row, GetCellWidth(), GetCellHeight(), image);
            if (image) {
                image->SetTextureName(m_ReliefImage);
                image->SetBlendMode(ReliefGame::kNormalBlend);
                image->SetColor(GetColor());
                image->SetVisible(IsVisibleInTree());
                image->SetOrder(GetDrawOrder());
                m_draw.images.push_back(image);
            }
            FitReliefPiece(*piece, GetWidth(), GetHeight(), m_HorizontalPieces, m_VerticalPieces,
                           float(m_Space));
            const vec2 home = HomeCorner(column, row);
            piece->PlaceAt(home.x, home.y);
            m_pieces.push_back(piece);
        }
}

void CReliefMinigame::RemovePieces()
{
    m_selected.reset();
    for (const std::shared_ptr<CHOReliefPiece>& piece : m_pieces)
        if (piece->m_image)
            RemoveGfxObject(piece->m_image);
    m_pieces.clear();
    m_draw.images.clear();
}

void CReliefMinigame::LayoutPieces()
{
    if (m_HorizontalPieces < 1 || m_VerticalPieces < 1)
        return;
    for (const std::shared_ptr<CHOReliefPiece>& piece : m_pieces) {
        FitReliefPiece(*piece, GetWidth(), GetHeight(), m_HorizontalPieces, m_VerticalPieces, float(m_Space));
        const vec2 home = HomeCorner(piece->m_homeColumn, piece->m_homeRow);
        piece->PlaceAt(home.x, home.y);
    }
}

void CReliefMinigame::ApplyReliefImage()
{
    for (const std::shared_ptr<CHOReliefPiece>& piece : m_pieces)
        if (piece->m_image)
            piece->m_image->SetTextureName(m_ReliefImage);
}

void CReliefMinigame::ApplySelectImage()
{
    if (m_draw.overlay)
        m_draw.overlay->SetTextureName(m_SelectImage);
}

void CReliefMinigame::ShufflePieces()
{
    ShuffleReliefPieces(m_pieces, m_RandomizeOnCreate);
}

std::shared_ptr<CHOReliefPiece>
CReliefMinigame::FindPieceAt(int column, int row, const std::shared_ptr<CHOReliefPiece>& excluded) const
{
    if (m_HorizontalPieces < 1 || m_VerticalPieces < 1)
        return nullptr;
    return FindReliefPiece(m_pieces, column, row, GetCellWidth(), GetCellHeight(), excluded);
}

std::shared_ptr<CHOReliefPiece> CReliefMinigame::PieceAtCell(int column, int row) const
{
    return FindPieceAt(column, row, nullptr);
}

bool CReliefMinigame::IsSolved() const
{
    return AreReliefPiecesHome(m_pieces);
}

void CReliefMinigame::BuildSaveString()
{
    m_SaveString = ReliefSaveString(m_pieces);
}

bool CReliefMinigame::ApplySaveString()
{
    std::vector<std::pair<int, int>> cells;
    std::string error;
    if (!ParseReliefSaveString(m_SaveString, m_HorizontalPieces, m_VerticalPieces, m_pieces.size(), cells,
                               error)) {
        if (!m_SaveString.empty())
            TOVIK_LOG(this, LOG_ERROR, "CReliefMinigame::ApplySaveString",
                      "'%s': \"Save String\" \"%.64s\" does not fit the board of %d x %d (%s); it is ignored",
                      GetName().c_str(), m_SaveString.c_str(), m_HorizontalPieces, m_VerticalPieces,
                      error.c_str());
        return false;
    }
    for (size_t i = 0; i < m_pieces.size(); ++i) {
        const vec2 at = HomeCorner(cells[i].first, cells[i].second);
        m_pieces[i]->PlaceAt(at.x, at.y);
    }
    return true;
}

// ---- the life cycle --------------------------------------------------------------------------------------

void CReliefMinigame::PostLoad()
{
    // A stored "Finished" is read into the game's own flag; the framework's takes it from there.
    TakeStoredFinished(m_ReliefFinished);
    CBaseMinigame::PostLoad();
    KeepFieldsPlayable();
    if (!m_draw.overlay && !m_SelectImage.empty())
        m_draw.overlay = CreateGfxImage();
    if (m_draw.overlay) {
        m_draw.overlay->SetTextureName(m_SelectImage);
        m_draw.overlay->SetBlendMode(m_AdditiveSelectImage ? ReliefGame::kAdditiveBlend
                                                           : ReliefGame::kNormalBlend);
        m_draw.overlay->SetColor(GetColor());
        m_draw.overlay->SetSize(100.0f, 100.0f);
        m_draw.overlay->SetVisible(IsVisibleInTree());
        m_draw.overlay->SetOrder(GetDrawOrder());
        m_draw.HideOverlay();
    }
    if (!m_SelectImage.empty() && !m_draw.overlay)
        return;
    CreatePieces();
    if (IsInEditorMap() || m_pieces.empty())
        return;
    if (ApplySaveString()) {
        m_mixedAtLoad = true;
        return;
    }
    // A saved arrangement that does not fit the board is dropped and the board is mixed at once, so a
    // reloaded game never starts solved.
    if (m_RandomizeOnCreate || !m_SaveString.empty()) {
        ShuffleReliefPieces(m_pieces, true);
        BuildSaveString();
        m_mixedAtLoad = true;
    }
}

void CReliefMinigame::OnGameStarted()
{
    // A board of no pieces has every piece home: it finishes at its first frame.
    if (m_pieces.empty() && !m_ReliefFinished && !IsInEditorMap()) {
        const bool across = m_HorizontalPieces < 1 || m_HorizontalPieces > kMaxPiecesPerSide;
        const bool down = !across && (m_VerticalPieces < 1 || m_VerticalPieces > kMaxPiecesPerSide);
        const int value = down ? m_VerticalPieces : m_HorizontalPieces;
        if (across || down)
            WarnStartsSolved(*this, "CReliefMinigame::OnGameStarted",
                             down ? "Vertical Pieces" : "Horizontal Pieces",
                             std::to_string(value) +
                                 (value < 1 ? " builds no piece"
                                            : " is more than the " + std::to_string(kMaxPiecesPerSide) +
                                                  " pieces a side; no piece is built"));
        else if (!HasRoomForPieces()) {
            const bool wide = std::isfinite(GetWidth()) && GetWidth() > 0.0f;
            WarnStartsSolved(*this, "CReliefMinigame::OnGameStarted", wide ? "Height" : "Width",
                             StringPrintf("%g gives the pieces no room; no piece is built",
                                          double(wide ? GetHeight() : GetWidth())));
        } else
            WarnStartsSolved(*this, "CReliefMinigame::OnGameStarted", "Select Image",
                             "'" + m_SelectImage + "' could not be drawn; no piece is built");
    }
    // Only the first start mixes: a start after a pause or a load resumes the board as it stands.
    if (!m_RandomizeOnCreate && !m_mixedAtLoad && GetFirstTimeStarted()) {
        ShufflePieces();
        // The mix is saved at once (the pieces' destinations), so a save before the first move keeps it.
        BuildSaveString();
    }
    m_mixedAtLoad = true;
}

void CReliefMinigame::CompleteGame()
{
    m_ReliefFinished = true;
    BuildSaveString();
    SetPieceColor(m_selected, ReliefGame::kWhite);
    // The framework's finish raises "OnFinished" (once).
    FinishGame();
}

void CReliefMinigame::SolvePieces()
{
    if (m_ReliefFinished)
        return;
    for (const std::shared_ptr<CHOReliefPiece>& piece : m_pieces)
        piece->MoveTo(HomeCorner(piece->m_homeColumn, piece->m_homeRow));
    SetPieceColor(m_selected, ReliefGame::kWhite);
    m_solving = true;
}

void CReliefMinigame::SolveOnSkip()
{
    SolvePieces();
}

bool CReliefMinigame::IsInFlight(float& remaining) const
{
    for (const std::shared_ptr<CHOReliefPiece>& piece : m_pieces)
        if (piece->m_moving)
            return true;
    return CBaseMinigame::IsInFlight(remaining);
}

void CReliefMinigame::FinishFlight()
{
    CBaseMinigame::FinishFlight();
    if (std::none_of(m_pieces.begin(), m_pieces.end(), [](const auto& piece) { return piece->m_moving; }))
        return;
    for (const std::shared_ptr<CHOReliefPiece>& piece : m_pieces)
        piece->PlaceAt(piece->m_target.x, piece->m_target.y);
    BuildSaveString();
    // Landed pieces that complete the picture win now, so a flight finished at once (the fast-forward's
    // solve) ends the game without waiting for a frame.
    if (!IsInEditorMap() && IsActive() && IsSolved())
        CompleteGame();
}

void CReliefMinigame::Update(float dt)
{
    // The win may delete the game with its map's page.
    HierarchyObjectPtr keep = GetSelfObject();
    CBaseMinigame::Update(dt);
    if (IsInEditorMap() || !IsActive())
        return;
    for (const std::shared_ptr<CHOReliefPiece>& piece : m_pieces)
        piece->Advance(dt);
    if (IsSolved())
        CompleteGame();
}

void CReliefMinigame::PrepareRender()
{
    CBaseMinigame::PrepareRender();
    if (std::shared_ptr<IGfxRenderer> renderer = GetGfxRenderer(); renderer && !m_draw.images.empty())
        m_firstDrawOrder = m_draw.AssignOrders(*renderer);
}

void CReliefMinigame::OnPropertyChanged(const std::shared_ptr<CClassField>& field)
{
    CBaseMinigame::OnPropertyChanged(field);
    if (!field)
        return;
    const std::string& name = field->GetName();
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

// ---- input -----------------------------------------------------------------------------------------------

bool CReliefMinigame::TakesInput() const
{
    return !m_ReliefFinished && IsActive();
}

void CReliefMinigame::GetExpectedGestures(std::set<int>& gestures)
{
    if (!TakesInput() || m_solving)
        return;
    gestures.insert(GESTURE_TAP);
    gestures.insert(GESTURE_DRAG);
}

void CReliefMinigame::SetPieceColor(const std::shared_ptr<CHOReliefPiece>& piece, const color& value)
{
    if (piece && piece->m_image)
        piece->m_image->SetColor(value);
}

void CReliefMinigame::PlaySwapSound()
{
    if (!m_SwapSound.empty())
        PlaySound(m_SwapSound);
}

vec2 CReliefMinigame::DragPoint(const SDragGestureEventInfo& info)
{
    IZull* engine = GetEngine();
    std::shared_ptr<CPortingManager> porting = engine ? engine->GetPortingManager() : nullptr;
    const vec2 offset = porting ? porting->GetDragOffset() : vec2{};
    return WorldToLocal(vec2{info.position.x + offset.x, info.position.y + offset.y}, true);
}

void CReliefMinigame::DragStart(SDragGestureEventInfo* info)
{
    if (!info)
        return;
    info->renderLayer = GetRenderLayer();
    CBaseMinigame::DragStart(info);
    m_selected.reset();
    m_draw.HideOverlay();
    if (!TakesInput() || m_solving)
        return;
    const std::pair<int, int> cell = CellOf(WorldToLocal(info->position, true));
    std::shared_ptr<CHOReliefPiece> piece = PieceAtCell(cell.first, cell.second);
    if (!piece)
        return;
    m_dragStart = piece->m_position;
    m_selected = piece;
    m_draw.MoveToEnd(m_draw.overlay);
    m_draw.MoveToEnd(piece->m_image);
    SetPieceColor(piece, m_SelectColor);
    FireEvent(ReliefGame::kOnSelect);
}

void CReliefMinigame::DragUpdate(SDragGestureEventInfo* info)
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

void CReliefMinigame::DropSelected(const SDragGestureEventInfo& info)
{
    const std::pair<int, int> cell = CellOf(DragPoint(info));
    std::shared_ptr<CHOReliefPiece> selected = m_selected;
    std::shared_ptr<CHOReliefPiece> other =
        DropReliefPiece(m_pieces, selected, cell.first, cell.second, m_dragStart);
    if (other)
        PlaySwapSound();
    m_draw.MoveToEnd(selected->m_image);
    if (other)
        m_draw.MoveToEnd(other->m_image);
    SetPieceColor(selected, ReliefGame::kWhite);
    m_selected.reset();
    m_draw.HideOverlay();
    FireEvent(other ? ReliefGame::kOnSwap : ReliefGame::kOnDeselect);
    BuildSaveString();
}

void CReliefMinigame::DragEnd(SDragGestureEventInfo* info)
{
    if (info && TakesInput() && m_selected)
        DropSelected(*info);
}

void CReliefMinigame::DragCancel(SDragGestureEventInfo* info)
{
    DragEnd(info);
}

void CReliefMinigame::HandleMouseClick(int32_t kind, const vec2* position)
{
    CBaseMinigame::HandleMouseClick(kind, position);
    if (!position || !TakesInput() || m_solving || (kind != kClickLeft && kind != kClickTouch))
        return;
    const std::pair<int, int> cell = CellOf(WorldToLocal(*position, true));
    std::shared_ptr<CHOReliefPiece> piece = PieceAtCell(cell.first, cell.second);
    if (!piece)
        return;
    if (piece == m_selected) {
        m_draw.HideOverlay();
        SetPieceColor(piece, ReliefGame::kWhite);
        m_selected.reset();
        FireEvent(ReliefGame::kOnDeselect);
        return;
    }
    if (m_selected) {
        std::shared_ptr<CHOReliefPiece> selected = m_selected;
        piece->SwapWith(*selected);
        PlaySwapSound();
        m_draw.MoveToEnd(selected->m_image);
        m_draw.MoveToEnd(piece->m_image);
        SetPieceColor(selected, ReliefGame::kWhite);
        m_selected.reset();
        m_draw.HideOverlay();
        FireEvent(ReliefGame::kOnSwap);
        BuildSaveString();
        return;
    }
    m_selected = piece;
    if (m_draw.overlay) {
        m_draw.MoveOverlay(piece->m_position);
        m_draw.PutOverlayAfter(piece->m_image);
    }
    SetPieceColor(piece, m_SelectColor);
    FireEvent(ReliefGame::kOnSelect);
}

// ---- binding ---------------------------------------------------------------------------------------------

TOVIK_IMPLEMENT_CLASS(CReliefMinigame, 0)
{
    bind.Field("Relief Image", &CReliefMinigame::m_ReliefImage, FIELD_FILE_NAME)
        .FileFilter(ReliefGame::kImageFilter);
    bind.Field("Select Image", &CReliefMinigame::m_SelectImage, FIELD_FILE_NAME)
        .FileFilter(ReliefGame::kImageFilter);
    bind.Field("Horizontal Pieces", &CReliefMinigame::m_HorizontalPieces);
    bind.Field("Vertical Pieces", &CReliefMinigame::m_VerticalPieces);
    bind.Field("Space", &CReliefMinigame::m_Space);
    bind.Field("Randomize On Create", &CReliefMinigame::m_RandomizeOnCreate);
    bind.Field("Additive Select Image", &CReliefMinigame::m_AdditiveSelectImage);
    bind.Field("Piece Move Speed", &CReliefMinigame::m_PieceMoveSpeed);
    bind.Field("Max Move Time", &CReliefMinigame::m_MaxMoveTime);
    bind.Field("Swap Sound", &CReliefMinigame::m_SwapSound, FIELD_FILE_NAME)
        .FileFilter(ReliefGame::kSoundFilter);
    bind.Field("Finished", &CReliefMinigame::m_ReliefFinished, FIELD_EDITOR_1);
    bind.Field("Save String", &CReliefMinigame::m_SaveString, FIELD_EDITOR_1);
    bind.Field("Select Color", &CReliefMinigame::m_SelectColor);
    bind.Group("Events");
    bind.EventSlot(ReliefGame::kOnSelect).Values(&MakeActionClassList);
    bind.EventSlot(ReliefGame::kOnDeselect).Values(&MakeActionClassList);
    bind.EventSlot(ReliefGame::kOnSwap).Values(&MakeActionClassList);
    bind.Group(std::string());
}

} // namespace Tovik
